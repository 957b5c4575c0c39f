// Map collision: walls, floors, ceilings, water and the attribute reads.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/map_collision.h"
#include "host/mapstore.h"
#include "records/units.h"
#include "tests/core/common/map_fixture.h"

namespace {

using map_fixture::AttrMap;
using map_fixture::kPlayerBox;
using map_fixture::make_object;
using map_fixture::step;

// A map of 8 x 16 cells (64 x 128 pixels): some rows given whole, some
// columns filled with one attribute from top to bottom.
std::vector<std::string> map_of(const std::vector<std::pair<int, std::string>>& rows,
                                const std::vector<std::pair<int, char>>& cols = {}) {
  std::vector<std::string> m(16, std::string(8, '.'));
  for (const auto& c : cols)
    for (auto& r : m) r[c.first] = c.second;
  for (const auto& r : rows) m[r.first] = r.second;
  return m;
}

struct Result {
  int32_t ceiling, floor, wall_left, wall_right, water;
};

void expect_result(const map_hit_result& got, const Result& want) {
  EXPECT_EQ(got.ceiling, want.ceiling);
  EXPECT_EQ(got.floor, want.floor);
  EXPECT_EQ(got.wall_left, want.wall_left);
  EXPECT_EQ(got.wall_right, want.wall_right);
  EXPECT_EQ(got.water, want.water);
}

struct Section {
  int32_t x1, y1, x2, y2;
};
constexpr Section kWholeMap{0, 0, 63, 127};

struct MoveCase {
  const char* name;
  std::vector<std::pair<int, std::string>> rows;
  std::vector<std::pair<int, char>> cols;
  Section section;
  object_map_move_fn move;
  box4 box;
  int32_t alive;
  int32_t px, py;  // start, whole pixels
  int32_t vx, vy;  // this frame's velocity
  int32_t flag;
  int32_t want_x, want_y, want_vx, want_vy;
  Result want;
};

void run_case(const MoveCase& c) {
  SCOPED_TRACE(c.name);
  AttrMap map(map_of(c.rows, c.cols));
  ASSERT_TRUE(map.ok());
  map_fixture::set_section(c.section.x1, c.section.y1, c.section.x2, c.section.y2);
  object_base o = make_object(c.px, c.py, c.box, c.alive);
  step(&o, c.vx, c.vy, c.move, c.flag);
  EXPECT_EQ(o.cur.x, c.want_x);
  EXPECT_EQ(o.cur.y, c.want_y);
  EXPECT_EQ(o.cur.px, c.want_x >> 8);
  EXPECT_EQ(o.cur.py, c.want_y >> 8);
  EXPECT_EQ(o.cur.vx, c.want_vx);
  EXPECT_EQ(o.cur.vy, c.want_vy);
  expect_result(o.map_hit, c.want);
}

const std::string kFull = "########";

// The player's box (-8, -8, 7, 23) at x 20 covers columns 1 to 3; at y 40
// rows 4 to 7.
TEST(MoveHitMap, VerticalScans) {
  // clang-format off
  const MoveCase cases[] = {
      // bottom 31 -> 35: only row 4 is tested; the edge ends 1/256 above it
      {"slow fall lands", {{4, kFull}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 8, 0, 1024, 0,
       5120, 2303, 0, 255, {0, 1, 0, 0, 0}},
      // 40 pixels in one frame: rows 3 to 8 swept, the first solid row stops it
      {"fast fall stops at the first row in its path", {{6, kFull}, {8, kFull}}, {}, kWholeMap, move_hit_map,
       kPlayerBox, 1, 20, 8, 0, 10240, 0, 5120, 6399, 0, 4351, {0, 1, 0, 0, 0}},
      // the reported value is the last cell that matched
      {"floor value of the last matched cell", {{6, kFull}, {8, "99999999"}}, {}, kWholeMap, move_hit_map,
       kPlayerBox, 1, 20, 8, 0, 10240, 0, 5120, 6399, 0, 4351, {0, 9, 0, 0, 0}},
      {"passable floor from above", {{6, "========"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 8, 0, 6144,
       0, 5120, 6399, 0, 4351, {0, 2, 0, 0, 0}},
      {"slow passable floor from above", {{6, "--------"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 8, 0,
       6144, 0, 5120, 6399, 0, 4351, {0, 8, 0, 0, 0}},
      {"pass-through flag drops through", {{6, "========"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 8, 0,
       6144, 1, 5120, 8192, 0, 6144, {0, 0, 0, 0, 0}},
      {"pass-through flag still lands on solid", {{6, kFull}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 8, 0,
       6144, 1, 5120, 6399, 0, 4351, {0, 1, 0, 0, 0}},
      // bottom edge already in row 6 before the step
      {"overlapping a passable row falls through", {{6, "========"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1,
       20, 28, 0, 1024, 0, 5120, 8192, 0, 1024, {0, 0, 0, 0, 0}},
      {"jump up through a passable row", {{6, "========"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 64, 0,
       -1024, 0, 5120, 15360, 0, -1024, {0, 0, 0, 0, 0}},
      // top 32 -> 16: rows 2 to 4; the top ends on row 2's lower boundary
      {"ceiling stops a rise", {{2, kFull}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 40, 0, -4096, 0, 5120,
       8192, 0, -2048, {1, 0, 0, 0, 0}},
      // top 48 -> 8: rows 1 to 6 swept, row 3 stops it
      {"fast rise stops at the first row in its path", {{1, kFull}, {3, kFull}}, {}, kWholeMap, move_hit_map,
       kPlayerBox, 1, 20, 56, 0, -10240, 0, 5120, 10240, 0, -4096, {1, 0, 0, 0, 0}},
      {"passable row is no ceiling", {{2, "========"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 40, 0,
       -4096, 0, 5120, 6144, 0, -4096, {0, 0, 0, 0, 0}},
      {"passable beside solid reports the passable value", {{6, ".#======"}}, {}, kWholeMap, move_hit_map,
       kPlayerBox, 1, 20, 8, 0, 6144, 0, 5120, 6399, 0, 4351, {0, 2, 0, 0, 0}},
      {"door, water and other values are empty", {{6, "D~4ccc7."}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20,
       8, 0, 6144, 0, 5120, 8192, 0, 6144, {0, 0, 0, 0, 0}},
      // at the right bound (63 - 7) the box covers columns 6 and 7: the
      // map's last column alone holds it
      {"floor under the last column alone", {{4, ".......#"}}, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 56, 8, 0,
       1024, 0, 14336, 2303, 0, 255, {0, 1, 0, 0, 0}},
  };
  // clang-format on
  for (const auto& c : cases) run_case(c);
}

// The point 24 pixels above the position meets the surface of row 6.
TEST(MoveHitMap, WaterSurface) {
  const std::vector<std::pair<int, std::string>> water = {{6, "~~~~~~~~"}};
  // clang-format off
  const MoveCase cases[] = {
      // point 40 -> 56: rows 6 and 7; ends 24 pixels below the surface
      {"falling into water floats", water, {}, kWholeMap, move_hit_map_water, kPlayerBox, 1, 20, 64, 0, 4096, 0,
       5120, 18431, 0, 2047, {0, 0, 0, 0, 1}},
      {"no water scan without the water callback", water, {}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 64, 0,
       4096, 0, 5120, 20480, 0, 4096, {0, 0, 0, 0, 0}},
      {"damaged player sinks", water, {}, kWholeMap, move_hit_map_water, kPlayerBox, 7, 20, 64, 0, 4096, 0, 5120,
       20480, 0, 4096, {0, 0, 0, 0, 0}},
      {"downed player sinks", water, {}, kWholeMap, move_hit_map_water, kPlayerBox, 8, 20, 64, 0, 4096, 0, 5120,
       20480, 0, 4096, {0, 0, 0, 0, 0}},
      {"pass-through flag sinks", water, {}, kWholeMap, move_hit_map_water, kPlayerBox, 1, 20, 64, 0, 4096, 1, 5120,
       20480, 0, 4096, {0, 0, 0, 0, 0}},
      {"rising is never stopped", water, {}, kWholeMap, move_hit_map_water, kPlayerBox, 1, 20, 80, 0, -4096, 0,
       5120, 16384, 0, -4096, {0, 0, 0, 0, 0}},
      // the point was in the surface row already (52)
      {"already below the surface is not pushed up", water, {}, kWholeMap, move_hit_map_water, kPlayerBox, 1, 20,
       76, 0, 1024, 0, 5120, 20480, 0, 1024, {0, 0, 0, 0, 0}},
      // the point 24 pixels above starts above the map (-14 -> -6): row 0 is
      // not tested
      {"surface in the top row is not met from above the map", {{0, "~~~~~~~~"}}, {}, kWholeMap,
       move_hit_map_water, kPlayerBox, 1, 20, 10, 0, 2048, 0, 5120, 4608, 0, 2048, {0, 0, 0, 0, 0}},
      // the floor of row 9 stops the fall first; the point 24 pixels above
      // it then never reached the surface of row 5
      {"water scan starts from the floor's correction", {{5, "~~~~~~~~"}, {9, kFull}}, {}, kWholeMap,
       move_hit_map_water, kPlayerBox, 1, 20, 40, 0, 8192, 0, 5120, 12543, 0, 2303, {0, 1, 0, 0, 0}},
  };
  // clang-format on
  for (const auto& c : cases) run_case(c);
}

TEST(MoveHitMap, WallsAndSectionBounds) {
  // clang-format off
  const MoveCase cases[] = {
      // right edge 27 -> 35: columns 3 and 4; ends 1/256 left of column 4
      {"wall on the right", {}, {{4, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 40, 2048, 0, 0, 6399,
       10240, 1279, 0, {0, 0, 0, 1, 0}},
      // 24 pixels: columns 3 to 6 swept, column 4 stops it
      {"fast move stops at the first column", {}, {{4, '#'}, {6, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1, 20,
       40, 6144, 0, 0, 6399, 10240, 1279, 0, {0, 0, 0, 1, 0}},
      // left edge 22 -> 14: columns 1 and 2; ends on column 1's right boundary
      {"wall on the left", {}, {{1, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1, 30, 40, -2048, 0, 0, 6144,
       10240, -1536, 0, {0, 0, 1, 0, 0}},
      // left edge 36 -> 12: columns 1 to 4 swept, column 3 stops it
      {"fast move left stops at the first column", {}, {{1, '#'}, {3, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1,
       44, 40, -6144, 0, 0, 10240, 10240, -1024, 0, {0, 0, 1, 0, 0}},
      {"passable cells are no wall", {}, {{4, '='}}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 40, 2048, 0, 0, 7168,
       10240, 2048, 0, {0, 0, 0, 0, 0}},
      {"moving left does not test the right side", {}, {{4, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 40,
       -1024, 0, 0, 4096, 10240, -1024, 0, {0, 0, 0, 0, 0}},
      // 10 pixels wide, box 16 wide: left clamp to 8, then right clamp to 2
      {"box wider than the section ends flush right", {}, {}, {0, 0, 9, 127}, move_hit_map, kPlayerBox, 1, 5, 40,
       256, 0, 0, 512, 10240, -768, 0, {0, 0, 1, 1, 0}},
      {"left bound", {}, {}, {16, 0, 63, 127}, move_hit_map, kPlayerBox, 1, 30, 40, -2048, 0, 0, 6144, 10240, -1536,
       0, {0, 0, 1, 0, 0}},
      // the clamp drops the fraction: 30.5 -> 24
      {"right bound", {}, {}, {0, 0, 31, 127}, move_hit_map, kPlayerBox, 1, 20, 40, 2688, 0, 0, 6144, 10240, 1024, 0,
       {0, 0, 0, 1, 0}},
      {"top bound", {}, {}, {0, 40, 63, 127}, move_hit_map, kPlayerBox, 1, 20, 50, 0, -1024, 0, 5120, 12288, 0, -512,
       {1, 0, 0, 0, 0}},
      {"bottom bound is a floor", {}, {}, {0, 0, 63, 100}, move_hit_map_water, kPlayerBox, 1, 20, 70, 0, 2048, 0,
       5120, 19712, 0, 1792, {0, 1, 0, 0, 0}},
      // Starting above the section (y 20, top bound 40): the box is put into
      // the section (rows 5 to 8) before the horizontal scan, which finds the
      // wall of rows 6 to 8; the vertical clamp then reports the ceiling.
      {"section clamp comes before the horizontal scan", {{6, "....#..."}, {7, "....#..."}, {8, "....#..."}}, {},
       {0, 40, 63, 127}, move_hit_map, kPlayerBox, 1, 20, 20, 2048, 0, 0, 6399, 12288, 1279, 7168,
       {1, 0, 0, 1, 0}},
      // horizontal first (stopped at column 4), then the fall onto row 8
      {"diagonal: wall then floor", {{8, kFull}}, {{4, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1, 20, 40, 2048,
       1024, 0, 6399, 10495, 1279, 255, {0, 1, 0, 1, 0}},
      // right edge 55 -> 59: into the map's last column, 7
      {"wall in the last column", {}, {{7, '#'}}, kWholeMap, move_hit_map, kPlayerBox, 1, 48, 40, 1024, 0, 0, 12543,
       10240, 255, 0, {0, 0, 0, 1, 0}},
  };
  // clang-format on
  for (const auto& c : cases) run_case(c);
}

TEST(MoveHitMap, LandingLeavesVelocityZeroWhileResting) {
  AttrMap map(map_of({{4, kFull}}));
  ASSERT_TRUE(map.ok());
  object_base o = make_object(20, 8, kPlayerBox);
  step(&o, 0, 1024, move_hit_map_water);
  EXPECT_EQ(o.cur.y, 2303);
  EXPECT_EQ(o.cur.vy, 255);
  for (int frame = 0; frame < 3; ++frame) {
    step(&o, 0, o.cur.vy + 96, move_hit_map_water);  // gravity
    EXPECT_EQ(o.cur.y, 2303) << frame;
    EXPECT_EQ(o.cur.vy, 0) << frame;
    EXPECT_EQ(o.map_hit.floor, 1) << frame;
  }
}

TEST(MoveHitMap, ResultIsClearedOnEveryCall) {
  AttrMap map(map_of({{4, kFull}}));
  ASSERT_TRUE(map.ok());
  object_base o = make_object(20, 40, kPlayerBox);
  o.map_hit = map_hit_result{5, 5, 5, 5, 5};
  step(&o, 0, -256, move_hit_map_water);
  expect_result(o.map_hit, {0, 0, 0, 0, 0});
}

// Small box (-4, -4, 3, 7); x 20 is column 2.
constexpr box4 kSmallBox{-4, -4, 3, 7};

TEST(MoveFallFloor, ColumnScanAndReferenceClamp) {
  // clang-format off
  const MoveCase cases[] = {
      // bottom 47 -> 87: rows 5 to 10
      {"fast fall lands", {{10, kFull}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 20, 40, 0, 10240, 0, 5120,
       18687, 0, 8447, {0, 1, 0, 0, 0}},
      // bottom 49 -> 51, both in row 6: held all the same
      {"passable floor holds from inside its row", {{6, "========"}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1,
       20, 42, 0, 512, 0, 5120, 10495, 0, -257, {0, 1, 0, 0, 0}},
      {"pass-through flag falls through", {{6, "========"}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 20, 42, 0,
       512, 1, 5120, 11264, 0, 512, {0, 0, 0, 0, 0}},
      // x 23: the box reaches column 3, the reference point is in column 2
      {"only the reference column counts", {{10, "##.#####"}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 23, 40,
       0, 10240, 0, 5888, 20480, 0, 10240, {0, 0, 0, 0, 0}},
      {"walls are ignored", {}, {{3, '#'}}, kWholeMap, move_fall_floor, kSmallBox, 1, 20, 40, 2048, 0, 0, 7168,
       10240, 2048, 0, {0, 0, 0, 0, 0}},
      {"ceilings are ignored", {{4, kFull}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 20, 40, 0, -2048, 0, 5120,
       8192, 0, -2048, {0, 0, 0, 0, 0}},
      {"reference point kept in the section, no flag", {}, {}, {16, 0, 63, 127}, move_fall_floor, kSmallBox, 1, 20,
       40, -2048, 0, 0, 4096, 10240, -1024, 0, {0, 0, 0, 0, 0}},
      {"no top bound", {}, {}, {0, 40, 63, 127}, move_fall_floor, kSmallBox, 1, 20, 42, 0, -2048, 0, 5120, 8704, 0,
       -2048, {0, 0, 0, 0, 0}},
      // bottom 117 -> 141 (row 17, below the map): rows 14 and 15 tested,
      // from the unclamped bottom row, so row 13 above is not
      {"sweep starts from the unclamped bottom row", {{13, kFull}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 20,
       110, 0, 6144, 0, 5120, 34304, 0, 6144, {0, 0, 0, 0, 0}},
      // bottom 117 -> 141 (row 17, below the map): rows 14 and 15 tested
      {"bottom row clamps to the last map row", {{15, kFull}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 20, 110,
       0, 6144, 0, 5120, 28927, 0, 767, {0, 1, 0, 0, 0}},
      // x 60 is in column 7, the map's last
      {"reference point in the last column", {{10, ".......#"}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1, 60,
       40, 0, 10240, 0, 15360, 18687, 0, 8447, {0, 1, 0, 0, 0}},
      // a section wider than the map: x 90 is column 11, read as column 7
      {"reference column clamps to the last column", {{10, ".......#"}}, {}, {0, 0, 100, 127}, move_fall_floor,
       kSmallBox, 1, 90, 40, 0, 10240, 0, 23040, 18687, 0, 8447, {0, 1, 0, 0, 0}},
      // bottom -33 -> 15 (row 1), 48 pixels: the sweep would start at row -5,
      // so it starts at row 0, whose floor holds it; the bottom edge ends at
      // -1/256 and the position at -1793 (pixel -8)
      {"sweep from above the map starts at the top row", {{0, kFull}}, {}, kWholeMap, move_fall_floor, kSmallBox, 1,
       20, -40, 0, 12288, 0, 5120, -1793, 0, 8447, {0, 1, 0, 0, 0}},
  };
  // clang-format on
  for (const auto& c : cases) run_case(c);
}

TEST(MoveFallFloorBlock, TopBoundAndCellAhead) {
  // clang-format off
  const MoveCase cases[] = {
      {"top bound", {}, {}, {0, 16, 63, 127}, move_fall_floor_block, kSmallBox, 1, 20, 20, 0, -2048, 0, 5120, 4096, 0,
       -1024, {0, 0, 0, 0, 0}},
      // x 34 + 4 ahead = 38: column 4, free
      {"moves while the cell ahead is free", {}, {{5, '#'}}, kWholeMap, move_fall_floor_block, kSmallBox, 1, 30, 40,
       1024, 0, 0, 8704, 10240, 1024, 0, {0, 0, 0, 0, 0}},
      // x 38 + 4 ahead = 42: column 5, solid; the vertical move stays
      {"undoes the horizontal move before a solid cell", {}, {{5, '#'}}, kWholeMap, move_fall_floor_block, kSmallBox,
       1, 34, 40, 1024, -512, 0, 8704, 9728, 0, -512, {0, 0, 0, 0, 0}},
      {"passable cells do not block", {}, {{5, '='}}, kWholeMap, move_fall_floor_block, kSmallBox, 1, 34, 40, 1024,
       0, 0, 9728, 10240, 1024, 0, {0, 0, 0, 0, 0}},
      // x clamped to 63; 63 + 8 ahead is column 8, clamped to the solid column 7
      {"cell ahead clamps to the edge column", {}, {{7, '#'}}, kWholeMap, move_fall_floor_block, kSmallBox, 1, 60, 40,
       2048, 0, 0, 15360, 10240, 0, 0, {0, 0, 0, 0, 0}},
      {"column floor scan as the plain fall", {{10, kFull}}, {}, kWholeMap, move_fall_floor_block, kSmallBox, 1, 20,
       40, 0, 10240, 0, 5120, 18687, 0, 8447, {0, 1, 0, 0, 0}},
  };
  // clang-format on
  for (const auto& c : cases) run_case(c);
}

TEST(MoveHitCell, RefusesAMoveIntoASolidCell) {
  // clang-format off
  const MoveCase cases[] = {
      // the cell one more step ahead: column (24 + 4) >> 3 = 3, row 2
      {"right", {{2, "...9...."}}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 20, 20, 1024, 0, 0, 5120, 5120, 0, 0,
       {0, 0, 0, 9, 0}},
      {"down", {{3, "..6....."}}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 20, 20, 0, 1024, 0, 5120, 5120, 0, 0,
       {0, 6, 0, 0, 0}},
      {"up and left", {{1, ".b......"}}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 20, 20, -1024, -1024, 0, 5120,
       5120, 0, 0, {11, 0, 11, 0, 0}},
      {"free cell", {}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 20, 20, 1024, 0, 0, 6144, 5120, 1024, 0,
       {0, 0, 0, 0, 0}},
      {"passable cell is free", {{2, "...=...."}}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 20, 20, 1024, 0, 0,
       6144, 5120, 1024, 0, {0, 0, 0, 0, 0}},
      // box clamped to the right bound (60) without a flag
      {"box kept in the section", {}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 58, 20, 1024, 0, 0, 15360, 5120,
       512, 0, {0, 0, 0, 0, 0}},
      // column 8 ahead clamps to the solid column 7
      {"cell test clamps to the edge column", {{2, ".......#"}}, {}, kWholeMap, move_hit_cell, kSmallBox, 1, 60, 20,
       1024, 0, 0, 15360, 5120, 0, 0, {0, 0, 0, 1, 0}},
  };
  // clang-format on
  for (const auto& c : cases) run_case(c);
}

// 16 rows: the limit is (128 + 256) * 256.
TEST(FallLimit, FallsStopBelowTheMap) {
  AttrMap map(map_of({}));
  ASSERT_TRUE(map.ok());
  EXPECT_EQ(map_fall_limit_y(), 98304);
  for (object_map_move_fn move : {move_fall_floor, move_fall_floor_block}) {
    object_base o = make_object(20, 380, kSmallBox);
    step(&o, 0, 2048, move);
    EXPECT_EQ(o.cur.y, 98304);
    EXPECT_EQ(o.cur.py, 384);
    EXPECT_EQ(o.cur.vy, 0);
    EXPECT_EQ(o.map_hit.floor, 0);
    // Gravity goes on; the object stays at the limit.
    for (int frame = 0; frame < 5; ++frame) step(&o, 0, o.cur.vy + 96, move);
    EXPECT_EQ(o.cur.y, 98304);
    EXPECT_EQ(o.cur.vy, 0);
  }
}

TEST(FallLimit, LongFallIntoAPitEndsAtTheLimit) {
  AttrMap map(map_of({{12, "##....##"}}));
  ASSERT_TRUE(map.ok());
  object_base o = make_object(28, 10, kSmallBox);
  for (int frame = 0; frame < 2000; ++frame) step(&o, 0, o.cur.vy + 96, move_fall_floor);
  EXPECT_EQ(o.cur.y, 98304);
  EXPECT_EQ(o.cur.vy, 0);
}

TEST(MapAttrAt, ReadsCellsAndGivesZeroOutsideTheMap) {
  AttrMap map({"#.", ".~", "=b"});
  ASSERT_TRUE(map.ok());
  const int32_t cases[][3] = {
      {0, 0, 1},    {7, 7, 1},  {8, 0, 0},  {8, 8, 7},  {15, 15, 7}, {0, 16, 2},
      {12, 23, 11}, {-1, 0, 0}, {0, -1, 0}, {16, 0, 0}, {0, 24, 0},  {-100000, 100000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(map_attr_at(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
}

TEST(MapAttrCell, ReadsByCellAndClampsIntoTheMapOnRequest) {
  AttrMap map({"#.", ".~", "=b"});
  ASSERT_TRUE(map.ok());
  // (col, row) -> attribute; outside the map 0
  const int32_t cells[][3] = {{0, 0, 1}, {1, 1, 7}, {0, 2, 2}, {1, 2, 11}, {2, 0, 0}, {0, 3, 0}, {-1, 1, 0}};
  for (const auto& c : cells) EXPECT_EQ(map_attr_cell(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
  // (px, py) -> the attribute of the nearest cell inside the map
  const int32_t clamped[][3] = {{-40, -40, 1}, {100, -3, 0}, {100, 9, 7}, {-1, 100, 2}, {500, 500, 11}, {4, 12, 0}};
  for (const auto& c : clamped) EXPECT_EQ(map_attr_clamped(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
}

TEST(MapCollision, NoMapLoadedMovesFreely) {
  release_bgmap();
  map_fixture::set_section(0, 0, 255, 255);
  EXPECT_EQ(map_attr_at(10, 10), 0);
  EXPECT_EQ(map_attr_cell(1, 1), 0);
  EXPECT_EQ(map_attr_clamped(-5, 500), 0);
  for (object_map_move_fn move :
       {move_hit_map, move_hit_map_water, move_fall_floor, move_fall_floor_block, move_hit_cell}) {
    object_base o = make_object(100, 100, kPlayerBox);
    step(&o, 512, 512, move);
    EXPECT_EQ(o.cur.x, px_to_fixed(100) + 512);
    EXPECT_EQ(o.cur.y, px_to_fixed(100) + 512);
    EXPECT_EQ(o.cur.vy, 512);
  }
}

}  // namespace
