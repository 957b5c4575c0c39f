// The clock.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/headless.h"

namespace {

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform_headless()) GTEST_SKIP() << "needs YELTWIN_HEADLESS=1";
    platform_clock_set_read_step(1);
  }
  void TearDown() override { platform_clock_set_read_step(1); }
};

TEST_F(VirtualClock, ReadsAndSleepsAdvanceTheClock) {
  platform_clock_set(1000);
  EXPECT_EQ(timeGetTime(), 1000u);
  EXPECT_EQ(timeGetTime(), 1001u);

  uint64_t slept = platform_clock_slept_total();
  Sleep(50);
  EXPECT_EQ(timeGetTime(), 1052u);
  EXPECT_EQ(platform_clock_last_sleep(), 50u);
  EXPECT_EQ(platform_clock_slept_total(), slept + 50);
  Sleep(0);
  EXPECT_EQ(platform_clock_last_sleep(), 0u);
  EXPECT_EQ(timeGetTime(), 1053u);

  platform_clock_set_read_step(0);
  EXPECT_EQ(timeGetTime(), 1054u);
  EXPECT_EQ(timeGetTime(), 1054u);
  platform_clock_set_read_step(5);
  EXPECT_EQ(timeGetTime(), 1054u);
  EXPECT_EQ(timeGetTime(), 1059u);
}

TEST_F(VirtualClock, WrapsAtTwoToTheThirtySecond) {
  platform_clock_set(0xFFFFFFFEu);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFFEu);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFFFu);
  EXPECT_EQ(timeGetTime(), 0u);

  platform_clock_set(0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(timeGetTime(), 0x10u);

  // The frame timer's spin: waits on the unsigned difference across the wrap.
  platform_clock_set(0xFFFFFFF8u);
  uint32_t start = timeGetTime();
  int reads = 0;
  while (timeGetTime() - start < 18u && reads < 1000) ++reads;
  EXPECT_LT(reads, 1000);
  EXPECT_LT(timeGetTime(), 0x100u);
}

TEST_F(VirtualClock, Time64FollowsTheVirtualSeconds) {
  const int64_t epoch = 1767225600;  // 2026-01-01 00:00:00 UTC
  platform_clock_set(0);
  int64_t t = 0;
  EXPECT_EQ(_time64(nullptr), epoch);
  EXPECT_EQ(_time64(&t), epoch);
  EXPECT_EQ(t, epoch);

  platform_clock_set(3723999);  // 1 h 2 min 3.999 s
  int64_t now = _time64(nullptr);
  EXPECT_EQ(now, epoch + 3723);
  struct tm* tm = _localtime64(&now);
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->tm_year, 126);
  EXPECT_EQ(tm->tm_mon, 0);
  EXPECT_EQ(tm->tm_mday, 1);
  EXPECT_EQ(tm->tm_hour, 1);
  EXPECT_EQ(tm->tm_min, 2);
  EXPECT_EQ(tm->tm_sec, 3);
  EXPECT_EQ(_localtime64(nullptr), nullptr);

  // Seconds keep counting when the millisecond counter wraps.
  platform_clock_set(0xFFFFFFF0u);
  Sleep(0x20);
  EXPECT_EQ(_time64(nullptr), epoch + int64_t(0x100000010ull / 1000));
}

}  // namespace
