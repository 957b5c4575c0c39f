// The stage-3 boss.
#include <gtest/gtest.h>

#include "records/units.h"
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
  // A boss standing on the floor, with the player player_dx pixels to its
  // side, in the given state from frames 0.
  enemy* standing(int32_t state, int32_t player_dx = 400) {
    enemy* e = spawn(19);
    frames(120);  // sinks onto the floor in state 9
    boss_set_state(e, state);
    set_player(e->base.cur.px + player_dx, 600);
    look_at(e->base);
    clear_bullets();
    return e;
  }
};

TEST_F(Boss19, DropsInPausesOutOfReachThenStandsAndPicksAnAttack) {
  rand_index = 20;
  enemy* e = spawn(19);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->base.alive, BOSS3_DROPPING_IN);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  EXPECT_EQ(e->base.cur.px, 1460);
  EXPECT_EQ(e->base.cur.py, 640);
  EXPECT_EQ(rand_index, 22);
  look_at(e->base);
  frame();
  EXPECT_EQ(e->base.cur.y, px_to_fixed(640) + 96);
  EXPECT_EQ(grid_entries(), 0);    // not hittable while dropping in
  EXPECT_NE(sp_to(157), nullptr);  // the gauge all the same
  frames(200);
  EXPECT_EQ(e->base.alive, BOSS3_DROPPING_IN);  // the player stays 540 pixels away
  set_player(1460 + 165, 600);
  frame();
  EXPECT_EQ(e->base.alive, BOSS3_DROPPING_IN);
  set_player(1460 + 164, 600);
  frame();
  EXPECT_EQ(e->base.alive, BOSS3_PAUSING);
  EXPECT_EQ(e->base.frames, 1);
  EXPECT_EQ(grid_entries(), 0);
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 144);
  EXPECT_EQ(sp_to(176)->count, 7);
  EXPECT_EQ(draw(e), 12 + 4 + 7);
  frames(300);
  EXPECT_EQ(e->base.alive, BOSS3_PAUSING);
  frame();
  EXPECT_EQ(e->base.alive, BOSS3_STANDING);
  EXPECT_GT(grid_entries(), 0);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  frames(90);
  EXPECT_EQ(e->base.alive, BOSS3_STANDING);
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
  EXPECT_EQ(e->base.alive, BOSS3_LOBBING);
  EXPECT_EQ(rand_index, (i0 + 18) & 511);  // frames 16 to 288
  frame();
  EXPECT_EQ(e->base.alive, BOSS3_STANDING);
}

TEST_F(Boss19, DashCrouchesThenRuns240PixelsTheWayItFaces) {
  enemy* e = standing(13);
  const int32_t i0 = rand_index, px0 = e->base.cur.px;
  frame();
  ASSERT_NE(sp_to(144), nullptr);
  EXPECT_EQ(sp_to(144)->offsetIndex, 24);  // crouching
  frames(89);
  EXPECT_EQ(e->base.cur.px, px0);
  frame();
  ASSERT_NE(sp_to(144), nullptr);
  EXPECT_EQ(sp_to(144)->offsetIndex, 36);  // pose 3 at frames 91
  frames(29);
  EXPECT_EQ(e->base.cur.px, px0 + 240);
  frames(21);
  EXPECT_EQ(e->base.cur.px, px0 + 240);
  EXPECT_EQ(e->base.alive, BOSS3_DASHING);
  frame();
  EXPECT_EQ(e->base.alive, BOSS3_STANDING);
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
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  // Newest first: k = 8 (straight up) down to k = 0 (straight down).
  int k = 8;
  for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next, --k) {
    int32_t a = (128 - 32 * k) & 511;
    EXPECT_EQ(b->base.cur.vx, 2 * cos_table[a]) << k;
    EXPECT_EQ(b->base.cur.vy, 2 * sin_table[a]) << k;
  }
  EXPECT_EQ(k, -1);
  frames(261 - 147);
  EXPECT_EQ(e->base.alive, BOSS3_LEAPING);
  EXPECT_NE(e->base.map_hit.floor, 0);  // landed again
  frame();
  EXPECT_EQ(e->base.alive, BOSS3_STANDING);
  EXPECT_EQ(rand_index, i0);
}

// The leap's walking, airborne and standing poses take the frame count
// from before the move; the pose is bank offset 12n.
TEST_F(Boss19, LeapPoseFollowsTheFramesBeforeTheMove) {
  struct Case {
    int32_t frames, floor, pose;
  };
  const Case cases[] = {
      {0, 1, 9},   {15, 1, 9},  {16, 1, 10}, {31, 1, 10}, {32, 1, 11}, {47, 1, 11}, {48, 1, 10},
      {63, 1, 10}, {64, 1, 9},  {89, 1, 10}, {90, 1, 5},  {91, 0, 5},  {92, 0, 6},  {95, 0, 6},
      {96, 0, 5},  {199, 1, 0}, {200, 1, 1}, {207, 1, 1}, {208, 1, 0},
  };
  for (const Case& c : cases) {
    clear_enemies();
    enemy* e = standing(14);
    e->base.frames = c.frames;
    e->base.map_hit.floor = c.floor;
    frame();
    ASSERT_NE(sp_to(144), nullptr);
    EXPECT_EQ(sp_to(144)->offsetIndex, 12 * c.pose) << "frames " << c.frames;
    EXPECT_EQ(e->base.anim, c.pose) << "frames " << c.frames;
  }
}

// Facing left: the lob's angle falls from 380, the dash runs left, and the
// leap walks left, jumps back to the right and fans from down through left.
TEST_F(Boss19, AttacksTowardsAPlayerOnTheLeft) {
  enemy* e = standing(12, -400);
  const int32_t i0 = rand_index;
  frames(16);
  EXPECT_EQ(e->base.facing, FACING_LEFT);
  ASSERT_EQ(bullets(13), 1);
  const int32_t a = 380 - (draw_at(i0) & 31);
  EXPECT_EQ(wa_objects()->bullet_pool.head->base.cur.vx, 3 * cos_table[a]);
  EXPECT_EQ(wa_objects()->bullet_pool.head->base.cur.vy, 3 * sin_table[a]);
  EXPECT_LT(wa_objects()->bullet_pool.head->base.cur.vx, 0);

  clear_enemies();
  set_player(2000, 600);
  e = standing(13, -400);
  int32_t px0 = e->base.cur.px;
  frames(90);
  EXPECT_EQ(e->base.facing, FACING_LEFT);
  EXPECT_EQ(e->base.cur.px, px0);
  frame();
  EXPECT_EQ(e->base.cur.vx, -2048);
  frames(29);
  EXPECT_EQ(e->base.cur.px, px0 - 240);
  EXPECT_EQ(e->base.facing, FACING_LEFT);

  clear_enemies();
  set_player(2000, 600);
  e = standing(14, -400);
  const int32_t x0 = e->base.cur.x;
  frames(90);
  EXPECT_EQ(e->base.cur.x, x0 - 90 * 384);
  EXPECT_EQ(e->base.facing, FACING_LEFT);
  frame();  // frames 90: the jump away from the player, to the right
  EXPECT_EQ(e->base.cur.vx, 256);
  EXPECT_EQ(e->base.cur.vy, -1900 + 48);
  frames(147 - 91);
  ASSERT_EQ(bullets(13), 9);
  // Newest first: k = 8 (straight up), k = 4 (left), k = 0 (straight down).
  int k = 8;
  for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next, --k) {
    const int32_t angle[9] = {128, 160, 192, 224, 256, 288, 320, 352, 384};
    EXPECT_EQ(b->base.cur.vx, 2 * cos_table[angle[k]]) << k;
    EXPECT_EQ(b->base.cur.vy, 2 * sin_table[angle[k]]) << k;
  }
  EXPECT_EQ(k, -1);
}

// Standing, the boss faces right only while the player is further right
// (8.8 position); a player level with it counts as on the left.
TEST_F(Boss19, FacesRightOnlyWhileThePlayerIsFurtherRight) {
  enemy* e = standing(11);
  for (int32_t dx : {1, 0, -1, 256}) {
    object_base& p = wa_objects()->player.base;
    p.cur.x = e->base.cur.x + dx;
    frame();
    EXPECT_EQ(e->base.facing, dx > 0 ? FACING_RIGHT : FACING_LEFT) << dx;
  }
}

// Every state but the leap's jump falls at a fixed speed that never
// builds up: the drop-in 96/256 of a pixel a frame, the pause and the stand
// 24, the lob 12, the dash's crouch 12 and the leap's walk 24.
TEST_F(Boss19, FixedFallInTheAirByState) {
  struct Case {
    int32_t state, step;
  };
  const Case cases[] = {{9, 96}, {10, 24}, {11, 24}, {12, 12}, {13, 12}, {14, 24}};
  for (const Case& c : cases) {
    clear_enemies();
    set_player(2000, 600);
    enemy* e = standing(c.state);
    e->base.cur.y -= px_to_fixed(40);
    e->base.cur.py -= 40;
    e->base.prev = e->base.cur;
    const int32_t y0 = e->base.cur.y;
    frames(2);
    EXPECT_EQ(e->base.cur.y, y0 + 2 * c.step) << c.state;
    EXPECT_EQ(e->base.alive, c.state);
  }
}

// The poses of standing, lobbing and dashing, by the frame count before
// the move (bank offset 12n).
TEST_F(Boss19, StandLobAndDashPoses) {
  struct Case {
    int32_t state, frames, pose;
  };
  const Case cases[] = {
      {11, 0, 0},  {11, 6, 0},  {11, 7, 1},   {11, 14, 1},  {11, 15, 0},  {12, 0, 7},   {12, 14, 7},
      {12, 15, 8}, {12, 30, 8}, {12, 31, 7},  {13, 0, 2},   {13, 89, 2},  {13, 90, 3},  {13, 91, 4},
      {13, 94, 4}, {13, 95, 3}, {13, 119, 3}, {13, 120, 1}, {13, 126, 1}, {13, 127, 0},
  };
  for (const Case& c : cases) {
    clear_enemies();
    set_player(2000, 600);
    enemy* e = standing(c.state);
    e->base.frames = c.frames;
    frame();
    ASSERT_NE(sp_to(144), nullptr);
    EXPECT_EQ(sp_to(144)->offsetIndex, 12 * c.pose) << c.state << " frames " << c.frames;
  }
}

// The attack after a stand is 12 + (r & 15) % 3 for the draw r: the lob on
// six of the sixteen values, the dash and the leap on five each.
TEST_F(Boss19, AttackChoiceByTheLowBitsOfTheDraw) {
  for (int32_t v = 0; v < 16; ++v) {
    int32_t index = -1;
    for (int32_t i = 0; i < 512 && index < 0; ++i)
      if ((draw_at(i) & 15) == v) index = i;
    ASSERT_GE(index, 0) << v;
    clear_enemies();
    set_player(2000, 600);
    enemy* e = standing(11);
    e->base.frames = 91;
    rand_index = index;
    frame();
    EXPECT_EQ(e->base.alive, BOSS3_LOBBING + v % 3) << v;
  }
}

// Pausing: poses 0 and 7 by turns of 16 frames and the extra picture
// beside the body, one pixel further right and up on the odd turns.
TEST_F(Boss19, PauseAlternatesItsPosesAndShiftsTheExtraPicture) {
  enemy* e = spawn(19);
  set_player(e->base.cur.px + 100, 600);
  frame();
  ASSERT_EQ(e->base.alive, BOSS3_PAUSING);
  look_at(e->base);
  const int32_t pose_at[][2] = {{1, 0}, {15, 0}, {16, 84}, {31, 84}, {32, 0}, {48, 84}};
  int done = 1;
  for (const auto& p : pose_at) {
    frames(p[0] - done);
    done = p[0];
    ASSERT_EQ(e->base.frames, p[0]);
    ASSERT_NE(sp_to(144), nullptr);
    EXPECT_EQ(sp_to(144)->offsetIndex, p[1]) << p[0];
    EXPECT_EQ(sp_to(144)->count, 12);
    look_at(e->base);
    EXPECT_EQ(draw(e), 12 + 4 + 7) << p[0];
    const int32_t a = p[1] ? 1 : 0;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(spr_pattern(16 + i), 176 + i);
      EXPECT_EQ(spr_left(16 + i), 128 + 12 + a + 16 * i) << p[0];
      EXPECT_EQ(spr_top(16 + i), 128 - 52 - a) << p[0];
      EXPECT_EQ(spr_pal(16 + i), 12);
    }
    EXPECT_EQ(spr_pattern(22), 182);
    EXPECT_EQ(spr_left(22), 128 + 12 + a);
    EXPECT_EQ(spr_top(22), 128 - 36 - a);
  }
  // The sink is a fixed 24/256 pixel a frame: no speed builds up.
  EXPECT_EQ(e->base.cur.vy, 24);
}

// From its 182nd dying update the boss runs from the player, whichever
// side the player has gone to meanwhile; its effects fly at twice the unit
// vector of their drawn angle.
TEST_F(Boss19, DyingRunsFromThePlayerOnEitherSide) {
  for (int32_t side : {1, -1}) {
    clear_enemies();
    set_player(2000, 600);
    enemy* e = standing(11);
    frame();
    ASSERT_NO_FATAL_FAILURE(kill(e));
    frames(7);
    int32_t index = -1;
    for (int32_t i = 0; i < 512 && index < 0; ++i)
      if ((draw_at(i + 2) & 511) >= 256) index = i;
    rand_index = index;
    stack_init(wa_objects()->effect_pool);
    frame();  // dying update 8: the first effect
    const effect* fx = wa_objects()->effect_pool.head;
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->kind, 1);
    const int32_t a = draw_at(index + 2) & 511;
    EXPECT_EQ(fx->base.cur.vx, 2 * cos_table[a]);
    EXPECT_EQ(fx->base.cur.vy, 2 * sin_table[a]);
    EXPECT_EQ(fx->base.cur.x, e->base.cur.x + px_to_fixed((draw_at(index) & 63) - 32));
    EXPECT_EQ(fx->base.cur.y, e->base.cur.y + px_to_fixed((draw_at(index + 1) & 63) - 32));
    set_player(e->base.cur.px + 300 * side, 600);
    frame();
    EXPECT_EQ(e->base.facing, side > 0 ? FACING_RIGHT : FACING_LEFT) << side;
    frames(181 - 9);
    const int32_t px0 = e->base.cur.px;
    frame();
    EXPECT_EQ(e->base.cur.px, px0 - 4 * side) << side;
    frame();
    EXPECT_EQ(e->base.cur.px, px0 - 8 * side) << side;
  }
}

// While dying the body is drawn only for pixel positions 182 to 1017.
TEST_F(Boss19, DyingBodyDrawnOnlyInsideItsRange) {
  enemy* e = standing(11);
  frame();
  ASSERT_NO_FATAL_FAILURE(kill(e));
  for (int32_t px : {181, 182, 1017, 1018}) {
    e->base.cur.px = px;
    EXPECT_EQ(draw(e), px >= 182 && px <= 1017 ? 12 : 0) << px;
  }
}

// Four rows of three, mirrored about the centre when facing left; the
// gauge strip 35 pixels above the centre.
TEST_F(Boss19, DrawFacingAndGaugeStrip) {
  enemy* e = standing(11);
  frame();
  look_at(e->base);
  e->base.facing = FACING_RIGHT;
  EXPECT_EQ(draw(e), 16);
  const int32_t right_left[3] = {104, 120, 136};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(spr_left(3 + c), right_left[c]) << c;
    EXPECT_EQ(spr_top(3 + c), 128 - 40 + 16);
    EXPECT_EQ(spr_pattern(3 + c), 147 + c);
    EXPECT_EQ(spr_mirror(3 + c), 0);
  }
  EXPECT_EQ(spr_pattern(12), 157);
  EXPECT_EQ(spr_top(12), 128 - 35 - 16);
  EXPECT_EQ(spr_pal(12), 7);
  e->base.facing = FACING_LEFT;
  e->damaged = 1;
  draw(e);
  const int32_t left_left[3] = {136, 120, 104};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(spr_left(9 + c), left_left[c]) << c;
    EXPECT_EQ(spr_top(9 + c), 128 - 40 + 48);
    EXPECT_EQ(spr_pattern(9 + c), 153 + c);
    EXPECT_EQ(spr_mirror(9 + c), 1);
    EXPECT_EQ(spr_pal(9 + c), 15);
  }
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
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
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
