// One whole stage frame of stage 1 with the demo data: the core update, the
// sprite build and the headless end-of-frame step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/stage/sprite_build.h"
#include "core/stage/stage_loop.h"
#include "core/stage/stage_setup.h"
#include "core/stage/stage_tables.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/ggame.h"
#include "host/mapstore.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/common/fixtures.h"

namespace {

// The demo data generator beside this program's folder.
std::string datagen_path() {
  char exe[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/')) + "/../tools/yeltwin_datagen";
}

// The game as the core entry leaves it, with stage 1 prepared and started.
struct StageOne {
  std::string dir;
  char old[PATH_MAX] = {};
  bg_cell* tables[2] = {};
  transfer_set* sp = nullptr;
  transfer_set* pal = nullptr;
  StageOne() {
    dir = fixtures::MakeScratchDir("stage_bench");
    if (dir.empty() || !getcwd(old, sizeof old)) std::abort();
    if (std::system(("'" + datagen_path() + "' '" + dir + "' > /dev/null").c_str()) != 0) std::abort();
    if (chdir(dir.c_str()) != 0) std::abort();
    platform_reload_environment();
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    InitializeLibrary();
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    game_settings* gs = wa_settings();
    gs->max_sp_transfer_sets = SP_TRANSFER_CAPACITY;
    gs->max_pal_transfer_sets = PAL_TRANSFER_CAPACITY;
    gs->initial_life = 3;
    gs->game_level = 2;
    video_regs* v = wa_video();
    sp = static_cast<transfer_set*>(std::calloc(SP_TRANSFER_CAPACITY, sizeof(transfer_set)));
    pal = static_cast<transfer_set*>(std::calloc(PAL_TRANSFER_CAPACITY, sizeof(transfer_set)));
    v->sp_transfer_queue = sp;
    v->pal_transfer_queue = pal;
    for (int s = 1; s <= 6; ++s) count_spawn_tables(stage_spawn_tables(s), SPAWN_TABLES_PER_STAGE);
    if (load_resource_settings("resources/Win/RES.cnf") != 0) std::abort();
    devs_context_reset();
    if (!CGGame::GetInstance()->Initialize()) std::abort();
    frame_timer_wait(18);
    for (bg_cell*& t : tables) t = static_cast<bg_cell*>(std::calloc(64 * 64, sizeof(bg_cell)));
    v->bg_name_table[0] = tables[0];
    v->bg_name_table[1] = tables[1];
    restart();
  }
  void restart() {
    score_status* sc = wa_score();
    sc->left = 3;
    sc->hp = 5;
    sc->mp = 0x8000;
    resource_unload();
    release_bgmap();
    stage_context* ctx = wa_stage();
    std::memset(static_cast<void*>(ctx), 0, sizeof *ctx);
    if (prepare_stage_context(1) != 0) std::abort();
    stage_init(1);
  }
  ~StageOne() {
    resource_unload();
    release_bgmap();
    CGGame::GetInstance()->Release();
    TerminateLibrary();
    free_resource_settings();
    video_regs* v = wa_video();
    v->sp_transfer_queue = v->pal_transfer_queue = nullptr;
    v->bg_name_table[0] = v->bg_name_table[1] = nullptr;
    std::free(sp);
    std::free(pal);
    for (bg_cell* t : tables) std::free(t);
    if (chdir(old) != 0) std::abort();
    fixtures::RemoveTree(dir);
  }
};

void BM_StageFrame(benchmark::State& state) {
  static StageOne stage;
  stage.restart();
  object_work* ow = wa_objects();
  int frames = 0;
  for (auto _ : state) {
    // A fresh start now and then, so the run stays in play.
    if (++frames % 2000 == 0 || wa_stage()->result != 0 || wa_stage()->main_state != 0) {
      state.PauseTiming();
      stage.restart();
      state.ResumeTiming();
    }
    ow->sprite_cursor = 0;
    stage_frame();
    build_frame_sprites();
    end_frame();
    ow->stage_count += 1;
    wa_score()->frame_count += 1;
    benchmark::DoNotOptimize(ow->sprite_cursor);
  }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
