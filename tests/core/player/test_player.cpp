// The player's state machine, controls and physics at their boundaries.
#include "tests/core/player/test_player_fixture.h"

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"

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

TEST_F(Player, EmptyGaugeOnTheGroundNeverCharges) {
  stand(100);
  wa_score()->mp = 0;
  steps(40, KEY_A);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(wa_score()->mp, 0);  // nothing is regained while A is held below the regeneration amount
}

TEST_F(Player, RisingJumpGivesTheMagicThatStartsTheCharge) {
  place(100, 100);
  pb().cur.vy = -1000;
  wa_score()->mp = 0;
  wa_input()->a_count = 16;
  step(KEY_A);  // a_count 17, but mp is still 0 at the transition
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(wa_score()->mp, 153 + 6);
  step(KEY_A);
  EXPECT_EQ(pb().alive, JIKI_CHARGE);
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
  EXPECT_EQ(pb().facing, 4);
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

TEST_F(Player, JumpGravityFollowsTheButtons) {
  stand(100);
  step(KEY_B);  // -2048 under gravity 48 while B is held
  EXPECT_EQ(pb().cur.vy, -2000);
  step(KEY_B);
  EXPECT_EQ(pb().cur.vy, -1952);
  step(0);  // released: 96
  EXPECT_EQ(pb().cur.vy, -1856);

  reset();
  stand(100);
  step(KEY_UP | KEY_B);  // the high jump
  EXPECT_EQ(pb().cur.vy, -3072 + 48);

  reset();
  place(100, 100);
  pb().cur.vy = 512;
  step(KEY_DOWN);  // falling with down held: 144
  EXPECT_EQ(pb().cur.vy, 512 + 144);
  step(0);
  EXPECT_EQ(pb().cur.vy, 512 + 144 + 96);
}

TEST_F(Player, DownAndBDoNotJumpButDropThroughAPassableFloor) {
  stand(100, ATTR_PASSABLE);
  const int32_t y0 = pb().cur.y;
  step(KEY_DOWN | KEY_B);
  EXPECT_GT(pb().cur.vy, 0);
  EXPECT_GT(pb().cur.y, y0);
  EXPECT_EQ(pb().map_hit.floor, 0);
}

TEST_F(Player, OneHitPointSurvivesTheHitThatTakesItToZero) {
  stand(100);
  wa_score()->hp = 1;
  object_base enemy_base{};
  enemy_base.cur.x = pb().cur.x + 256;
  pb().facing = 4;
  jiki_on_hit(HIT_ENEMY_BODY, &player(), &enemy_base, 1);
  EXPECT_EQ(wa_score()->hp, 0);
  EXPECT_EQ(pb().alive, JIKI_DAMAGED);
  EXPECT_EQ(pb().facing, 6);  // turned to the attacker
  EXPECT_EQ(pb().cur.vx, -512);
  EXPECT_EQ(pb().cur.vy, -1536);
  EXPECT_EQ(player().invincible, 90);
  jiki_on_hit(HIT_ENEMY_BULLET, &player(), nullptr, 1);
  EXPECT_EQ(wa_score()->hp, 0);
  EXPECT_EQ(pb().alive, JIKI_DOWN);
  EXPECT_EQ(pb().facing, 6);  // no attacker: the facing stays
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
}

TEST_F(Player, DamagingFloorSparesAPlayerHoldingAPast16Frames) {
  stand(300, ATTR_DAMAGE);
  wa_score()->mp = 0;
  wa_input()->a_count = 17;
  steps(40, KEY_A);
  EXPECT_EQ(wa_score()->hp, 5);
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
}

TEST_F(Player, DoorProbeReachesTwentyPixelsAboveAndTwentyFourBelow) {
  // The player at (100, 200): the probe covers columns 11 to 13 and rows 22 to 28.
  struct Case {
    int32_t col, row, y2, found;
  } cases[] = {
      {11, 22, 511, 1}, {13, 28, 511, 1}, {12, 25, 511, 1}, {10, 25, 511, 0},
      {14, 25, 511, 0}, {12, 21, 511, 0}, {12, 29, 511, 0}, {12, 28, 223, 0},  // clipped to the section
      {12, 27, 223, 1},
  };
  for (const Case& c : cases) {
    reset();
    wa_stage()->section_bounds.y2 = c.y2;
    paint(c.col, c.row, ATTR_DOOR);
    place(100, 200);
    step(0);
    ASSERT_EQ(pb().cur.px, 100);
    ASSERT_EQ(pb().cur.py, 200);
    EXPECT_EQ(player().on_door, c.found) << c.col << "," << c.row;
  }
}

TEST_F(Player, DownWithAFreshAOnADoorOpensTheShop) {
  paint(12, 25, ATTR_DOOR);
  place(100, 200);
  score_status* sc = wa_score();
  sc->lv_blade = 5;
  sc->hp = 5;
  sc->left = 9;
  sc->mp = 100;
  wa_objects()->shop_cursor_x = 77;
  step(KEY_DOWN | KEY_A);
  EXPECT_EQ(wa_stage()->main_state, 1);
  EXPECT_EQ(wa_stage()->step, 0);
  EXPECT_EQ(wa_objects()->shop_used, 1);
  EXPECT_EQ(sc->mp, MP_FULL);
  EXPECT_EQ(wa_objects()->shop_cursor_x, 0);
  const int32_t sold[6] = {1, 0, 0, 1, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wa_objects()->shop_sold[i], sold[i]) << "box " << i;

  // With B held, or once the door was used, nothing opens.
  reset();
  paint(12, 25, ATTR_DOOR);
  place(100, 200);
  step(KEY_DOWN | KEY_A | KEY_B);
  EXPECT_EQ(player().on_door, 1);
  EXPECT_EQ(wa_stage()->main_state, 0);
  reset();
  paint(12, 25, ATTR_DOOR);
  place(100, 200);
  wa_objects()->shop_used = 1;
  step(KEY_DOWN | KEY_A);
  EXPECT_EQ(player().on_door, 0);
  EXPECT_EQ(wa_stage()->main_state, 0);
}

TEST_F(Player, WalkingDustDrawsEvery8FramesEvenWithAFullEffectPool) {
  stand(100);
  steps(24, KEY_RIGHT);
  EXPECT_EQ(rand_index, 3);
  // The three dust puffs, newest first, at the feet, rising or falling by the draw.
  const int32_t vy[3] = {(rand_table[2] & 0xFF) - 128, (rand_table[1] & 0xFF) - 128, (rand_table[0] & 0xFF) - 128};
  int32_t n = 0;
  for (effect* e = wa_objects()->effect_pool.head; e; e = e->next) {
    ASSERT_LT(n, 3);
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->base.cur.vx, 0);
    EXPECT_EQ(e->base.cur.vy, vy[n]);
    ++n;
  }
  EXPECT_EQ(n, 3);

  reset();
  stand(100);
  for (int i = 0; i < 16; ++i) ASSERT_NE(pool_appear(wa_objects()->effect_pool), nullptr);
  steps(24, KEY_RIGHT);
  EXPECT_EQ(rand_index, 3);

  reset();
  wa_settings()->xvi_mode = 1;
  stand(100);
  steps(24, KEY_RIGHT);
  EXPECT_EQ(rand_index, 6);

  reset();
  stand(100);
  steps(24, 0);  // standing still: no dust
  EXPECT_EQ(rand_index, 0);
}

TEST_F(Player, WalkingSpeedByFloor) {
  struct Case {
    uint8_t floor;
    int32_t pad, vx;
  } cases[] = {
      {1, KEY_RIGHT, 768},         {9, KEY_RIGHT, 384},          {8, KEY_LEFT, -384},
      {11, KEY_RIGHT, 768 + 256},  {10, KEY_RIGHT, 768 - 256},   {10, 0, -256},
      {5, 0, 512},                 {5, KEY_LEFT, -768},
  };
  for (const Case& c : cases) {
    reset();
    stand(100, c.floor);
    step(c.pad);
    EXPECT_EQ(pb().cur.vx, c.vx) << "floor " << int(c.floor);
  }
}

TEST_F(Player, MagicPointsRegenerateByChargeLevel) {
  struct Case {
    int32_t lv, rising, a_held, mp, expected;
  } cases[] = {
      {2, 0, 0, 1000, 1010},   {5, 1, 0, 1000, 1000 + 249 + 16}, {0, 0, 1, 5, 5},
      {0, 0, 1, 6, 12},        {5, 0, 0, 32760, 32768},
  };
  for (const Case& c : cases) {
    reset();
    if (c.rising) {
      place(100, 100);
      pb().cur.vy = -1000;
    } else {
      stand(100);
    }
    wa_score()->lv_charge = c.lv;
    wa_score()->mp = c.mp;
    if (c.a_held) wa_input()->a_count = 5;
    step(c.a_held ? KEY_A : 0);
    EXPECT_EQ(wa_score()->mp, c.expected) << "lv " << c.lv << " mp " << c.mp;
  }
}

TEST_F(Player, DownLasts140FramesThenCostsALifeOrOpensTheContinue) {
  for (int32_t lives : {2, 0}) {
    reset();
    stand(100);
    score_status* sc = wa_score();
    sc->left = lives;
    sc->lv_blade = 3;
    sc->lv_magic = 0;
    sc->lv_charge = 1;
    sc->hp = 0;
    continue_choice = 0;
    jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
    ASSERT_EQ(pb().alive, JIKI_DOWN);
    steps(140, 0);
    EXPECT_EQ(pb().alive, JIKI_DOWN);
    EXPECT_EQ(player().invincible, 10);  // set again before every move
    step(0);
    EXPECT_EQ(sc->lv_blade, 2);
    EXPECT_EQ(sc->lv_magic, 0);
    EXPECT_EQ(sc->lv_charge, 0);
    if (lives > 0) {
      EXPECT_EQ(pb().alive, JIKI_NORMAL);
      EXPECT_EQ(sc->left, 1);
      EXPECT_EQ(sc->hp, 5);
      EXPECT_EQ(sc->mp, MP_FULL);
      EXPECT_EQ(player().invincible, 119);
    } else {
      EXPECT_EQ(wa_stage()->main_state, 2);
      EXPECT_EQ(wa_stage()->step, 0);
      EXPECT_EQ(wa_stage()->timer, 720);
      EXPECT_EQ(continue_choice, 1);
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
  int32_t frames = 0;
  while (pb().alive == JIKI_DAMAGED && frames < 100) {
    step(0);
    ++frames;
  }
  EXPECT_EQ(pb().alive, JIKI_NORMAL);
  EXPECT_EQ(pb().cur.py, 216);  // back on the floor
  EXPECT_GT(frames, 30);        // rose and fell under gravity 96

  reset();
  place(100, 100);
  jiki_on_hit(HIT_ENEMY_BODY, &player(), nullptr, 1);
  wa_input()->a_count = 16;
  step(KEY_A);
  EXPECT_EQ(pb().alive, JIKI_CHARGE);  // also in the air
  EXPECT_EQ(pb().cur.vx, 0);
  EXPECT_EQ(pb().cur.vy, 0);
}

TEST_F(Player, SectionExitWalksRightAndJumpsAWall) {
  stand(100);
  wa_stage()->sub_state = 1;
  for (int32_t r = 0; r < 30; ++r) paint(20, r, 1);
  step(KEY_LEFT | KEY_A);  // the user's input is replaced
  EXPECT_EQ(pb().map_move, &move_hit_map);
  EXPECT_EQ(pb().cur.vx, 768);
  EXPECT_EQ(wa_video()->pad_bits & (KEY_LEFT | KEY_RIGHT | KEY_A), KEY_RIGHT);
  EXPECT_EQ(blade().base.alive, 0);
  int32_t frames = 0;
  while (!pb().map_hit.wall_right && frames < 40) {
    step(0);
    ++frames;
  }
  ASSERT_TRUE(pb().map_hit.wall_right);
  step(0);
  EXPECT_EQ(pb().cur.vy, -3072 + 48);  // the high jump, B simulated and held
  EXPECT_EQ(wa_input()->b_edge, 1);
}

TEST_F(Player, SectionExitUpRisesAndSteersIntoTheScreen) {
  wa_stage()->stage = 4;
  place(100, 300);
  wa_stage()->sub_state = 1;
  wa_stage()->player_screen_x = 40 * 256 + 200;
  step(KEY_DOWN | KEY_B);
  EXPECT_EQ(pb().map_move, &move_fall_floor);
  EXPECT_EQ(pb().cur.vy, -2048 + 96);
  EXPECT_EQ(pb().cur.vx, 768);
  EXPECT_EQ(wa_video()->pad_bits & 0xF6, KEY_RIGHT);
}

TEST(SectionExit, DirectionsByStageAndSection) {
  const int32_t cases[][3] = {{1, 1, 6}, {1, 4, 6}, {1, 5, 5}, {3, 2, 4}, {4, 4, 8}, {5, 3, 8}, {5, 4, 4},
                              {5, 5, 4}, {5, 8, 6}, {5, 9, 5}, {6, 5, 6}, {6, 6, 5}, {0, 1, 5}, {7, 1, 5},
                              {1, 0, 5}, {1, 11, 5}};
  for (const auto& c : cases) EXPECT_EQ(section_exit_direction(c[0], c[1]), c[2]) << c[0] << "." << c[1];
}

}  // namespace
