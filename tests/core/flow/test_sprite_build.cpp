// The frame build: the status display, the objects' draws in their order,
// the banners and the clear of the entries left over.
#include "core/flow/sprite_build.h"

#include <vector>

#include "core/base/digits.h"
#include "host/endframe.h"
#include "records/units.h"
#include "tests/core/common/sprite_build_fixture.h"

namespace {

using spritetest::SpriteBuild;

// draw_number writes one entry per decimal digit, lowest digit first at the given x and each
// further digit 8 pixels to the left. So 1205 gives 5 at 245, 0 at 237, 2 at 229 and 1 at 221, all
// with palette 5. A value of zero still takes one entry.
TEST_F(SpriteBuild, DrawNumberIsRightAlignedAndStopsAt128) {
  draw_number(1205, 245, 120);
  EXPECT_EQ(cursor(), 4);
  EXPECT_EQ(digits(0, 4), (std::vector<digit_at>{{245, 120, 5}, {237, 120, 0}, {229, 120, 2}, {221, 120, 1}}));
  EXPECT_EQ(pal(entry(0)), 5);
  draw_number(0, 100, 50);
  EXPECT_EQ(cursor(), 5);
  EXPECT_EQ(digits(4, 5), (std::vector<digit_at>{{100, 50, 0}}));

  // From 126 only entries 126 and 127 lie below 128. So 12345 keeps its two lowest digits, 5 and
  // 4, and the cursor stops at 128 instead of reaching 131.
  wa_objects()->sprite_cursor = 126;
  draw_number(12345, 200, 10);
  EXPECT_EQ(cursor(), 128);
  EXPECT_EQ(digits(126, 128), (std::vector<digit_at>{{200, 10, 5}, {192, 10, 4}}));
}

TEST_F(SpriteBuild, HudPlacesDigitsAndMarks) {
  score_status* sc = wa_score();
  object_work* ow = wa_objects();
  wa_objects()->player.base.alive = 1;
  sc->left = 3;
  sc->lv_blade = 2;
  sc->lv_magic = 0;
  sc->lv_charge = 5;
  sc->mp = 0x4000;
  digits_set(sc->socre, 9, 0);
  digits_set(ow->timelimit, 3, 45);
  digits_set(sc->point, 6, 1200);
  ow->combo_lv = 2;
  ow->combo_timer = 160;
  // The count at 188 adds both groups' remaining counts and the two enemies placed in the pool: 7
  // + 3 + 2 = 12. It is drawn right-aligned, 2 at 188 and then 1 at 180.
  wa_stage()->spawn_table[0].remaining = 7;
  wa_stage()->spawn_table[1].remaining = 3;
  pool_appear(ow->enemy_pool);
  pool_appear(ow->enemy_pool);

  draw_hud_status();
  // Three lives at 40, 56, 72; the level markers; 12 enemies left at 188.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entry(i).x, 40 + 16 * i);
    EXPECT_EQ(entry(i).y, 257);
    EXPECT_EQ(pat(entry(i)), 0);
    EXPECT_EQ(pal(entry(i)), 7);
  }
  EXPECT_EQ(entry(3).x, 30);
  EXPECT_EQ(entry(4).x, 64);
  EXPECT_EQ(pal(entry(4)), 6);
  EXPECT_EQ(entry(5).x, 119);
  EXPECT_EQ(pal(entry(5)), 8);
  EXPECT_EQ(entry(5).y, 19);
  EXPECT_EQ(wa_video()->grp_scroll[3].x, 64);
  EXPECT_EQ(digits(6, 8), (std::vector<digit_at>{{188, 32, 2}, {180, 32, 1}}));
  EXPECT_EQ(cursor(), 8);

  // The digits follow the status's eight entries, starting at entry 8. They hold the lives digit
  // 3, the timer's 4 and 5 at 133 and 142, and the points 1200 read left to right from 184 in
  // steps of 8.
  draw_hud_digits();
  EXPECT_EQ(digits(8, 18), (std::vector<digit_at>{{256, 257, 3},
                                                  {256, 16, 0},
                                                  {133, 32, 4},
                                                  {142, 32, 5},
                                                  {184, 256, 1},
                                                  {192, 256, 2},
                                                  {200, 256, 0},
                                                  {208, 256, 0},
                                                  {80, 32, 2},
                                                  {62, 32, -1}}));
  EXPECT_EQ(pat(entry(17)), 5);  // the combo-timer indicator
  EXPECT_EQ(cursor(), 18);
}

// From 118 the status display ends at 127 (3 markers, the enemy count, 5
// digits): the one entry left below 128 is cleared.
TEST_F(SpriteBuild, TheLastShownEntryIsClearedWhenLeftOver) {
  // Every entry gets a non-zero fill so the test can tell the entries the build cleared from the
  // ones it left alone.
  for (int i = 0; i < 256; ++i) entry(i) = {50, 60, 0x4000, 3, 0};
  wa_objects()->sprite_cursor = 118;
  build_frame_sprites();
  EXPECT_EQ(cursor(), 127);
  EXPECT_EQ(entry(127).x, 0);
  EXPECT_EQ(entry(127).y, 0);
  // Entry 128 keeps its fill, which shows the clearing stops below 128.
  EXPECT_EQ(entry(128).x, 50);
}

// Twelve lives show as the single digit 9.
TEST_F(SpriteBuild, LivesDigitShowsAtMostNine) {
  wa_objects()->player.base.alive = 1;
  wa_score()->left = 12;
  draw_hud_digits();
  EXPECT_EQ(digits(0, 1), (std::vector<digit_at>{{256, 257, 9}}));
}

// The player is not alive here, so the lives digit reads 0 although left is 4. The nine score
// digits sit 9 pixels apart from 184, and each pattern is the digit plus 6.
TEST_F(SpriteBuild, FullScoreFillsNineColumnsAndADownPlayerShowsNoLives) {
  wa_score()->left = 4;
  digits_set(wa_score()->socre, 9, 123456789);
  draw_hud_digits();
  EXPECT_EQ(digits(0, 1), (std::vector<digit_at>{{256, 257, 0}}));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(entry(1 + i).x, 184 + 9 * i);
    EXPECT_EQ(pat(entry(1 + i)) - 6, i + 1);
  }
}

// From 253 only three entries remain for five lives, so the cursor is moved to 256.
// draw_hud_status returns before grp_scroll[3] is written, which is why it keeps its 7.
TEST_F(SpriteBuild, TooFewEntriesForTheLivesSkipsTheRestOfTheStatus) {
  wa_score()->left = 5;
  wa_score()->mp = 0;
  wa_video()->grp_scroll[3].x = 7;
  wa_objects()->sprite_cursor = 253;
  draw_hud_status();
  EXPECT_EQ(cursor(), 256);
  EXPECT_EQ(wa_video()->grp_scroll[3].x, 7);
  EXPECT_EQ(entry(253).attr, 0);
}

// count_draw raises this counter in several tests, so each test zeroes it before drawing.
int draws = 0;
void count_draw(void*) { ++draws; }

// Three draw calls are expected: the second sub-weapon, the on-screen enemy and the ring. The
// sub-weapon with a null draw and the dead player are skipped. The off-screen enemy is not drawn
// but gets one marker entry with pattern 3.
TEST_F(SpriteBuild, ObjectsWithoutDrawAreSkippedAndOffscreenEnemiesGetAMarker) {
  object_work* ow = wa_objects();
  draws = 0;
  subweapon* bomb = pool_appear(ow->subweapon_pool);  // made with no drawing
  bomb->base.draw = nullptr;
  pool_appear(ow->subweapon_pool)->base.draw = count_draw;
  enemy* seen = pool_appear(ow->enemy_pool);
  seen->base.draw = count_draw;
  enemy* away = pool_appear(ow->enemy_pool);
  away->base.draw = count_draw;
  away->base.offscreen = 1;
  away->base.cur.x = px_to_fixed(-50);
  away->base.cur.y = px_to_fixed(100);
  ow->player.base.draw = count_draw;  // not alive: not drawn
  ow->ring.base.alive = 1;
  ow->ring.base.draw = count_draw;
  draw_objects();
  EXPECT_EQ(draws, 3);
  EXPECT_EQ(cursor(), 1);
  EXPECT_EQ(pat(entry(0)), 3);
}

// The player, the blade slash and the ring, then each active list newest
// first: sub-weapons, bullets, effects, explosions, enemies, items.
TEST_F(SpriteBuild, ObjectsDrawInTheirFixedOrder) {
  using stagetest::note_draw;
  object_work* ow = wa_objects();
  stagetest::calls().clear();
  ow->player.base.alive = 1;
  ow->player.base.draw = note_draw;
  ow->blade.base.alive = 2;
  ow->blade.base.draw = note_draw;
  ow->ring.base.alive = 1;
  ow->ring.base.draw = note_draw;
  const stagetest::noted_pools l = stagetest::appear_noted_pools();
  draw_objects();
  // The three single objects come first; append_lists then adds each noted pool's records in the
  // order the comment above gives.
  std::vector<const void*> want = {&ow->player, &ow->blade, &ow->ring};
  stagetest::append_lists(want, {&l.subweapons, &l.bullets, &l.effects, &l.explosions, &l.enemies, &l.items});
  EXPECT_EQ(stagetest::calls(), want);
}

// The bonus banner needs 8 entries: with fewer left the cursor goes to 256
// and the objects are not drawn; an unknown state draws no objects either.
TEST_F(SpriteBuild, BannerThatDoesNotFitDropsTheObjects) {
  // From 240 the status's eight entries end at 248, leaving exactly the eight entries the banner
  // needs in states 1 and 2. From 241 only seven remain, so state 1 drops both the banner and the
  // objects. State 5 draws no objects at all.
  struct {
    int32_t sub_state, start;
    bool banner, objects;
  } cases[] = {{1, 240, true, true}, {2, 240, true, true}, {1, 241, false, false}, {5, 0, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << c.sub_state << " from " << c.start);
    for (int i = 0; i < 256; ++i) entry(i) = {50, 60, 0x4000, 3, 0};
    draws = 0;
    wa_objects()->ring.base.alive = 1;
    wa_objects()->ring.base.draw = count_draw;
    wa_stage()->sub_state = c.sub_state;
    // No lives: 3 level markers and 5 one-digit counters come first; past
    // 127 no bonus digits are drawn.
    wa_objects()->sprite_cursor = c.start;
    build_frame_sprites();
    EXPECT_EQ(draws, c.objects ? 1 : 0);
    if (c.banner) {
      EXPECT_EQ(cursor(), 256);
      EXPECT_EQ(pat(entry(248)), 27);
      EXPECT_EQ(pal(entry(248)), 5);
      EXPECT_EQ(entry(248).x, 201);
      EXPECT_EQ(entry(255).x, 242);
      EXPECT_EQ(entry(255).y, 144);
    } else if (c.sub_state == 1) {
      EXPECT_EQ(cursor(), 256);
      EXPECT_EQ(entry(249).attr, 0x4000);
      EXPECT_EQ(entry(255).x, 50);
    }
  }
}

TEST_F(SpriteBuild, FrameBuildByStateAndTheClearOfUnusedEntries) {
  wa_score()->left = 0;
  for (int i = 0; i < 256; ++i) entry(i) = {50, 60, 0x4000, 3, 0};
  // Pause: the cursor entry at x 90 on the left choice.
  wa_stage()->sub_state = 3;
  wa_objects()->pause_choice = 1;
  build_frame_sprites();
  int c = cursor();
  EXPECT_EQ(entry(c - 1).x, 90);
  EXPECT_EQ(entry(c - 1).y, 152);
  EXPECT_EQ(pat(entry(c - 1)), 5);
  // Only the x and y of the entries from the cursor up to 127 are cleared.
  EXPECT_EQ(entry(c).x, 0);
  EXPECT_EQ(entry(127).y, 0);
  EXPECT_EQ(entry(127).attr, 0x4000);  // only positions are cleared
  EXPECT_EQ(entry(128).x, 50);

  // Section clear: the two bonuses and the 8-piece banner.
  wa_objects()->sprite_cursor = 0;
  wa_stage()->sub_state = 1;
  wa_objects()->time_bonus = 30;
  wa_objects()->hp_bonus = 5;
  build_frame_sprites();
  // The first entry with pattern 27 starts the banner. The three entries before it are the
  // bonuses: time 30 as 0 then 3 on row 120, and hp 5 on row 144.
  int banner = -1;
  for (int i = 0; i < cursor(); ++i)
    if (pat(entry(i)) == 27 && banner < 0) banner = i;
  ASSERT_GE(banner, 0);
  EXPECT_EQ(entry(banner).x, 201);
  EXPECT_EQ(entry(banner + 1).y, 144);
  EXPECT_EQ(entry(banner + 7).x, 242);
  EXPECT_EQ(digits(banner - 3, banner), (std::vector<digit_at>{{245, 120, 0}, {237, 120, 3}, {245, 144, 5}}));

  // With the cursor past 127 nothing is cleared.
  for (int i = 0; i < 256; ++i) entry(i) = {50, 60, 0x4000, 3, 0};
  // From 130 the build starts past 127, so no entry below 128 is cleared.
  wa_objects()->sprite_cursor = 130;
  wa_stage()->sub_state = 0;
  build_frame_sprites();
  EXPECT_EQ(entry(20).x, 50);
  EXPECT_EQ(entry(127).x, 50);
}

TEST_F(SpriteBuild, LateFrameMarkOnlyUnderTheOptionAfterALateFrame) {
  wa_stage()->player_screen_x = px_to_fixed(100);
  wa_stage()->player_screen_y = px_to_fixed(120);
  struct {
    int32_t option, late, frame_count;
    int want_pattern;  // -1: no mark
  } cases[] = {{1, 1, 8, 68}, {1, 1, 7, 67}, {1, 0, 8, -1}, {0, 1, 8, -1}};
  for (const auto& c : cases) {
    // The mark appears only when both the launch option and frame_late are set. It sits at the
    // player's screen position less 6 and 14 pixels, and its pattern follows frame_count: 68 at 8
    // and 67 at 7.
    g_launch_options.show_late_frame = c.option;
    frame_late = c.late;
    wa_score()->frame_count = c.frame_count;
    wa_objects()->sprite_cursor = 0;
    draw_hud_status();
    if (c.want_pattern < 0) {
      EXPECT_EQ(cursor(), 4);  // the three markers and the one-digit count
      // With no mark the first marker is entry 0 at x 24. The mark takes entry 0 and moves the
      // rest up by one.
      EXPECT_EQ(entry(0).x, 24);
      continue;
    }
    EXPECT_EQ(cursor(), 5);
    EXPECT_EQ(entry(0).x, 94);
    EXPECT_EQ(entry(0).y, 106);
    EXPECT_EQ(pat(entry(0)), c.want_pattern);
    EXPECT_EQ(pal(entry(0)), 7);
  }
  // frame_late is global, so it is reset to keep later tests from seeing a late frame.
  frame_late = 0;
}

}  // namespace
