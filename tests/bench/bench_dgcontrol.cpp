// Drawing device: registering a scene's pattern sheets, named sprites, and
// the per-frame draws.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "classlib/dgcontrol.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "tests/classlib/dg_fixtures.h"

namespace {

// Shared setup for every benchmark here: the library is started before the scratch folder and the
// 256 x 256 sheet are written, and it is terminated only after the folder is removed.
struct Platform {
  std::string dir;
  std::string sheet;
  Platform() {
    InitializeLibrary();
    dir = dgfix::MakeScratchDir("cdraw_bench");
    sheet = dir + "/sheet.bmp";
    dgfix::WriteCodedBmp(sheet, 256, 256);
  }
  ~Platform() {
    fixtures::RemoveTree(dir);
    TerminateLibrary();
  }
};

Platform& Plat() {
  // A function-local static, so the setup runs once, when the first benchmark calls Plat(), and
  // the teardown runs at program exit rather than between benchmarks.
  static Platform p;
  return p;
}

// One sheet in all 16 palette blocks: per block a texture, 256 16 x 16
// patterns and 1024 8 x 8 quarters; then the scene's release.
void BM_LoadSheetAllBlocks(benchmark::State& state) {
  Platform& p = Plat();
  CDGControlBody* dev = CDGControlBody::GetInstance();
  int64_t sprites = 0;
  for (auto _ : state) {
    // Each of the 16 blocks adds the same sheet file again as its own texture, so a block's
    // sprites refer only to that block's texture.
    for (int block = 0; block < 16; ++block) {
      int32_t tex = dev->AddTextureForSprite(nullptr, p.sheet.c_str(), 0, 1);
      // The texture's size is divided into 16-pixel cells. For the 256 x 256 sheet that gives 16
      // columns by 16 rows, the 256 patterns of a block.
      int32_t cols = dev->GetTextureWidth(tex) / 16, rows = dev->GetTextureHeight(tex) / 16;
      for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
          int32_t sp = dev->AddSprite(nullptr, tex, nullptr);
          // The corners are inclusive: 15 is added to a 16-pixel cell's start. For k = 2 and r = 1
          // the pattern covers x 32..47 and y 16..31.
          dev->SetSpriteRect(sp, 16 * k, 16 * r, 16 * k + 15, 16 * r + 15);
          dev->SetSpriteCenter(sp, 16, 16);
          // These offsets split each pattern into its four 8 x 8 quarters. That makes five sprites
          // per pattern, 1280 per block and 20 480 per iteration.
          static const int q[4][2] = {{0, 0}, {0, 8}, {8, 0}, {8, 8}};
          for (const auto& o : q) {
            int32_t qs = dev->AddSprite(nullptr, tex, nullptr);
            dev->SetSpriteRect(qs, 16 * k + o[0], 16 * r + o[1], 16 * k + o[0] + 7, 16 * r + o[1] + 7);
            dev->SetSpriteCenter(qs, 0, 0);
          }
        }
      }
    }
    // Counted before the release, so the items-processed total is the number of sprites each
    // iteration built.
    sprites += dev->GetSpriteCount(-1);
    // Released inside the timed loop, as part of the measured work.
    dev->ReleaseAllTextures();
  }
  state.SetItemsProcessed(sprites);
  CDGControlBody::ReleaseInstance();
}
BENCHMARK(BM_LoadSheetAllBlocks)->Unit(benchmark::kMillisecond);

// Named sprites: every add enters the name in the 10-bucket hash.
void BM_AddNamedSprites(benchmark::State& state) {
  Platform& p = Plat();
  CDGControlBody* dev = CDGControlBody::GetInstance();
  const int n = static_cast<int>(state.range(0));
  char name[32];
  for (auto _ : state) {
    int32_t tex = dev->AddTextureForSprite(nullptr, p.sheet.c_str(), 0, 1);
    for (int i = 0; i < n; ++i) {
      // Five zero-padded digits give distinct names for every n up to 20000, and "sp00000" is
      // always the first name added.
      std::snprintf(name, sizeof name, "sp%05d", i);
      dev->AddSprite(name, tex, nullptr);
    }
    // Looks up the first name added and passes the result to DoNotOptimize, so the lookup is not
    // discarded.
    benchmark::DoNotOptimize(dev->FindSprite("sp00000"));
    dev->ReleaseAllTextures();
  }
  // Lets Complexity() fit the times against the sprite count.
  state.SetComplexityN(n);
  CDGControlBody::ReleaseInstance();
}
// With multiplier 2 the runs use 2500, 5000, 10000 and 20000 sprites.
BENCHMARK(BM_AddNamedSprites)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

// Unnamed sprites only take a slot: the scaling of the slot search.
void BM_AddUnnamedSprites(benchmark::State& state) {
  Platform& p = Plat();
  CDGControlBody* dev = CDGControlBody::GetInstance();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int32_t tex = dev->AddTextureForSprite(nullptr, p.sheet.c_str(), 0, 1);
    for (int i = 0; i < n; ++i) dev->AddSprite(nullptr, tex, nullptr);
    dev->ReleaseAllTextures();
  }
  state.SetComplexityN(n);
  CDGControlBody::ReleaseInstance();
}
BENCHMARK(BM_AddUnnamedSprites)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

// One frame's drawing into the 256 x 256 target: a wrapped 512 x 512 plane
// scrolled across both seams and 128 patterns, two of them mirrored.
void BM_DrawFrame(benchmark::State& state) {
  Platform& p = Plat();
  std::string big = p.dir + "/big.bmp";
  // The 512 x 512 picture for the wrapped plane is written at each run of this benchmark and
  // removed at its end.
  dgfix::WriteCodedBmp(big, 512, 512);
  CDGControlBody* dev = CDGControlBody::GetInstance();
  int32_t rt = dev->AddRenderTargetTexture("RTT", 256, 256);
  int32_t planeTex = dev->AddTextureForGraphic(nullptr, big.c_str(), 0, 1);
  int32_t plane = dev->AddGraphic(nullptr, planeTex, nullptr);
  // Inclusive corners 0..255 select a 256 x 256 window of the 512 x 512 plane.
  dev->SetGraphicRect(plane, DGRect{0, 0, 255, 255});
  int32_t sheet = dev->AddTextureForSprite(nullptr, p.sheet.c_str(), 0, 1);
  int32_t pattern[16];
  for (int i = 0; i < 16; ++i) {
    pattern[i] = dev->AddSprite(nullptr, sheet, nullptr);
    dev->SetSpriteRect(pattern[i], 16 * i, 0, 16 * i + 15, 15);
    dev->SetSpriteCenter(pattern[i], 16, 16);
  }
  int frame = 0;
  for (auto _ : state) {
    dev->SetRenderTarget(rt);
    // The position moves by one each frame: x = 400 + frame and y = 300 - frame. At frame 0 the
    // 256-wide window already runs from 400 past the 512 seam.
    dev->DrawGraphicStretch(plane, 400 + frame, 300 - frame, 1.0f, 1.0f, -1, 0.0f);
    // Pattern i & 15 cycles through all 16 patterns. The position is (i*37 & 255, i*53 & 255), and
    // bits 0 and 1 of i give the mirror flags: i = 3 draws pattern 3 at (111, 159) with both flags
    // set.
    for (int i = 0; i < 128; ++i)
      dev->DrawSprite(pattern[i & 15], (i * 37) & 255, (i * 53) & 255, i & 1, (i >> 1) & 1, -1, 0.0f);
    ++frame;
  }
  dev->ReleaseAllRenderTargets();
  CDGControlBody::ReleaseInstance();
  plat_remove(big.c_str());
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
