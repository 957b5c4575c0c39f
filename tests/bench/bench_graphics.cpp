// A typical frame's blits into the 256 x 256 render target: the text plane
// and four graphic pages as whole 256 x 256 planes, two background planes of
// 33 x 33 cells of 8 x 8, and 128 sprites of 16 x 16 with mixed mirrors.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "tests/common/fixtures.h"

namespace {

struct Sheets {
  int target = -1, plane = -1, cells = -1, sprites = -1;
  Sheets() {
    target = CreateOffscreenGraph(256, 256, 1);
    plane = CreateOffscreenGraph(512, 512, 1);
    cells = CreateOffscreenGraph(128, 128, 1);
    sprites = CreateOffscreenGraph(256, 256, 1);
    // About a quarter of every sheet is the colour key, in short runs.
    uint32_t seed = 12345;
    for (int h : {plane, cells, sprites}) {
      int w = 0, ht = 0;
      uint32_t* p = platform_graph_pixels(h, &w, &ht);
      for (int k = 0; k < w * ht; ++k) {
        seed = seed * 1103515245u + 12345u;
        p[k] = ((seed >> 16) & 3) == 0 ? 0u : (seed & 0xFFFFFFu) | 1u;
      }
    }
  }
  ~Sheets() {
    for (int h : {target, plane, cells, sprites}) ReleaseHandle(h);
  }
};

void BM_FrameBlits(benchmark::State& state) {
  Sheets s;
  SelectDrawTarget(s.target);
  int64_t pixels = 0;
  for (auto _ : state) {
    ClearDrawTarget();
    // Text plane and four graphic pages: wrapped planes, two pieces each.
    for (int page = 0; page < 5; ++page) {
      int sx = 400 - page * 13;
      DrawGraphRegion(0, 0, sx, 0, 512 - sx, 256, s.plane, 1, 0, 0);
      DrawGraphRegion(512 - sx, 0, 0, 0, 256 - (512 - sx), 256, s.plane, 1, 0, 0);
    }
    // Two background planes of 8 x 8 cells, scrolled by (3, 5).
    for (int layer = 0; layer < 2; ++layer)
      for (int cy = 0; cy < 33; ++cy)
        for (int cx = 0; cx < 33; ++cx) {
          int cell = (cx * 7 + cy * 3 + layer) & 255;
          DrawGraphRegion(cx * 8 - 3, cy * 8 - 5, (cell & 15) * 8, (cell >> 4) * 8, 8, 8, s.cells, 1, cx & 1, cy & 1);
        }
    // Sprites.
    for (int k = 0; k < 128; ++k) {
      int pat = (k * 37) & 255;
      DrawGraphRegion((k * 29) % 272 - 16, (k * 53) % 272 - 16, (pat & 15) * 16, (pat >> 4) * 16, 16, 16, s.sprites, 1,
                      k & 1, (k >> 1) & 1);
    }
    pixels += 5 * 256 * 256 + 2 * 33 * 33 * 64 + 128 * 256;
    benchmark::ClobberMemory();
  }
  state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameBlits)->Unit(benchmark::kMicrosecond);

// The render target stretched into the letterbox of a 768 x 512 back
// buffer, without (0) and with (1) the colour key, after the clear each
// frame starts with.
void BM_StretchIntoBackBuffer(benchmark::State& state) {
  SetGraphMode(768, 512, 32, 60);
  ChangeWindowMode(1);
  if (InitializeLibrary() != 0) {
    state.SkipWithError("no window");
    return;
  }
  {
    Sheets s;
    SelectDrawTarget(s.target);
    DrawGraphRegion(0, 0, 0, 0, 256, 256, s.sprites, 0, 0, 0);
    SelectDrawTarget(DRAW_TARGET_BACK_BUFFER);
    for (auto _ : state) {
      ClearDrawTarget();
      DrawGraphStretched(128, 0, 640, 512, s.target, int(state.range(0)));
    }
  }
  TerminateLibrary();
}
BENCHMARK(BM_StretchIntoBackBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame's stretch and the present as with a display: the back buffer
// uploaded and copied to the window (SDL's software renderer over the dummy
// driver here).
void BM_PresentWithDisplay(benchmark::State& state) {
  platform_reload_environment();
  platform_set_headless(false);
  SetGraphMode(768, 512, 32, 60);
  ChangeWindowMode(1);
  if (InitializeLibrary() == 0) {
    Sheets s;
    SelectDrawTarget(s.target);
    DrawGraphRegion(0, 0, 0, 0, 256, 256, s.sprites, 0, 0, 0);
    SelectDrawTarget(DRAW_TARGET_BACK_BUFFER);
    for (auto _ : state) {
      ClearDrawTarget();
      DrawGraphStretched(0, 0, 768, 512, s.target, 1);
      PresentScreen();
    }
  } else {
    state.SkipWithError("no window");
  }
  TerminateLibrary();
  platform_reload_environment();
}
BENCHMARK(BM_PresentWithDisplay)->Unit(benchmark::kMicrosecond);

// The worst screenshot the game can take: a 256 x 256 picture of noise
// stretched into the 768 x 512 back buffer, as the renderer shows one.
void BM_ScreenshotOfNoise(benchmark::State& state) {
  SetGraphMode(768, 512, 32, 60);
  ChangeWindowMode(1);
  const std::string dir = fixtures::MakeScratchDir("bench_shot");
  if (dir.empty() || InitializeLibrary() != 0) {
    state.SkipWithError("no window");
    return;
  }
  const int noise = CreateOffscreenGraph(256, 256, 0);
  int w = 0, h = 0;
  uint32_t* p = platform_graph_pixels(noise, &w, &h);
  uint32_t seed = 12345;
  for (int k = 0; k < w * h; ++k) {
    seed = seed * 1103515245u + 12345u;
    p[k] = seed >> 8;
  }
  SelectDrawTarget(DRAW_TARGET_BACK_BUFFER);
  DrawGraphStretched(0, 0, 768, 512, noise, 0);
  const std::string path = dir + "/noise.png";
  for (auto _ : state) {
    if (SaveScreenRegionAsPng(0, 0, 768, 512, path.c_str(), 0) != 0) {
      state.SkipWithError("the screenshot was not written");
      break;
    }
  }
  state.counters["bytes"] = double(fixtures::ReadFile(path).size());
  ReleaseHandle(noise);
  TerminateLibrary();
  fixtures::RemoveTree(dir);
}
BENCHMARK(BM_ScreenshotOfNoise)->Unit(benchmark::kMicrosecond);

}  // namespace
