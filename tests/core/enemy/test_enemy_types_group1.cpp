// Types 1, 2, 7, 8, 12 and 13: traces of their updates, their shots and
// their pictures.
#include "core/base/digits.h"
#include "core/base/hit_grid.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_types_fixture.h"

namespace typetest {
namespace {

using EnemyTypesGroup1 = TypeTest;

TEST_F(EnemyTypesGroup1, Type1HopsWhenLandedAndDecidesEvery64Frames) {
  enemy* e = make(1, 100, 200, 0);
  e->base.map_hit.floor = 1;
  // rand 219: & 255 = 5, odd (walk right); 220: 221 (stop); 221: 56, even (walk left).
  rand_index = 219;
  run(e, 1);
  EXPECT_EQ(e->base.cur.vx, 128);
  EXPECT_EQ(e->base.cur.vy, -512 + 24);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(200) - 488);
  EXPECT_EQ(rand_index, 220);
  // The hop of -512 under gravity 24 comes down in its 42nd frame.
  run(e, 41);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(200));
  EXPECT_EQ(e->base.cur.vy, 0);
  EXPECT_NE(e->base.map_hit.floor, 0);
  run(e, 1);
  EXPECT_EQ(e->base.cur.vy, -488);
  run(e, 21);  // 64 updates: half a pixel a frame to the right
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 64 * 128);
  EXPECT_EQ(rand_index, 220);
  run(e, 1);
  EXPECT_EQ(e->base.cur.vx, 0);
  EXPECT_EQ(rand_index, 221);
  run(e, 64);
  EXPECT_EQ(e->base.cur.vx, -128);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 64 * 128 - 128);
  EXPECT_EQ(e->base.frames, 129);
  EXPECT_EQ(e->base.facing, 0);
  EXPECT_EQ(shots(e), 0);
  EXPECT_EQ(rand_index, 222);
}

TEST_F(EnemyTypesGroup1, Type1WalksOnlyForValuesBelow64) {
  const struct { int low_byte, vx; } cases[] = {{0, -128}, {62, -128}, {63, 128}, {64, 0}, {65, 0}, {255, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.low_byte);
    enemy* e = make(1, 100, 150, 0);
    e->base.cur.vx = 300;
    rand_index = enemytest::rand_index_where([&](int32_t v) { return (v & 255) == c.low_byte; });
    run(e, 1);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup1, OffScreenWalkersDropTwoPixelsAFrameThenWaitWithoutDraws) {
  for (int type : {1, 2, 3, 4, 7, 9, 12}) {
    SCOPED_TRACE(type);
    g_ground.solid_y = 200;
    enemy* e = make(type, 100, 100, 4);
    e->base.offscreen = 1;
    e->base.cur.vx = 300;
    look_away();
    rand_index = 40;
    run(e, 1);
    EXPECT_EQ(e->base.cur.y, px_to_fixed(100) + 512);
    EXPECT_EQ(e->base.cur.py, 102);
    EXPECT_EQ(e->base.cur.vx, 0);
    EXPECT_EQ(e->base.cur.vy, 512);
    EXPECT_EQ(e->base.frames, 1);
    EXPECT_EQ(e->base.offscreen, 1);
    // 50 frames reach the ground at 200; then nothing moves, not even the frame counter.
    run(e, 59);
    EXPECT_EQ(e->base.cur.y, px_to_fixed(200));
    EXPECT_EQ(e->base.frames, 50);
    EXPECT_EQ(shots(e), 0);
    EXPECT_EQ(rand_index, 40);
    stack_push(e);
    wa_stage()->camera_x = wa_stage()->camera_y = 0;
  }
}

TEST_F(EnemyTypesGroup1, OffScreenFallWithoutFloorStopsBelowTheMap) {
  // The map is 32 cells high: the fall stops at (256 + 256) x 256.
  const int32_t limit = px_to_fixed(32 * 8 + 256);
  enemy* e = make(12, 100, 510, 6, nullptr);
  e->base.offscreen = 1;
  look_away();
  run(e, 1);
  EXPECT_EQ(e->base.cur.y, limit);
  EXPECT_EQ(e->base.cur.vy, 512);
  run(e, 1);
  EXPECT_EQ(e->base.cur.y, limit);
  EXPECT_EQ(e->base.cur.py, limit >> 8);
  EXPECT_EQ(e->base.cur.vy, 0);
  run(e, 5000);
  EXPECT_EQ(e->base.cur.y, limit);
  EXPECT_EQ(e->base.frames, 5002);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EnemyTypesGroup1, Type2ShotTestByLevel) {
  struct Case {
    int level, index, scheduled;
  } cases[] = {
      {2, 53, 1},  // 1847447872 & 0x3F = 0
      {2, 0, 0},   // 1540073764 & 0x3F = 36
      {0, 53, 0},  // & 0x7F = 64
      {3, 12, 1},  // & 0x0F = 0 (& 0x3F = 48)
      {2, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " rand " << c.index);
    wa_settings()->game_level = c.level;
    enemy* e = make(2, 100, 150, 0);
    e->base.frames = 1;  // no walk decision this frame
    rand_index = c.index;
    run(e, 1);
    EXPECT_EQ(shots(e), c.scheduled);
    EXPECT_EQ(e->shot_ring[0], c.scheduled ? 60 : 0);
    EXPECT_EQ(static_cast<int>(enemytest::effects_of(7).size()), c.scheduled);  // muzzle flash
    EXPECT_EQ(rand_index, c.index + 1);
    stack_push(e);
    for (effect* f : enemytest::effects_of(7)) stack_push(f);
  }
  // Off screen there is no shot test at all.
  enemy* e = make(2, 100, 150, 0);
  e->base.offscreen = 1;
  e->base.map_hit.floor = 1;
  look_away();
  rand_index = 53;
  run(e, 3);
  EXPECT_EQ(shots(e), 0);
  EXPECT_EQ(rand_index, 53);
}

TEST_F(EnemyTypesGroup1, ShotTestsOfTypes781213UseTheirOwnMaskAtEachLevel) {
  place_player(110, 150, 4);  // near: type 7 chases
  expect_shot_rule({7, {0x1F, 0xF, 0xF, 0x7}, false}, ground_move);
  expect_shot_rule({8, {0x7F, 0x3F, 0x3F, 0x1F}, false}, nullptr);
  expect_shot_rule({12, {0x3F, 0x1F, 0x1F, 0xF}, false}, ground_move);
  expect_shot_rule({13, {0xFF, 0x7F, 0x7F, 0x3F}, true}, nullptr);
}

TEST_F(EnemyTypesGroup1, Type1OnHardShootsAndLooksLikeType2ButKeepsType1sWorth) {
  wa_settings()->game_level = 3;
  enemy* e = spawn(1);
  ASSERT_EQ(e->base.alive, 1);
  EXPECT_EQ(e->type, 1);
  // Type 2's HARD mask 0xF lets this value through; type 2's NORMAL mask would not.
  e->base.frames = 1;
  rand_index = enemytest::rand_index_where([](int32_t v) { return (v & 0xF) == 0 && (v & 0x10) != 0; });
  const int32_t before = rand_index;
  e->base.update(e);
  EXPECT_EQ(shots(e), 1);
  EXPECT_EQ(rand_index, before + 1);
  // Type 2's picture: block 13.
  wa_objects()->sprite_cursor = 0;
  e->base.draw(e);
  ASSERT_EQ(wa_objects()->sprite_cursor, 2);
  EXPECT_EQ(pal(sprite(0)), 13);
  EXPECT_EQ(pal(sprite(1)), 13);
  EXPECT_EQ(pattern(sprite(0)), 144);
  // Type 2's fan of three.
  e->fire(e);
  std::vector<enemy_bullet*> bs = bullets();
  ASSERT_EQ(bs.size(), 3u);
  for (enemy_bullet* b : bs) {
    EXPECT_EQ(b->kind, 0);
    stack_push(b);
  }
  // Type 1's 1250 hit points, 300 score and three coins.
  wa_objects()->combo_lv = 0;
  on_damage_enemy(HIT_BLADE, e, nullptr, 1250);
  EXPECT_EQ(e->base.alive, 1);
  on_damage_enemy(HIT_BLADE, e, nullptr, 1);
  EXPECT_EQ(e->base.alive, 0);
  EXPECT_EQ(digits_value(wa_score()->socre, 9), 300);
  EXPECT_EQ(enemytest::active_count(wa_objects()->item_pool), 3);
}

TEST_F(EnemyTypesGroup1, Type2FanAimsAtThePlayersSide) {
  // rand 0 and 1: s = (1540073764 & 31) + (752331144 & 15) = 4 + 8 = 12.
  struct Case {
    int player_px;
    int v[3][2];
  } cases[] = {
      // Level or left: a = 267, then 331 and 203.
      {100, {{-380, -51}, {-231, -305}, {-305, 231}}},
      {40, {{-380, -51}, {-231, -305}, {-305, 231}}},
      // Right: a = -12 (500), then 52 and -76 (436).
      {101, {{378, -56}, {307, 228}, {228, -308}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_px);
    place_player(c.player_px, 150, 4);
    enemy* e = make(2, 100, 150, 0);
    rand_index = 0;
    e->fire(e);
    EXPECT_EQ(rand_index, 2);
    std::vector<enemy_bullet*> bs = bullets();
    ASSERT_EQ(bs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bs[i]->kind, 0);
      EXPECT_EQ(bs[i]->base.cur.x, px_to_fixed(100));
      EXPECT_EQ(bs[i]->base.cur.y, px_to_fixed(150));
      EXPECT_EQ(bs[i]->base.cur.vx, c.v[i][0]) << i;
      EXPECT_EQ(bs[i]->base.cur.vy, c.v[i][1]) << i;
    }
    for (enemy_bullet* b : bs) stack_push(b);
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup1, Type7ChaseDecisions) {
  struct Case {
    int level, player_px, player_py, landed;
    int vx, facing, vy, alive, flag;
  } cases[] = {
      {2, 150, 150, 0, 320, 6, 24, 1, 0},     // level with it: run right
      {2, 100, 150, 0, 320, 6, 24, 1, 0},     // x - player x = 0 counts as right
      {2, 50, 100, 1, -320, 4, -1256, 1, 0},  // 50 px above and landed: jump
      {2, 50, 100, 0, -320, 4, 24, 1, 0},     // above but in the air: no jump
      {2, 50, 134, 1, -320, 4, 24, 1, 0},     // 16 px below the player: no jump
      {2, 50, 133, 1, -320, 4, -1256, 1, 0},  // 17 px: jump
      {2, 150, 167, 0, 320, 6, 24, 6, 1},     // 17 px below: drop through
      {2, 150, 166, 0, 320, 6, 24, 1, 0},     // 16 px below: stay
      {3, 150, 150, 0, 448, 6, 24, 1, 0},     // HARD adds 128
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player_px << "," << c.player_py << " level " << c.level);
    wa_settings()->game_level = c.level;
    place_player(c.player_px, c.player_py, 4);
    enemy* e = make(7, 100, 150, 4);
    e->base.map_hit.floor = c.landed;
    rand_index = 1;
    run(e, 1);
    expect_step(e, c.vx, c.facing, c.vy, c.alive, c.flag);
    EXPECT_EQ(rand_index, 2);  // the shot test only
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup1, Type7WandersFrom200PixelsAway) {
  struct Case {
    int dx, dy, index;
    int vx, facing, draws;
  } cases[] = {
      {199, 0, 2, 320, 6, 1},   // chases
      {200, 0, 2, 256, 6, 2},   // 76821731 & 3 = 3
      {0, 200, 0, -256, 4, 2},  // 1540073764 & 3 = 0
      {200, 0, 4, 0, 4, 2},     // & 3 = 1
      {200, 0, 5, 0, 6, 2},     // & 3 = 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    place_player(100 + c.dx, 100 + c.dy, 4);
    enemy* e = make(7, 100, 100, 4);
    e->base.alive = 6;  // left from an earlier chase
    rand_index = c.index;
    run(e, 1);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.facing, c.facing);
    EXPECT_EQ(rand_index, c.index + c.draws);
    EXPECT_EQ(e->base.alive, c.draws == 2 ? 6 : 1);
    EXPECT_EQ(e->base.cur.vy, 24) << "gravity 24";
    if (c.draws == 2) {
      EXPECT_EQ(g_ground.flags.back(), 0);  // flag 0 even with alive still 6
    }
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup1, Type8FliesAtThePlayerAndCreepsUnderItsGaze) {
  // clang-format off
  struct Case {
    int level, player_px, player_py, player_facing;
    int vx, vy, facing;
  } cases[] = {
      {2, 200, 100, 6, 400, 0, 6},    // from behind: full speed
      {2, 200, 100, 4, 100, 0, 6},    // the player looks at it
      {2, 0, 100, 4, -400, 0, 4},
      {2, 0, 100, 6, -100, 0, 4},
      {2, 103, 50, 6, 0, -400, 6},    // within 4 px in x: vertical only
      {2, 97, 150, 4, 0, 400, 4},
      {2, 96, 100, 4, -400, 0, 4},    // 4 px away in x: it moves
      {2, 100, 50, 4, 0, -400, 6},    // level in x faces right
      {3, 200, 100, 4, 125, 0, 6},    // HARD: 500 / 4
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_px << "," << c.player_py << " facing " << c.player_facing);
    wa_settings()->game_level = c.level;
    place_player(c.player_px, c.player_py, c.player_facing);
    enemy* e = make(8, 100, 100, 4, nullptr);
    rand_index = 7;
    run(e, 1);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.cur.vy, c.vy);
    EXPECT_EQ(e->base.facing, c.facing);
    EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + c.vx);
    EXPECT_EQ(e->base.cur.y, px_to_fixed(100) + c.vy);
    EXPECT_EQ(rand_index, 8);
    stack_push(e);
  }
  // Off screen it hangs still and takes no draw.
  enemy* e = make(8, 100, 100, 4, nullptr);
  e->base.cur.vx = 400;
  e->base.offscreen = 1;
  look_away();
  run(e, 10);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100));
  EXPECT_EQ(e->base.cur.vx, 0);
  EXPECT_EQ(e->base.frames, 10);
  EXPECT_EQ(rand_index, 8);
}

TEST_F(EnemyTypesGroup1, Type12TurnsJumpsAndDropsOnItsBeat) {
  struct Case {
    int index, landed, frames;
    int vx, facing, vy, alive, flag, draws;
  } cases[] = {
      // 2: odd, right; 3: & 3 = 0, high jump with 4: & 255 = 17; 5: shot test.
      {2, 1, 0, 64, 6, -1536 - 17 + 48, 1, 0, 4},
      // 13: even, left; 14: & 3 = 1, drop; 15: shot test.
      {13, 1, 0, -64, 4, 48, 6, 1, 3},
      // 4: odd; 5: & 3 = 2, nothing; 6: shot test.
      {4, 1, 0, 64, 6, 48, 1, 0, 3},
      // In the air only the turn and the shot test draw.
      {2, 0, 0, 64, 6, 48, 1, 0, 2},
      // Frame 64: the jump decision without the turn (13: & 3 = 2).
      {13, 1, 64, 0, 4, 48, 1, 0, 2},
  };
  // Dropping through (alive 6) when its beat comes: & 3 = 2 stands it up again.
  enemy* d = make(12, 100, 150, 4);
  d->base.alive = 6;
  d->base.map_hit.floor = 1;
  d->base.frames = 64;
  rand_index = 13;
  run(d, 1);
  expect_step(d, 0, 4, 48, 1, 0);
  stack_push(d);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rand " << c.index << " frames " << c.frames);
    enemy* e = make(12, 100, 150, 4);
    e->base.map_hit.floor = c.landed;
    e->base.frames = c.frames;
    rand_index = c.index;
    run(e, 1);
    expect_step(e, c.vx, c.facing, c.vy, c.alive, c.flag);
    EXPECT_EQ(rand_index, c.index + c.draws);
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup1, Type13CirclesBackInThirtyTwoFramesAndShootsBelowThree) {
  wa_settings()->game_level = 3;
  enemy* e = make(13, 100, 100, 4, nullptr);
  rand_index = 0;
  run(e, 8);
  // Sum of cos and sin of 0, 16, ... 112.
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 1423);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(100) + 1168);
  run(e, 24);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100));
  EXPECT_EQ(e->base.cur.y, px_to_fixed(100));
  // HARD mask 0x3F: of rand 0 to 31 only 14 (15) and 25 give less than 3.
  EXPECT_EQ(shots(e), 2);
  EXPECT_EQ(rand_index, 32);
  // Off screen it still circles, without draws.
  e->base.offscreen = 1;
  look_away();
  run(e, 8);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 1423);
  EXPECT_EQ(rand_index, 32);
  EXPECT_EQ(shots(e), 2);
}

TEST_F(EnemyTypesGroup1, FireRoutinesOfTypes7To13) {
  struct Bullet {
    int kind, vx, vy;
  };
  // clang-format off
  struct Case {
    int type, level, facing, frames;
    std::vector<Bullet> out;
  } cases[] = {
      {7, 2, 4, 0, {{5, -666, -504}, {5, -540, -720}}},
      {7, 2, 6, 0, {{5, 666, -504}, {5, 540, -720}}},
      // Player at (228, 36): -((100 - 228) x 256 >> 7) = 256, -((64 x 256) >> 7) = -128.
      {8, 2, 4, 0, {{9, 256, -128}}},
      // The ring turns with the frame counter at the time of the shot (10).
      {12, 2, 4, 10, {{0, 506, 62}, {0, 314, 402}, {0, -62, 506}, {0, -402, 314},
                      {0, -506, -62}, {0, -314, -402}, {0, 62, -506}, {0, 402, -314}}},
      {12, 3, 4, 0, {{0, 510, 0}, {0, 360, 360}, {0, 0, 510}, {0, -360, 360}, {0, -510, 0},
                     {0, -360, -360}, {0, 0, -510}, {0, 360, -360},
                     {3, -247, -130}, {3, -195, -328}, {3, -86, -480}}},
      {13, 2, 4, 0, {{10, 255, 0}, {10, 0, 255}, {10, -255, 0}, {10, 0, -255}}},
  };
  // clang-format on
  place_player(228, 36, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level << " facing " << c.facing);
    wa_settings()->game_level = c.level;
    enemy* e = make(c.type, 100, 100, c.facing, nullptr);
    e->base.frames = c.frames;
    rand_index = 9;
    e->fire(e);
    EXPECT_EQ(rand_index, 9);
    std::vector<enemy_bullet*> bs = bullets();
    ASSERT_EQ(bs.size(), c.out.size());
    for (size_t i = 0; i < bs.size(); ++i) {
      EXPECT_EQ(bs[i]->kind, c.out[i].kind) << i;
      EXPECT_EQ(bs[i]->base.cur.vx, c.out[i].vx) << i;
      EXPECT_EQ(bs[i]->base.cur.vy, c.out[i].vy) << i;
      EXPECT_EQ(bs[i]->base.cur.px, 100) << i;
    }
    for (enemy_bullet* b : bs) stack_push(b);
    stack_push(e);
  }
  EXPECT_EQ(enemy_type_routines(1)->fire, nullptr);
  EXPECT_EQ(enemy_type_routines(0), nullptr);
  EXPECT_EQ(enemy_type_routines(17), nullptr);
  EXPECT_EQ(enemy_type_routines(-1), nullptr);
}

TEST_F(EnemyTypesGroup1, PicturesOfTypes1And2) {
  wa_stage()->stage = 3;  // first pattern 60
  wa_stage()->camera_x = px_to_fixed(20);
  wa_stage()->camera_y = px_to_fixed(10);
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    enemy* e = make(type, 100, 100, 0);
    e->base.frames = 16;  // second step
    e->damaged = type == 2;
    wa_objects()->sprite_cursor = 254;  // exactly two left: still drawn
    e->base.draw(e);
    EXPECT_EQ(wa_objects()->sprite_cursor, 256);
    const sprite_entry& a = wa_video()->sprite_table[254];
    const sprite_entry& b = wa_video()->sprite_table[255];
    EXPECT_EQ(pattern(a), 62);
    EXPECT_EQ(pattern(b), 63);
    EXPECT_EQ(left(a), 80 - 8);
    EXPECT_EQ(top(a), 90 - 16);
    EXPECT_EQ(left(b), 72);
    EXPECT_EQ(top(b), 90);
    EXPECT_EQ(pal(a), type == 2 ? 15 : 12);
    EXPECT_EQ(hflip(a) | hflip(b), 0);
    EXPECT_EQ(a.prio, 3);
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup1, PicturesOfTypes7812And13) {
  struct Sprite {
    int x, y, pattern, hflip;
  };
  // clang-format off
  struct Case {
    int type, stage, param, facing, frames, pal;
    std::vector<Sprite> out;
  } cases[] = {
      {7, 1, 1, 6, 16, 12, {{0, -24, 166, 1}, {-16, -24, 167, 1}, {0, -8, 168, 1},
                            {-16, -8, 169, 1}, {0, 8, 170, 1}, {-16, 8, 171, 1}}},
      // A param outside 0 and 1 reads the nearest row.
      {7, 3, 9, 4, 0, 12, {{-16, -24, 176, 0}, {0, -24, 177, 0}, {-16, -8, 178, 0},
                           {0, -8, 179, 0}, {-16, 8, 180, 0}, {0, 8, 181, 0}}},
      {7, 4, -2, 0, 0, 12, {{0, -24, 144, 1}, {-16, -24, 145, 1}, {0, -8, 146, 1},
                            {-16, -8, 147, 1}, {0, 8, 148, 1}, {-16, 8, 149, 1}}},
      {8, 6, 0, 4, 16, 14, {{-16, -16, 160, 0}, {0, -16, 161, 0}, {-16, 0, 162, 0}, {0, 0, 163, 0}}},
      {8, 3, 0, 6, 0, 14, {{0, -16, 168, 1}, {-16, -16, 169, 1}, {0, 0, 170, 1}, {-16, 0, 171, 1}}},
      {12, 5, 0, 6, 31, 14, {{0, -16, 180, 1}, {-16, -16, 181, 1}, {0, 0, 182, 1}, {-16, 0, 183, 1}}},
      {13, 3, 0, 6, 4, 11, {{-24, -24, 153, 0}, {-8, -24, 154, 0}, {8, -24, 153, 1},
                            {-24, -8, 155, 0}, {-8, -8, 156, 0}, {8, -8, 155, 1},
                            {-24, 8, 159, 0}, {-8, 8, 158, 0}, {8, 8, 159, 1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " stage " << c.stage << " facing " << c.facing);
    wa_stage()->stage = c.stage;
    enemy* e = make(c.type, 100, 120, c.facing, nullptr);
    e->param = c.param;
    e->base.frames = c.frames;
    wa_objects()->sprite_cursor = 10;
    e->base.draw(e);
    EXPECT_EQ(wa_objects()->sprite_cursor, 10 + static_cast<int>(c.out.size()));
    for (size_t i = 0; i < c.out.size(); ++i) {
      const sprite_entry& s = wa_video()->sprite_table[10 + i];
      EXPECT_EQ(left(s), 100 + c.out[i].x) << i;
      EXPECT_EQ(top(s), 120 + c.out[i].y) << i;
      EXPECT_EQ(pattern(s), c.out[i].pattern) << i;
      EXPECT_EQ(hflip(s), c.out[i].hflip) << i;
      EXPECT_EQ(vflip(s), 0) << i;
      EXPECT_EQ(pal(s), c.pal) << i;
    }
    stack_push(e);
  }
  // Four entries wanted, two left: nothing drawn, the cursor at the end.
  enemy* e = make(8, 100, 120, 4, nullptr);
  std::memset(&wa_video()->sprite_table[254], 0, 2 * sizeof(sprite_entry));
  wa_objects()->sprite_cursor = 254;
  e->base.draw(e);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(wa_video()->sprite_table[254].attr, 0);
  EXPECT_EQ(wa_video()->sprite_table[255].attr, 0);
}

}  // namespace
}  // namespace typetest
