// Taking entries of the sprite table at sprite_cursor.
#pragma once
#include <cstdint>

#include "core/base/motion.h"
#include "records/records.h"

// Patterns of the stage's sprite set, relative to sprite_base.
enum {
  PAT_LIFE = 0,   // the life icon
  PAT_LEVEL = 1,  // the power-level marker
  PAT_DOOR_SIGN = 4,
  PAT_CURSOR = 5,        // also the combo-timer indicator
  PAT_DIGIT = 6,         // the digits 0 to 9 at 6 to 15
  PAT_PLAYER_POSE = 16,  // six slots of the player's pose, 2 columns x 3 rows
  PAT_BLADE = 22,        // three slots of the slash; the charge glow in the first two
  PAT_SPARKLE = 25,      // the bomb sparkle and the point spark
  PAT_BOMB_GAUGE = 26,
  PAT_BANNER = 27,
  PAT_WAVE = 28,       // 28 to 35: the waves
  PAT_DASH_DECO = 28,  // 28 to 35: the dash decoration, two sets of four
  PAT_FLASH = 32,      // the muzzle flash, two by its step
  PAT_RING_PIECE = 36,
  PAT_RING_LARGE = 38,
  PAT_SMALL_BURST = 42,  // five steps of the small explosion and sparks
  PAT_LARGE_BURST = 47,  // four steps of four of the large explosion and puff
  PAT_COIN = 63,
  PAT_CREATURE = 65,
  PAT_SPARK = 67,  // two steps of the short and long sparks
  PAT_LATE = 67    // the late-frame indicator, two by bit 3 of the frame count
};

// A block of n entries at the cursor when at least n remain below 256 (the
// cursor then moves on by n); otherwise the cursor becomes 256 and none.
sprite_entry* sprite_take(int32_t n);
// One entry for the small draws, only while the cursor is below 128.
sprite_entry* sprite_take_front();
// Fills an entry: x and y in sprite coordinates (top-left corner plus 16),
// the pattern, the palette block and the flips; priority 3.
void sprite_put(sprite_entry* e, int32_t x, int32_t y, int32_t pattern, int32_t pal, int32_t mirror_x, int32_t flip_y);
// The same with the sprite's top-left corner on the screen.
inline void sprite_put_corner(sprite_entry* e, int32_t left, int32_t top, int32_t pattern, int32_t pal,
                              int32_t mirror_x = 0, int32_t flip_y = 0) {
  sprite_put(e, left + 16, top + 16, pattern, pal, mirror_x, flip_y);
}

// A sprite with its top-left corner at (cx, cy) from the screen position p.
inline void sprite_put_corner(sprite_entry* e, const screen_pos& p, int32_t cx, int32_t cy, int32_t pattern,
                              int32_t pal, int32_t mirror_x = 0, int32_t flip_y = 0) {
  sprite_put_corner(e, p.sx + cx, p.sy + cy, pattern, pal, mirror_x, flip_y);
}
