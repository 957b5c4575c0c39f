// The stages' frame, move and section hooks.
#include "core/flow/stage_hooks.h"

#include "core/flow/stage_setup.h"
#include "host/mapstore.h"
#include "records/units.h"
#include "tests/core/common/scenes_fixture.h"

namespace {

using scenes::ScenesTest;
using Q = std::vector<std::vector<int32_t>>;

// The fixture resets stage 4's animation counter and stage 5's scroll targets before each test.
// Both are kept between hook calls and would otherwise carry over from an earlier test.
class StageHooks : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    st4_anim_reset();
    st5_scroll_reset();
  }
  // Map sizes are in cells of 8 pixels: 640 cells make the 5120 pixels the cases below subtract a
  // 256-pixel screen from.
  static void map(int32_t w, int32_t h) {
    wa_stage()->map_width = w;
    wa_stage()->map_height = h;
  }
  // The camera is held in fixed point, while these helpers take whole pixels.
  static void camera_px(int32_t x, int32_t y) {
    wa_stage()->camera_x = px_to_fixed(x);
    wa_stage()->camera_y = px_to_fixed(y);
  }
  static std::pair<int32_t, int32_t> txt() { return {wa_video()->txt_scroll.x, wa_video()->txt_scroll.y}; }
  // The text-plane scroll registers are 16-bit, so the values are narrowed on the way in.
  static void set_txt(int32_t x, int32_t y) {
    wa_video()->txt_scroll.x = static_cast<uint16_t>(x);
    wa_video()->txt_scroll.y = static_cast<uint16_t>(y);
  }
};

using P = std::pair<int32_t, int32_t>;

// The default hook scales the camera range onto 0..256. In the middle case x is 2432 * 256 / (5120
// - 256) = 128 and y is 256 * 256 / (768 - 256) = 128.
TEST_F(StageHooks, FrameHooksAtTheMapsEnds) {
  struct Case {
    const char* name;
    void (*hook)();
    int32_t w, h;    // map in cells
    int32_t cx, cy;  // camera in pixels
    int32_t tx, ty;  // text-plane scroll
  };
  const Case cases[] = {
      // stage 2 map 640 x 96: 256 pixels over the whole range
      {"default left top", default_scroll_hook, 640, 96, 0, 0, 0, 0},
      {"default right bottom", default_scroll_hook, 640, 96, 5120 - 256, 768 - 256, 256, 256},
      {"default middle", default_scroll_hook, 640, 96, 2432, 256, 128, 128},
      // stage 1 map 640 x 64: 448 pixels across
      {"st1 left", st1_scroll_hook, 640, 64, 0, 0, 0, 0},
      {"st1 right", st1_scroll_hook, 640, 64, 5120 - 256, 256, 448, 256},
      // stage 4 map 64 x 480: x 512 + camera, y 768 over the map height
      {"st4 top left", st4_scroll_hook, 64, 480, 0, 0, 512, 0},
      // (3584*256*768/3840) >> 8 = 183500 >> 8 = 716
      {"st4 bottom right", st4_scroll_hook, 64, 480, 256, 3840 - 256, 768, 716},
      // stage 6 map 768 x 64: half the camera speed, wrapped at 512
      {"st6 left", st6_scroll_hook, 768, 64, 0, 0, 0, 0},
      // 5888 px >> 1 = 2944 & 0x1FF = 384; y 256*256/512 = 128
      {"st6 right bottom", st6_scroll_hook, 768, 64, 6144 - 256, 256, 384, 128},
      {"st6 wraps", st6_scroll_hook, 768, 64, 1024, 0, 0, 0},
  };
  // Each case writes the map and the camera, calls only its own hook and checks both text-scroll
  // axes.
  for (const Case& c : cases) {
    map(c.w, c.h);
    camera_px(c.cx, c.cy);
    c.hook();
    EXPECT_EQ(txt(), P(c.tx, c.ty)) << c.name;
  }
}

// A 32 x 32 map is 256 pixels, exactly one screen, so the camera range is zero and the hooks write
// 0. Stage 4 is the exception: its x is 512 plus the camera.
TEST_F(StageHooks, AMapWithoutRangeGivesZeroInsteadOfDividingByIt) {
  map(32, 32);  // 256 pixels: no camera range
  camera_px(0, 0);
  set_txt(5, 5);
  default_scroll_hook();
  EXPECT_EQ(txt(), P(0, 0));
  map(0, 0);
  st4_scroll_hook();
  EXPECT_EQ(txt(), P(512, 0));
  st6_scroll_hook();
  EXPECT_EQ(txt(), P(0, 0));
}

// In odd sections stage 3 moves the text scroll 1 pixel left on even stage_count frames. Over
// frames 0 to 9 that is five steps, taking 768 down to 763.
TEST_F(StageHooks, Stage3DriftsLeftEverySecondFrameInOddSectionsAndWraps) {
  map(640, 96);
  camera_px(0, 0);
  set_txt(768, 256);
  wa_stage()->section = 1;
  for (int32_t f = 0; f < 10; ++f) {
    wa_objects()->stage_count = f;
    st3_scroll_hook();
  }
  EXPECT_EQ(txt().first, 763);  // frames 0, 2, 4, 6, 8
  set_txt(0, 0);
  wa_objects()->stage_count = 10;
  st3_scroll_hook();
  // One step left from 0 lands on 512 rather than going below zero.
  EXPECT_EQ(txt().first, 512);

  // In even sections the drift comes once every 16 frames: three steps over frames 0 to 47 take
  // 100 to 97.
  wa_stage()->section = 2;
  set_txt(100, 0);
  for (int32_t f = 0; f < 48; ++f) {
    wa_objects()->stage_count = f;
    st3_scroll_hook();
  }
  EXPECT_EQ(txt().first, 97);  // frames 0, 16, 32
}

// Stage 5 keeps one target per section; in sections 1 and 2 the scroll is set to that target at
// once.
TEST_F(StageHooks, Stage5FollowsTheSectionTargets) {
  map(256, 288);
  // Sections 1 and 2 follow the camera at once: x 640 px -> 640 * 128 / (1535 - 0 - 255) = 64.
  wa_stage()->section = 1;
  camera_px(640, 2048);
  set_txt(300, 0);
  st5_scroll_hook();
  EXPECT_EQ(txt(), P(64, 256));

  // Section 5 eases to (128, 0) at 8 pixels a frame on each axis.
  wa_stage()->section = 5;
  set_txt(0, 256);
  st5_scroll_hook();
  // Each frame moves each axis 8 pixels toward (128, 0). After 16 frames x has arrived, and y
  // needs 16 more to go from 128 to 0.
  EXPECT_EQ(txt(), P(8, 248));
  for (int32_t i = 1; i < 16; ++i) st5_scroll_hook();
  EXPECT_EQ(txt(), P(128, 128));
  for (int32_t i = 0; i < 16; ++i) st5_scroll_hook();
  EXPECT_EQ(txt(), P(128, 0));

  // Section 3: 384 + (1664 - 1536) * 128 / (2047 - 1536 - 255) = 448, eased from 768.
  wa_stage()->section = 3;
  camera_px(1664, 1280);
  set_txt(768, 256);
  st5_scroll_hook();
  // The target comes straight from the camera, but the scroll steps only 8 pixels from 768 toward
  // 448. Y is already at 256.
  EXPECT_EQ(txt(), P(760, 256));
  EXPECT_EQ(st5_target_x, 448);

  // Section 6 jumps to (768, 256); a section without a row keeps the last target.
  wa_stage()->section = 6;
  set_txt(0, 0);
  st5_scroll_hook();
  EXPECT_EQ(txt(), P(768, 256));
  wa_stage()->section = 10;
  // Section 10 has no row, so section 6's target (768, 256) stays and the scroll eases 8 pixels
  // toward it on each axis.
  set_txt(700, 300);
  st5_scroll_hook();
  EXPECT_EQ(txt(), P(708, 292));

  // The reset puts the targets back at (0, 256).
  st5_scroll_reset();
  EXPECT_EQ(st5_target_x, 0);
  EXPECT_EQ(st5_target_y, 256);
}

TEST_F(StageHooks, Stage5TargetsOfEachSection) {
  // Stage 5's sections: 1 from x 0, 2 to x 1535, 3 from 1536 to 2047, 4 from
  // 1024 to 2047. Each case starts from the scroll (400, 100).
  map(256, 288);
  struct Case {
    int32_t section, camera_x;
    int32_t tx, ty;
    P after;  // the scroll after one frame
  };
  const Case cases[] = {
      // 640 * 128 / (1535 - 0 - 255) = 64, set at once
      {1, 640, 64, 256, P(64, 256)},
      // 1100 * 128 / 1280 = 110
      {2, 1100, 110, 256, P(110, 256)},
      // 384 + 128 * 128 / (2047 - 1536 - 255) = 448, eased by 8
      {3, 1664, 448, 256, P(408, 108)},
      // 384 + 256 * 128 / (2047 - 1024 - 255) = 384 + 42
      {4, 1280, 426, 0, P(408, 92)},
      {5, 1280, 128, 0, P(392, 92)},
      {6, 0, 768, 256, P(768, 256)},
      {7, 0, 768, 0, P(408, 92)},
      {8, 0, 768, 0, P(408, 92)},
      {9, 0, 768, 0, P(408, 92)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    // Resetting first keeps one case's target from carrying into the next.
    st5_scroll_reset();
    wa_stage()->section = c.section;
    camera_px(c.camera_x, 1024);
    set_txt(400, 100);
    st5_scroll_hook();
    EXPECT_EQ(P(st5_target_x, st5_target_y), P(c.tx, c.ty));
    EXPECT_EQ(txt(), c.after);
  }
}

// The test reads the hooks stored in the stage context after preparation; stages without section
// events have a null section hook. release_bgmap runs once after the last preparation.
TEST_F(StageHooks, EachStageInstallsItsOwnHooks) {
  struct Case {
    int32_t stage;
    void (*frame)();
    void (*move)();
    void (*section)(int32_t);
  };
  // clang-format off
  const Case cases[] = {
      {1, st1_scroll_hook, st1_anim_hook, nullptr},
      {2, default_scroll_hook, st2_anim_hook, nullptr},
      {3, st3_scroll_hook, st3_anim_hook, st3_event_hook},
      {4, st4_scroll_hook, st4_anim_hook, nullptr},
      {5, st5_scroll_hook, st5_anim_hook, st5_event_hook},
      {6, st6_scroll_hook, st6_anim_hook, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ASSERT_EQ(prepare_stage_context(c.stage), 0);
    const stage_context* ctx = wa_stage();
    EXPECT_EQ(ctx->frame_hook, c.frame);
    EXPECT_EQ(ctx->move_hook, c.move);
    EXPECT_EQ(ctx->section_hook, c.section);
  }
  release_bgmap();
}

TEST_F(StageHooks, DoorAnimationsOfStages1To3And6) {
  wa_stage()->bg_anim_bank = 3;
  struct Case {
    void (*hook)();
    int32_t stage_count, shop_used;
    Q expect;
  };
  // Stages 1 and 2 queue on stage_count 8 and 16 but not on 9 or 15, and shop_used changes the
  // second value from 0 to 7. For stages 3 and 6 the second value is 4 * a + 16 * shop_used: 24
  // gives a = 3 and 12, 32 gives a = 0 and, with the shop, 16, and 8 gives a = 1 and 20.
  const Case cases[] = {
      {st1_anim_hook, 8, 0, {{3, 0, 37, 7}}},
      {st1_anim_hook, 8, 1, {{3, 7, 37, 7}}},
      {st1_anim_hook, 9, 0, {}},
      {st2_anim_hook, 16, 0, {{3, 0, 41, 7}}},
      {st2_anim_hook, 16, 1, {{3, 7, 41, 7}}},
      {st2_anim_hook, 15, 1, {}},
      // a = (stage_count >> 3) & 3
      {st3_anim_hook, 24, 0, {{3, 12, 1, 4}}},
      {st3_anim_hook, 32, 1, {{3, 16, 1, 4}}},
      {st6_anim_hook, 8, 1, {{3, 20, 1, 4}}},
      {st6_anim_hook, 7, 0, {}},
  };
  // The queues are cleared for each case so sp_queue holds only that call's transfers.
  for (const Case& c : cases) {
    clear_queues();
    wa_objects()->stage_count = c.stage_count;
    wa_objects()->shop_used = c.shop_used;
    c.hook();
    EXPECT_EQ(sp_queue(), c.expect) << c.stage_count << " " << c.shop_used;
  }
}

TEST_F(StageHooks, Stage4CyclesNineStepsOnThreeFramesOfSixteen) {
  wa_stage()->bg_anim_bank = 2;
  Q got;
  for (int32_t f = 0; f < 16 * 4; ++f) {
    clear_queues();
    wa_objects()->stage_count = f;
    st4_anim_hook();
    for (auto& t : sp_queue()) got.push_back(t);
  }
  // Frames 0, 14, 15, 16, 30, 31, 32, 46, 47, 48, 62, 63: counter 1 .. 9 -> 0, 1, 2.
  const Q expect = {{2, 16, 16, 16}, {2, 32, 32, 16}, {2, 48, 0, 16},   {2, 64, 16, 16},
                    {2, 80, 32, 16}, {2, 96, 0, 16},  {2, 112, 16, 16}, {2, 128, 32, 16},
                    {2, 0, 0, 16},   {2, 16, 16, 16}, {2, 32, 32, 16},  {2, 48, 0, 16}};
  EXPECT_EQ(got, expect);

  // The door set after a shop visit: 144, 160, 176 in place of 0, 48, 96.
  st4_anim_reset();
  wa_objects()->shop_used = 1;
  got.clear();
  for (int32_t f = 1; f <= 16 * 3; ++f) {
    clear_queues();
    wa_objects()->stage_count = f;
    st4_anim_hook();
    for (auto& t : sp_queue()) got.push_back(t);
  }
  const Q shop = {{2, 16, 16, 16}, {2, 32, 32, 16},  {2, 160, 0, 16},  {2, 64, 16, 16}, {2, 80, 32, 16},
                  {2, 176, 0, 16}, {2, 112, 16, 16}, {2, 128, 32, 16}, {2, 144, 0, 16}};
  EXPECT_EQ(got, shop);

  // A counter outside its cycle starts over, so frame 0 queues the first door step, which uses 144
  // while shop_used is still 1.
  st4_anim_counter = -7;  // a stray value restarts the cycle
  clear_queues();
  wa_objects()->stage_count = 0;
  st4_anim_hook();
  EXPECT_EQ(sp_queue(), (Q{{2, 144, 0, 16}}));
}

// The first transfer's second value is 64 plus 4 per 8 frames: 68 at 8, 72 at 16 and 76 at 24. A
// shop visit adds 128, giving 196. Each section adds its own further pieces, and frame 12 queues
// nothing.
TEST_F(StageHooks, Stage5AnimatesBySection) {
  wa_stage()->bg_anim_bank = 4;
  struct Case {
    int32_t section, stage_count, shop_used;
    Q expect;
  };
  const Case cases[] = {
      {1, 8, 0, {{4, 68, 28, 4}}},
      {1, 8, 1, {{4, 196, 28, 4}}},
      {2, 8, 0, {{4, 68, 28, 4}, {4, 104, 35, 6}, {4, 163, 41, 3}, {4, 179, 57, 3}}},
      {3, 16, 0, {{4, 72, 28, 4}, {4, 120, 35, 6}, {4, 166, 41, 3}, {4, 182, 57, 3}}},
      {4, 24, 0, {{4, 76, 28, 4}, {4, 128, 48, 8}, {4, 136, 35, 6}}},
      {7, 0, 0, {{4, 64, 28, 4}, {4, 144, 39, 3}}},
      {8, 8, 0, {{4, 68, 28, 4}, {4, 147, 39, 3}}},
      {9, 8, 0, {{4, 68, 28, 4}, {4, 110, 35, 1}}},
      {5, 8, 0, {{4, 68, 28, 4}}},
      {2, 12, 0, {}},
  };
  for (const Case& c : cases) {
    clear_queues();
    wa_stage()->section = c.section;
    wa_objects()->stage_count = c.stage_count;
    wa_objects()->shop_used = c.shop_used;
    st5_anim_hook();
    EXPECT_EQ(sp_queue(), c.expect) << "section " << c.section << " frame " << c.stage_count;
  }
}

// The water sound needs xvi_mode, section 3 and a frame_count that is a multiple of 32. 64 plays
// while 65 and 80 do not, and section 4 stays silent even at 64.
TEST_F(StageHooks, Stage5WaterSoundOnlyInXviModeInSection3) {
  wa_stage()->section = 3;
  wa_score()->frame_count = 64;
  wa_objects()->stage_count = 1;
  st5_anim_hook();
  EXPECT_EQ(last_se(), scenes::NO_SE);
  wa_settings()->xvi_mode = 1;
  st5_anim_hook();
  EXPECT_EQ(last_se(), SE_FLOW_WATER);
  for (int32_t fc : {65, 80}) {  // only every 32 frames
    clear_se();
    wa_score()->frame_count = fc;
    st5_anim_hook();
    EXPECT_EQ(last_se(), scenes::NO_SE) << fc;
  }
  wa_score()->frame_count = 64;
  wa_stage()->section = 4;
  st5_anim_hook();
  EXPECT_EQ(last_se(), scenes::NO_SE);
}

// Section hooks queue patterns from banks 6 and 4 for the section passed in. Stage 3 queues for
// sections 2, 3 and 4 but not for 1 or 5; among the sections tried, stage 5 queues for 5, 6 and 7.
TEST_F(StageHooks, SectionHooksLoadTheNextSectionsPatterns) {
  wa_stage()->bg_anim_bank = 4;
  wa_stage()->enemy_bank = 6;
  struct Case {
    void (*hook)(int32_t);
    int32_t section;
    Q expect;
  };
  const Case cases[] = {
      {st3_event_hook, 2, {{6, 48, 144, 48}}},
      {st3_event_hook, 3, {{6, 0, 144, 48}}},
      {st3_event_hook, 4, {{6, 48, 144, 48}}},
      {st3_event_hook, 5, {}},
      {st3_event_hook, 1, {}},
      {st5_event_hook, 5, {{4, 0, 0, 32}}},
      {st5_event_hook, 6, {{6, 16, 144, 16}}},
      {st5_event_hook, 7, {{4, 32, 32, 32}, {6, 0, 144, 16}, {6, 32, 144, 9}}},
      {st5_event_hook, 8, {}},
      {st5_event_hook, 2, {}},
  };
  // Fresh queues for each call mean sp_queue shows only that section's loads.
  for (const Case& c : cases) {
    clear_queues();
    c.hook(c.section);
    EXPECT_EQ(sp_queue(), c.expect) << c.section;
  }
}

}  // namespace
