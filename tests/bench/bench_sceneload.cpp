// Scene resources: loading and releasing a stage whose sheets are full
// 256 x 256 pictures in all 16 palette blocks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/mapstore.h"
#include "host/sceneload.h"
#include "platform/files.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/classlib/dg_fixtures.h"

namespace {

// Builds the stage's resource tree under relative paths in a scratch folder and makes that folder
// the working directory, so the loader's relative paths resolve there.
struct StageFolder {
  std::string dir;
  StageFolder() {
    InitializeLibrary();
    dir = dgfix::MakeScratchDir("sceneload_bench");
    // The process aborts here rather than write the resource tree into whatever folder is current.
    if (dir.empty() || chdir(dir.c_str()) != 0) std::abort();
    std::filesystem::create_directories("resources/Win/st3");
    std::filesystem::create_directories("resources/Win/common");
    const char* sheets[] = {"resources/Win/st3/SPBG_ST3", "resources/Win/common/JIKI",
                            "resources/Win/st3/SPBG_ST3_ANIM", "resources/Win/st3/SPBG_EN3", "resources/Win/st3/BOSS3"};
    for (const char* s : sheets) {
      dgfix::WriteCodedBmp(std::string(s) + ".bmp", 256, 256);
      // The base picture plus _01 to _15 gives 16 files per sheet, 80 files for the five sheets.
      for (int n = 1; n < 16; ++n) {
        char name[300];
        std::snprintf(name, sizeof name, "%s_%02d.bmp", s, n);
        dgfix::WriteCodedBmp(name, 256, 256);
      }
    }
    const char* pictures[] = {"resources/Win/st3/TXT3_F.bmp", "resources/Win/common/FRAME0_F.bmp",
                              "resources/Win/common/FRAME1_F.bmp", "resources/Win/common/FRAME2_F.bmp",
                              "resources/Win/common/FRAME3_F.bmp"};
    for (const char* p : pictures) dgfix::WriteCodedBmp(p, 64, 64);
    // Two bytes of value 1 for each of the 640 x 96 cells. The .pwm file gets the first 640 x 96 =
    // 61 440 bytes.
    const std::string cells(2 * 640 * 96, '\x01');
    fixtures::WriteFile("resources/Win/st3/BG_ST3.mdt", cells);
    fixtures::WriteFile("resources/Win/st3/BG_ST3_PWM.pwm", cells.substr(0, 640 * 96));
  }
  ~StageFolder() {
    fixtures::RemoveTree(dir);
    TerminateLibrary();
  }
};

// Stage 3: five sheets in 16 blocks, some 50 000 sprites.
void BM_LoadAndUnloadStage3(benchmark::State& state) {
  // Static, so the folder is built once and removed at program exit.
  static StageFolder folder;
  // Sized to match the 640 x 96 cell files written above. It is released once after all
  // iterations.
  initialize_bgmap(640, 96);
  for (auto _ : state) {
    benchmark::DoNotOptimize(resource_load_st3());
    resource_unload();
  }
  release_bgmap();
}
BENCHMARK(BM_LoadAndUnloadStage3)->Unit(benchmark::kMillisecond);

}  // namespace
