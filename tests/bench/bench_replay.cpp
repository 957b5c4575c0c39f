// A whole stage replayed: the stage-1 key script is recorded once, then each
// iteration replays the recording headless through the real program, from
// the stage's start past its boss. Reports pumped frames per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <string>

// The benchmark program is built without the tests' folder names: take them
// from this file's path and the program's own.
#ifndef YELTWIN_SOURCE_DIR
namespace {
const char* bench_source_dir() {
  static const std::string dir = [] {
    std::string f = __FILE__;
    return f.substr(0, f.rfind("/tests/bench/"));
  }();
  return dir.c_str();
}
const char* bench_binary_dir() {
  static const std::string dir = [] {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    return exe.substr(0, exe.rfind("/tests/"));
  }();
  return dir.c_str();
}
}  // namespace
#define YELTWIN_SOURCE_DIR bench_source_dir()
#define YELTWIN_BINARY_DIR bench_binary_dir()
#endif

#include "tests/e2e/e2e_runner.h"

namespace {

struct Recording {
  std::string bytes;
  long frames = 0;
  Recording() {
    const e2e_run::key_script script = e2e_run::load_script("stage1.txt");
    if (!script.error.empty()) return;
    const e2e_run::outcome rec = e2e_run::record("bench_replay_rec", "-s 1 -si -st", script);
    if (rec.exit_code != 0) return;
    bytes = rec.recording;
    frames = script.quit_after;
  }
};

void BM_ReplayStage(benchmark::State& state) {
  static Recording recording;
  if (recording.bytes.size() <= 296) {
    state.SkipWithError("the stage-1 run left no recording");
    return;
  }
  const std::string dir = e2e_run::run_dir("bench_replay", "REPLAY_MODE=2\n");
  if (dir.empty() || !fixtures::WriteFile(dir + "/inputdata.dat", recording.bytes)) {
    state.SkipWithError("no run folder");
    return;
  }
  for (auto _ : state) {
    if (e2e_run::run(dir, "-s 1 -si -st", recording.frames, "") != 0) {
      state.SkipWithError("the replay failed");
      break;
    }
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(recording.frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
