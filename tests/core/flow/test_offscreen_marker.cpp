// The arrow drawn at the view's edge for an enemy outside it.
#include "core/flow/offscreen_marker.h"

#include "core/base/sprite_table.h"
#include "records/units.h"
#include "tests/core/flow/object_move_fixture.h"

namespace {

using objmovetest::ObjectMove;

// sx and sy are the enemy's place relative to the view's top-left corner. Markers are held to x
// 16..255 and y 32..239. The pattern is 3 at a side, 4 above or below, 2 at a corner and 37 in the
// view. Mirror means left and flip means below. Palette 7 means less than 128 pixels past the
// 0..255 span, for example -127 or 383, and 6 means 128 or more, for example -128 or 384.
TEST_F(ObjectMove, OffscreenMarkerByWhereTheEnemyIs) {
  // clang-format off
  struct {
    int32_t sx, sy;
    int32_t x, y, pattern, mirror, flip, palette;
  } cases[] = {
      {-10, 100, 16, 108, 3, 1, 0, 7},  {-200, 100, 16, 108, 3, 1, 0, 6}, {-10, 10, 16, 32, 2, 1, 0, 7},
      {0, 240, 16, 239, 2, 1, 1, 7},    {-10, 400, 16, 239, 2, 1, 1, 6},  {300, 10, 255, 32, 2, 0, 0, 7},
      {300, 240, 255, 239, 2, 0, 1, 7}, {400, 100, 255, 108, 3, 0, 0, 6}, {100, -200, 108, 32, 4, 0, 0, 6},
      {100, 300, 108, 239, 4, 0, 1, 7}, {100, 500, 108, 239, 4, 0, 1, 6}, {100, 100, 108, 108, 37, 0, 0, 2},
      // 128 pixels beyond an edge is already far.
      {-127, 100, 16, 108, 3, 1, 0, 7}, {-128, 100, 16, 108, 3, 1, 0, 6}, {383, 100, 255, 108, 3, 0, 0, 7},
      {384, 100, 255, 108, 3, 0, 0, 6}, {100, -127, 108, 32, 4, 0, 0, 7}, {100, -128, 108, 32, 4, 0, 0, 6},
      {100, 383, 108, 239, 4, 0, 1, 7}, {100, 384, 108, 239, 4, 0, 1, 6},
      // The edges of the view proper.
      {7, 23, 16, 32, 2, 1, 0, 7},      {8, 24, 16, 32, 37, 0, 0, 2},      {247, 231, 255, 239, 37, 0, 0, 2},
      {248, 232, 255, 239, 2, 0, 1, 7},
  };
  // clang-format on
  ctx->camera_x = px_to_fixed(1000);
  ctx->camera_y = px_to_fixed(50);
  // One enemy record is reused; only its position changes from case to case.
  enemy e{};
  for (const auto& c : cases) {
    // The cursor starts at 0 each case so the marker always lands in sprite_table[0].
    ow->sprite_cursor = 0;
    e.base.cur.x = px_to_fixed(1000 + c.sx);
    e.base.cur.y = px_to_fixed(50 + c.sy);
    draw_offscreen_marker(&e);
    const sprite_entry& s = wa_video()->sprite_table[0];
    EXPECT_EQ(ow->sprite_cursor, 1);
    EXPECT_EQ(s.x, c.x) << c.sx << "," << c.sy;
    EXPECT_EQ(s.y, c.y) << c.sx << "," << c.sy;
    EXPECT_EQ(pat(s), c.pattern) << c.sx << "," << c.sy;
    EXPECT_EQ((s.attr >> 1) & 1, c.mirror) << c.sx << "," << c.sy;
    EXPECT_EQ(s.attr & 1, c.flip) << c.sx << "," << c.sy;
    EXPECT_EQ(pal(s), c.palette) << c.sx << "," << c.sy;
    EXPECT_EQ(s.prio, 3);
  }
  // A marker is a block of one: taken past 127 too, never at 256.
  ow->sprite_cursor = 200;
  draw_offscreen_marker(&e);
  EXPECT_EQ(ow->sprite_cursor, 201);
  ow->sprite_cursor = 256;
  draw_offscreen_marker(&e);
  EXPECT_EQ(ow->sprite_cursor, 256);
}

}  // namespace
