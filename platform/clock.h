// Millisecond clock and waits.
//
// With YELTWIN_HEADLESS=1 the clock is virtual: it starts at 0, Sleep
// advances it at once (and returns at once), and every timeGetTime read
// advances it by 1 ms after returning, so a loop that spins on the clock
// ends. A headless run thus repeats exactly and its waits cost no real time.
//
// With YELTWIN_VIRTUAL_CLOCK=1 in a window, the clock is the same virtual
// one, so a run repeats its headless run, and each Sleep also waits until
// real time has come as far as the virtual clock (from the first Sleep on;
// time lost to a slow frame is not made up), so the frame timer's 18 ms
// frames are 18 ms on the screen.
#pragma once
#include <cstdint>
#include <ctime>

// Milliseconds, 32-bit, wrapping.
uint32_t timeGetTime();
void Sleep(uint32_t milliseconds);

// Seconds since 1970 (virtual clock: 2026-01-01 00:00:00 UTC plus the virtual
// clock's seconds). Writes *t too when t is not null.
int64_t _time64(int64_t* t);
// Local time of a _time64 value (virtual clock: UTC). Points to static storage;
// null for a null argument.
struct tm* _localtime64(const int64_t* t);

// Test hooks for the virtual clock. platform_clock_set restarts it at now_ms
// (its seconds for _time64 too); the pacing to real time starts again at the
// next Sleep.
void platform_clock_set(uint32_t now_ms);
// How many ms each timeGetTime read advances the virtual clock (default 1).
void platform_clock_set_read_step(uint32_t ms);
// Total of all Sleep arguments so far, and the last one (real runs too).
uint64_t platform_clock_slept_total();
uint32_t platform_clock_last_sleep();
