// The player's normal state: walking and jumping, magic points, the camera
// focus, the shop door, the section-exit walks and the walking dust.
#include "tests/core/player/test_player_fixture.h"

#include "core/base/map_collision.h"
#include "records/units.h"

namespace {

using Player = PlayerStage;

TEST_F(Player, XviFootstepsByStageAndSection) {
  // Frames of a walk from standing (the first frame is 1) with their sound.
  using Steps = std::vector<std::pair<int32_t, int32_t>>;
  const Steps every8 = {{1, SE_STEP}, {9, SE_STEP}, {17, SE_STEP}};
  const Steps water8 = {{1, SE_STEP_WATER}, {9, SE_STEP_WATER}, {17, SE_STEP_WATER}};
  // clang-format off
  struct Case {
    int32_t xvi, stage, section;
    bool on_floor;
    Steps want;
  } cases[] = {
      {1, 1, 1, true, every8},  {1, 5, 2, true, every8},   {1, 5, 3, true, water8},
      {1, 5, 4, true, {{1, SE_STEP_WATER}, {17, SE_STEP_WATER}}},
      {1, 5, 5, true, every8},  {1, 2, 3, true, every8},   {1, 1, 1, false, {}},
      {0, 5, 3, true, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    reset();
    spy_sounds();
    wa_settings()->xvi_mode = c.xvi;
    wa_stage()->stage = c.stage;
    wa_stage()->section = c.section;
    if (c.on_floor)
      stand(100);
    else
      place(100, 100);
    Steps got;
    for (int32_t frame = 1; frame <= 20; ++frame) {
      step(KEY_RIGHT);
      const int32_t se = last_se();
      if (se >= 0) got.emplace_back(frame, se);
    }
    EXPECT_EQ(got, c.want) << "xvi " << c.xvi << " stage " << c.stage << "." << c.section;
  }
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
  ASSERT_NO_FATAL_FAILURE(float_in_water(100));
  step(KEY_LEFT);  // afloat the player turns but does not walk
  EXPECT_EQ(pb().facing, FACING_LEFT);
  EXPECT_EQ(pb().cur.vx, 0);
  step(KEY_RIGHT);
  EXPECT_EQ(pb().facing, FACING_RIGHT);
  EXPECT_EQ(pb().cur.vx, 0);
  step(KEY_B);  // a jump from the water surface
  EXPECT_EQ(pb().cur.vy, -2048 + 48);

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

  // Down alone keeps the player on it.
  reset();
  stand(100, ATTR_PASSABLE);
  steps(5, KEY_DOWN);
  EXPECT_EQ(pb().cur.py, 216);
  EXPECT_EQ(pb().map_hit.floor, ATTR_PASSABLE);
}

TEST_F(Player, DoorProbeReachesTwentyPixelsAboveAndTwentyFourBelow) {
  // The player at (100, 200): the probe covers columns 11 to 13 and rows 22
  // to 28; at x 104 it reaches column 14.
  const box4 map{0, 0, 511, 511};
  // clang-format off
  struct Case {
    int32_t px, col, row;
    box4 section;
    int32_t found;
  } cases[] = {
      {100, 11, 22, map, 1}, {100, 13, 28, map, 1}, {100, 12, 25, map, 1}, {100, 10, 25, map, 0},
      {100, 14, 25, map, 0}, {100, 12, 21, map, 0}, {100, 12, 29, map, 0},
      // clipped to the section's cells
      {100, 12, 28, {0, 0, 511, 223}, 0}, {100, 12, 27, {0, 0, 511, 223}, 1},
      {100, 12, 22, {0, 184, 511, 511}, 0}, {100, 12, 22, {0, 176, 511, 511}, 1},
      {104, 14, 25, map, 1}, {104, 14, 25, {0, 0, 111, 511}, 0}, {104, 14, 25, {0, 0, 112, 511}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    reset();
    wa_stage()->section_bounds = c.section;
    paint(c.col, c.row, ATTR_DOOR);
    place(c.px, 200);
    step(0);
    ASSERT_EQ(pb().cur.px, c.px);
    ASSERT_EQ(pb().cur.py, 200);
    EXPECT_EQ(player().on_door, c.found) << c.px << ": " << c.col << "," << c.row;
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
  EXPECT_EQ(wa_stage()->main_state, MAIN_SHOP);
  EXPECT_EQ(wa_stage()->step, 0);
  EXPECT_EQ(wa_objects()->shop_used, 1);
  EXPECT_EQ(sc->mp, MP_FULL);
  EXPECT_EQ(wa_objects()->shop_cursor_x, 0);
  const int32_t sold[6] = {1, 0, 0, 1, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wa_objects()->shop_sold[i], sold[i]) << "box " << i;

  // Each box by its own level, one below the limit unsold.
  struct Levels {
    int32_t blade, magic, charge, hp, left;
    int32_t sold[6];
  } levels[] = {
      {4, 5, 4, 4, 8, {0, 1, 0, 0, 0, 0}},
      {4, 4, 5, 4, 8, {0, 0, 1, 0, 0, 0}},
  };
  for (const Levels& l : levels) {
    reset();
    paint(12, 25, ATTR_DOOR);
    place(100, 200);
    sc->lv_blade = l.blade;
    sc->lv_magic = l.magic;
    sc->lv_charge = l.charge;
    sc->hp = l.hp;
    sc->left = l.left;
    step(KEY_DOWN | KEY_A);
    ASSERT_EQ(wa_stage()->main_state, MAIN_SHOP);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(wa_objects()->shop_sold[i], l.sold[i]) << "box " << i;
  }

  // With B held, once the door was used, or during the section-exit walk,
  // nothing opens.
  reset();
  paint(12, 25, ATTR_DOOR);
  place(100, 200);
  step(KEY_DOWN | KEY_A | KEY_B);
  EXPECT_EQ(player().on_door, 1);
  EXPECT_EQ(wa_stage()->main_state, MAIN_PLAY);
  reset();
  paint(12, 25, ATTR_DOOR);
  place(100, 200);
  wa_objects()->shop_used = 1;
  step(KEY_DOWN | KEY_A);
  EXPECT_EQ(player().on_door, 0);
  EXPECT_EQ(wa_stage()->main_state, MAIN_PLAY);
  reset();
  paint(12, 25, ATTR_DOOR);
  place(100, 200);
  wa_stage()->sub_state = 1;
  step(0);
  EXPECT_EQ(player().on_door, 0);
}

TEST_F(Player, OnlyDownAloneWithAFreshAOpensTheDoor) {
  struct Case {
    int32_t before, press, opens;
  } cases[] = {
      {KEY_DOWN, KEY_DOWN | KEY_A, 1},
      {0, KEY_DOWN | KEY_A, 1},
      {KEY_DOWN | KEY_LEFT, KEY_DOWN | KEY_LEFT | KEY_A, 0},  // diagonals are not down
      {KEY_DOWN | KEY_RIGHT, KEY_DOWN | KEY_RIGHT | KEY_A, 0},
      {KEY_A, KEY_DOWN | KEY_A, 0},  // A held already: no fresh press
      {0, KEY_A, 0},
  };
  for (const Case& c : cases) {
    reset();
    paint(12, 24, ATTR_DOOR);  // a door two cells high
    paint(12, 25, ATTR_DOOR);
    place(100, 200);
    step(c.before);
    ASSERT_EQ(wa_stage()->main_state, MAIN_PLAY);
    step(c.press);
    EXPECT_EQ(player().on_door, 1) << c.press;
    EXPECT_EQ(wa_stage()->main_state, c.opens) << c.before << " then " << c.press;
    EXPECT_EQ(wa_objects()->shop_used, c.opens);
    // Walking off the door clears the mark.
    if (c.opens) continue;
    steps(8, KEY_RIGHT);
    ASSERT_GE(pb().cur.px, 112);  // the probe starts at column 13
    EXPECT_EQ(player().on_door, 0);
  }
}

TEST_F(Player, CameraFocusLeadsTheWayAndLooksDownWhenFalling) {
  struct Case {
    int32_t stage, section, facing, pad;
    int32_t vy;  // 0: standing on the floor, else in the air with this speed
    int32_t fx, fy;
  } cases[] = {
      {1, 1, 6, KEY_RIGHT, 0, 0x2500, 0xAA00}, {1, 1, 6, KEY_LEFT, 0, 0xDA00, 0xAA00}, {1, 1, 4, 0, 0, 0x8000, 0xAA00},
      {3, 5, 4, 0, 0, 0xDA00, 0xAA00},         {3, 5, 6, 0, 0, 0x2500, 0xAA00},        {3, 4, 4, 0, 0, 0x8000, 0xAA00},
      {1, 1, 6, 0, 512, 0x8000, 0x5500},       {1, 1, 6, 0, -512, 0x8000, 0xAA00},
  };
  for (const Case& c : cases) {
    reset();
    wa_stage()->stage = c.stage;
    wa_stage()->section = c.section;
    if (c.vy == 0) {
      stand(100);
    } else {
      place(100, 100);
      pb().cur.vy = c.vy;
    }
    pb().facing = c.facing;
    step(c.pad);
    EXPECT_EQ(wa_stage()->focus_target_x, c.fx) << c.stage << "." << c.section << " pad " << c.pad;
    EXPECT_EQ(wa_stage()->focus_target_y, c.fy) << "vy " << c.vy;
  }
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
    EXPECT_EQ(e->base.cur.y, pb().cur.y + 6144);  // at the feet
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

  reset();
  stand(100, ATTR_SLIDE);
  steps(24, 0);  // carried by a sliding floor: none either
  ASSERT_NE(pb().cur.vx, 0);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(Player, WalkingSpeedByFloor) {
  // clang-format off
  struct Case {
    uint8_t floor;
    int32_t pad, vx;
    int32_t level = 2;
    int32_t sub_state = 0;  // 1: the section-exit walk to the right
    int32_t facing = 6;
  } cases[] = {
      {1, KEY_RIGHT, 768},         {9, KEY_RIGHT, 384},          {8, KEY_LEFT, -384},
      {11, KEY_RIGHT, 768 + 256},  {10, KEY_RIGHT, 768 - 256},   {10, 0, -256},
      {5, 0, 512},                 {5, KEY_LEFT, -768},
      {11, KEY_RIGHT, 768 + 128, 0}, {10, 0, -128, 0},           {5, 0, 256, 0},
      {11, 0, 256, 3},             {9, 0, 768, 2, 1},            {8, 0, 768, 2, 1},
      {5, 0, -512, 2, 0, 4},  // slides the way the player faces
  };
  // clang-format on
  for (const Case& c : cases) {
    reset();
    wa_settings()->game_level = c.level;
    stand(100, c.floor);
    pb().facing = c.facing;
    wa_stage()->sub_state = c.sub_state;
    step(c.pad);
    EXPECT_EQ(pb().cur.vx, c.vx) << "floor " << int(c.floor) << " level " << c.level << " exit " << c.sub_state;
  }
}

TEST_F(Player, MagicPointsRegenerateByChargeLevel) {
  struct Case {
    int32_t lv, rising, a_held, mp, expected;
  } cases[] = {
      {2, 0, 0, 1000, 1010},   {5, 1, 0, 1000, 1000 + 249 + 16}, {0, 0, 1, 5, 5}, {0, 0, 1, 6, 12},
      {5, 0, 0, 32760, 32768}, {5, 2, 0, 1000, 1000 + 16},  // at the top of a jump, not rising
  };
  for (const Case& c : cases) {
    reset();
    if (c.rising) {
      place(100, 100);
      pb().cur.vy = c.rising == 1 ? -1000 : 0;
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
  // Screen x (fraction cleared) below 48 steers right, above 208 left.
  const int32_t cases[][3] = {
      {px_to_fixed(40) + 200, KEY_RIGHT, 768}, {px_to_fixed(47) + 255, KEY_RIGHT, 768}, {px_to_fixed(48), 0, 0},
      {px_to_fixed(208) + 255, 0, 0},          {px_to_fixed(209), KEY_LEFT, -768},
  };
  for (const auto& c : cases) {
    reset();
    wa_stage()->stage = 4;
    place(100, 300);
    wa_stage()->sub_state = 1;
    wa_stage()->player_screen_x = c[0];
    step(KEY_DOWN | KEY_B);
    EXPECT_EQ(pb().map_move, &move_fall_floor);
    EXPECT_EQ(pb().cur.vy, -2048 + 96);
    EXPECT_EQ(pb().cur.vx, c[2]) << "screen x " << c[0];
    EXPECT_EQ(wa_video()->pad_bits & 0xF6, c[1]);
  }
}

TEST_F(Player, SectionExitWalksLeftDropsOnStageSixAndSinksInWater) {
  // Stage 3 walks left, whatever the user holds.
  wa_stage()->stage = 3;
  stand(300);
  wa_stage()->sub_state = 1;
  step(KEY_RIGHT);
  EXPECT_EQ(pb().cur.vx, -768);
  EXPECT_EQ(pb().facing, FACING_LEFT);
  EXPECT_EQ(pb().map_move, &move_hit_map);

  // On stage 6 a passable floor is dropped through; elsewhere it holds.
  for (int32_t stage : {6, 1}) {
    reset();
    wa_stage()->stage = stage;
    stand(100, ATTR_PASSABLE);
    wa_stage()->sub_state = 1;
    steps(6, 0);
    if (stage == 6) {
      EXPECT_GT(pb().cur.py, 220);
      EXPECT_EQ(pb().map_hit.floor, 0);
    } else {
      EXPECT_EQ(pb().cur.py, 216);
      EXPECT_EQ(pb().map_hit.floor, ATTR_PASSABLE);
    }
  }

  // In water the walk holds down and presses B: the player sinks.
  reset();
  ASSERT_NO_FATAL_FAILURE(float_in_water(100));
  wa_stage()->sub_state = 1;
  const int32_t y0 = pb().cur.y;
  step(0);
  EXPECT_EQ(wa_video()->pad_bits & (KEY_DOWN | KEY_A | KEY_RIGHT), KEY_DOWN | KEY_A | KEY_RIGHT);
  EXPECT_EQ(wa_input()->b_edge, 1);
  EXPECT_EQ(pb().cur.vx, 0);  // no walking in water
  steps(2, 0);
  EXPECT_EQ(pb().map_hit.water, 0);
  EXPECT_GT(pb().cur.y, y0);
}

TEST(SectionExit, DirectionsByStageAndSection) {
  const int32_t cases[][3] = {{1, 1, 6}, {1, 4, 6}, {1, 5, 5}, {3, 2, 4}, {4, 4, 8}, {5, 3, 8}, {5, 4, 4}, {5, 5, 4},
                              {5, 8, 6}, {5, 9, 5}, {6, 5, 6}, {6, 6, 5}, {0, 1, 5}, {7, 1, 5}, {1, 0, 5}, {1, 11, 5}};
  for (const auto& c : cases) EXPECT_EQ(section_exit_direction(c[0], c[1]), c[2]) << c[0] << "." << c[1];
}

}  // namespace
