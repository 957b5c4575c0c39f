// The stage loop as a whole: what a stage sets going at its start, the
// frames of each turn, and the music at its end. The stage's own hooks are
// replaced by spies that see each frame from inside the object move.
#include "core/scenes/stage_loop.h"

#include <algorithm>
#include <vector>

#include "core/flow/stage_hooks.h"
#include "core/flow/stage_setup.h"
#include "core/player/player.h"
#include "core/scenes/pause.h"
#include "host/mapstore.h"
#include "platform/headless.h"
#include "tests/core/common/music_spy.h"
#include "tests/core/common/scenes_fixture.h"

namespace {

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
      e2e::take_core_log();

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
      const std::string log = e2e::take_core_log();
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
    int frames;       // turns of the stage frame
    int first;        // pattern of entry 0 (+0 is a life icon)
    int page3_y;      // graphic page 3 after the turn
    int32_t timer;    // the continue countdown from 100 and the fade from 0
  } cases[] = {{0, 1, 0, 0, 0}, {9, 1, 0, 0, 0}, {2, 0, 7, 256, 99}, {3, 0, 0, 256, 4}, {4, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main_state);
    prepare(1);
    if (HasFatalFailure()) return;
    spy = spy_state{};
    stage_context* ctx = wa_stage();
    ctx->main_state = c.main_state;
    ctx->step = 0;
    ctx->timer = c.main_state == 2 ? 100 : 0;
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
    EXPECT_EQ(wa_video()->grp_scroll[1].y, c.main_state == 4 ? 8 : 0);
  }
}

// The shop's turn draws with the step it began with: the step that opens
// the shop moves on to the next, yet this frame shows the status display
// alone (3 lives, 3 markers, 1 enemy to come; 1 + 1 + 3 + 1 + 1 digits).
TEST_F(StageMain, ShopTurnDrawsWithTheStepItBeganWith) {
  prepare(1);
  if (HasFatalFailure()) return;
  stage_context* ctx = wa_stage();
  ctx->main_state = 1;
  ctx->step = 1;
  wa_score()->quit = 1;
  exec_stage_main(1);
  EXPECT_EQ(ctx->step, 2);
  EXPECT_EQ(wa_objects()->sprite_cursor, 14);
  EXPECT_EQ(spy.frames, 0);
}

}  // namespace
