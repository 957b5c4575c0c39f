// A whole stage replayed: the stage-1 key script is recorded once, then each
// iteration replays the recording headless through the real program, from
// the stage's start past its boss. Reports pumped frames per second.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/bench/bench_folders.h"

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
