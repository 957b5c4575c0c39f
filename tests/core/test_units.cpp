// The units of position and angle: which way each conversion rounds, the
// view's cells, and the named angles against the sine and cosine tables.
#include <gtest/gtest.h>

#include "records/records.h"
#include "records/units.h"

namespace {

TEST(Units, PixelsAndCellsRoundDownTheViewsCellsTowardZero) {
  struct row {
    int32_t value;
    int32_t pixel, cell_of_fixed, cell_of_pixel, view_first, view_last;
  };
  // value read as 8.8 for the first two, as whole pixels for the rest
  // clang-format off
  const row rows[] = {
      {0, 0, 0, 0, 0, 31},
      {255, 0, 0, 31, 31, 63},
      {256, 1, 0, 32, 32, 63},
      {2047, 7, 0, 255, 255, 287},
      {2048, 8, 1, 256, 256, 287},
      {7, 0, 0, 0, 0, 32},  // a view at pixel 7 shows cells 0 to 32
      {8, 0, 0, 1, 1, 32},  // at pixel 8, cells 1 to 32
      {-1, -1, -1, -1, 0, 31},
      {-8, -1, -1, -1, -1, 30},
      {-9, -1, -1, -2, -1, 30},
  };
  // clang-format on
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(fixed_to_px(r.value), r.pixel);
    EXPECT_EQ(fixed_to_cell(r.value), r.cell_of_fixed);
    EXPECT_EQ(px_to_cell(r.value), r.cell_of_pixel);
    EXPECT_EQ(view_first_cell(r.value), r.view_first);
    EXPECT_EQ(view_last_cell(r.value), r.view_last);
  }
  EXPECT_EQ(fixed_floor_px(-1), -256);
  EXPECT_EQ(fixed_floor_px(0x1234), 0x1200);
  EXPECT_EQ(VIEW, 0x10000);  // the map store's whole-view move
}

TEST(Units, NamedAnglesPointWhereTheTablesDoAndWrapByTurns) {
  build_angle_tables();
  EXPECT_EQ(cos_table[ANGLE_RIGHT], 255);
  EXPECT_EQ(sin_table[ANGLE_DOWN], 255);  // the screen's y grows downwards
  EXPECT_EQ(cos_table[ANGLE_LEFT], -255);
  EXPECT_EQ(sin_table[ANGLE_UP], -255);
  EXPECT_EQ(direction_table[ANGLE_RIGHT], DIR_RIGHT);
  EXPECT_EQ(direction_table[ANGLE_DOWN], DIR_DOWN);
  EXPECT_EQ(direction_table[ANGLE_LEFT], DIR_LEFT);
  EXPECT_EQ(direction_table[ANGLE_UP], DIR_UP);

  const int32_t wraps[][2] = {{0, 0}, {511, 511}, {512, 0}, {520, 8}, {-1, 511}, {-512, 0}, {1030, 6}};
  for (const auto& w : wraps) EXPECT_EQ(angle_wrap(w[0]), w[1]) << w[0];
}

}  // namespace
