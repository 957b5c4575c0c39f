// Runs of the program outside headless mode: without a display, and on an
// X server of the test's own (Xvfb), where a message box is up when a
// termination signal comes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "window_programs.h"

namespace {

using namespace window_run;

const std::string kVersionBox =
    "Version: Yeltwin Ver1.06 - for everyone who plays it: thank you!\nMade by the Yeltwin developers\n";
const std::string kNoDisplayLine =
    "platform: no display found (SDL fell back to its offscreen video driver); "
    "to run without a window, start the game with YELTWIN_HEADLESS=1\n";

// "Seconds, not minutes": the end after a signal on a busy machine; how
// long it takes is measured by the benchmarks (bench_process_end.cpp).
constexpr double kEndLimit = 10.0;

TEST(WindowRuns, WithoutADisplayOnlyAVideoDriverAskedForByNameStarts) {
  struct row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int exit_code;
    std::string err;
    bool core_ran;
  };
  const std::vector<row> rows = {
      // SDL finds no display and falls back to its offscreen driver.
      {"fallback", {}, {}, 255, kNoDisplayLine, false},
      {"asked_offscreen", {}, {"SDL_VIDEODRIVER=offscreen"}, 0, "", true},
      {"asked_dummy", {}, {"SDL_VIDEODRIVER=dummy"}, 0, "", true},
      {"asked_in_a_list", {}, {"SDL_VIDEODRIVER=x11,OFFSCREEN"}, 0, "", true},
      // A box that cannot be shown: its text, and the program goes on.
      {"version_box", {"-v"}, {}, 0, kVersionBox, false},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e_run::empty_run_dir(std::string("no_display_") + c.name);
    e2e_run::ensure_resource_settings(dir);
    const std::string xdg = runtime_folder(dir);
    ASSERT_FALSE(xdg.empty());
    std::vector<std::string> env = {"DISPLAY=", "XDG_RUNTIME_DIR=" + xdg, "YELTWIN_QUIT_AFTER=10"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    env.push_back("SDL_AUDIODRIVER=dummy");
    const pid_t pid = start_program(dir, c.args, run_environment(env));
    ASSERT_GT(pid, 0);
    program_guard guard{pid};
    EXPECT_EQ(wait_exit(pid, 60), c.exit_code);
    EXPECT_EQ(platform_utf8_to_cp932(e2e_run::read_file(dir + "/stderr.txt")), c.err);
    EXPECT_EQ(e2e_run::file_exists(dir + "/nimb_core.log"), c.core_ran);
  }
}

TEST(WindowRuns, ABoxSaysItsTextOnStandardErrorAndASignalEndsTheProgramWhileItIsUp) {
  XServer x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb could not start an X server";
  Display* d = XOpenDisplay(x.display().c_str());
  ASSERT_NE(d, nullptr);
  XSetErrorHandler(ignore_x_error);
  struct row {
    const char* name;
    std::vector<std::string> args;
    bool resources;  // false: the empty folder, where the core cannot start
    int signal;
    const char* title;
    std::string err;
    int exit_code;
    std::string after = "";  // said once the box is closed
  };
  const std::vector<row> rows = {
      // After the orderly end the program ends by the signal: 128 + its number.
      {"version", {"-v"}, true, SIGTERM, "Version", kVersionBox, 128 + SIGTERM},
      {"missing_value",
       {"-s"},
       true,
       SIGINT,
       "Error",
       "Error: パラメータが不正です。error_code=1\nパラメータの値が指定されていません。オプション=[-s]\n\n",
       128 + SIGINT},
      // The window is open behind the box; the file it could not read is said after it.
      {"core_fails",
       {},
       false,
       SIGHUP,
       "Error",
       "Error: nimbcoreがエラーで終了しました。\n",
       128 + SIGHUP,
       "yeltwin: cannot read resources/Win/RES.cnf (No such file or directory); start the game in the folder that "
       "holds resources/, or with scripts/play.sh\n"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e_run::empty_run_dir(std::string("box_") + c.name);
    if (c.resources) e2e_run::ensure_resource_settings(dir);
    const std::string xdg = runtime_folder(dir);
    ASSERT_FALSE(xdg.empty());
    const pid_t pid = start_program(
        dir, c.args, run_environment({"DISPLAY=" + x.display(), "XDG_RUNTIME_DIR=" + xdg, "SDL_AUDIODRIVER=dummy"}));
    ASSERT_GT(pid, 0);
    program_guard guard{pid};
    ASSERT_TRUE(wait_for(pid, 60, [&] { return shows(d, c.title); }))
        << "no box; standard error: " << e2e_run::read_file(dir + "/stderr.txt");
    // The box holds the program.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(poll_exit(pid), -1);
    EXPECT_EQ(platform_utf8_to_cp932(e2e_run::read_file(dir + "/stderr.txt")), c.err);
    const std::vector<pid_t> box = children_of(pid);
    ASSERT_EQ(box.size(), 1u);

    ASSERT_EQ(kill(pid, c.signal), 0);
    const auto signalled = clock_type::now();
    const int code = wait_exit(pid, 30);
    const double took = seconds_since(signalled);
    EXPECT_EQ(code, c.exit_code);
    EXPECT_LT(took, kEndLimit);
    EXPECT_FALSE(fixtures::ProcessAlive(box[0]));
    EXPECT_TRUE(wait_until(kEndLimit, [&] { return !shows(d, c.title); })) << "the box is still shown";
    // Nothing more was said after the box but its own line.
    EXPECT_EQ(platform_utf8_to_cp932(e2e_run::read_file(dir + "/stderr.txt")), c.err + c.after);
  }
  XCloseDisplay(d);
}

}  // namespace
