// The core entry: start-up and shutdown, the main loop of plays (title,
// game, ending) and the stage sequence of a game.
#include "core/core_main.h"

#include <cstdlib>
#include <cstring>

#include "classlib/screenmode.h"
#include "core/base/scroll_steps.h"
#include "core/base/stage_tables.h"
#include "core/flow/score_log.h"
#include "core/flow/stage_setup.h"
#include "core/flow/video_layers.h"
#include "core/player/player.h"
#include "core/scenes/ending.h"
#include "core/scenes/intermission.h"
#include "core/scenes/stage_loop.h"
#include "core/scenes/title.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/ggame.h"
#include "host/inputcap.h"
#include "host/mapstore.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "host/transfer.h"
#include "platform/clock.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// One frame every 18 ms, about 55.6 a second rather than the screen's 60:
// every speed and time in the game counts frames of this length, and the
// frame timer's clock has whole milliseconds.
constexpr int32_t FRAME_INTERVAL_MS = 18;

// Nulls each pointer after freeing it, so a later call frees null pointers, which std::free
// ignores.
void free_queues() {
  video_regs* v = wa_video();
  std::free(v->sp_transfer_queue);
  std::free(v->pal_transfer_queue);
  v->sp_transfer_queue = nullptr;
  v->pal_transfer_queue = nullptr;
}

void free_name_tables() {
  video_regs* v = wa_video();
  for (bg_cell*& t : v->bg_name_table) {
    std::free(t);
    t = nullptr;
  }
}

// Releases the game instance, then the resource settings. 0, or -1 when
// the release failed (logged).
int32_t system_dispose() {
  // The resource settings are freed only when the game instance was found and released.
  CGGame* game = CGGame::GetInstance();
  if (!game || !game->Release()) {
    core_log("[ERROR] system_dispose : ゲームインスタンスの解放に失敗しました。\n");
    return -1;
  }
  free_resource_settings();
  return 0;
}

// Can be called at any point of start-up, because the queues and name tables are either allocated
// or null by then; it returns -1 for nimbcore_main to pass on.
int32_t startup_failure(const char* message) {
  core_log("%s", message);
  system_dispose();
  core_log("システムの初期化中にエラーが発生しました。\n");
  free_queues();
  free_name_tables();
  close_nimb_log();
  return -1;
}

bool score_log_on() { return g_launch_options.score_log != 0; }

}  // namespace

// Wipes every record except the settings, which survive the memset.
void clear_records_but_settings() {
  game_settings keep = g_records.settings;
  std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
  g_records.settings = keep;
}

void fill_game_settings() {
  game_settings* gs = wa_settings();
  // Each queue's whole room a frame.
  gs->max_sp_transfer_sets = SP_TRANSFER_CAPACITY;
  gs->max_pal_transfer_sets = PAL_TRANSFER_CAPACITY;
  gs->no_sound = g_launch_options.no_sound;
  gs->game_level = g_launch_options.game_level;
  gs->initial_life = 3;
  gs->swap_ab = 0;
  gs->xvi_mode = g_launch_options.xvi;
  // Applied last, so that it sees the capacities and launch options written above.
  clamp_transfer_limits(gs);
}

int32_t nimbcore_main() {
  if (open_nimb_log() != 0) return -1;
  build_angle_tables();

  clear_records_but_settings();
  free_resource_settings();
  std::memset(static_cast<void*>(&resource_settings), 0, sizeof resource_settings);

  fill_game_settings();
  video_regs* v = wa_video();
  // Nulled before any failure can happen, so free_name_tables in startup_failure does not free
  // stale pointers.
  v->bg_name_table[0] = v->bg_name_table[1] = nullptr;

  // The queues have a fixed room; the limits in game_settings stay within it.
  v->sp_transfer_queue = static_cast<transfer_set*>(std::calloc(SP_TRANSFER_CAPACITY, sizeof(transfer_set)));
  v->pal_transfer_queue = static_cast<transfer_set*>(std::calloc(PAL_TRANSFER_CAPACITY, sizeof(transfer_set)));
  if (!v->sp_transfer_queue || !v->pal_transfer_queue)
    return startup_failure("[ERROR] system : 転送キューの領域を確保できませんでした。\n");

  // Counts the spawn tables of stages 1 to STAGE_COUNT inclusive.
  for (int32_t s = 1; s <= STAGE_COUNT; ++s) count_spawn_tables(stage_spawn_tables(s), SPAWN_TABLES_PER_STAGE);

  // Every layer on but graphic page 0 (the one-page mode shows it).
  v->enable_reg = (v->enable_reg & ~LAYER_PAGE0) | (LAYERS_ALL & ~LAYER_PAGE0);
  set_stage_priorities(v);

  CGGame* game = CGGame::GetInstance();
  if (load_resource_settings(wa_settings()->xvi_mode ? RESOURCE_SETTINGS_XVI_PATH : RESOURCE_SETTINGS_PATH) != 0)
    return startup_failure("[ERROR] [ERROR] リソース設定の読み込みに失敗しました。\n");

  devs_context_reset();
  CGScreenMode::GetInstance();
  // Resource settings, device context and screen mode are set up before Initialize is called.
  if (!game || !game->Initialize())
    return startup_failure("[ERROR] system : ゲームインスタンスの初期化に失敗しました。\n");

  frame_timer_wait(FRAME_INTERVAL_MS);

  // Both name tables are allocated zeroed, only after the game instance has been initialised.
  for (bg_cell*& t : v->bg_name_table)
    t = static_cast<bg_cell*>(std::calloc(BG_NAME_TABLE_SIDE * BG_NAME_TABLE_SIDE, sizeof(bg_cell)));
  if (!v->bg_name_table[0] || !v->bg_name_table[1])
    return startup_failure("[ERROR] system : BGネームテーブルの領域を確保できませんでした。\n");

  if (game_main_loop() != 0) core_log("ゲーム中の処理でエラーが発生しました。\n");

  free_name_tables();
  if (system_dispose() != 0) core_log("システムの終了処理中にエラーが発生しました。");

  close_nimb_log();
  if (score_log_on()) close_score_log();

  free_queues();
  // At the end the settings are wiped as well, unlike clear_records_but_settings.
  std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
  return 0;
}

// Each pass finishes the previous input recording, shows the title unless skipped, reseeds, starts
// recording and plays a game. The ending runs only after RESULT_ALL_CLEAR, and the quit flag is
// checked after the title, the stages and the ending.
int32_t game_main_loop() {
  score_status* sc = wa_score();
  for (;;) {
    if (input_record_finish() != 0) {
      core_log("キー入力の記録・再生処理の解放に失敗しました。\n");
      return -1;
    }
    if (score_log_on()) close_score_log();
    if (!g_launch_options.skip_title) {
      sc->frame_count = 0;
      title_init();
      if (sc->quit == 1) break;
    }
    std::srand((unsigned)_time64(nullptr));
    // rand_index starts somewhere in 0 to 511, seeded from the time.
    rand_index = std::rand() & 0x1FF;
    if (input_record_start() != 0) {
      core_log("キー入力の記録・再生処理の開始に失敗しました。\n");
      return -1;
    }
    if (score_log_on()) open_score_log();
    sc->frame_count = 0;
    int32_t res = exec_stages();
    if (sc->quit == 1) break;
    if (res != 0) {
      core_log("ゲーム実行処理中にエラーが発生しました。\n");
      return -1;
    }
    if (wa_stage()->result != RESULT_ALL_CLEAR) continue;
    run_ending();
    if (sc->quit == 1) break;
  }
  if (input_record_finish() != 0) {
    core_log("キー入力の記録・再生処理の解放に失敗しました。\n");
    return -1;
  }
  return 0;
}

int32_t exec_stages() {
  stage_context* ctx = wa_stage();
  score_status* sc = wa_score();
  std::memset(static_cast<void*>(ctx), 0, sizeof *ctx);

  std::memset(sc->socre, 0, sizeof sc->socre);
  std::memset(sc->point, 0, sizeof sc->point);
  sc->continues = 0;
  sc->lives_bought = 0;
  sc->left = wa_settings()->initial_life;
  sc->hp = HP_FULL;
  sc->mp = MP_FULL;
  sc->bomb_charge = 0;
  sc->lv_blade = sc->lv_magic = sc->lv_charge = g_launch_options.start_power_level;

  // An out-of-range start such as 0 is logged and replaced by 1.
  int32_t start = g_launch_options.start_stage;
  if (start < 1 || start > STAGE_COUNT) {
    core_log("[ERROR] exec_stages : 開始ステージが不正です。stage=%d\n", start);
    start = 1;
  }
  // A later start sets debug_option, and start_stage is reset to 1 so the next game begins at
  // stage 1.
  if (start > 1) {
    g_launch_options.start_stage = 1;
    g_launch_options.debug_option = 1;
  }

  for (int32_t s = start; s <= STAGE_COUNT; ++s) {
    if (prepare_stage_context(s) != 0) {
      core_log("ステージ[%d]の実行準備処理中にエラーが発生しました。\n", s);
      return -1;
    }
    if (!g_launch_options.skip_intermission && exec_stage_intermission(s, ctx->pal_slot, ctx->pal_intermission) != 0) {
      core_log("インターミッションの実行中にエラーが発生しました。stage_no=%d\n", s);
      core_log("ステージ[%d]の実行中にエラーが発生しました。\n", s);
      return -1;
    }
    if (exec_stage_opening(s) != 0 || exec_stage_main(s) != 0) {
      core_log("ステージ[%d]の実行中にエラーが発生しました。\n", s);
      return -1;
    }
    // ctx->stage is counted apart from s; clearing the last stage turns the result into
    // RESULT_ALL_CLEAR, which ends the loop below.
    if (ctx->result == RESULT_STAGE_CLEAR) {
      ctx->stage += 1;
      ctx->section = 0;
      ctx->sub_state = SUB_PLAY;
      if (s == STAGE_COUNT) ctx->result = RESULT_ALL_CLEAR;
    }
    // Every stage, cleared or not, resets the scroll, ends a frame and unloads its map and
    // resources before the result is checked.
    set_scroll(wa_video()->grp_scroll[0], 0, VIEW_PX);
    end_frame();
    release_bgmap();
    resource_unload();
    if (ctx->result == RESULT_GAME_OVER || ctx->result == RESULT_ALL_CLEAR || sc->quit == 1) return 0;
  }
  return 0;
}
