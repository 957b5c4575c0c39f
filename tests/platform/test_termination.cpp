// The termination signals: caught and given back, the flag they raise, and
// a child process that one of them ends with its own children.
#include "platform/termination.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/fixtures.h"

namespace {

volatile sig_atomic_t g_own_handler_calls = 0;
void own_handler(int) { g_own_handler_calls = g_own_handler_calls + 1; }

// Restores the three signals and lowers the flag after each test.
class Termination : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], nullptr, &saved_[i]);
    platform_reset_termination();
    g_own_handler_calls = 0;
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &saved_[i], nullptr);
    platform_reset_termination();
  }
  static void set_handler(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
  static constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction saved_[3];
};

pid_t read_pid(const std::string& path) {
  std::string text = fixtures::ReadFile(path);
  return text.empty() ? -1 : pid_t(std::stol(text));
}

platform_child_end run_shell(const std::string& script) {
  std::string sh = "/bin/sh", c = "-c", s = script;
  char* argv[] = {&sh[0], &c[0], &s[0], nullptr};
  return platform_run_child_until_termination("/bin/sh", argv);
}

TEST_F(Termination, EachSignalRaisesTheFlagInsteadOfTheHandlerBeforeAndGivesItBack) {
  for (int sig : kSignals) {
    SCOPED_TRACE(sig);
    platform_reset_termination();
    g_own_handler_calls = 0;
    set_handler(sig, own_handler);
    platform_catch_termination();
    platform_catch_termination();  // nested: the outer release gives it back
    raise(sig);
    EXPECT_TRUE(platform_termination_requested());
    EXPECT_EQ(g_own_handler_calls, 0);
    platform_release_termination();
    raise(sig);
    EXPECT_EQ(g_own_handler_calls, 0);
    platform_release_termination();
    raise(sig);
    EXPECT_EQ(g_own_handler_calls, 1);
  }
}

TEST_F(Termination, ASignalStartedIgnoredStaysIgnored) {
  set_handler(SIGHUP, SIG_IGN);
  platform_catch_termination();
  raise(SIGHUP);
  EXPECT_FALSE(platform_termination_requested());
  raise(SIGTERM);
  EXPECT_TRUE(platform_termination_requested());
  platform_release_termination();
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST_F(Termination, AChildThatEndsByItselfIsWaitedFor) {
  const std::string dir = fixtures::MakeScratchDir("child_ends");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_shell("sleep 0.3; echo done > '" + dir + "/out'"), CHILD_EXITED);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.3);
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(fixtures::ReadFile(dir + "/out"), "done\n");
  EXPECT_FALSE(platform_termination_requested());
  fixtures::RemoveTree(dir);
}

TEST_F(Termination, ASignalEndsTheChildAndItsChildrenAtOnce) {
  for (int sig : kSignals) {
    SCOPED_TRACE(sig);
    platform_reset_termination();
    const std::string dir = fixtures::MakeScratchDir("child_killed");
    // The child writes its own pid and its child's, then waits for a minute.
    const std::string script = "echo $$ > '" + dir + "/child'; sleep 60 & echo $! > '" + dir + "/grandchild'; wait";
    std::thread sender([sig] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(getpid(), sig);
    });
    const auto start = std::chrono::steady_clock::now();
    const platform_child_end end = run_shell(script);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sender.join();
    EXPECT_EQ(end, CHILD_TERMINATED);
    // At once is "seconds, not the child's minute" on a busy machine; the
    // benchmarks time it (bench_process_end.cpp).
    EXPECT_LT(seconds, 30.0);
    EXPECT_TRUE(platform_termination_requested());
    const pid_t child = read_pid(dir + "/child"), grandchild = read_pid(dir + "/grandchild");
    ASSERT_GT(child, 0);
    ASSERT_GT(grandchild, 0);
    // Reaped, not left a zombie.
    EXPECT_NE(access(("/proc/" + std::to_string(child)).c_str(), F_OK), 0);
    // The grandchild may need a moment to be reaped by whoever inherits it.
    for (int i = 0; i < 1000 && fixtures::ProcessAlive(grandchild); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fixtures::ProcessAlive(grandchild));
    fixtures::RemoveTree(dir);
  }
}

// The end after a signal: by the first one that came, its default action
// restored, what stdio holds written first; no signal, no end.
TEST_F(Termination, TheEndIsByTheFirstSignalThatCameWithStdioWritten) {
  const std::string dir = fixtures::MakeScratchDir("end_by_signal");
  struct row {
    const char* name;
    std::vector<int> raised;  // while caught
    int ends_by;              // 0: the call returns
  };
  const row rows[] = {
      {"none", {}, 0},
      {"SIGTERM", {SIGTERM}, SIGTERM},
      {"SIGINT", {SIGINT}, SIGINT},
      {"SIGHUP then SIGTERM", {SIGHUP, SIGTERM}, SIGHUP},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = dir + "/out.txt";
    auto body = [&] {
      // The handler before is one of the test's own: the end restores the
      // default action, not it.
      set_handler(r.raised.empty() ? SIGTERM : r.raised[0], own_handler);
      platform_catch_termination();
      for (int sig : r.raised) raise(sig);
      FILE* f = std::fopen(path.c_str(), "w");
      std::fputs("held by stdio\n", f);
      platform_release_termination();
      const bool noted = platform_termination_signal() == r.ends_by;
      platform_end_by_termination_signal();
      std::fclose(f);
      std::_Exit(noted ? 7 : 8);
    };
    if (r.ends_by != 0) {
      EXPECT_EXIT(body(), ::testing::KilledBySignal(r.ends_by), "");
    } else {
      EXPECT_EXIT(body(), ::testing::ExitedWithCode(7), "");
    }
    EXPECT_EQ(fixtures::ReadFile(path), "held by stdio\n");
  }
  fixtures::RemoveTree(dir);
}

TEST_F(Termination, AfterASignalNoChildStarts) {
  const std::string dir = fixtures::MakeScratchDir("child_refused");
  platform_catch_termination();
  raise(SIGTERM);
  platform_release_termination();
  EXPECT_EQ(run_shell("echo started > '" + dir + "/out'"), CHILD_NOT_STARTED);
  bool started = true;
  fixtures::ReadFile(dir + "/out", &started);
  EXPECT_FALSE(started);
  fixtures::RemoveTree(dir);
}

}  // namespace
