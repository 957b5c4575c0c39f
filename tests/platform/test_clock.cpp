// The clock.
#include <gtest/gtest.h>

#include <chrono>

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

// YELTWIN_VIRTUAL_CLOCK=1 outside headless runs: the virtual clock, its
// waits kept in step with real time.
class VirtualClockInAWindow : public VirtualClock {
 protected:
  void SetUp() override {
    VirtualClock::SetUp();
    if (IsSkipped()) return;
    platform_set_headless(false);
    platform_set_virtual_clock(true);
  }
  void TearDown() override {
    platform_reload_environment();
    VirtualClock::TearDown();
  }
  // The real milliseconds that f took.
  template <class F>
  static double real_ms(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(VirtualClockInAWindow, ReadsAndTimesAreVirtualAndWaitsKeepStepWithRealTime) {
  platform_clock_set(5000);
  EXPECT_EQ(timeGetTime(), 5000u);
  EXPECT_EQ(timeGetTime(), 5001u);
  EXPECT_EQ(_time64(nullptr), 1767225600 + 5);
  int64_t t = 1767225600 + 3600 + 59;
  struct tm* tm = _localtime64(&t);
  ASSERT_NE(tm, nullptr);
  EXPECT_EQ(tm->tm_hour, 1);  // UTC, as in headless runs
  EXPECT_EQ(tm->tm_min, 0);

  // The first wait starts the schedule.
  Sleep(200);
  EXPECT_EQ(timeGetTime(), 5202u);
  // Each wait then ends when real time has come as far as the virtual
  // clock: reads in between cost no real time.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(real_ms([] { Sleep(100); }), 90.0) << i;
    timeGetTime();
  }
  EXPECT_EQ(timeGetTime(), 5506u);
}

TEST_F(VirtualClockInAWindow, RealTimeLostIsNotMadeUp) {
  platform_clock_set(0);
  Sleep(10);
  // A slow stretch of 300 real ms, past two waits' worth of virtual time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) {
  }
  // Late: the wait returns and the schedule starts again from now.
  Sleep(100);
  // The next wait is a whole one, not one shortened to catch up.
  EXPECT_GE(real_ms([] { Sleep(200); }), 190.0);
  EXPECT_EQ(timeGetTime(), 310u);
}

TEST_F(VirtualClock, HeadlessWaitsCostNoRealTime) {
  platform_clock_set(0);
  const auto start = std::chrono::steady_clock::now();
  Sleep(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(timeGetTime(), 60000u);
}

}  // namespace
