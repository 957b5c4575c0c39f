#include <gtest/gtest.h>

#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossTest;

class Boss19 : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    wa_stage()->stage = 3;
    arena(84);  // floor at y 672
    set_player(2000, 600);
  }
  // A boss standing on the floor, facing the player to its right, in the
  // given state from frames 0.
  enemy* standing(int32_t state) {
    enemy* e = spawn(19);
    frames(120);  // sinks onto the floor in state 9
    boss_set_state(e, state);
    set_player(e->base.cur.px + 400, 600);
    look_at(e->base);
    clear_bullets();
    return e;
  }
};

TEST_F(Boss19, DropsInPausesOutOfReachThenStandsAndPicksAnAttack) {
  rand_index = 20;
  enemy* e = spawn(19);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->base.alive, 9);
  EXPECT_EQ(e->base.facing, 6);
  EXPECT_EQ(e->base.cur.px, 1460);
  EXPECT_EQ(e->base.cur.py, 640);
  EXPECT_EQ(rand_index, 22);
  look_at(e->base);
  frame();
  EXPECT_EQ(e->base.cur.y, 640 * 256 + 96);
  EXPECT_EQ(grid_entries(), 0);     // not hittable while dropping in
  EXPECT_NE(sp_to(157), nullptr);   // the gauge all the same
  frames(200);
  EXPECT_EQ(e->base.alive, 9);      // the player stays 540 pixels away
  set_player(1460 + 165, 600);
  frame();
  EXPECT_EQ(e->base.alive, 9);
  set_player(1460 + 164, 600);
  frame();
  EXPECT_EQ(e->base.alive, 10);
  EXPECT_EQ(e->base.frames, 1);
  EXPECT_EQ(grid_entries(), 0);
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 144);
  EXPECT_EQ(sp_to(176)->count, 7);
  EXPECT_EQ(draw(e), 12 + 4 + 7);
  frames(300);
  EXPECT_EQ(e->base.alive, 10);
  frame();
  EXPECT_EQ(e->base.alive, 11);
  EXPECT_GT(grid_entries(), 0);
  EXPECT_EQ(e->base.facing, 6);
  frames(90);
  EXPECT_EQ(e->base.alive, 11);
  EXPECT_EQ(rand_index, 22);
  frame();
  const int32_t choice[16] = {12, 13, 14, 12, 13, 14, 12, 13, 14, 12, 13, 14, 12, 13, 14, 12};
  EXPECT_EQ(e->base.alive, choice[draw_at(22) & 15]);
  EXPECT_EQ(rand_index, 23);
}

TEST_F(Boss19, LobThrowsABombEvery16Frames) {
  enemy* e = standing(12);
  const int32_t i0 = rand_index;
  const int32_t a = 388 + (draw_at(i0) & 31);
  frames(16);
  ASSERT_EQ(bullets(13), 1);
  const enemy_bullet* b = wa_objects()->bullet_pool.head;
  EXPECT_EQ(b->base.cur.vx, 3 * cos_table[a]);
  EXPECT_EQ(b->base.cur.vy, 3 * sin_table[a]);
  frames(301 - 16);
  EXPECT_EQ(e->base.alive, 12);
  EXPECT_EQ(rand_index, (i0 + 18) & 511);  // frames 16 to 288
  frame();
  EXPECT_EQ(e->base.alive, 11);
}

TEST_F(Boss19, DashCrouchesThenRuns240PixelsTheWayItFaces) {
  enemy* e = standing(13);
  const int32_t i0 = rand_index, px0 = e->base.cur.px;
  frame();
  EXPECT_EQ(sp_to(144)->offsetIndex, 24);  // crouching
  frames(89);
  EXPECT_EQ(e->base.cur.px, px0);
  frame();
  EXPECT_EQ(sp_to(144)->offsetIndex, 36);  // pose 3 at frames 91
  frames(29);
  EXPECT_EQ(e->base.cur.px, px0 + 240);
  frames(21);
  EXPECT_EQ(e->base.cur.px, px0 + 240);
  EXPECT_EQ(e->base.alive, 13);
  frame();
  EXPECT_EQ(e->base.alive, 11);
  EXPECT_EQ(rand_index, i0);
}

TEST_F(Boss19, LeapWalksJumpsBackAndFansNineBombs) {
  enemy* e = standing(14);
  const int32_t i0 = rand_index, x0 = e->base.cur.x;
  frames(90);
  EXPECT_EQ(e->base.cur.x, x0 + 90 * 384);
  frame();  // frames 90: the jump away from the player
  EXPECT_LT(e->base.cur.vx, 0);
  EXPECT_LT(e->base.cur.vy, 0);
  frames(147 - 91);
  EXPECT_EQ(bullets(13), 9);
  EXPECT_EQ(e->base.facing, 6);
  // Newest first: k = 8 (straight up) down to k = 0 (straight down).
  int k = 8;
  for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next, --k) {
    int32_t a = (128 - 32 * k) & 511;
    EXPECT_EQ(b->base.cur.vx, 2 * cos_table[a]) << k;
    EXPECT_EQ(b->base.cur.vy, 2 * sin_table[a]) << k;
  }
  EXPECT_EQ(k, -1);
  frames(261 - 147);
  EXPECT_EQ(e->base.alive, 14);
  EXPECT_NE(e->base.map_hit.floor, 0);  // landed again
  frame();
  EXPECT_EQ(e->base.alive, 11);
  EXPECT_EQ(rand_index, i0);
}

TEST_F(Boss19, DyingRunsAwayAndIsHiddenOutsideItsDrawRange) {
  set_player(1000, 600);  // the boss comes in at px 460
  enemy* e = standing(11);
  set_player(e->base.cur.px + 100, 600);
  frame();
  ASSERT_NO_FATAL_FAILURE(kill(e));
  const int32_t i1 = rand_index, px0 = e->base.cur.px;
  frames(181);
  EXPECT_EQ(e->base.cur.px, px0);
  EXPECT_EQ(rand_index, (i1 + 3 * 22) & 511);
  EXPECT_EQ(draw(e), 12);  // the body, no gauge strip
  frame();
  EXPECT_EQ(e->base.cur.px, px0 - 4);
  EXPECT_EQ(e->base.facing, 6);
  bool hidden = false;
  for (int f = 183; f <= 360; ++f) {
    frame();
    if (f < 360) {
      int32_t px = e->base.cur.px;
      EXPECT_EQ(draw(e), px >= 182 && px <= 1017 ? 12 : 0) << f;
      hidden = hidden || px < 182;
    }
  }
  EXPECT_TRUE(hidden);
  EXPECT_EQ(e->base.alive, 0);
  EXPECT_EQ(rand_index, (i1 + 66) & 511);
}

}  // namespace
