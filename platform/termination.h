// The termination signals (SIGTERM, SIGINT, SIGHUP) and the child processes
// that one of them ends.
//
// While they are caught, a signal only raises a flag: the message pump
// reads it as a closed window, and a child started with
// platform_run_child_until_termination is ended with its process group.
// The flag stays raised for the rest of the run; at its end the program
// ends by the same signal (platform_end_by_termination_signal).
#pragma once

// Catches the three signals (the previous handlers are kept); calls nest,
// and the last release puts the previous handlers back.
void platform_catch_termination();
void platform_release_termination();

// True once a termination signal came while caught.
bool platform_termination_requested();
// The first termination signal that came while caught; 0 while none came.
int platform_termination_signal();
// When a termination signal came: writes what stdio holds and ends the
// process by that signal, its default action restored, so that the parent
// sees the signal's status (a shell 128 + its number: 143, 130, 129).
// Returns at once when none came. Called once the run's last file is
// written, after the last release.
void platform_end_by_termination_signal();

// How a child run by platform_run_child_until_termination ended.
enum platform_child_end {
  CHILD_EXITED,      // by itself
  CHILD_TERMINATED,  // ended (with its process group) for a termination signal
  CHILD_NOT_STARTED  // a signal had come before, or it could not be started
};

// Runs the program `path` with `argv` and the environment of this process,
// in a process group of its own, until it ends or a termination signal
// comes. The signals are caught for the time of the call. Safe to call from
// a process with other threads: the child calls nothing but exec.
platform_child_end platform_run_child_until_termination(const char* path, char* const argv[]);

// Test hook: lowers the flag.
void platform_reset_termination();
