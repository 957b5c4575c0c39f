// The millisecond clock, the waits and the calendar time, real or virtual
// (headless, or in a window with YELTWIN_VIRTUAL_CLOCK=1).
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
  // Virtual clock in a window: real ms minus virtual ms at which the waits
  // end; set at the first wait.
  bool paced = false;
  int64_t real_minus_virtual = 0;
};

ClockState& clock_state() {
  static ClockState s;
  return s;
}

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kHeadlessEpoch = 1767225600;

int64_t real_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A wait on the virtual clock in a window ends when real time has come as
// far as the virtual clock. Time missed (a slow frame, a load) is not made
// up: the schedule starts again from now, as the frame timer's does.
void keep_step_with_real_time(ClockState& s) {
  const int64_t now = real_ms();
  const int64_t due = s.real_minus_virtual + static_cast<int64_t>(s.virtual_ms);
  if (!s.paced || now >= due) {
    s.paced = true;
    s.real_minus_virtual = now - static_cast<int64_t>(s.virtual_ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(due - now));
}

}  // namespace

uint32_t timeGetTime() {
  if (platform_virtual_clock()) {
    ClockState& s = clock_state();
    uint32_t now = static_cast<uint32_t>(s.virtual_ms);
    s.virtual_ms += s.read_step;
    return now;
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(real_ms()));
}

void Sleep(uint32_t milliseconds) {
  ClockState& s = clock_state();
  s.slept_total += milliseconds;
  s.last_sleep = milliseconds;
  if (platform_virtual_clock()) {
    s.virtual_ms += milliseconds;
    if (!platform_headless()) keep_step_with_real_time(s);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t _time64(int64_t* t) {
  int64_t now;
  if (platform_virtual_clock()) {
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
  struct tm* ok = platform_virtual_clock() ? gmtime_r(&value, &result) : localtime_r(&value, &result);
  return ok ? &result : nullptr;
}

void platform_clock_set(uint32_t now_ms) {
  clock_state().virtual_ms = now_ms;
  clock_state().paced = false;
}

void platform_clock_set_read_step(uint32_t ms) { clock_state().read_step = ms; }

uint64_t platform_clock_slept_total() { return clock_state().slept_total; }

uint32_t platform_clock_last_sleep() { return clock_state().last_sleep; }
