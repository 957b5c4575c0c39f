// Digit counters: adding with carry, saturating, borrowing, and the digits
// the status display shows for them.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/digits.h"
#include "core/flow/sprite_build.h"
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

// A digit that lands on exactly 9 stays 9: only a sum past 9 carries, and
// only a carry out of the top digit saturates. The status display then
// shows the digit 9 in the counter's columns (score at y 16, 9 pixels
// apart, units at 256; time at y 32 from x 124; points at y 256, 8 apart
// from x 168), leading zeros left out.
TEST_F(SpriteBuild, AdditionLandingOnNineKeepsTheNineAndShowsIt) {
  enum Counter { SCORE, TIME, POINTS };
  struct Case {
    const char* what;
    Counter counter;
    int32_t start;
    std::vector<int32_t> list;  // the pair count, then (position, amount)
    int32_t value;
    std::vector<digit_at> shown;  // the counter's entries, highest digit first
  };
  // clang-format off
  const Case cases[] = {
      {"score units 0 + 9", SCORE, 0, {1, 0, 9}, 9, {{256, 16, 9}}},
      {"score 45 + 4 units and 5 tens", SCORE, 45, {2, 0, 4, 1, 5}, 99, {{247, 16, 9}, {256, 16, 9}}},
      {"score 89 + 1: the carry lands on 9", SCORE, 89, {1, 0, 1}, 90, {{247, 16, 9}, {256, 16, 0}}},
      {"score 9 + 1: past 9 it carries", SCORE, 9, {1, 0, 1}, 10, {{247, 16, 1}, {256, 16, 0}}},
      {"score top digit 0 + 9", SCORE, 0, {1, 8, 9}, 900000000,
       {{184, 16, 9}, {193, 16, 0}, {202, 16, 0}, {211, 16, 0}, {220, 16, 0}, {229, 16, 0}, {238, 16, 0},
        {247, 16, 0}, {256, 16, 0}}},
      {"time 45 + 4", TIME, 45, {1, 0, 4}, 49, {{133, 32, 4}, {142, 32, 9}}},
      {"time top digit 0 + 9", TIME, 0, {1, 2, 9}, 900, {{124, 32, 9}, {133, 32, 0}, {142, 32, 0}}},
      {"points 1200 + 7 hundreds", POINTS, 1200, {1, 2, 7}, 1900,
       {{184, 256, 1}, {192, 256, 9}, {200, 256, 0}, {208, 256, 0}}},
      {"points top digit 0 + 9", POINTS, 0, {1, 5, 9}, 900000,
       {{168, 256, 9}, {176, 256, 0}, {184, 256, 0}, {192, 256, 0}, {200, 256, 0}, {208, 256, 0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    score_status* sc = wa_score();
    object_work* ow = wa_objects();
    set_digits(sc->socre, 9, 0);
    set_digits(ow->timelimit, 3, 0);
    set_digits(sc->point, 6, 0);
    int32_t* digits_of[] = {sc->socre, ow->timelimit, sc->point};
    const int32_t sizes[] = {9, 3, 6};
    int32_t* d = digits_of[c.counter];
    const int32_t n = sizes[c.counter];
    set_digits(d, n, c.start);
    digits_add_list(d, n, c.list.data());
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_GE(d[i], 0) << "digit " << i;
      EXPECT_LE(d[i], 9) << "digit " << i;
    }
    EXPECT_EQ(digits_value(d, n), c.value);

    ow->sprite_cursor = 0;
    draw_hud_digits();
    std::vector<digit_at> row;
    for (const digit_at& e : digits(0, cursor())) {
      const bool in_row = c.counter == SCORE ? e.y == 16 : c.counter == TIME ? e.y == 32 && e.x >= 124 : e.y == 256;
      if (in_row) row.push_back(e);
    }
    EXPECT_EQ(row, c.shown);
  }
}

}  // namespace
