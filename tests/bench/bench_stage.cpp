// One whole stage frame of stage 1 with the demo data: the core update, the
// sprite build and the headless end-of-frame step; and the screenshot of
// such a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/pools.h"
#include "core/base/stage_tables.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/flow/sprite_build.h"
#include "core/flow/stage_setup.h"
#include "core/fx/effect.h"
#include "core/fx/explosion.h"
#include "core/fx/item.h"
#include "core/player/blade.h"
#include "core/scenes/stage_loop.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/ggame.h"
#include "host/mapstore.h"
#include "host/renderer.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/bench/full_frame.h"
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
  benchframe::HostBuffers buffers;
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
    buffers.attach();
    for (int s = 1; s <= 6; ++s) count_spawn_tables(stage_spawn_tables(s), SPAWN_TABLES_PER_STAGE);
    if (load_resource_settings("resources/Win/RES.cnf") != 0) std::abort();
    devs_context_reset();
    if (!CGGame::GetInstance()->Initialize()) std::abort();
    frame_timer_wait(18);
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
    if (chdir(old) != 0) std::abort();
    fixtures::RemoveTree(dir);
  }
};

StageOne& stage_one() {
  static StageOne stage;
  return stage;
}

// One frame of the stage loop in play, as the benchmarks time it.
void play_frame() {
  object_work* ow = wa_objects();
  ow->sprite_cursor = 0;
  stage_frame();
  build_frame_sprites();
  end_frame();
  ow->stage_count += 1;
  wa_score()->frame_count += 1;
  benchmark::DoNotOptimize(ow->sprite_cursor);
}

void BM_StageFrame(benchmark::State& state) {
  StageOne& stage = stage_one();
  stage.restart();
  int frames = 0;
  for (auto _ : state) {
    // A fresh start now and then, so the run stays in play.
    if (++frames % 2000 == 0 || wa_stage()->result != 0 || wa_stage()->main_state != MAIN_PLAY) {
      state.PauseTiming();
      stage.restart();
      state.ResumeTiming();
    }
    play_frame();
  }
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

// Fills every pool that has room: enemies of every ordinary type and the
// stage's boss, bullets of every enemy kind, explosions, effects, coins and
// waves around the player.
void fill_pools() {
  object_work* ow = wa_objects();
  const int32_t px = ow->player.base.cur.x, py = ow->player.base.cur.y;
  static int32_t next_type = 1;
  for (int32_t slot; (slot = pool_pop_slot(ow->enemy_pool)) >= 0;) {
    bool boss_alive = false;
    for (enemy* e = ow->enemy_pool.head; e; e = e->next) boss_alive |= e->type == 17;
    const int32_t type = boss_alive ? next_type : 17;
    appear_enemy(slot, type, 0, -1);
    if (type != 17) next_type = next_type % 16 + 1;
    if (!ow->enemy_pool.records[slot].base.alive) break;  // no spot: try next frame
  }
  static const int32_t kBulletKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15};
  for (int32_t i = 0; ow->bullet_pool.top >= 0; ++i)
    appear_enemy_bullet(kBulletKinds[i % 12], px + (i - 8) * 2048, py - 4096, 64 * (i - 8), -128);
  for (int32_t i = 0; ow->explosion_pool.top >= 0; ++i) appear_exp(i % 3, px + i * 1024, py - 8192, 256);
  for (int32_t i = 0; ow->effect_pool.top >= 0; ++i) {
    if (!appear_esp_vec(i % 10, px + i * 1024, py - 6144, 64, -64)) break;
  }
  for (int32_t i = 0; ow->item_pool.top >= 0; ++i) appear_item(i & 1, px + (i - 16) * 1024, py - 4096, 0, -512);
  for (int32_t i = 0; ow->subweapon_pool.top >= 0; ++i) appear_subeweapon(1 + (i & 1), px, py, i & 1 ? 1024 : -1024, 0);
}

// The same frame with every object pool full (and topped up between frames).
void BM_StageFrameFullPools(benchmark::State& state) {
  StageOne& stage = stage_one();
  stage.restart();
  object_work* ow = wa_objects();
  int frames = 0;
  double used = 0, room = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (++frames % 2000 == 0 || wa_stage()->result != 0 || wa_stage()->main_state != MAIN_PLAY) stage.restart();
    ow->player.invincible = 1000;
    fill_pools();
    used += (16 - 1 - ow->enemy_pool.top) + (16 - 1 - ow->bullet_pool.top) + (16 - 1 - ow->explosion_pool.top) +
            (16 - 1 - ow->effect_pool.top) + (32 - 1 - ow->item_pool.top) + (8 - 1 - ow->subweapon_pool.top);
    room += 16 * 4 + 32 + 8;
    state.ResumeTiming();
    play_frame();
  }
  state.counters["fill"] = room > 0 ? used / room : 0;
}
// (fill: the share of all pool slots in use at the start of a frame)
BENCHMARK(BM_StageFrameFullPools)->Unit(benchmark::kMicrosecond);

// The screenshot of a stage frame in play, 300 frames into stage 1 with
// every pool full, as present_frame saves it: the 768 x 512 back buffer
// written as a PNG over the same file each time. The frame is drawn again
// after its end (the flip clears the back buffer).
void BM_StageScreenshot(benchmark::State& state) {
  StageOne& stage = stage_one();
  stage.restart();
  wa_objects()->player.invincible = 1000;
  for (int f = 0; f < 300; ++f) {
    fill_pools();
    play_frame();
  }
  video();
  for (auto _ : state) {
    if (SaveScreenRegionAsPng(0, 0, 768, 512, "bench_shot.png", 0) != 0) {
      state.SkipWithError("the screenshot was not written");
      break;
    }
  }
  state.counters["bytes"] = double(fixtures::ReadFile("bench_shot.png").size());
}
BENCHMARK(BM_StageScreenshot)->Unit(benchmark::kMicrosecond);

}  // namespace
