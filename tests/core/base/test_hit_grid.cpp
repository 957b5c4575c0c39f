// The hit grids: the cells an object's box covers on the view, the
// rectangle test, and the registration of enemies, bullets and items.
#include <gtest/gtest.h>

#include "core/base/hit_grid.h"
#include "records/units.h"
#include "tests/core/common/collision_fixture.h"

namespace {

using namespace collisiontest;

// grid_cell_range subtracts the camera from the 8.8 position, floors it to a view pixel, adds the
// hit box and maps the pixel span to cells. The cases fit 64-pixel cells over a 256-pixel view,
// clamped to columns and rows 0 to 3. Example: x 100 with box ±10 spans pixels 90 to 110, all in
// cell 1. It returns -1 when the box lies wholly outside pixels 0 to 255, as at x -11, whose right
// edge is pixel -1.
TEST(GridCellRange, CellsOfTheViewAndItsEdges) {
  struct Case {
    int32_t x, y;  // 8.8
    box4 box;
    int32_t cam_x, cam_y;  // 8.8
    int32_t ret;
    grid_range want;
  };
  const box4 b10{-10, -10, 10, 10};
  const Case cases[] = {
      {px_to_fixed(100), px_to_fixed(100), b10, 0, 0, 0, {1, 1, 1, 1}},
      {px_to_fixed(64), 0, {-1, -1, 1, 1}, 0, 0, 0, {0, 0, 1, 0}},
      {px_to_fixed(-5), px_to_fixed(128), b10, 0, 0, 0, {0, 1, 0, 2}},   // partly off on the left
      {px_to_fixed(250), px_to_fixed(250), b10, 0, 0, 0, {3, 3, 3, 3}},  // partly off right and below
      {px_to_fixed(-10), px_to_fixed(100), b10, 0, 0, 0, {0, 1, 0, 1}},  // right edge on column 0
      {px_to_fixed(-11), px_to_fixed(100), b10, 0, 0, -1, {}},
      {px_to_fixed(265), px_to_fixed(100), b10, 0, 0, 0, {3, 1, 3, 1}},
      {px_to_fixed(266), px_to_fixed(100), b10, 0, 0, -1, {}},
      {px_to_fixed(100), px_to_fixed(-11), b10, 0, 0, -1, {}},
      {px_to_fixed(100), px_to_fixed(266), b10, 0, 0, -1, {}},
      {px_to_fixed(128), px_to_fixed(128), {-128, -128, 128, 128}, 0, 0, 0, {0, 0, 3, 3}},
      {px_to_fixed(1100), px_to_fixed(600), b10, px_to_fixed(1000), px_to_fixed(500), 0, {1, 1, 1, 1}},
      {px_to_fixed(1100), px_to_fixed(600), b10, 0, 0, -1, {}},
      // the screen position floors: 1/256 left of the camera is pixel -1
      {-1, 0, {0, 0, 0, 0}, 0, 0, -1, {}},
      {px_to_fixed(1000) - 1, 0, {0, 0, 0, 0}, px_to_fixed(1000), 0, -1, {}},
      {0, 0, {0, 0, 0, 0}, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    wa_stage()->camera_x = c.cam_x;
    wa_stage()->camera_y = c.cam_y;
    object_base o{};
    o.cur.x = c.x;
    o.cur.y = c.y;
    o.hit_box = c.box;
    // Filled with -9 so that a field the call leaves unwritten shows up. After a -1 return the
    // range is not checked.
    grid_range r{-9, -9, -9, -9};
    ASSERT_EQ(grid_cell_range(&o, &r), c.ret) << c.x << ", " << c.y;
    if (c.ret != 0) continue;
    EXPECT_EQ(r.cx1, c.want.cx1) << c.x << ", " << c.y;
    EXPECT_EQ(r.cy1, c.want.cy1) << c.x << ", " << c.y;
    EXPECT_EQ(r.cx2, c.want.cx2) << c.x << ", " << c.y;
    EXPECT_EQ(r.cy2, c.want.cy2) << c.x << ", " << c.y;
  }
  // The camera lives in shared stage state and this plain TEST has no fixture to reset it, so it
  // is put back for later tests.
  wa_stage()->camera_x = wa_stage()->camera_y = 0;
}

// In these cases two boxes hit when, on each axis, the distance between their centres is at most
// half the sum of their spans, with shifts rounding down. Example: b0 spans 10, so the limit is
// (10 + 10) >> 1 = 10. A second b0 at 10 shares the edge pixel column and hits; at 11 it misses.
// These tests use the whole-pixel px/py fields, not the 8.8 position.
TEST(HitTestRect, CentreDistancesWithTouchingEdges) {
  struct Case {
    box4 a;
    int32_t ax, ay;
    box4 b;
    int32_t bx, by;
    int32_t want;
  };
  const box4 b0{0, 0, 10, 10}, b8{-8, -8, 7, 7};
  const Case cases[] = {
      {b0, 0, 0, b0, 10, 0, 1},  // edges on the same pixel column
      {b0, 0, 0, b0, 11, 0, 0},
      {b0, 0, 0, b0, 0, 10, 1},
      {b0, 0, 0, b0, 0, 11, 0},
      {b0, 0, 0, b0, 10, 10, 1},  // corners
      {b0, 0, 0, b0, -10, -10, 1},
      {b0, 0, 0, b0, -11, 0, 0},
      {b8, 0, 0, b8, 15, 0, 1},
      {b8, 0, 0, b8, 16, 0, 0},
      // centre -1 against 14: odd spans round down
      {b8, 0, 0, b8, -15, 0, 1},
      {b8, 0, 0, b8, -16, 0, 0},
      // the rectangles share pixel 1, the centre distance 1 exceeds (1 + 0) >> 1
      {{0, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 1, 0, 0},
      {{0, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 0, 1, 0},
      {{0, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 0, 0, 1},
      // the player's box against an enemy's: x limit 18, y limit 24 around 107
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 118, 100, 1},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 119, 100, 0},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 131, 1},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 132, 0},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 83, 1},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 82, 0},
  };
  for (const auto& c : cases) {
    object_base a{}, b{};
    a.hit_box = c.a;
    a.cur.px = c.ax;
    a.cur.py = c.ay;
    b.hit_box = c.b;
    b.cur.px = c.bx;
    b.cur.py = c.by;
    EXPECT_EQ(hit_test_rect(&a, &b), c.want) << c.bx << ", " << c.by;
    // Swapping the two objects must give the same answer.
    EXPECT_EQ(hit_test_rect(&b, &a), c.want) << "swapped " << c.bx << ", " << c.by;
  }
}

// Registration puts the object's slot into every cell its box covers, counted in counts[row][col]
// and listed in cells[row][col][i] in registration order, and clears offscreen. Example: c at (64,
// 64) with box ±1 spans pixels 63 to 65, so it lands in columns 0 and 1 of rows 0 and 1.
TEST_F(Collision, RegistrationFillsTheCellsOnTheViewAndSetsOffscreen) {
  object_work* ow = wa_objects();
  enemy* a = add_enemy(-5, 128, {-10, -10, 10, 10});  // column 0, rows 1 and 2
  enemy* b = add_enemy(96, 96, {-10, -10, 10, 10});   // cell (1, 1) only
  enemy* c = add_enemy(64, 64, {-1, -1, 1, 1});       // four cells
  EXPECT_EQ(a->base.offscreen, 0);
  EXPECT_EQ(ow->enemy_grid.counts[1][0], 2);
  EXPECT_EQ(ow->enemy_grid.counts[2][0], 1);
  EXPECT_EQ(ow->enemy_grid.cells[1][0][0], a->base.slot);
  // a was registered before c, so a takes index 0 of the shared cell and c takes index 1.
  EXPECT_EQ(ow->enemy_grid.cells[1][0][1], c->base.slot);
  EXPECT_EQ(ow->enemy_grid.cells[2][0][0], a->base.slot);
  EXPECT_EQ(ow->enemy_grid.counts[1][1], 2);
  EXPECT_EQ(ow->enemy_grid.cells[1][1][0], b->base.slot);
  EXPECT_EQ(ow->enemy_grid.cells[1][1][1], c->base.slot);
  EXPECT_EQ(ow->enemy_grid.counts[0][0], 1);
  EXPECT_EQ(ow->enemy_grid.counts[0][1], 1);
  int total = 0;
  for (auto& row : ow->enemy_grid.counts)
    for (uint8_t n : row) total += n;
  // a fills two cells, b one and c four: seven entries in all.
  EXPECT_EQ(total, 2 + 1 + 4);

  // Wholly off the view: nothing registered.
  enemy* off = pool_appear(ow->enemy_pool);
  ASSERT_NE(off, nullptr);
  place(&off->base, -21, 128, {-10, -10, 10, 10});
  // At x -21 the right edge is pixel -11, off the view. The call returns -1, sets offscreen to 1
  // and changes no counts.
  EXPECT_EQ(grid_entry_enemy(&off->base), -1);
  EXPECT_EQ(off->base.offscreen, 1);
  EXPECT_EQ(ow->enemy_grid.counts[1][0], 2);
  EXPECT_EQ(ow->enemy_grid.counts[2][0], 1);
  // Registering the same enemy again on the view clears offscreen. Its box spans pixels 240 to
  // 260, so it is filed under row 0, column 3.
  place(&off->base, 250, 5, {-10, -10, 10, 10});
  EXPECT_EQ(grid_entry_enemy(&off->base), 0);
  EXPECT_EQ(off->base.offscreen, 0);
  EXPECT_EQ(ow->enemy_grid.counts[0][3], 1);

  // Bullets and items have grids of their own.
  enemy_bullet* bl = add_bullet(200, 10);
  // (10, 200) falls in row 3, column 0 of the item grid. The enemy grid's cell there stays 0
  // because the item went to its own grid.
  item* it = add_item(10, 200);
  EXPECT_EQ(bl->base.offscreen, 0);
  EXPECT_EQ(it->base.offscreen, 0);
  EXPECT_EQ(ow->bullet_grid.counts[0][3], 1);
  EXPECT_EQ(ow->item_grid.counts[3][0], 1);
  EXPECT_EQ(ow->enemy_grid.counts[3][0], 0);

  // Empties the counts of all three grids.
  clear_hit_grids();
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(ow->enemy_grid.counts[r][col], 0);
      EXPECT_EQ(ow->bullet_grid.counts[r][col], 0);
      EXPECT_EQ(ow->item_grid.counts[r][col], 0);
    }
}

}  // namespace
