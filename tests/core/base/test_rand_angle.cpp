// A random direction: one draw of the random table, in 0 to 511.
#include "core/base/rand_angle.h"

#include <gtest/gtest.h>

namespace {

TEST(RandAngle, TakesOneDrawAndKeepsItsLowNineBits) {
  // The table's first entries (1540073764, 752331144, 76821731) less whole
  // multiples of 512.
  const struct {
    int32_t index;
    int32_t angle;
  } rows[] = {{0, 292}, {1, 392}, {2, 227}};
  for (const auto& r : rows) {
    rand_index = r.index;
    EXPECT_EQ(rand_angle(), r.angle) << r.index;
    EXPECT_EQ(rand_index, r.index + 1) << "one draw, not " << rand_index - r.index;
  }
  // Every entry lands inside the turn, and the index wraps after the last.
  rand_index = 0;
  for (int k = 0; k < 512; ++k) {
    const int32_t a = rand_angle();
    ASSERT_GE(a, 0);
    ASSERT_LT(a, ANGLE_STEPS);
  }
  EXPECT_EQ(rand_index, 0);
}

}  // namespace
