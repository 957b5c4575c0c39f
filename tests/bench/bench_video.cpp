// The frame renderer on a full frame: both background planes (33 x 33 cells
// each), 128 sprites, the text plane and four graphic pages into "RTT", then
// the stretch into the window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "classlib/logfile.h"
#include "classlib/screenmode.h"
#include "host/devcontext.h"
#include "host/renderer.h"
#include "host/transfer.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/bench/full_frame.h"
#include "tests/common/fixtures.h"

namespace {

struct Frame {
  std::string dir;
  std::vector<bg_cell> names[2];
  transfer_set sp_room[SP_TRANSFER_CAPACITY];
  transfer_set pal_room[PAL_TRANSFER_CAPACITY];

  Frame() : names{std::vector<bg_cell>(64 * 64), std::vector<bg_cell>(64 * 64)} {
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    InitializeLibrary();
    dir = fixtures::MakeScratchDir("video_bench");
    if (dir.empty()) std::abort();
    CDGControlBody* dev = CDGControlBody::GetInstance();
    CDevsContextWin* ctx = CDevsContextWin::GetInstance();
    ctx->Reset();

    benchframe::LoadPatternsAndPlanes(dev, dir);

    CGScreenMode* sm = CGScreenMode::GetInstance();
    sm->SetWidth(768);
    sm->SetHeight(512);
    sm->SetGameWidth(256);
    sm->SetGameHeight(256);
    sm->Update();
    prepare_render_target();

    std::memset(&g_records.video, 0, sizeof g_records.video);
    benchframe::SetRegisters(names[0].data(), names[1].data());
    video_regs* v = wa_video();
    v->sp_transfer_queue = sp_room;
    v->pal_transfer_queue = pal_room;
    wa_settings()->max_sp_transfer_sets = 12;
    wa_settings()->max_pal_transfer_sets = 8;
  }
  ~Frame() {
    CDGControlBody::ReleaseInstance();
    TerminateLibrary();
    fixtures::RemoveTree(dir);
  }
};

Frame& TheFrame() {
  static Frame f;
  return f;
}

void BM_VideoFullFrame(benchmark::State& state) {
  TheFrame();
  for (auto _ : state) benchmark::DoNotOptimize(video());
}
BENCHMARK(BM_VideoFullFrame)->Unit(benchmark::kMicrosecond);

// The same frame with twelve sprite-pattern transfers queued each frame.
void BM_VideoFullFrameWithTransfers(benchmark::State& state) {
  TheFrame();
  for (auto _ : state) {
    for (int i = 0; i < 12; ++i) stack_transfer_sp(0, i * 8, i * 16, 4);
    benchmark::DoNotOptimize(video());
  }
}
BENCHMARK(BM_VideoFullFrameWithTransfers)->Unit(benchmark::kMicrosecond);

// The composition into "RTT" alone: the letterbox rectangle of a 3 x 2
// window makes the stretch into the back buffer negligible.
void BM_VideoCompositionOnly(benchmark::State& state) {
  TheFrame();
  CGScreenMode* sm = CGScreenMode::GetInstance();
  sm->SetWidth(3);
  sm->SetHeight(2);
  sm->Update();
  for (auto _ : state) benchmark::DoNotOptimize(video());
  sm->SetWidth(768);
  sm->SetHeight(512);
  sm->Update();
}
BENCHMARK(BM_VideoCompositionOnly)->Unit(benchmark::kMicrosecond);

// The full frame with every sprite and cell draw failing, as when a stage's
// sheet did not load: each draw writes its two error lines, which the error
// log leaves out once each has been written its thousand times.
void BM_VideoEverySpriteFailing(benchmark::State& state) {
  Frame& f = TheFrame();
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  static int32_t saved_sp[DEVS_PATTERNS], saved_bg[DEVS_PATTERNS];
  std::memcpy(saved_sp, ctx->sp_pattern[0], sizeof saved_sp);
  std::memcpy(saved_bg, ctx->bg_pattern[0], sizeof saved_bg);
  for (int p = 0; p < DEVS_PATTERNS; ++p) ctx->sp_pattern[0][p] = ctx->bg_pattern[0][p] = 1 << 20;
  CLogFile log;
  const std::string path = f.dir + "/error.log";
  log.SetFileName(path.c_str());
  log.SetLevel(LOG_LEVEL_INFO);
  SetErrorLogFile(&log);
  for (auto _ : state) benchmark::DoNotOptimize(video());
  SetErrorLogFile(nullptr);
  log.Close();
  std::memcpy(ctx->sp_pattern[0], saved_sp, sizeof saved_sp);
  std::memcpy(ctx->bg_pattern[0], saved_bg, sizeof saved_bg);
}
BENCHMARK(BM_VideoEverySpriteFailing)->Unit(benchmark::kMicrosecond);

}  // namespace
