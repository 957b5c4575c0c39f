// How the whole program ends when something outside ends it: a termination
// signal during a recorded play, the X server killed under its window, the
// game killed while its message box is up.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "classlib/dicontrol.h"
#include "host/inputcap.h"
#include "tests/common/fixtures.h"
#include "window_programs.h"

namespace {

using namespace window_run;

// The recording of the run in dir is whole: a header and whole records,
// at least one.
void expect_whole_recording(const std::string& dir) {
  EXPECT_EQ(fixtures::ListDir(dir + "/InputData"), (std::vector<std::string>{"inputdata00000.dat"}));
  const std::string rec = e2e_run::read_file(dir + "/InputData/inputdata00000.dat");
  ASSERT_GT(rec.size(), size_t(INPUT_RECORD_HEADER_BYTES));
  EXPECT_EQ((rec.size() - INPUT_RECORD_HEADER_BYTES) % SINPUTFORMAT_BYTES, 0u) << rec.size();
  EXPECT_EQ(rec.substr(0, 4), std::string("\x01\x00\x06\x00", 4));
}

// The files of the run in dir are those of a closed window: the whole
// recording, and a score log whose rows end with their line ends.
void expect_closed_window_files(const std::string& dir) {
  expect_whole_recording(dir);
  const std::string log = e2e_run::read_file(dir + "/ScoreLog/score_log00000.csv");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
}

// A play in a window ends as on a closed window when a signal comes, its
// recording and score log written, and then by that signal.
TEST(ProcessEnd, ASignalDuringAPlayEndsItWithTheRecordingThenWithTheSignalsStatus) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const std::string dir = e2e_run::run_dir("signal_end_" + std::to_string(sig), "REPLAY_MODE=1\nSCORE_LOG=1\n");
    ASSERT_FALSE(dir.empty());
    const pid_t pid =
        start_program(dir, {"-s", "1", "-si", "-st"},
                      run_environment({"YELTWIN_HEADLESS=1", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}));
    ASSERT_GT(pid, 0);
    program_guard guard{pid};
    // The play has begun once the core's log has its first lines.
    ASSERT_TRUE(wait_for(pid, 60, [&] { return !e2e_run::read_file(dir + "/nimb_core.log").empty(); }))
        << e2e_run::read_file(dir + "/stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(pid, sig), 0);
    EXPECT_EQ(wait_exit(pid, 60), 128 + sig);
    EXPECT_EQ(e2e_run::read_file(dir + "/stderr.txt"), "");
    expect_closed_window_files(dir);
  }
}

// The X server killed during a play: one line of the game's, no fault, a
// failure code, and the files as on a closed window.
TEST(ProcessEnd, ALostDisplayEndsThePlayWithALineAndAFailureCode) {
  XServer x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb could not start an X server";
  // The demo data's music and sound effects are loaded while the display
  // goes.
  const std::string dir = e2e_run::run_dir("lost_display", "REPLAY_MODE=1\nSCORE_LOG=1\n");
  ASSERT_FALSE(dir.empty());
  const std::string xdg = runtime_folder(dir);
  ASSERT_FALSE(xdg.empty());
  const pid_t pid =
      start_program(dir, {"-s", "1", "-si", "-st"},
                    run_environment({"DISPLAY=" + x.display(), "XDG_RUNTIME_DIR=" + xdg, "SDL_AUDIODRIVER=dummy"}));
  ASSERT_GT(pid, 0);
  program_guard guard{pid};
  {
    // This test's own connection goes before the server does.
    Display* d = XOpenDisplay(x.display().c_str());
    ASSERT_NE(d, nullptr);
    XSetErrorHandler(ignore_x_error);
    const bool up = wait_for(pid, 60, [&] { return shows(d, "Yeltwin"); });
    XCloseDisplay(d);
    ASSERT_TRUE(up) << "no window; standard error: " << e2e_run::read_file(dir + "/stderr.txt");
  }
  ASSERT_TRUE(wait_for(pid, 60, [&] { return !e2e_run::read_file(dir + "/nimb_core.log").empty(); }));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(poll_exit(pid), -1);
  x.kill_now();
  EXPECT_EQ(wait_exit(pid, 60), 1);
  EXPECT_EQ(e2e_run::read_file(dir + "/stderr.txt"),
            "platform: the connection to the display " + x.display() + " was lost; the game ends\n");
  expect_closed_window_files(dir);
}

// The box is a process of its own, in a group of its own: killed with its
// game, or when the game crashes, it goes too, with the process SDL's box
// forks.
TEST(ProcessEnd, ABoxEndsWithItsGameKilledOrCrashed) {
  XServer x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb could not start an X server";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(ignore_x_error);
  for (int sig : {SIGKILL, SIGSEGV}) {
    SCOPED_TRACE(sig);
    const std::string dir = e2e_run::empty_run_dir("box_orphan_" + std::to_string(sig));
    e2e_run::ensure_resource_settings(dir);
    const std::string xdg = runtime_folder(dir);
    ASSERT_FALSE(xdg.empty());
    const pid_t pid = start_program(
        dir, {"-v"}, run_environment({"DISPLAY=" + x.display(), "XDG_RUNTIME_DIR=" + xdg, "SDL_AUDIODRIVER=dummy"}));
    ASSERT_GT(pid, 0);
    program_guard guard{pid};
    ASSERT_TRUE(wait_for(pid, 60, [&] { return shows(d, "Version"); }))
        << "no box; standard error: " << e2e_run::read_file(dir + "/stderr.txt");
    const std::vector<pid_t> box = children_of(pid);
    ASSERT_EQ(box.size(), 1u);
    std::vector<pid_t> ends = box;
    for (pid_t p : children_of(box[0])) ends.push_back(p);
    // A crash: SIGSEGV, as a fault of the game's own (the sanitizers' build
    // reports it and exits with a code of its own).
    ASSERT_EQ(kill(pid, sig), 0);
    const int code = wait_exit(pid, 60);
    EXPECT_NE(code, -1);
    if (sig == SIGKILL) {
      EXPECT_EQ(code, 128 + SIGKILL);
    }
    // "Within a second" on an idle machine; ten on a busy one.
    const bool gone = wait_until(10, [&] {
      bool none = !shows(d, "Version");
      for (pid_t p : ends) none = none && !fixtures::ProcessAlive(p);
      return none;
    });
    EXPECT_TRUE(gone) << "the box outlived its game";
  }
  XCloseDisplay(d);
}

}  // namespace
