// The player's set-up and states: charge, dash, magic release, damage,
// down and lives, at their boundaries.
#include "tests/core/player/test_player_fixture.h"

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "records/units.h"

namespace {

using Player = PlayerStage;

// Holds A until the charge starts (17 frames) and returns how many frames it took.
int32_t charge_up(Player& t) {
  for (int32_t i = 1; i <= 40; ++i) {
    t.step(KEY_A);
    if (t.pb().alive == JIKI_CHARGE) return i;
  }
  return -1;
}

TEST_F(Player, SetUpPlacesTheNormalPlayerWithItsBoxes) {
  jiki_setup(120, 200, FACING_LEFT);
  const object_base& b = pb();
  EXPECT_EQ(b.alive, JIKI_NORMAL);
  EXPECT_EQ(b.cur.x, px_to_fixed(120));
  EXPECT_EQ(b.cur.y, px_to_fixed(200));
  EXPECT_EQ(b.prev.y, px_to_fixed(200));
  EXPECT_EQ(b.facing, FACING_LEFT);
  EXPECT_EQ(player().invincible, 120);
  const box4 map_box{-8, -8, 7, 23}, hit_box{-10, -9, 10, 23};
  EXPECT_EQ(std::memcmp(&b.map_box, &map_box, sizeof map_box), 0);
  EXPECT_EQ(std::memcmp(&b.hit_box, &hit_box, sizeof hit_box), 0);
  EXPECT_EQ(b.map_move, &move_hit_map_water);
  EXPECT_EQ(b.update, &jiki_update);
  EXPECT_EQ(b.draw, &jiki_draw);
  EXPECT_EQ(b.hit, &jiki_on_hit);
}

TEST_F(Player, ChargeStartsOnThe17thFrameOfA) {
  stand(100);
  steps(16, KEY_A);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  step(KEY_A);
  EXPECT_EQ(pb().alive, JIKI_CHARGE);
  EXPECT_EQ(pb().frames, 0);
  EXPECT_EQ(pb().cur.vx, 0);
  EXPECT_EQ(pb().cur.vy, 0);
  // The charge costs 64 a frame and the player hangs still.
  const int32_t mp = wa_score()->mp;
  const motion before = pb().cur;
  steps(3, KEY_A);
  EXPECT_EQ(wa_score()->mp, mp - 3 * 64);
  EXPECT_EQ(pb().cur.x, before.x);
  EXPECT_EQ(pb().cur.y, before.y);
  EXPECT_EQ(pb().frames, 0);  // the charge step does not count frames
}

TEST_F(Player, EachActionPlaysItsSoundOnItsFrame) {
  spy_sounds();
  stand(100);
  steps(3, 0);  // settled on the floor
  EXPECT_EQ(last_se(), -1);
  step(KEY_B);
  EXPECT_EQ(last_se(), SE_JUMP);
  for (int32_t i = 0; i < 100 && pb().map_hit.floor == 0; ++i) {
    step(KEY_B);  // B still held: no second jump, none on landing
    EXPECT_EQ(last_se(), -1);
  }
  ASSERT_NE(pb().map_hit.floor, 0);
  step(0);
  step(KEY_A);
  EXPECT_EQ(last_se(), SE_BLADE);
  for (int32_t held = 2; held <= 16; ++held) {
    step(KEY_A);
    EXPECT_EQ(last_se(), -1) << "A held " << held;
  }
  step(KEY_A);
  ASSERT_EQ(pb().alive, JIKI_CHARGE);
  EXPECT_EQ(last_se(), SE_ON_CHARGE);
  step(KEY_A);
  EXPECT_EQ(last_se(), -1);
  step(KEY_RIGHT);
  ASSERT_EQ(pb().alive, JIKI_DASH);
  EXPECT_EQ(last_se(), SE_DASH);
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  EXPECT_EQ(last_se(), SE_JIKI_DAMAGE);
  wa_score()->hp = 0;
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  EXPECT_EQ(last_se(), SE_JIKI_DOWN);
}

TEST_F(Player, EmptyGaugeOnTheGroundNeverCharges) {
  stand(100);
  wa_score()->mp = 0;
  steps(40, KEY_A);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(wa_score()->mp, 0);  // nothing is regained while A is held below the regeneration amount
}

TEST_F(Player, ReleasingTheChargeDashesOnlyWithADirectionAnd3072Points) {
  struct Case {
    int32_t pad, mp, state, mp_after;
  } cases[] = {
      {0, 10000, JIKI_NORMAL, 10000 + 6},          // no direction: back to normal, points kept
      {KEY_RIGHT, 3071, JIKI_NORMAL, 3071 + 6},    // one point short
      {KEY_RIGHT, 3072, JIKI_DASH, 0},             // the dash costs 3072
      {KEY_LEFT, 20000, JIKI_DASH, 20000 - 3072},  // a dash does not regenerate
  };
  for (const Case& c : cases) {
    reset();
    stand(100);
    ASSERT_EQ(charge_up(*this), 17);
    wa_score()->mp = c.mp;
    step(c.pad);
    EXPECT_EQ(pb().alive, c.state) << "mp " << c.mp;
    EXPECT_EQ(wa_score()->mp, c.mp_after) << "mp " << c.mp;
  }
}

TEST_F(Player, ChargeEndsWhenTheMagicRunsOut) {
  stand(100);
  ASSERT_EQ(charge_up(*this), 17);
  wa_score()->mp = 100;
  steps(2, KEY_A);  // 100 - 64, then 0
  EXPECT_EQ(pb().alive, JIKI_CHARGE);
  EXPECT_EQ(wa_score()->mp, 0);
  step(KEY_A);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  // A still held: nothing is regained, so the charge does not come back.
  steps(10, KEY_A);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(wa_score()->mp, 0);
}

TEST_F(Player, DiagonalDashLosesSpeedFromItsFirstFrame) {
  stand(100);
  ASSERT_EQ(charge_up(*this), 17);
  const int32_t x0 = pb().cur.x, y0 = pb().cur.y;
  step(KEY_UP | KEY_RIGHT);
  ASSERT_EQ(pb().alive, JIKI_DASH);
  EXPECT_EQ(pb().cur.ax, -120);
  EXPECT_EQ(pb().cur.ay, 120);
  EXPECT_EQ(pb().cur.vx, 2816 - 120);
  EXPECT_EQ(pb().cur.vy, -3072 + 120);
  EXPECT_EQ(pb().cur.x, x0 + 2696);
  EXPECT_EQ(pb().cur.y, y0 - 2952);
  step(0);
  EXPECT_EQ(pb().cur.vx, 2816 - 240);
  EXPECT_EQ(pb().cur.vy, -3072 + 240);
  // The dash's hit box reaches 48 pixels in front.
  EXPECT_EQ(pb().hit_box.x1, -10);
  EXPECT_EQ(pb().hit_box.x2, 48);
}

TEST_F(Player, HorizontalDashHasNoGravityAndEndsAfter21Frames) {
  place(300, 100);
  ASSERT_EQ(charge_up(*this), 17);
  step(KEY_A | KEY_LEFT);  // the charge turns the player
  EXPECT_EQ(pb().facing, FACING_LEFT);
  const int32_t x0 = pb().cur.x, y0 = pb().cur.y;
  step(KEY_LEFT);
  ASSERT_EQ(pb().alive, JIKI_DASH);
  EXPECT_EQ(pb().hit_box.x1, -48);
  EXPECT_EQ(pb().hit_box.x2, 10);
  int32_t dash_frames = 1;
  while (dash_frames < 40) {
    step(0);
    if (pb().alive != JIKI_DASH) break;
    ++dash_frames;
    EXPECT_EQ(pb().cur.y, y0);
  }
  EXPECT_EQ(dash_frames, 21);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(player().invincible, 59);  // 60, already lowered once in the frame that ends the dash
  // 21 frames of 2816 - 120 k, k = 1 .. 21, to the left.
  EXPECT_EQ(pb().cur.x, x0 - (21 * 2816 - 120 * 231));
}

TEST_F(Player, DashAgainstWallsFloorsAndPassableFloors) {
  // The floor at row 30 under the player at x 100; a wall at column 20
  // (x 160) stops a right dash with the right edge 1/256 before it.
  struct Case {
    const char* name;
    uint8_t floor;
    bool wall;
    int32_t pad, frames, dx, dy;
  } cases[] = {
      {"down onto a solid floor stays on it", ATTR_SOLID, false, KEY_DOWN, 8, 0, 0},
      // 8 frames of 3072 - 120 k down
      {"down through a passable floor", ATTR_PASSABLE, false, KEY_DOWN, 8, 0, 8 * 3072 - 120 * 36},
      {"down through a slow passable floor", ATTR_PASSABLE_SLOW, false, KEY_DOWN, 8, 0, 8 * 3072 - 120 * 36},
      {"right against a wall stays there", ATTR_SOLID, true, KEY_RIGHT, 12,
       px_to_fixed(160) - 1 - px_to_fixed(7) - px_to_fixed(100), 0},
      {"up and right: the wall stops x only", ATTR_SOLID, true, KEY_RIGHT | KEY_UP, 12,
       px_to_fixed(160) - 1 - px_to_fixed(7) - px_to_fixed(100), -(12 * 3072 - 120 * 78)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    stand(100, c.floor);
    if (c.wall)
      for (int32_t r = 0; r < 30; ++r) paint(20, r, ATTR_SOLID);
    ASSERT_EQ(charge_up(*this), 17);
    const int32_t x0 = pb().cur.x, y0 = pb().cur.y;
    step(c.pad);
    ASSERT_EQ(pb().alive, JIKI_DASH);
    steps(c.frames - 1, 0);
    ASSERT_EQ(pb().alive, JIKI_DASH);
    EXPECT_EQ(pb().cur.x - x0, c.dx);
    EXPECT_EQ(pb().cur.y - y0, c.dy);
  }
}

TEST_F(Player, OneHitPointSurvivesTheHitThatTakesItToZero) {
  stand(100);
  wa_score()->hp = 1;
  object_base enemy_base{};
  enemy_base.cur.x = pb().cur.x + 256;
  pb().facing = FACING_LEFT;
  jiki_on_hit(HIT_ENEMY_BODY, &player(), &enemy_base, 1);
  EXPECT_EQ(wa_score()->hp, 0);
  EXPECT_EQ(pb().alive, JIKI_DAMAGED);
  EXPECT_EQ(pb().facing, FACING_RIGHT);  // turned to the attacker
  EXPECT_EQ(pb().cur.vx, -512);
  EXPECT_EQ(pb().cur.vy, -1536);
  EXPECT_EQ(player().invincible, 90);
  jiki_on_hit(HIT_ENEMY_BULLET, &player(), nullptr, 1);
  EXPECT_EQ(wa_score()->hp, 0);
  EXPECT_EQ(pb().alive, JIKI_DOWN);
  EXPECT_EQ(pb().facing, FACING_RIGHT);  // no attacker: the facing stays
}

TEST_F(Player, DamagingFloorHurtsEach90FramesOnceTheKnockBackHasLanded) {
  stand(300, ATTR_DAMAGE);
  std::vector<int32_t> hits;
  int32_t hp = wa_score()->hp;
  for (int32_t frame = 1; frame <= 200; ++frame) {
    step(0);
    if (wa_score()->hp != hp) {
      hits.push_back(frame);
      hp = wa_score()->hp;
    }
  }
  EXPECT_EQ(hits, (std::vector<int32_t>{1, 91, 181}));
  EXPECT_EQ(wa_score()->hp, 2);

  // The section-exit walk crosses it unhurt.
  reset();
  stand(100, ATTR_DAMAGE);
  wa_stage()->sub_state = 1;
  steps(20, 0);
  EXPECT_EQ(wa_score()->hp, 5);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
}

TEST_F(Player, DamagingFloorSparesAPlayerHoldingAPast16Frames) {
  stand(300, ATTR_DAMAGE);
  wa_score()->mp = 0;
  wa_input()->a_count = 17;
  steps(40, KEY_A);
  EXPECT_EQ(wa_score()->hp, 5);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
}

TEST_F(Player, DownLasts140FramesThenCostsALifeOrOpensTheContinue) {
  // Each level falls by one, down to 0 and no further.
  struct Case {
    int32_t lives;
    int32_t before[3], after[3];  // blade, magic, charge
  };
  const Case cases[] = {
      {2, {3, 0, 1}, {2, 0, 0}}, {0, {3, 0, 1}, {2, 0, 0}}, {1, {1, 5, 0}, {0, 4, 0}},
      {0, {1, 1, 2}, {0, 0, 1}}, {3, {0, 2, 5}, {0, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lives << " lives, levels " << c.before[0] << c.before[1] << c.before[2]);
    const int32_t lives = c.lives;
    reset();
    stand(300);  // room to slide, were it not stopped
    score_status* sc = wa_score();
    sc->left = lives;
    sc->lv_blade = c.before[0];
    sc->lv_magic = c.before[1];
    sc->lv_charge = c.before[2];
    sc->hp = 0;
    jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
    ASSERT_EQ(pb().alive, JIKI_DOWN);
    steps(60, 0);
    // Knocked back and landed: it no longer slides.
    ASSERT_NE(pb().map_hit.floor, 0);
    const int32_t x_landed = pb().cur.x;
    EXPECT_LT(x_landed, px_to_fixed(300));
    steps(80, 0);
    EXPECT_EQ(pb().cur.x, x_landed);
    EXPECT_EQ(pb().alive, JIKI_DOWN);
    EXPECT_EQ(player().invincible, 10);  // set again before every move
    step(0);
    EXPECT_EQ(sc->lv_blade, c.after[0]);
    EXPECT_EQ(sc->lv_magic, c.after[1]);
    EXPECT_EQ(sc->lv_charge, c.after[2]);
    if (lives > 0) {
      EXPECT_EQ(pb().alive, JIKI_NORMAL);
      EXPECT_EQ(sc->left, lives - 1);
      EXPECT_EQ(sc->hp, 5);
      EXPECT_EQ(sc->mp, MP_FULL);
      EXPECT_EQ(player().invincible, 119);
    } else {
      // The stage loop opens the prompt (StageLoop.TheLastLifeLostOpensTheContinueOnYes).
      EXPECT_EQ(wa_stage()->main_state, MAIN_CONTINUE);
    }
  }
}

TEST_F(Player, MagicReleaseLasts21FramesAndMakesAHeldButtonChargeAgain) {
  stand(100);
  ASSERT_EQ(charge_up(*this), 17);
  step(KEY_A | KEY_B);
  ASSERT_EQ(pb().alive, JIKI_MAGIC);
  int32_t frames = 1;
  for (; frames < 40; ++frames) {
    step(KEY_A | KEY_B);
    if (pb().alive != JIKI_MAGIC) break;
  }
  EXPECT_EQ(frames, 21);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(wa_input()->a_count, 1);
  EXPECT_EQ(wa_input()->b_count, 1);
  EXPECT_EQ(wa_input()->a_edge, 0);
  EXPECT_EQ(wa_input()->b_edge, 0);
  EXPECT_EQ(player().invincible, 59);
  // A is still held: counts 2 .. 16 keep the normal state, 17 charges.
  steps(15, KEY_A);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  step(KEY_A);
  EXPECT_EQ(pb().alive, JIKI_CHARGE);
}

TEST_F(Player, DamagedPlayerLandsOrChargesOutOfTheKnockBack) {
  stand(300);
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  // Knocked away from the facing under gravity 96.
  const int32_t x0 = pb().cur.x, y0 = pb().cur.y;
  steps(3, 0);
  EXPECT_EQ(pb().alive, JIKI_DAMAGED);
  EXPECT_EQ(pb().cur.vx, -512);
  EXPECT_EQ(pb().cur.vy, -1536 + 3 * 96);
  EXPECT_EQ(pb().cur.x, x0 - 3 * 512);
  EXPECT_EQ(pb().cur.y, y0 - 3 * 1536 + 6 * 96);
  int32_t frames = 3;
  while (pb().alive == JIKI_DAMAGED && frames < 100) {
    step(0);
    ++frames;
  }
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(pb().cur.py, 216);  // back on the floor
  EXPECT_GT(frames, 30);        // rose and fell under gravity 96

  // Knocked back onto a passable floor: the knock-back lands on it.
  reset();
  stand(300, ATTR_PASSABLE);
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  for (frames = 0; pb().alive == JIKI_DAMAGED && frames < 100; ++frames) step(0);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(pb().cur.py, 216);

  reset();
  place(100, 100);
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  wa_input()->a_count = 16;
  step(KEY_A);
  EXPECT_EQ(pb().alive, JIKI_CHARGE);  // also in the air
  EXPECT_EQ(pb().cur.vx, 0);
  EXPECT_EQ(pb().cur.vy, 0);

  // Without magic points the held A does not cancel the knock-back.
  reset();
  place(100, 100);
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  wa_score()->mp = 0;
  wa_input()->a_count = 16;
  steps(3, KEY_A);
  EXPECT_EQ(pb().alive, JIKI_DAMAGED);
  EXPECT_EQ(pb().cur.vx, -512);
}

TEST_F(Player, DeflectCooldownRunsOutAndOnlyTheNormalStepAllowsAHitStop) {
  for (int32_t state : {JIKI_NORMAL, JIKI_CHARGE, JIKI_MAGIC, JIKI_DASH, JIKI_DOWN}) {
    reset();
    stand(100);
    pb().alive = state;
    pb().work[WORK_DEFLECT_COOLDOWN] = 2;
    pb().work[WORK_HITSTOP_READY] = 0;
    step(state == JIKI_CHARGE ? KEY_A : 0);
    EXPECT_EQ(pb().work[WORK_DEFLECT_COOLDOWN], 1) << "state " << state;
    EXPECT_EQ(pb().work[WORK_HITSTOP_READY], state == JIKI_NORMAL ? 1 : 0) << "state " << state;
    step(state == JIKI_CHARGE ? KEY_A : 0);
    step(state == JIKI_CHARGE ? KEY_A : 0);
    EXPECT_EQ(pb().work[WORK_DEFLECT_COOLDOWN], 0) << "state " << state;
  }
}

}  // namespace
