// Digit counters: adding with carry, saturating, borrowing.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/digits.h"
#include "tests/core/common/sprite_build_fixture.h"

namespace {

using spritetest::SpriteBuild;

// n digit counters, lowest first, holding value: written here, not by the
// code under test.
void set_digits(int32_t* d, int n, long long value) {
  for (int i = 0; i < n; ++i, value /= 10) d[i] = static_cast<int32_t>(value % 10);
}

// Writing a value puts digit k := (value / 10^k) mod 10 into every digit,
// least significant first, so only the counter's last n digits stay.
TEST(Digits, CountersTakeAValueDigitByDigit) {
  struct Case {
    int32_t value;
    std::vector<int32_t> digits;  // least significant first
  };
  const Case cases[] = {
      {1205, {5, 0, 2, 1, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0}},
      {999999, {9, 9, 9, 9, 9, 9}},
      {1234567, {7, 6, 5, 4, 3, 2}},  // the seventh digit falls off
  };
  for (const Case& c : cases) {
    std::vector<int32_t> d(6, 7);  // stale digits are all overwritten
    digits_set(d.data(), 6, c.value);
    EXPECT_EQ(d, c.digits) << c.value;
  }
  int32_t score[9];
  digits_set(score, 9, 999999999);
  EXPECT_EQ(digits_value(score, 9), 999999999);
}

TEST_F(SpriteBuild, DigitCountersSaturateBorrowAndFail) {
  int32_t score[9];
  set_digits(score, 9, 999999999);
  digits_add(score, 9, 0, 1);
  EXPECT_EQ(digits_value(score, 9), 999999999);

  set_digits(score, 9, 199);
  digits_add(score, 9, 0, 1);
  EXPECT_EQ(digits_value(score, 9), 200);
  digits_add(score, 9, 2, 9);
  EXPECT_EQ(digits_value(score, 9), 1100);

  int32_t t[3] = {0, 0, 1};  // 100
  EXPECT_EQ(digits_dec(t, 1), 0);
  EXPECT_EQ(t[2] * 100 + t[1] * 10 + t[0], 90);
  int32_t z[3] = {0, 0, 0};
  EXPECT_EQ(digits_dec(z, 0), -1);
  EXPECT_EQ(z[0] + z[1] + z[2], 0);
  EXPECT_EQ(digits_dec(t, 3), -1);

  // 95 + 7 at the units and 1 at the tens: 112.
  set_digits(score, 9, 95);
  const int32_t list[] = {2, 0, 7, 1, 1};
  digits_add_list(score, 9, list);
  EXPECT_EQ(digits_value(score, 9), 112);
  // A carry out of the top digit saturates.
  int32_t p[3] = {0, 0, 9};
  const int32_t top[] = {1, 2, 1};
  digits_add_list(p, 3, top);
  EXPECT_EQ(digits_value(p, 3), 999);
}

}  // namespace
