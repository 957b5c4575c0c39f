// Run-time switches read from the environment once, at first use.
//
//   YELTWIN_HEADLESS=1     dummy video and audio, message boxes on stderr,
//                          virtual clock
//   YELTWIN_KEYS=FILE      scripted keyboard input (see input.h)
//   YELTWIN_QUIT_AFTER=N   from the N-th PumpWindowMessages call on (counted
//                          from 0) the window counts as closed
//   YELTWIN_SOUND_TRACE=FILE  the sound trace (sound_trace.h) into FILE
//   YELTWIN_VIRTUAL_CLOCK=1  the virtual clock of headless runs in a real
//                          window too, its waits paced to real time (clock.h)
#pragma once
#include <cstdint>
#include <string>

bool platform_headless();
// The virtual clock: headless, or YELTWIN_VIRTUAL_CLOCK=1.
bool platform_virtual_clock();
// Empty when no key script is set.
const std::string& platform_key_script_path();
// -1 when not set.
int64_t platform_quit_after();
// YELTWIN_SOUND_TRACE's file, empty when not set: the sound trace takes it
// at its first use (sound_trace.h).
const std::string& platform_sound_trace_path();

// Number of PumpWindowMessages calls made so far. The call with index k
// (0-based) is the one that makes the count k + 1.
uint64_t platform_pump_count();
// Called by PumpWindowMessages once per call; returns the index of this call.
uint64_t platform_note_pump();

// Test hook: read the environment again and reset the pump counter.
void platform_reload_environment();
// Test hooks in place of changing the environment, which no code changes
// once a thread may run (SDL's threads read it). Each holds until the next
// platform_reload_environment.
void platform_set_headless(bool headless);
// YELTWIN_VIRTUAL_CLOCK's value.
void platform_set_virtual_clock(bool on);
void platform_set_key_script_path(const std::string& path);
// The count as YELTWIN_QUIT_AFTER=text would give it (null: not set; a
// malformed text is reported and ignored); resets the pump counter.
void platform_set_quit_after(const char* text);
