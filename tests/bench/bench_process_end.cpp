// The time an end takes after a termination signal: a child process (a
// message box's, say) ended with its group, and the whole program ended
// headless in a play, from the signal to its exit. Reports the time from
// the signal on (manual time).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/bench/bench_folders.h"

#include "platform/termination.h"
#include "tests/e2e/e2e_runner.h"
#include "tests/e2e/programs.h"

namespace {

using window_run::clock_type;

double seconds_between(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A shell child that waits for a minute is ended by SIGTERM sent from
// another thread while the wait runs.
void BM_ChildEndedBySignal(benchmark::State& state) {
  // Caught for the whole run: a signal sent before the child starts only
  // keeps it from starting, and the iteration is tried again.
  platform_catch_termination();
  std::string sh = "/bin/sh", c = "-c", script = "sleep 60 & wait";
  char* argv[] = {&sh[0], &c[0], &script[0], nullptr};
  for (auto _ : state) {
    platform_child_end end = CHILD_NOT_STARTED;
    double took = 0;
    while (end != CHILD_TERMINATED) {
      platform_reset_termination();
      // Read after the join, which orders the sender's write before it.
      clock_type::time_point sent;
      std::thread sender([&sent] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sent = clock_type::now();
        kill(getpid(), SIGTERM);
      });
      end = platform_run_child_until_termination("/bin/sh", argv);
      const auto done = clock_type::now();
      sender.join();
      took = seconds_between(sent, done);
    }
    state.SetIterationTime(took);
  }
  platform_reset_termination();
  platform_release_termination();
}
BENCHMARK(BM_ChildEndedBySignal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The program headless in a play (empty resource settings), SIGTERM once
// its core has begun its log; the time to its exit.
void BM_ProgramEndAfterSignal(benchmark::State& state) {
  const std::string dir = e2e_run::empty_run_dir("bench_signal_end");
  if (dir.empty()) {
    state.SkipWithError("no run folder");
    return;
  }
  e2e_run::ensure_resource_settings(dir);
  const std::vector<std::string> env =
      window_run::run_environment({"YELTWIN_HEADLESS=1", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  const std::string log = dir + "/nimb_core.log";
  for (auto _ : state) {
    ::unlink(log.c_str());
    const pid_t pid = window_run::start_program(dir, {"-st", "-si"}, env);
    if (pid < 0) {
      state.SkipWithError("fork failed");
      return;
    }
    // The play has begun once the core's log has its first lines.
    const auto start = clock_type::now();
    while (e2e_run::read_file(log).empty() && seconds_between(start, clock_type::now()) < 60)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto sent = clock_type::now();
    kill(pid, SIGTERM);
    const int code = window_run::wait_exit(pid, 60);
    state.SetIterationTime(seconds_between(sent, clock_type::now()));
    if (code != 128 + SIGTERM) {
      state.SkipWithError("the program did not end by its signal");
      return;
    }
  }
  fixtures::RemoveTree(dir);
}
BENCHMARK(BM_ProgramEndAfterSignal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
