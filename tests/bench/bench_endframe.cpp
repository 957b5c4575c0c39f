// A whole headless end-of-frame step on a full frame: capture, latch,
// render, pace, flip, pump.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/dgcontrol.h"
#include "entry/entry.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/ggame.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/bench/full_frame.h"
#include "tests/common/fixtures.h"

namespace {

// The game as the core entry leaves it before its main loop: library
// started, game instance initialised, queues and name tables allocated,
// frame interval set; the frame on screen is the renderer benchmark's full
// frame.
struct Running {
  std::string dir;
  benchframe::HostBuffers buffers;
  Running() {
    platform_reload_environment();
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    InitializeLibrary();
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    game_settings* gs = wa_settings();
    gs->max_sp_transfer_sets = SP_TRANSFER_CAPACITY;
    gs->max_pal_transfer_sets = PAL_TRANSFER_CAPACITY;
    CGGame::GetInstance()->Initialize();
    devs_context_reset();
    prepare_render_target();
    buffers.attach();
    dir = fixtures::MakeScratchDir("endframe_bench");
    if (dir.empty()) std::abort();
    benchframe::LoadPatternsAndPlanes(CDGControlBody::GetInstance(), dir);
    benchframe::SetRegisters(buffers.tables[0], buffers.tables[1]);
    frame_timer_wait(18);
  }
  ~Running() {
    CGGame::GetInstance()->Release();
    TerminateLibrary();
    fixtures::RemoveTree(dir);
  }
};

Running& running() {
  static Running r;
  return r;
}

void BM_EndFrameHeadless(benchmark::State& state) {
  running();
  for (auto _ : state) {
    end_frame();
    benchmark::DoNotOptimize(frame_late);
  }
}
BENCHMARK(BM_EndFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_EndFrameNoInputHeadless(benchmark::State& state) {
  running();
  for (auto _ : state) {
    end_frame_no_input();
    benchmark::DoNotOptimize(frame_late);
  }
}
BENCHMARK(BM_EndFrameNoInputHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
