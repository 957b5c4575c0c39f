// The millisecond clock, the waits and the calendar time, real or, headless,
// virtual.
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/headless.h"

namespace {

struct ClockState {
  uint64_t virtual_ms = 0;  // not wrapped, so _time64 keeps counting past 2^32 ms
  uint32_t read_step = 1;
  uint64_t slept_total = 0;
  uint32_t last_sleep = 0;
};

ClockState& clock_state() {
  static ClockState s;
  return s;
}

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kHeadlessEpoch = 1767225600;

}  // namespace

uint32_t timeGetTime() {
  if (platform_headless()) {
    ClockState& s = clock_state();
    uint32_t now = static_cast<uint32_t>(s.virtual_ms);
    s.virtual_ms += s.read_step;
    return now;
  }
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void Sleep(uint32_t milliseconds) {
  ClockState& s = clock_state();
  s.slept_total += milliseconds;
  s.last_sleep = milliseconds;
  if (platform_headless()) {
    s.virtual_ms += milliseconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t _time64(int64_t* t) {
  int64_t now;
  if (platform_headless()) {
    now = kHeadlessEpoch + static_cast<int64_t>(clock_state().virtual_ms / 1000);
  } else {
    now = static_cast<int64_t>(std::time(nullptr));
  }
  if (t) *t = now;
  return now;
}

struct tm* _localtime64(const int64_t* t) {
  static struct tm result;
  if (!t) return nullptr;
  std::time_t value = static_cast<std::time_t>(*t);
  struct tm* ok = platform_headless() ? gmtime_r(&value, &result) : localtime_r(&value, &result);
  return ok ? &result : nullptr;
}

void platform_clock_set(uint32_t now_ms) { clock_state().virtual_ms = now_ms; }

void platform_clock_set_read_step(uint32_t ms) { clock_state().read_step = ms; }

uint64_t platform_clock_slept_total() { return clock_state().slept_total; }

uint32_t platform_clock_last_sleep() { return clock_state().last_sleep; }
