// The stage-5 boss and its satellites.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/scenes/stage_loop.h"
#include "records/units.h"
#include "tests/common/stop_test.h"
#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossTest;

class Boss21 : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    wa_stage()->stage = 5;
    arena(-1);
    set_player(2000, 700);
  }
  static int32_t index_for_pattern(int32_t p) {
    for (int32_t i = 0; i < 512; ++i)
      if ((draw_at(i + 2) & 3) == p) return i;
    ADD_FAILURE();
    return 0;
  }
  static std::vector<enemy*> satellites() {
    std::vector<enemy*> out;
    for (enemy* e = wa_objects()->enemy_pool.head; e; e = e->next)
      if (e->type == 22) out.push_back(e);
    return out;
  }
  // The newest satellite; the test stops when there is none.
  static enemy* newest_satellite() {
    const std::vector<enemy*> all = satellites();
    STOP_TEST_UNLESS(!all.empty(), "satellite");
    return all[0];
  }
};

TEST_F(Boss21, UnseenJumpsAboveThePlayerTakesShapeAndLaunchesAWave) {
  const int32_t i0 = index_for_pattern(1);
  rand_index = i0;
  enemy* e = spawn(21);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->base.cur.px, 1205);
  EXPECT_EQ(e->base.cur.py, 844);
  EXPECT_EQ(e->work[0], 1);
  look_at(e->base);
  frame();
  EXPECT_EQ(e->base.alive, BOSS_SPAWNED);
  EXPECT_GT(grid_entries(), 0);  // hittable while unseen
  EXPECT_EQ(draw(e), 0);
  EXPECT_EQ(sp_to(144), nullptr);
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 128);
  frames(59);
  EXPECT_EQ(e->base.alive, BOSS_SPAWNED);
  frame();
  EXPECT_EQ(e->base.alive, BOSS5_APPEARING);
  EXPECT_EQ(e->base.cur.px, 2000);
  EXPECT_EQ(e->base.cur.py, 580);
  EXPECT_EQ(e->work[0], 1);
  frames(28);  // frames 29
  EXPECT_EQ(e->work[0], 1);
  EXPECT_EQ(draw(e), 0);
  frame();
  EXPECT_EQ(e->work[0], 0);
  ASSERT_NE(sp_to(144), nullptr);
  EXPECT_EQ(sp_to(144)->offsetIndex, 72);  // pose 3
  EXPECT_EQ(draw(e), 6 + 48 + 4);
  frames(3);
  ASSERT_NE(sp_to(144), nullptr);
  EXPECT_EQ(sp_to(144)->offsetIndex, 0);  // pose 0 from frames 33
  frames(57);
  EXPECT_EQ(e->base.alive, BOSS5_APPEARING);
  frame();
  EXPECT_EQ(e->base.alive, BOSS5_FOLLOWING);
  frames(119);
  EXPECT_TRUE(satellites().empty());
  EXPECT_EQ(rand_index, (i0 + 2) & 511);
  frame();  // frames 120 before the move: the wave
  std::vector<enemy*> wave = satellites();
  ASSERT_EQ(wave.size(), 4u);
  EXPECT_EQ(e->work[1], 1);
  EXPECT_EQ(rand_index, (i0 + 2 + 1 + 8) & 511);  // the pattern, then two spot draws each
  std::set<std::pair<int32_t, int32_t>> places;
  for (enemy* s : wave) {
    EXPECT_EQ(s->work[0], e->base.slot);
    EXPECT_EQ(s->work[3], 0);
    EXPECT_EQ(s->work[4], 1);
    EXPECT_EQ(s->base.cur.x, e->base.cur.x);
    EXPECT_EQ(s->base.cur.y, e->base.cur.y);
    EXPECT_EQ(s->base.hit, nullptr);
    places.insert({s->work[1], s->work[2]});
  }
  const std::set<std::pair<int32_t, int32_t>> expected = {
      {25600, -8192}, {-25600, -8192}, {15360, 3072}, {-15360, 3072}};
  EXPECT_EQ(places, expected);

  // Pattern 1: a draw for each of the 20 shots of every satellite.
  frames(124);
  EXPECT_EQ(rand_index, (i0 + 11 + 80) & 511);
  frames(76);  // satellite frames 200: turning back
  EXPECT_EQ(rand_index, (i0 + 11 + 80) & 511);
  EXPECT_EQ(satellites().size(), 4u);
  for (enemy* s : satellites()) EXPECT_EQ(s->work[3], 1);
  frames(40);
  EXPECT_TRUE(satellites().empty());
  EXPECT_EQ(e->base.alive, BOSS5_FOLLOWING);
}

TEST_F(Boss21, WaveWithTwoFreeSlotsLaunchesTwo) {
  enemy* e = spawn(21);
  for (int i = 0; i < 13; ++i) ASSERT_GE(pool_pop_slot(wa_objects()->enemy_pool), 0);
  boss_set_state(e, 10);
  e->base.frames = 120;
  const int32_t i0 = rand_index;
  frame();
  EXPECT_EQ(satellites().size(), 2u);
  EXPECT_EQ(rand_index, (i0 + 1 + 4) & 511);
  frame();
  EXPECT_EQ(satellites().size(), 2u);
}

TEST_F(Boss21, SatelliteShotPatterns) {
  struct Case {
    int32_t p;
    int32_t kind, vx, vy, facing;
  };
  const Case cases[] = {
      {0, 8, 0, 4096, 2},
      {2, 8, 16 * cos_table[192], 16 * sin_table[192], 1},
  };
  for (const Case& c : cases) {
    clear_enemies();
    clear_bullets();
    enemy* boss = spawn(21);
    appear_satellite(boss, 0, 0, c.p);
    frames(47);
    EXPECT_EQ(bullets(c.kind), 0) << c.p;
    frame();
    ASSERT_EQ(bullets(c.kind), 1) << c.p;
    const enemy_bullet* b = wa_objects()->bullet_pool.head;
    EXPECT_EQ(b->base.cur.vx, c.vx) << c.p;
    EXPECT_EQ(b->base.cur.vy, c.vy) << c.p;
    EXPECT_EQ(b->base.facing, c.facing) << c.p;
    EXPECT_EQ(b->base.cur.x, newest_satellite()->base.cur.x);
  }
  // Pattern 3 aims at the player, reaching it in 16 frames.
  clear_enemies();
  clear_bullets();
  enemy* boss = spawn(21);
  appear_satellite(boss, 0, 0, 3);
  frames(48);
  const enemy* s = newest_satellite();
  const enemy_bullet* b = wa_objects()->bullet_pool.head;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, 1);
  EXPECT_EQ(b->base.cur.vx, (wa_objects()->player.base.cur.x - s->base.cur.x) >> 4);
  EXPECT_EQ(b->base.cur.vy, (wa_objects()->player.base.cur.y - s->base.cur.y) >> 4);
}

// Following, the boss heads for the point 120 pixels above the player at
// 384 across and 128 up or down (8.8 a frame), and stops on an axis within
// 4096 (16 pixels) of it.
TEST_F(Boss21, FollowSpeedsAndDeadZone) {
  struct Case {
    int32_t dx, dy, vx, vy;  // the player's point relative to the boss, 8.8
  };
  const Case cases[] = {
      {4096, 4096, 0, 0},   {4097, -4097, 384, -128}, {-4097, 4097, -384, 128},
      {-4096, -4096, 0, 0}, {30000, 0, 384, 0},       {0, -30000, 0, -128},
  };
  for (const Case& c : cases) {
    clear_enemies();
    enemy* e = spawn(21);
    boss_set_state(e, 10);
    e->base.frames = 5;
    const int32_t x0 = e->base.cur.x, y0 = e->base.cur.y;
    object_base& p = wa_objects()->player.base;
    p.cur.x = x0 + c.dx;
    p.cur.y = y0 + 30720 + c.dy;
    frame();
    EXPECT_EQ(e->base.cur.vx, c.vx) << c.dx << "," << c.dy;
    EXPECT_EQ(e->base.cur.vy, c.vy) << c.dx << "," << c.dy;
    EXPECT_EQ(e->base.cur.x, x0 + c.vx);
    EXPECT_EQ(e->base.cur.y, y0 + c.vy);
  }
}

// Fading out: poses 1, 2, 3 while the boss drifts on with its following
// speed, hidden from its fourth frame; after 30 frames it jumps above the
// player again, its speed kept.
TEST_F(Boss21, FadeOutKeepsTheDriftThenJumpsAboveThePlayer) {
  enemy* e = spawn(21);
  boss_set_state(e, 10);
  e->base.frames = 420;
  e->base.cur.vx = -384;
  e->base.cur.vy = 128;
  const int32_t x0 = e->base.cur.x, y0 = e->base.cur.y;
  look_at(e->base);
  const int32_t pose[4] = {24, 48, 72, 72};
  for (int f = 1; f <= 4; ++f) {
    frame();
    ASSERT_EQ(e->base.alive, BOSS5_FADING);
    EXPECT_EQ(e->base.cur.x, x0 - 384 * f) << f;
    EXPECT_EQ(e->base.cur.y, y0 + 128 * f) << f;
    ASSERT_NE(sp_to(144), nullptr);
    EXPECT_EQ(sp_to(144)->offsetIndex, pose[f - 1]) << f;
    EXPECT_EQ(e->work[0], f > 3 ? 1 : 0) << f;
    EXPECT_EQ(draw(e), f > 3 ? 0 : 6 + 48 + 4) << f;
    EXPECT_GT(grid_entries(), 0) << f;  // hittable all the same
  }
  frames(26);
  EXPECT_EQ(e->base.alive, BOSS5_FADING);
  frame();
  EXPECT_EQ(e->base.alive, BOSS5_APPEARING);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(2000) - 384);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(700 - 120) + 128);
  EXPECT_EQ(e->work[0], 1);
}

// Each satellite covers an eighth of the way to its place (an arithmetic
// shift, so -9 gives -2); once turned back it is released in the first
// update that finds it within 6144 (24 pixels) of the boss on both axes.
TEST_F(Boss21, SatelliteEasesToItsPlaceAndIsReleasedNearTheBoss) {
  enemy* boss = spawn(21);
  struct Ease {
    int32_t dx, dy, vx1, vy1, vx2;
  };
  const Ease eases[] = {{25600, -8192, 3200, -1024, 2800}, {-15360, 3072, -1920, 384, -1680}, {-9, 9, -2, 1, -1}};
  for (const Ease& c : eases) {
    appear_satellite(boss, c.dx, c.dy, 0);
    enemy* s = newest_satellite();
    frame();
    EXPECT_EQ(s->base.cur.vx, c.vx1) << c.dx;
    EXPECT_EQ(s->base.cur.vy, c.vy1) << c.dx;
    EXPECT_EQ(s->base.cur.x, boss->base.cur.x + c.vx1);
    frame();
    EXPECT_EQ(s->base.cur.vx, c.vx2) << c.dx;
    stack_push(s);
  }

  struct Back {
    int32_t ox, oy;
    bool released;
  };
  const Back backs[] = {{6143, 0, true}, {6144, 0, false}, {0, -6144, false}, {-6143, 6143, true}, {-6144, 100, false}};
  for (const Back& c : backs) {
    appear_satellite(boss, 0, 0, 0);
    enemy* s = newest_satellite();
    s->work[3] = 1;
    s->base.frames = 300;
    s->base.cur.x = boss->base.cur.x + c.ox;
    s->base.cur.y = boss->base.cur.y + c.oy;
    frame();
    EXPECT_EQ(satellites().empty(), c.released) << c.ox << "," << c.oy;
    if (!c.released) stack_push(s);
  }

  // Turning back at its frame 200 counts from the next update on.
  appear_satellite(boss, 0, 0, 0);
  enemy* s = newest_satellite();
  s->base.frames = 199;
  frame();
  EXPECT_EQ(s->work[3], 1);
  EXPECT_EQ(satellites().size(), 1u);
  frame();
  EXPECT_TRUE(satellites().empty());
}

// The satellites' picture follows the pattern of the last wave, four
// pictures of eight frames each.
TEST_F(Boss21, SatellitePictureOfTheLastWave) {
  int32_t index = -1;
  for (int32_t i = 0; i < 512 && index < 0; ++i)
    if ((draw_at(i) & 3) == 2) index = i;
  ASSERT_GE(index, 0);
  enemy* e = spawn(21);
  boss_set_state(e, 10);
  e->base.frames = 120;
  rand_index = index;
  frame();  // frames 121
  EXPECT_EQ(e->work[1], 2);
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 128 + 32 + 12);
  EXPECT_EQ(sp_to(176)->count, 4);
  frames(7);  // frames 128
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 128 + 32);
}

// The stage clears only once no satellite is out: one launched late in the
// boss's defeat outlives the boss and holds the clear until its own
// release.
TEST_F(Boss21, NoStageClearWhileASatelliteIsOut) {
  wa_stage()->section = 9;
  enemy* e = spawn(21);
  frame();
  ASSERT_NO_FATAL_FAILURE(kill(e));
  frames(300);
  appear_satellite(e, 0, 0, 0);
  frames(60);
  EXPECT_EQ(e->base.alive, 0);
  ASSERT_EQ(satellites().size(), 1u);
  section_clear_check();
  EXPECT_EQ(wa_stage()->sub_state, 0);
  frames(140);
  ASSERT_EQ(satellites().size(), 1u);
  section_clear_check();
  EXPECT_EQ(wa_stage()->sub_state, 0);
  frame();  // its frame 201: back at the boss's place
  EXPECT_TRUE(satellites().empty());
  section_clear_check();
  EXPECT_EQ(wa_stage()->sub_state, 2);
}

// Pattern 2 sweeps its angle 4f up to 255 and back down (511 - 4f);
// pattern 1 shoots along a drawn angle at 8 times its unit vector.
TEST_F(Boss21, SatelliteSweepAndRandomShots) {
  struct Case {
    int32_t p, f, a;  // a: the angle expected, -1 for the drawn one
  };
  const Case cases[] = {{2, 48, 192}, {2, 60, 240}, {2, 64, 255}, {2, 68, 239},
                        {2, 124, 15}, {1, 48, -1},  {1, 100, -1}};
  for (const Case& c : cases) {
    clear_enemies();
    enemy* boss = spawn(21);
    appear_satellite(boss, 0, 0, c.p);
    frames(c.f - 1);
    clear_bullets();
    const int32_t i0 = rand_index;
    frame();
    ASSERT_NE(wa_objects()->bullet_pool.head, nullptr) << c.p << " " << c.f;
    const enemy_bullet* b = wa_objects()->bullet_pool.head;
    const int32_t a = c.a >= 0 ? c.a : draw_at(i0) & 511;
    const int32_t speed = c.p == 2 ? 16 : 8;
    EXPECT_EQ(b->kind, c.p == 2 ? 8 : 1);
    EXPECT_EQ(b->base.cur.vx, speed * cos_table[a]) << c.p << " " << c.f;
    EXPECT_EQ(b->base.cur.vy, speed * sin_table[a]) << c.p << " " << c.f;
    EXPECT_EQ(rand_index, c.p == 1 ? (i0 + 1) & 511 : i0);
  }
}

// Following, the boss bobs in turns of 32 frames: the column up and the
// body down by 4 pixels while anim is 1.
TEST_F(Boss21, FollowBobsInTurnsOf32Frames) {
  const int32_t anim_at[][2] = {{15, 0}, {31, 1}, {47, 1}, {63, 0}, {95, 1}};
  for (const auto& c : anim_at) {
    clear_enemies();
    enemy* e = spawn(21);
    boss_set_state(e, 10);
    e->base.frames = c[0];
    frame();
    EXPECT_EQ(e->base.anim, c[1]) << c[0];
    look_at(e->base);
    draw(e);
    EXPECT_EQ(spr_top(0), 128 - 4 * c[1] - 64) << c[0];
  }
}

TEST_F(Boss21, DrawBobsTheColumnAndSwapsTheBottomRow) {
  enemy* e = spawn(21);
  look_at(e->base);
  e->base.alive = BOSS5_FOLLOWING;
  e->base.anim = 1;
  EXPECT_EQ(draw(e), 58);
  EXPECT_EQ(spr_pattern(0), 16);
  EXPECT_EQ(spr_left(0), 80);
  EXPECT_EQ(spr_top(0), 128 - 4 - 64);
  EXPECT_EQ(spr_pattern(6), 144);
  EXPECT_EQ(spr_top(6), 128 + 4 - 64);
  const int32_t bottom_a[6] = {165, 168, 166, 169, 167, 170};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(spr_pattern(48 + i), bottom_a[i]) << i;
    EXPECT_EQ(spr_mirror(48 + i), i & 1) << i;
    EXPECT_EQ(spr_top(48 + i), 128 + 4 + 48);
  }
  EXPECT_EQ(spr_pattern(54), 188);
  e->base.anim = 0;
  draw(e);
  EXPECT_EQ(spr_pattern(48), 168);
  EXPECT_EQ(spr_top(0), 128 - 64);

  e->base.alive = BOSS5_APPEARING;
  e->work[0] = 1;
  EXPECT_EQ(draw(e), 0);
  e->work[0] = 0;
  EXPECT_EQ(draw(e), 58);
  EXPECT_EQ(spr_pattern(48), 165);
  EXPECT_EQ(spr_pattern(49), 165);

  appear_satellite(e, 0, 0, 0);
  enemy* s = newest_satellite();
  EXPECT_EQ(draw(s), 4);
  EXPECT_EQ(spr_pattern(3), 179);
  EXPECT_EQ(spr_pal(3), 13);
  EXPECT_EQ(spr_left(3), 128);
  EXPECT_EQ(spr_top(0), 128 - 16);
}

// The satellite's picture: slots 176 to 179 as a 32-pixel square around its
// centre, palette block 13, no flips.
TEST_F(Boss21, SatelliteDrawsItsFourSlotsAsASquare) {
  enemy* boss = spawn(21);
  appear_satellite(boss, 0, 0, 0);
  enemy* s = newest_satellite();
  look_at(s->base);
  ASSERT_EQ(draw(s), 4);
  struct Entry {
    int32_t pattern, left, top;
  };
  const Entry entries[4] = {{176, 112, 112}, {177, 128, 112}, {178, 112, 128}, {179, 128, 128}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(spr_pattern(i), entries[i].pattern) << i;
    EXPECT_EQ(spr_left(i), entries[i].left) << i;
    EXPECT_EQ(spr_top(i), entries[i].top) << i;
    EXPECT_EQ(spr_pal(i), 13) << i;
    EXPECT_EQ(spr_mirror(i), 0) << i;
  }
}

}  // namespace
