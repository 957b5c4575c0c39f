// Each stage's map size: the one table that the stage set-up makes its map
// pages with and the scene loader reads the map files with.
#pragma once
#include <cstdint>

enum { STAGE_COUNT = 6 };

struct map_size {
  int32_t width, height;  // cells of 8 x 8 pixels
};

// Stages 1 to 6 at 0 to 5.
inline constexpr map_size stage_map_sizes[STAGE_COUNT] = {
    {640, 64}, {640, 96}, {640, 96}, {64, 480}, {256, 288}, {768, 64},
};
