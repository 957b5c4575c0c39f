// The intermission and the stage-1 opening.
#include "core/scenes/intermission.h"

#include "classlib/dshow.h"
#include "tests/core/common/scenes_fixture.h"
#include "tests/host/res_fixtures.h"

namespace {

using scenes::NO_SE;
using scenes::ScenesTest;
using P = std::pair<int32_t, int32_t>;
using Q = std::vector<std::vector<int32_t>>;

class Intermission : public ScenesTest {
 protected:
  // The route's start, as exec_stage_intermission sets it up.
  static void start(int32_t stage) {
    const intermission_waypoint* r = intermission_route(stage);
    intermission_x = r[0].x;
    intermission_y = r[0].y;
    wa_stage()->slide = 512;
    wa_stage()->timer = 0;
    wa_stage()->step = 0;
  }
  static void frame(int32_t stage, int32_t a = 0, int32_t pause = 0) {
    wa_input()->a_edge = a;
    wa_input()->pause_edge = pause;
    intermission_step(stage);
  }
  static P pos() { return {intermission_x, intermission_y}; }
};

TEST_F(Intermission, AIsIgnoredUntilTheViewRests) {
  start(1);
  for (int32_t f = 1; f <= 31; ++f) {
    frame(1, 1);  // the frame is still sliding in
    ASSERT_EQ(wa_stage()->step, 0) << f;
  }
  EXPECT_EQ(wa_stage()->slide, 16);
  EXPECT_EQ(last_se(), NO_SE);
  frame(1, 0);  // comes to rest without a press
  EXPECT_EQ(wa_stage()->slide, 0);
  EXPECT_EQ(wa_stage()->step, 0);
  frame(1, 1);
  EXPECT_EQ(wa_stage()->step, 1);
  EXPECT_EQ(last_se(), SE_CURSOR);

  // Speed 1024 reaches (768, 256) at once; the next press moves on.
  frame(1);
  EXPECT_EQ(pos(), P(768, 256));
  frame(1, 1);
  EXPECT_EQ(wa_stage()->step, 2);
}

TEST_F(Intermission, SpeedThirtyTwoScrollsPanelByPanel) {
  start(2);
  wa_stage()->slide = 0;
  wa_stage()->step = 3;  // (512, 512, 32) from (256, 512)
  intermission_x = 256;
  intermission_y = 512;
  for (int32_t f = 1; f <= 7; ++f) {
    frame(2, 1);
    ASSERT_EQ(wa_stage()->step, 3) << f;
  }
  EXPECT_EQ(pos(), P(480, 512));
  frame(2, 1);
  EXPECT_EQ(pos(), P(512, 512));
  EXPECT_EQ(wa_stage()->step, 4);
}

TEST_F(Intermission, TheLastPressSlidesTheFrameOutThenFinishes) {
  start(3);
  wa_stage()->slide = 0;
  wa_stage()->step = 6;  // (256, 512, 32), the last waypoint
  intermission_x = 256;
  intermission_y = 512;
  frame(3, 1);
  EXPECT_EQ(wa_stage()->step, 7);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
  for (int32_t f = 1; f <= 32; ++f) {
    frame(3, 1);
    ASSERT_EQ(wa_stage()->timer, 0) << f;
  }
  EXPECT_EQ(wa_stage()->slide, 512);
  EXPECT_EQ(wa_stage()->step, 7);
  frame(3);
  EXPECT_EQ(wa_stage()->timer, 1);
}

TEST_F(Intermission, PauseSkipsAtOnce) {
  start(4);
  frame(4, 0, 1);
  EXPECT_EQ(wa_stage()->timer, 1);
  EXPECT_EQ(wa_stage()->slide, 496);  // no slide out
}

TEST_F(Intermission, EachFrameQueuesTheWaypointsPaletteSet) {
  start(1);
  wa_stage()->pal_slot = 2;
  frame(1);
  EXPECT_EQ(pal_queue(), (Q{{2, 7, 0, 1}}));
  clear_queues();
  wa_stage()->step = 1;
  frame(1);
  EXPECT_EQ(pal_queue(), (Q{{2, 2, 0, 1}}));
  clear_queues();
  wa_stage()->pal_slot = -1;
  frame(1);
  EXPECT_TRUE(pal_queue().empty());
}

TEST_F(Intermission, EachRouteVisitsItsPanelsAtItsSpeedsInItsColours) {
  // With A held, each waypoint takes the frames the view needs to reach it
  // (the first one the 32 frames of the frame sliding in; 256 pixels at 32
  // a frame take 8; a jump 1), and every frame queues its palette set.
  struct Rest {
    int32_t x, y, frames, palette;
  };
  // clang-format off
  const std::vector<Rest> walks[6] = {
      {{0, 768, 32, 7}, {768, 256, 1, 2}, {768, 0, 1, 3}, {256, 768, 1, 4}, {256, 512, 1, 5},
       {512, 512, 8, 5}, {768, 512, 8, 5}, {512, 768, 1, 6}, {768, 768, 1, 2}},
      {{0, 768, 32, 4}, {256, 768, 1, 4}, {256, 512, 1, 4}, {512, 512, 8, 4}, {768, 512, 8, 4},
       {512, 768, 1, 2}, {768, 768, 8, 2}},
      {{0, 768, 32, 4}, {256, 768, 8, 4}, {512, 768, 1, 5}, {768, 768, 1, 6}, {768, 512, 1, 7},
       {512, 512, 1, 2}, {256, 512, 8, 2}},
      {{256, 0, 32, 4}, {256, 256, 1, 5}, {0, 256, 8, 5}, {0, 512, 1, 6}, {0, 768, 8, 6},
       {256, 768, 8, 6}, {256, 512, 8, 6}},
      {{0, 768, 32, 3}, {256, 768, 1, 4}, {256, 512, 1, 4}, {512, 512, 8, 4}, {512, 768, 8, 4},
       {768, 768, 1, 5}, {768, 512, 8, 5}},
      {{0, 768, 32, 4}, {256, 768, 1, 4}, {256, 512, 8, 4}, {512, 512, 1, 4}, {512, 768, 8, 4},
       {768, 768, 8, 4}, {768, 512, 1, 2}},
  };
  // clang-format on
  wa_stage()->pal_slot = 1;
  for (int32_t s = 1; s <= 6; ++s) {
    start(s);
    const std::vector<Rest>& walk = walks[s - 1];
    for (size_t i = 0; i < walk.size(); ++i) {
      SCOPED_TRACE("stage " + std::to_string(s) + " waypoint " + std::to_string(i));
      int32_t frames = 0;
      while (wa_stage()->step == static_cast<int32_t>(i) && frames < 100) {
        clear_queues();
        frame(s, 1);
        ++frames;
        ASSERT_EQ(pal_queue(), (Q{{1, walk[i].palette, 0, 1}}));
      }
      EXPECT_EQ(frames, walk[i].frames);
      EXPECT_EQ(pos(), P(walk[i].x, walk[i].y));
    }
    // Then the frame slides out over 32 frames and the route is done.
    int32_t frames = 0;
    while (wa_stage()->timer == 0 && frames < 100) frame(s, 1), ++frames;
    EXPECT_EQ(frames, 33) << s;
    EXPECT_EQ(pos(), P(walk.back().x, walk.back().y)) << s;
  }
}

TEST_F(Intermission, RoutesEndWhereTheTablesEnd) {
  const int32_t lengths[] = {9, 7, 7, 7, 7, 7};
  for (int32_t s = 1; s <= 6; ++s) {
    const intermission_waypoint* r = intermission_route(s);
    for (int32_t i = 0; i < lengths[s - 1]; ++i) EXPECT_FALSE(r[i].x == -1 && r[i].y == -1) << s << " " << i;
    EXPECT_EQ(r[lengths[s - 1]].x, -1) << s;
    EXPECT_EQ(r[lengths[s - 1]].y, -1) << s;
  }
  EXPECT_EQ(P(intermission_route(4)[0].x, intermission_route(4)[0].y), P(256, 0));
}

TEST_F(Intermission, AStageOutsideTheSixHasAnEmptyRoute) {
  for (int32_t s : {0, 7, -3}) {
    start(s);
    wa_stage()->step = 0;
    frame(s, 1);
    EXPECT_EQ(wa_stage()->timer, 1) << s;  // the frame is already out
  }
  // A stray step past the route counts as its end.
  start(2);
  wa_stage()->step = 99;
  wa_stage()->slide = 500;
  frame(2);
  EXPECT_EQ(wa_stage()->slide, 512);
}

TEST_F(Intermission, TheLoopRunsUntilPausedAndCountsItsFrames) {
  video_regs* v = wa_video();
  v->enable_reg = 0x7E00;
  script("5 +ESCAPE\n7 -ESCAPE\n");
  EXPECT_EQ(exec_stage_intermission(2, -1, 0), 0);
  // Captured by the 5th end of frame, seen by the 6th step.
  EXPECT_EQ(wa_score()->frame_count, 6);
  EXPECT_EQ(wa_objects()->stage_count, 6);
  EXPECT_EQ(wa_stage()->timer, 0);
  EXPECT_EQ(v->enable_reg, (0x7E00 & ~0x7000) | 0x8400);
  EXPECT_EQ(P(v->txt_scroll.x, v->txt_scroll.y), P(0, 768));
  EXPECT_EQ(P(v->grp_scroll[0].x, v->grp_scroll[0].y), P(0, 256));
}

TEST_F(Intermission, StartQueuesTheGivenPaletteAndPlaysTheIntermissionMusic) {
  // Nothing is loaded: each music track that is played fails with its number.
  sound_table* snd = wa_sound();
  for (int32_t c = 0; c < 14; ++c) snd->bgm_index[c] = 20 + c;
  wa_settings()->max_pal_transfer_sets = 1;
  wa_video()->enable_reg = 0x3200;
  wa_score()->quit = 1;  // no frame of the route runs
  EXPECT_EQ(exec_stage_intermission(2, 3, 9), 0);
  // Graphic page 0 and the text plane on, pages 1 to 3 off.
  EXPECT_EQ(wa_video()->enable_reg, 0x8600);
  // The closing end of frame empties the queue by its count; the entry stays.
  EXPECT_EQ(pal_queue_[0].slot, 3);
  EXPECT_EQ(pal_queue_[0].offsetIndex, 9);
  EXPECT_EQ(pal_queue_[0].targetIndex, 0);
  EXPECT_EQ(pal_queue_[0].count, 1);
  std::string log = core_log_text();
  EXPECT_EQ(count_of(log, "BGMの再生に失敗しました。"), 1) << log;
  EXPECT_EQ(count_of(log, "track = " + std::to_string(20 + BGM_INTM) + "\n"), 1) << log;

  // Without a palette slot nothing is queued; without sound no music.
  pal_queue_[0] = transfer_set{};
  wa_settings()->no_sound = 1;
  EXPECT_EQ(exec_stage_intermission(2, -1, 9), 0);
  EXPECT_EQ(pal_queue_[0].count, 0);
  EXPECT_EQ(count_of(core_log_text(), "BGMの再生に失敗しました。"), 1);
}

TEST_F(Intermission, TheTextPlaneFollowsTheRoute) {
  // The frame is in after 32 frames; A on the 41st moves on to (768, 256),
  // reached at once; Escape on the 51st ends the intermission there.
  script("40 +X\n42 -X\n50 +ESCAPE\n52 -ESCAPE\n");
  EXPECT_EQ(exec_stage_intermission(1, -1, 0), 0);
  EXPECT_EQ(wa_score()->frame_count, 51);
  EXPECT_EQ(wa_stage()->step, 1);
  EXPECT_EQ(last_se(), SE_CURSOR);
  EXPECT_EQ(P(wa_video()->txt_scroll.x, wa_video()->txt_scroll.y), P(768, 256));
}

TEST_F(Intermission, AClosedWindowEndsTheLoop) {
  wa_score()->quit = 1;
  EXPECT_EQ(exec_stage_intermission(1, 0, 3), 0);
  EXPECT_EQ(wa_score()->frame_count, 0);
}

class Opening : public ScenesTest {};

TEST_F(Opening, TwoPressesShowTheSecondPictureThenEnd) {
  // Button A (X) or B (Z).
  for (const std::string key : {"X", "Z"}) {
    SCOPED_TRACE(key);
    wa_score()->frame_count = 0;
    video_regs* v = wa_video();
    v->enable_reg = 0x8400;
    // The frame slides in over 33 end-of-frame steps; then the key twice
    // (and Escape, should the presses be ignored).
    script("40 +" + key + "\n42 -" + key + "\n50 +" + key + "\n52 -" + key + "\n60 +ESCAPE\n62 -ESCAPE\n");
    const uint64_t pumps = platform_pump_count();
    EXPECT_EQ(exec_stage_opening(1), 0);
    // The picture loop counts its frames: the 17th captures the second press.
    EXPECT_EQ(wa_score()->frame_count, 17);
    // 33 frames of sliding in, the 17, 32 of sliding out and the last one.
    EXPECT_EQ(platform_pump_count() - pumps, 33u + 17u + 32u + 1u);
    EXPECT_EQ(last_se(), SE_CURSOR_OK);
    EXPECT_EQ(wa_stage()->timer, 1);
    EXPECT_EQ(wa_stage()->slide, 512);
    EXPECT_EQ(v->enable_reg, 0xF600);
    EXPECT_EQ(P(v->grp_scroll[0].x, v->grp_scroll[0].y), P(0, 256));
    EXPECT_EQ(P(v->grp_scroll[1].x, v->grp_scroll[1].y), P(0, 0));
    EXPECT_EQ(P(v->grp_scroll[2].x, v->grp_scroll[2].y), P(0, 0));
  }
}

TEST_F(Opening, PauseEndsItAtOnceAndOtherStagesOnlyStopTheMusic) {
  script("36 +ESCAPE\n38 -ESCAPE\n");
  const uint64_t pumps = platform_pump_count();
  EXPECT_EQ(exec_stage_opening(1), 0);
  EXPECT_EQ(wa_stage()->timer, 0);
  EXPECT_EQ(wa_score()->frame_count, 3);
  EXPECT_EQ(platform_pump_count() - pumps, 33u + 3u + 32u + 1u);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);

  wa_score()->frame_count = 0;
  wa_stage()->slide = 77;
  wa_video()->enable_reg = 0x1234;
  EXPECT_EQ(exec_stage_opening(2), 0);
  EXPECT_EQ(wa_stage()->slide, 77);
  EXPECT_EQ(wa_video()->enable_reg, 0x1234);
}

TEST_F(Opening, TheFirstPressPlaysTheCursorSound) {
  // A long wait on SE_CURSOR keeps SE_CURSOR_OK, of lower priority, from
  // playing over it, so the spy shows whether the first press played it.
  wa_sound()->se[SE_CURSOR].wait = 10000;
  script("40 +X\n42 -X\n50 +ESCAPE\n52 -ESCAPE\n");
  EXPECT_EQ(exec_stage_opening(1), 0);
  EXPECT_EQ(wa_stage()->timer, 1);
  EXPECT_EQ(last_se(), SE_CURSOR);

  clear_se();
  wa_sound()->se_wait = 0;
  script("50 +ESCAPE\n52 -ESCAPE\n");  // no press: the closing sound alone
  EXPECT_EQ(exec_stage_opening(1), 0);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
}

TEST_F(Opening, EndsWithTheMusicStoppedOnEveryStage) {
  const std::string wav = "loop.wav";
  ASSERT_TRUE(resfix::write_wav(wav));
  CDShowControl* sound = CDShowControl::GetInstance();
  const int32_t track = sound->AddAudio(wav.c_str(), 255, 1);
  ASSERT_GE(track, 0);
  for (int32_t stage : {1, 2}) {
    SCOPED_TRACE(stage);
    ASSERT_EQ(sound->PlayMedia(track), 1);
    ASSERT_EQ(sound->IsStop(track), 0);  // looped: plays on
    script("36 +ESCAPE\n38 -ESCAPE\n");
    EXPECT_EQ(exec_stage_opening(stage), 0);
    EXPECT_EQ(sound->IsStop(track), 1);
  }
  sound->RemoveMedia(track);
}

}  // namespace
