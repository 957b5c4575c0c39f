// A scripted run watched in a real window (scripts/watch.sh) on an X server
// of the test's own (Xvfb): it must leave what the headless run of its test
// leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "window_programs.h"

namespace {

using window_run::clock_type;
using window_run::seconds_since;
using window_run::XServer;

// Where two outputs part: the first line that differs, with both sides.
std::string first_difference(const std::string& window, const std::string& headless) {
  size_t at = 0;
  while (at < window.size() && at < headless.size() && window[at] == headless[at]) ++at;
  const size_t line_start = window.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = line_start == std::string::npos || at == 0 ? 0 : line_start + 1;
  auto line_of = [&](const std::string& s) {
    return s.substr(from, std::min<size_t>(s.find('\n', from), from + 120) - from);
  };
  return "byte " + std::to_string(at) + ", line " +
         std::to_string(std::count(window.begin(), window.begin() + from, '\n') + 1) + "; window: \"" +
         line_of(window) + "\", headless: \"" + line_of(headless) + "\"";
}

// The first pumps of the shop run: a score log whose rows follow the random
// draws from the first enemies on; eleven seconds at 18 ms a frame.
constexpr const char* kRun = "shop";
constexpr long kUntil = 600;

TEST(WatchRuns, ARunWatchedInAWindowLeavesTheOutputsOfItsHeadlessRun) {
  XServer x;
  if (x.display().empty()) GTEST_SKIP() << "Xvfb could not start an X server";
  const e2e_run::run_entry* run = e2e_run::find_run(kRun);
  ASSERT_NE(run, nullptr);
  e2e_run::key_script keys = e2e_run::load_script(*run);
  ASSERT_TRUE(keys.error.empty()) << keys.error;
  ASSERT_GT(keys.quit_after, kUntil);
  keys.quit_after = kUntil;

  // The run as its test plays it.
  const e2e_run::outcome headless = e2e_run::record(std::string("watch_") + kRun, run->args, keys, run->conf);
  ASSERT_EQ(headless.exit_code, 0) << headless.stderr_text;
  ASSERT_FALSE(headless.score_log.empty());
  ASSERT_FALSE(headless.recording.empty());

  // The watch command on this build, in a window of the test's server (the
  // test program's own environment is headless), and its own check against
  // a headless play.
  const std::string base = e2e_run::scratch_folder(std::string("watch_") + kRun + "_window");
  ASSERT_FALSE(base.empty());
  const std::string dir = base + "/run", xdg = window_run::runtime_folder(base);
  ASSERT_FALSE(xdg.empty());
  const std::string cmd = "cd '" + std::string(YELTWIN_SOURCE_DIR) +
                          "' && env -u YELTWIN_HEADLESS -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + x.display() +
                          " XDG_RUNTIME_DIR='" + xdg +
                          "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\""
                          " BUILD_DIR='" YELTWIN_BINARY_DIR "' WATCH_BUILD=0 WATCH_DIR='" +
                          dir + "' timeout -k 5 900 scripts/watch.sh --check --until " + std::to_string(kUntil) + " " +
                          kRun + " >'" + base + "/watch.txt' 2>&1";
  const auto start = clock_type::now();
  const int status = std::system(cmd.c_str());
  const double took = seconds_since(start);
  const std::string said = e2e_run::read_file(base + "/watch.txt");
  ASSERT_TRUE(WIFEXITED(status)) << said;
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;

  bool played = false;
  const std::string code = e2e_run::read_file(dir + "/exit_code.txt", &played);
  ASSERT_TRUE(played) << said;
  const e2e_run::outcome window = e2e_run::collect(dir, std::atoi(code.c_str()));
  EXPECT_EQ(window.exit_code, 0) << e2e_run::read_file(dir + "/stderr.txt");
  EXPECT_TRUE(window.score_log == headless.score_log)
      << "score_log: " << first_difference(window.score_log, headless.score_log);
  EXPECT_TRUE(window.recording == headless.recording)
      << "recording: " << first_difference(window.recording, headless.recording);
  EXPECT_TRUE(window.sound_trace == headless.sound_trace)
      << "sound_trace: " << first_difference(window.sound_trace, headless.sound_trace);
  EXPECT_TRUE(window.core_log == headless.core_log)
      << "core_log: " << first_difference(window.core_log, headless.core_log);
  // Paced, not headless: its frames took 18 ms each, at the least most of
  // them (a loaded machine only makes the run longer).
  EXPECT_GT(took, keys.quit_after * 0.018 * 0.7) << said;
}

}  // namespace
