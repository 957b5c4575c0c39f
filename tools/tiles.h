// Background tiles of the stage maps: the 8 x 8 background pattern (quarter)
// each kind is drawn with and the collision attribute it carries.
#pragma once
#include <cstdint>

namespace datagen {

enum class Tile : uint8_t {
  Air,
  Ground,         // solid earth
  GroundTop,      // solid, grass edge
  Wall,           // attribute 3
  Rock,           // solid filler outside every section
  Platform,       // 2: jump through from below, drop through
  SlowPlatform,   // 8: like 2, half walking speed
  DoorTop,        // 4: shop door
  DoorBody,       // 4
  WaterSurface,   // 7
  Water,          // 0, drawn as water
  Ice,            // 5: sliding floor
  Spikes,         // 6: damaging floor
  Mud,            // 9: half speed
  ConveyorLeft,   // 10
  ConveyorRight,  // 11
  Count
};

struct TileInfo {
  uint8_t quarter;    // background pattern number, 0..255
  uint8_t attribute;  // collision attribute of the cell
  const char* label;  // short name drawn on the tile
};

// Quarters sit in background patterns 0 and 5..8 (quarters 0..35): clear of
// the patterns that stage animations and boss set-ups overwrite, and of the
// sprite patterns from 48 on.
inline const TileInfo& tile_info(Tile t) {
  static const TileInfo kInfo[] = {
      {0, 0, ""},   {20, 1, "G"}, {21, 1, "G"}, {22, 3, "W"}, {23, 1, "R"}, {24, 2, "P"}, {25, 8, "S"},  {26, 4, "D"},
      {27, 4, "D"}, {28, 7, "~"}, {29, 0, ""},  {30, 5, "I"}, {31, 6, "X"}, {32, 9, "M"}, {33, 10, "<"}, {34, 11, ">"},
  };
  return kInfo[static_cast<int>(t)];
}

}  // namespace datagen
