// The stage loop: section and stage clears, the next section, the cut-in
// and the bomb, the pause edge. Then the loop as a whole: what a stage sets
// going at its start, the frames of each turn, and the music at its end;
// there the stage's own hooks are replaced by spies that see each frame
// from inside the object move.
#include "core/scenes/stage_loop.h"

#include <algorithm>
#include <vector>

#include "core/base/hit_grid.h"
#include "core/base/stage_tables.h"
#include "core/flow/stage_hooks.h"
#include "core/flow/stage_setup.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "core/scenes/continue_prompt.h"
#include "core/scenes/pause.h"
#include "host/mapstore.h"
#include "platform/headless.h"
#include "records/units.h"
#include "tests/core/common/music_spy.h"
#include "tests/core/common/scenes_fixture.h"
#include "tests/core/common/stage_fixture.h"

namespace {

class StageLoop : public scenes::ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    if (HasFatalFailure()) return;
    ctx = wa_stage();
    ow = wa_objects();
    ctx->stage = 1;
    ctx->section = 1;
    ctx->section_bounds = stage_section_bounds(1)[0].camera;
  }
  void TearDown() override {
    stagetest::release_music();
    ScenesTest::TearDown();
  }
  stage_context* ctx = nullptr;
  object_work* ow = nullptr;
};

int32_t hooked_section = 0;
void note_section(int32_t next) { hooked_section = next; }

TEST_F(StageLoop, SectionClearWaitsForEveryEnemyAndBothGroups) {
  ctx->spawn_table[1].remaining = 1;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 0);
  ctx->spawn_table[1].remaining = 0;
  // Any live enemy blocks it, spawned or not.
  enemy* e = pool_appear(ow->enemy_pool);
  e->group = -1;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 0);
  EXPECT_EQ(last_se(), scenes::NO_SE);
  stack_push(e);

  ow->slow_flag = 1;
  ow->shop_used = 1;
  wa_settings()->game_level = 1;
  wa_score()->hp = 3;
  wa_score()->left = 2;
  digits_set(ow->timelimit, 3, 123);
  hooked_section = 0;
  ctx->section_hook = note_section;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 1);
  EXPECT_EQ(hooked_section, 2);
  // 123 * 500, and 2 lives * 25000 + 3 hit points * 5000 before the refill.
  EXPECT_EQ(ow->time_bonus, 61500);
  EXPECT_EQ(ow->hp_bonus, 65000);
  EXPECT_EQ(digits(wa_score()->socre, 9), 126500);
  EXPECT_EQ(last_se(), SE_SECTION_CLEAR);
  EXPECT_EQ(ow->slow_flag, 0);
  EXPECT_EQ(ow->shop_used, 0);
  EXPECT_EQ(wa_score()->hp, 4);
  // The camera may now show this section and the next.
  EXPECT_EQ(ctx->section_bounds.x2, 2047);
  EXPECT_EQ(ctx->section_bounds.x1, 0);
}

TEST_F(StageLoop, BossSectionClearsTheStageAndKeepsHpOnNormal) {
  ctx->section = 5;
  wa_settings()->game_level = 2;
  wa_score()->hp = 3;
  digits_set(ow->timelimit, 3, 8);
  hooked_section = 0;
  ctx->section_hook = note_section;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 2);
  EXPECT_EQ(hooked_section, 0);
  EXPECT_EQ(ow->time_bonus, 4000);
  EXPECT_EQ(ow->hp_bonus, 15000);
  EXPECT_EQ(last_se(), SE_STAGE_CLEAR);
  EXPECT_EQ(ctx->timer, 0);
  EXPECT_EQ(wa_score()->hp, 3);
}

TEST_F(StageLoop, NextSectionBeginsOnlyWithTheWholeViewInside) {
  ctx->sub_state = 1;
  ctx->section_bounds = stage_section_bounds(1)[0].clear;
  ctx->camera_x = px_to_fixed(1023);  // one pixel short
  stage_frame();
  EXPECT_EQ(ctx->sub_state, 1);
  EXPECT_EQ(wa_video()->grp_scroll[2].x, 256);

  ctx->camera_x = px_to_fixed(1024);
  ow->timelimit[0] = 4;
  ctx->time_tick = 17;
  ctx->spawn_table[0] = {};
  stage_frame();
  EXPECT_EQ(ctx->sub_state, 0);
  EXPECT_EQ(ctx->section, 2);
  EXPECT_EQ(ctx->section_bounds.x1, 1024);
  EXPECT_EQ(ctx->section_bounds.x2, 2047);
  EXPECT_EQ(ctx->spawn_area.x1, 1024);
  EXPECT_EQ(ctx->spawn_table[0].max_alive, 6);
  EXPECT_EQ(ctx->spawn_table[0].rows[1][0], 2);
  EXPECT_EQ(ow->timelimit[2] * 100 + ow->timelimit[1] * 10 + ow->timelimit[0], 300);
  EXPECT_EQ(ctx->time_tick, 0);
  EXPECT_EQ(ow->player.invincible, 120);
  EXPECT_EQ(wa_video()->grp_scroll[2].x, 0);
}

// The view begins the next section (stage 1's second, 1024, 0 - 2047, 511)
// when all four of its edges lie inside, edges included; the clear scroll
// takes the wipe back 16 a frame meanwhile.
TEST_F(StageLoop, NextSectionViewEdgesAndTheScrollsSlide) {
  struct {
    int32_t camera_x, camera_y;  // pixels
    int32_t slide;
    bool begins;
    int32_t slide_after;
  } cases[] = {
      {1024, 0, 40, true, 24},    {1792, 256, 10, true, 0}, {1023, 0, 16, false, 0},
      {1793, 0, 300, false, 284}, {1024, 257, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.camera_x << ", " << c.camera_y);
    ctx->section = 1;
    ctx->sub_state = 1;
    ctx->section_bounds = stage_section_bounds(1)[0].clear;
    ctx->camera_x = px_to_fixed(c.camera_x);
    ctx->camera_y = px_to_fixed(c.camera_y);
    ctx->slide = c.slide;
    stage_frame();
    EXPECT_EQ(ctx->sub_state, c.begins ? 0 : 1);
    EXPECT_EQ(ctx->section, c.begins ? 2 : 1);
    EXPECT_EQ(ctx->slide, c.slide_after);
    EXPECT_EQ(wa_video()->grp_scroll[0].x, c.slide_after);
    EXPECT_EQ(wa_video()->grp_scroll[0].y, c.slide_after >= 256 ? 256 : 0);
  }
}

// The next section brings its own two tables and areas: stage 3's second
// section (camera area 3248, 0 - 4095, 544, placement 3248, 128 - 4095, 450,
// group 0 at most 5 alive, group 1 empty).
TEST_F(StageLoop, NextSectionTakesItsOwnTablesAndAreas) {
  ctx->stage = 3;
  ctx->section = 1;
  ctx->sub_state = 1;
  ctx->section_bounds = stage_section_bounds(3)[0].clear;
  ctx->spawn_table[1] = {2, 0, {{3, 0, 0}}};
  ctx->camera_x = px_to_fixed(3248);
  ctx->camera_y = 0;
  stage_frame();
  ASSERT_EQ(ctx->section, 2);
  const box4& c = ctx->section_bounds;
  const box4& p = ctx->spawn_area;
  EXPECT_EQ((std::vector<int32_t>{c.x1, c.y1, c.x2, c.y2}), (std::vector<int32_t>{3248, 0, 4095, 544}));
  EXPECT_EQ((std::vector<int32_t>{p.x1, p.y1, p.x2, p.y2}), (std::vector<int32_t>{3248, 128, 4095, 450}));
  EXPECT_EQ(ctx->spawn_table[0].max_alive, 5);
  EXPECT_EQ(ctx->spawn_table[0].rows[0][0], 10);
  EXPECT_EQ(ctx->spawn_table[1].max_alive, 0);
  EXPECT_EQ(ctx->spawn_table[1].rows[0][0], 0);
}

// EASY and NOVICE regain one hit point at every clear, up to 5; the other
// levels none.
TEST_F(StageLoop, EasyAndNoviceRegainAHitPointAtEachClear) {
  struct {
    int32_t level, hp, want;
  } cases[] = {{0, 4, 5}, {0, 5, 5}, {1, 1, 2}, {2, 3, 3}, {3, 4, 4}};
  for (int32_t section : {1, 5}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "section " << section << " level " << c.level << " hp " << c.hp);
      ctx->section = section;
      ctx->sub_state = 0;
      wa_settings()->game_level = c.level;
      wa_score()->hp = c.hp;
      section_clear_check();
      EXPECT_EQ(ctx->sub_state, section == 5 ? 2 : 1);
      EXPECT_EQ(wa_score()->hp, c.want);
    }
  }
}

int32_t register_item(void* self) {
  grid_entry_item(&static_cast<item*>(self)->base);
  return 0;
}
std::vector<int32_t> item_hits;
void note_item_hit(int32_t kind, void*, void*, int32_t) { item_hits.push_back(kind); }

// Items are picked up once a frame in play, in the clear scroll and in the
// stage clear; the grids are emptied first, so stale full cells take
// nothing from this frame.
TEST_F(StageLoop, ItemsArePickedUpInEveryMovingState) {
  for (int32_t sub : {0, 1, 2}) {
    SCOPED_TRACE(sub);
    init_object_pools();
    ctx->sub_state = sub;
    ctx->timer = 0;
    ctx->camera_x = ctx->camera_y = 0;
    ctx->spawn_table[0] = {0, 1, {{1, 0, 1}}};  // the section goes on
    player_record& p = ow->player;
    p.base.alive = 1;
    p.base.cur.x = px_to_fixed(100);
    p.base.cur.y = px_to_fixed(100);
    p.base.cur.px = p.base.cur.py = 100;
    p.base.hit_box = {-10, -9, 10, 23};
    item* it = pool_appear(ow->item_pool);
    it->base.cur = p.base.cur;
    it->base.hit_box = {-8, -8, 7, 7};
    it->base.update = register_item;
    it->base.hit = note_item_hit;
    for (auto& row : ow->item_grid.cells)
      for (auto& cell : row)
        for (uint8_t& slot : cell) slot = 31;
    std::memset(ow->item_grid.counts, 32, sizeof ow->item_grid.counts);
    item_hits.clear();
    stage_frame();
    EXPECT_EQ(item_hits, std::vector<int32_t>{8});
  }
}

TEST_F(StageLoop, BombNeedsAFullChargeInPlay) {
  wa_input()->both_edge = 1;
  ctx->spawn_table[0].remaining = 1;  // keep the section going
  wa_score()->bomb_charge = 14;
  stage_frame();
  EXPECT_EQ(ctx->main_state, MAIN_PLAY);
  EXPECT_EQ(wa_score()->bomb_charge, 14);
  EXPECT_NE(last_se(), SE_BOMB);

  wa_score()->bomb_charge = 15;
  for (int sub : {1, 2, 3}) {
    ctx->sub_state = sub;
    stage_frame();
    EXPECT_EQ(ctx->main_state, MAIN_PLAY) << sub;
    EXPECT_EQ(wa_score()->bomb_charge, 15) << sub;
    EXPECT_NE(last_se(), SE_BOMB) << sub;
  }
  ctx->sub_state = 0;
  ctx->step = 2;
  ctx->timer = 9;
  stage_frame();
  EXPECT_EQ(ctx->main_state, MAIN_BOMB);
  EXPECT_EQ(last_se(), SE_BOMB);
  EXPECT_EQ(wa_score()->bomb_charge, 0);
  EXPECT_EQ(ctx->step, 0);
  EXPECT_EQ(ctx->timer, 0);
}

TEST_F(StageLoop, CutInDropsSlidesStaysAndLeavesIn126Frames) {
  ctx->main_state = MAIN_BOMB;
  scroll_pos& s = wa_video()->grp_scroll[1];
  for (int f = 1; f <= 63; ++f) bomb_cut_in();
  EXPECT_EQ(s.y, 504);
  bomb_cut_in();  // 64: dropped in
  EXPECT_EQ(ctx->step, 1);
  EXPECT_EQ(s.x, 1024);
  for (int f = 0; f < 16; ++f) bomb_cut_in();
  EXPECT_EQ(ctx->step, 2);
  EXPECT_EQ(s.x, 768);
  for (int f = 0; f < 30; ++f) bomb_cut_in();
  EXPECT_EQ(ctx->step, 3);
  for (int f = 0; f < 15; ++f) bomb_cut_in();
  EXPECT_EQ(ctx->main_state, MAIN_BOMB);
  EXPECT_EQ(s.x, 528);
  bomb_cut_in();
  EXPECT_EQ(ctx->main_state, MAIN_PLAY);
  EXPECT_EQ(ctx->step, 0);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
}

// At the end of its last step the cut-in hands over to play and makes the
// bomb, which shields a live player; a full sub-weapon pool makes none.
TEST_F(StageLoop, TheBombGoesOffWhenTheCutInHasGone) {
  struct {
    int32_t player_alive;
    bool pool_full;
  } cases[] = {{1, false}, {0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alive " << c.player_alive << " full " << c.pool_full);
    init_object_pools();
    ow->player.base.alive = c.player_alive;
    ow->player.invincible = 7;
    if (c.pool_full)
      while (pool_appear(ow->subweapon_pool)) {
      }
    ctx->main_state = MAIN_BOMB;
    ctx->step = 3;
    wa_video()->grp_scroll[1] = {528, 0};
    bomb_cut_in();
    EXPECT_EQ(ctx->main_state, MAIN_PLAY);
    if (c.pool_full) {
      EXPECT_EQ(ow->subweapon_pool.top, -1);
      ASSERT_NE(ow->subweapon_pool.head, nullptr);
      EXPECT_EQ(ow->subweapon_pool.head->kind, 0);
      EXPECT_EQ(ow->player.invincible, 7);
      continue;
    }
    const subweapon* bomb = ow->subweapon_pool.head;
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->next, nullptr);
    EXPECT_EQ(bomb->kind, 3);
    EXPECT_EQ(bomb->hit_kind, 2);
    EXPECT_EQ(bomb->damage, 150);
    EXPECT_EQ(bomb->base.update, bomb_update);
    EXPECT_EQ(bomb->base.draw, nullptr);
    EXPECT_EQ(ow->player.invincible, c.player_alive ? 300 : 7);
  }
}

// A section clear starts the next section's music when the stage's row
// names a file for it, stopping all music first; else the music plays on.
TEST_F(StageLoop, SectionClearStartsTheNextSectionsMusicWhenOneIsNamed) {
  enum { kPlaying = 0, kNext = 1, kOther = 2 };
  // clang-format off
  struct {
    int32_t stage, section;
    int row, column;  // the named file; row -1 for none
    bool switches;
  } cases[] = {
      {1, 1, 1, BGM_SEC0 + 2, true},   // section 2 of stage 1
      {5, 8, 5, BGM_SEC0 + 9, true},   // the last column
      {1, 1, 1, BGM_SEC0 + 1, false},  // this section's own column
      {1, 1, 2, BGM_SEC0 + 2, false},  // another stage's row
      {1, 1, -1, 0, false},
      {1, 5, 1, BGM_SEC0 + 6, false},  // the boss section clears the stage
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stage << "." << c.section << " row " << c.row << " column " << c.column);
    ASSERT_TRUE(stagetest::load_music_tracks(3));
    free_resource_settings();
    if (c.row >= 0) stagetest::name_music_file(c.row, c.column, "sec.ogg");
    for (int col = BGM_SEC0; col < BGM_SEC0 + 10; ++col) wa_sound()->bgm_index[col] = kOther;
    wa_sound()->bgm_index[c.column] = kNext;
    ASSERT_EQ(CDShowControl::GetInstance()->PlayMedia(kPlaying), 1);
    ctx->stage = c.stage;
    ctx->section = c.section;
    ctx->sub_state = 0;
    section_clear_check();
    EXPECT_NE(ctx->sub_state, 0);
    EXPECT_EQ(stagetest::music_playing(kPlaying), !c.switches);
    EXPECT_EQ(stagetest::music_playing(kNext), c.switches);
    EXPECT_FALSE(stagetest::music_playing(kOther));
  }
}

TEST_F(StageLoop, StageClearTakes420FramesThenTheSlideThenOneMore) {
  ctx->sub_state = 2;
  ctx->slide = 0;
  for (int f = 0; f < 452; ++f) {
    stage_frame();
    ASSERT_EQ(ctx->result, 0) << f;
  }
  EXPECT_EQ(ctx->slide, 512);
  EXPECT_EQ(wa_video()->grp_scroll[2].x, 256);
  EXPECT_EQ(wa_video()->grp_scroll[2].y, 0);
  EXPECT_EQ(wa_video()->grp_scroll[0].x, 512);
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
  stage_frame();
  EXPECT_EQ(ctx->result, 1);
}

TEST_F(StageLoop, PauseEdgeOpensThePauseOnTheRightEntry) {
  ctx->spawn_table[0].remaining = 1;
  ow->pause_choice = 1;
  ctx->slide = 40;
  wa_input()->pause_edge = 1;
  stage_frame();
  EXPECT_EQ(ctx->sub_state, 3);
  EXPECT_EQ(ow->pause_choice, 0);
  EXPECT_EQ(ctx->slide, 24);
  // A frame without a fault writes no error line.
  EXPECT_EQ(scratch::take_core_log().find("移動処理でエラー"), std::string::npos);
}

// The down that costs the last life opens the continue prompt in its own
// frame, on YES with the whole countdown; until then the play's step and
// timer stay as they are. Also while the camera scrolls into the next
// section and during the stage clear, which move the objects too.
TEST_F(StageLoop, TheLastLifeLostOpensTheContinueOnYes) {
  for (int32_t sub_state : {SUB_PLAY, SUB_SECTION_CLEAR, SUB_STAGE_CLEAR}) {
    SCOPED_TRACE(sub_state);
    ctx->sub_state = sub_state;
    ctx->main_state = MAIN_PLAY;
    ctx->spawn_table[0].remaining = 1;  // no section clear meanwhile
    ctx->step = 5;
    ctx->timer = 3;
    score_status* sc = wa_score();
    sc->left = 0;
    sc->hp = 0;
    jiki_setup(100, 100, FACING_RIGHT);
    continue_choice = 0;
    jiki_on_hit(HIT_ENEMY_BODY, &ow->player, nullptr, 1);
    ASSERT_EQ(ow->player.base.alive, JIKI_DOWN);
    int32_t frames = 0;
    while (wa_stage()->main_state == MAIN_PLAY && frames < 200) {
      ASSERT_EQ(ctx->step, 5);
      ASSERT_EQ(continue_choice, 0);
      stage_frame();
      ++frames;
    }
    EXPECT_EQ(frames, 141);
    EXPECT_EQ(wa_stage()->main_state, MAIN_CONTINUE);
    EXPECT_EQ(wa_stage()->step, 0);
    // The stage clear's own count goes on in the same frame, after the opening.
    EXPECT_EQ(wa_stage()->timer, sub_state == SUB_STAGE_CLEAR ? 721 : 720);
    EXPECT_EQ(continue_choice, 1);
  }
}

TEST_F(StageLoop, BadStageNumberLogsAndReadsNoTable) {
  ctx->section_hook = note_section;
  ASSERT_EQ(prepare_stage_context(9), 0);
  EXPECT_EQ(ctx->section_hook, nullptr);
  EXPECT_EQ(ctx->stage, 9);
  EXPECT_EQ(ctx->spawn_table[0].max_alive, 0);
  EXPECT_EQ(ow->timelimit[2], 3);
  EXPECT_EQ(ow->enemy_pool.top, 15);
  EXPECT_EQ(ow->subweapon_pool.top, 7);
  EXPECT_EQ(ow->item_pool.top, 31);
  EXPECT_EQ(ctx->move_hook, nullptr);
  EXPECT_NE(ctx->frame_hook, nullptr);
  EXPECT_NE(scratch::take_core_log().find("ステージの初期化処理中にエラーが発生しました。stage_no = 9\n"),
            std::string::npos);
  // Without a table the stage ends at the first clear check.
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 2);
}

// ---- the loop as a whole

using queue = std::vector<std::vector<int32_t>>;

constexpr int kMainTrack = 0;
constexpr int kOtherTrack = 1;

// What the spies saw: the move hook the queues and the music of the first
// frame, the frame hook the frames and the sprite cursor of each (every
// frame is built afresh from entry 0); it raises quit on frame quit_at.
struct spy_state {
  int quit_at = 1;
  int frames = 0;
  int32_t max_cursor = 0;
  queue sp, pal;
  bool main_playing = false;
};
spy_state spy;

class StageMain : public scenes::ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    if (HasFatalFailure()) return;
    spy = spy_state{};
    score_status* sc = wa_score();
    sc->left = 3;
    sc->hp = 5;
    sc->mp = 0x8000;
  }
  void TearDown() override {
    stagetest::release_music();
    release_bgmap();
    st4_anim_reset();
    st5_scroll_reset();
    continue_choice = 1;
    ScenesTest::TearDown();
  }
  // The stage prepared with the spies for hooks and a section that neither
  // spawns nor clears; two looped tracks loaded, the first as _MAIN.
  void prepare(int stage) {
    ASSERT_EQ(prepare_stage_context(stage), 0);
    stage_context* ctx = wa_stage();
    ctx->frame_hook = spy_frame;
    ctx->move_hook = spy_move;
    ctx->section_hook = nullptr;
    ctx->spawn_table[0] = {0, 1, {{1, 0, 1}}};
    ctx->spawn_table[1] = {};
    ASSERT_TRUE(stagetest::load_music_tracks(2));
    wa_sound()->bgm_index[BGM_MAIN] = kMainTrack;
  }
  static void spy_move() {
    if (spy.frames > 0) return;
    spy.sp = sp_queue();
    spy.pal = pal_queue();
    spy.main_playing = stagetest::music_playing(kMainTrack);
  }
  static void spy_frame() {
    spy.max_cursor = std::max(spy.max_cursor, wa_objects()->sprite_cursor);
    if (++spy.frames >= spy.quit_at) wa_score()->quit = 1;
  }
};

// Frame 1 of a stage: its extras, the music unless no_sound, the palette
// set, stage 3's enemy patterns; every stage stops all music at its end.
TEST_F(StageMain, WhatEachStageSetsGoingAndStopsAtTheEnd) {
  for (int stage = 1; stage <= 7; ++stage) {
    for (int32_t no_sound : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "stage " << stage << " no_sound " << no_sound);
      prepare(stage);
      if (HasFatalFailure()) return;
      spy = spy_state{};
      wa_score()->quit = 0;
      wa_settings()->no_sound = no_sound;
      stage_context* ctx = wa_stage();
      ctx->pal_slot = 3;
      ctx->pal_stage = 5;
      ctx->enemy_bank = 7;
      wa_video()->txt_scroll = {1, 2};
      st4_anim_counter = 5;
      st5_target_x = st5_target_y = 99;
      ASSERT_EQ(CDShowControl::GetInstance()->PlayMedia(kOtherTrack), 1);
      scratch::take_core_log();

      EXPECT_EQ(exec_stage_main(stage), 0);
      EXPECT_EQ(spy.frames, 1);
      const bool known = stage <= 6;
      EXPECT_EQ(spy.main_playing, known && !no_sound);
      EXPECT_EQ(spy.pal, (known ? queue{{3, 5, 0, 1}} : queue{}));
      EXPECT_EQ(spy.sp, (stage == 3 ? queue{{7, 0, 144, 48}} : queue{}));
      const scroll_pos& t = wa_video()->txt_scroll;
      EXPECT_EQ(t.x, stage == 3 ? 768 : 1);
      EXPECT_EQ(t.y, stage == 3 ? 256 : 2);
      EXPECT_EQ(st4_anim_counter, stage == 4 ? 0 : 5);
      EXPECT_EQ(st5_target_x, stage == 5 ? 0 : 99);
      EXPECT_EQ(st5_target_y, stage == 5 ? 256 : 99);
      EXPECT_FALSE(stagetest::music_playing(kMainTrack));
      EXPECT_FALSE(stagetest::music_playing(kOtherTrack));
      const std::string log = scratch::take_core_log();
      EXPECT_EQ(log.find("exec_stage_main : stage_noが不正です。stage_no = 7\n") != std::string::npos, !known);
      EXPECT_EQ(log.find("[ERROR] BGM"), std::string::npos);
    }
  }
}

// Slow-down adds 2 frames to every turn and hit-stop 10 to the next one
// only; neither latches input, so a held button counts 2 frames.
TEST_F(StageMain, SlowDownAndHitStopAddFramesWithoutInput) {
  struct {
    int32_t slow, hitstop;
    uint64_t frames;
  } cases[] = {{0, 0, 2}, {1, 0, 6}, {0, 1, 12}, {1, 1, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "slow " << c.slow << " hitstop " << c.hitstop);
    prepare(1);
    if (HasFatalFailure()) return;
    spy = spy_state{};
    spy.quit_at = 2;
    wa_score()->quit = 0;
    wa_score()->frame_count = 16;
    object_work* ow = wa_objects();
    ow->slow_flag = c.slow;
    ow->hitstop_flag = c.hitstop;
    script("1 +X\n");
    const uint64_t before = platform_pump_count();
    exec_stage_main(1);
    EXPECT_EQ(platform_pump_count() - before, c.frames);
    EXPECT_EQ(spy.frames, 2);
    EXPECT_EQ(spy.max_cursor, 0);
    EXPECT_EQ(ow->stage_count, 2);
    EXPECT_EQ(wa_score()->frame_count, 18);
    EXPECT_EQ(wa_input()->a_count, 2);
    EXPECT_EQ(ow->slow_flag, c.slow);
    EXPECT_EQ(ow->hitstop_flag, 0);
  }
}

// One turn in each main state: its own step, then the frame build (the
// continue prompt's entries in front of it, page 3 set after it).
TEST_F(StageMain, EachMainStateRunsItsStepThenBuildsTheFrame) {
  struct {
    int32_t main_state;
    int frames;     // turns of the stage frame
    int first;      // pattern of entry 0 (+0 is a life icon)
    int page3_y;    // graphic page 3 after the turn
    int32_t timer;  // the continue countdown from 100 and the fade from 0
  } cases[] = {{MAIN_PLAY, 1, 0, 0, 0},
               {9, 1, 0, 0, 0},  // no state of its own: a play turn
               {MAIN_CONTINUE, 0, 7, 256, 99},
               {MAIN_GAME_OVER, 0, 0, 256, 4},
               {MAIN_BOMB, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main_state);
    prepare(1);
    if (HasFatalFailure()) return;
    spy = spy_state{};
    stage_context* ctx = wa_stage();
    ctx->main_state = c.main_state;
    ctx->step = 0;
    ctx->timer = c.main_state == MAIN_CONTINUE ? 100 : 0;
    continue_choice = 0;
    wa_video()->grp_scroll[1] = {0, 0};
    wa_score()->quit = 1;  // one turn
    exec_stage_main(1);
    EXPECT_EQ(spy.frames, c.frames);
    const sprite_entry& e = wa_video()->sprite_table[0];
    EXPECT_EQ(pat(e), c.first);
    EXPECT_GE(wa_objects()->sprite_cursor, 6);  // at least the lives and level markers
    EXPECT_EQ(wa_video()->grp_scroll[3].y, c.page3_y);
    EXPECT_EQ(ctx->timer, c.timer);
    // The cut-in drops by 8 a frame.
    EXPECT_EQ(wa_video()->grp_scroll[1].y, c.main_state == MAIN_BOMB ? 8 : 0);
  }
}

// The shop's turn draws with the step it began with: the step that opens
// the shop moves on to the next, yet this frame shows the status display
// alone (3 lives, 3 markers, 1 enemy to come; 1 + 1 + 3 + 1 + 1 digits).
TEST_F(StageMain, ShopTurnDrawsWithTheStepItBeganWith) {
  prepare(1);
  if (HasFatalFailure()) return;
  stage_context* ctx = wa_stage();
  ctx->main_state = MAIN_SHOP;
  ctx->step = 1;
  wa_score()->quit = 1;
  exec_stage_main(1);
  EXPECT_EQ(ctx->step, 2);
  EXPECT_EQ(wa_objects()->sprite_cursor, 14);
  EXPECT_EQ(spy.frames, 0);
}

}  // namespace
