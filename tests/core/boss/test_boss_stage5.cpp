#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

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
  EXPECT_EQ(e->base.alive, 1);
  EXPECT_GT(grid_entries(), 0);  // hittable while unseen
  EXPECT_EQ(draw(e), 0);
  EXPECT_EQ(sp_to(144), nullptr);
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 128);
  frames(59);
  EXPECT_EQ(e->base.alive, 1);
  frame();
  EXPECT_EQ(e->base.alive, 9);
  EXPECT_EQ(e->base.cur.px, 2000);
  EXPECT_EQ(e->base.cur.py, 580);
  EXPECT_EQ(e->work[0], 1);
  frames(28);  // frames 29
  EXPECT_EQ(e->work[0], 1);
  EXPECT_EQ(draw(e), 0);
  frame();
  EXPECT_EQ(e->work[0], 0);
  EXPECT_EQ(sp_to(144)->offsetIndex, 72);  // pose 3
  EXPECT_EQ(draw(e), 6 + 48 + 4);
  frames(3);
  EXPECT_EQ(sp_to(144)->offsetIndex, 0);  // pose 0 from frames 33
  frames(57);
  EXPECT_EQ(e->base.alive, 9);
  frame();
  EXPECT_EQ(e->base.alive, 10);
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
  EXPECT_EQ(e->base.alive, 10);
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
    EXPECT_EQ(b->base.cur.x, satellites()[0]->base.cur.x);
  }
  // Pattern 3 aims at the player, reaching it in 16 frames.
  clear_enemies();
  clear_bullets();
  enemy* boss = spawn(21);
  appear_satellite(boss, 0, 0, 3);
  frames(48);
  const enemy* s = satellites()[0];
  const enemy_bullet* b = wa_objects()->bullet_pool.head;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, 1);
  EXPECT_EQ(b->base.cur.vx, (wa_objects()->player.base.cur.x - s->base.cur.x) >> 4);
  EXPECT_EQ(b->base.cur.vy, (wa_objects()->player.base.cur.y - s->base.cur.y) >> 4);
}

TEST_F(Boss21, DrawBobsTheColumnAndSwapsTheBottomRow) {
  enemy* e = spawn(21);
  look_at(e->base);
  e->base.alive = 10;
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

  e->base.alive = 9;
  e->work[0] = 1;
  EXPECT_EQ(draw(e), 0);
  e->work[0] = 0;
  EXPECT_EQ(draw(e), 58);
  EXPECT_EQ(spr_pattern(48), 165);
  EXPECT_EQ(spr_pattern(49), 165);

  appear_satellite(e, 0, 0, 0);
  enemy* s = satellites()[0];
  EXPECT_EQ(draw(s), 4);
  EXPECT_EQ(spr_pattern(3), 179);
  EXPECT_EQ(spr_pal(3), 13);
  EXPECT_EQ(spr_left(3), 128);
  EXPECT_EQ(spr_top(0), 128 - 16);
}

}  // namespace
