// The enemy framework: hit points by level, the set-up table, spawn spots and
// the bosses' appearances.
#include <gtest/gtest.h>

#include <string>

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/boss/boss.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_types.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

// rand_table[0..5]: 1540073764, 752331144, 76821731, 1693337652, 1272498449,
// 1895165310; their parities 0, 0, 1, 0, 1, 0.

TEST_F(EnemyTest, HitPointsByLevelHalvedOnEasy) {
  // Expected hit points per level and type; max_hit_points must match. For example, type 1 has 625
  // on level 0 and 1250 on levels 1 to 3.
  struct Case {
    int level, type, hp;
  } cases[] = {
      {0, 1, 625},     {1, 1, 1250},    {2, 1, 1250},    {3, 1, 1250},    {0, 8, 2500},    {3, 8, 15000},
      {2, 4, 40000},   {0, 16, 16000},  {0, 17, 62500},  {1, 17, 150000}, {3, 17, 187500}, {1, 18, 187500},
      {2, 19, 375000}, {1, 19, 300000}, {0, 22, 499999}, {3, 23, 100000}, {0, 13, 3500},
  };
  for (const Case& c : cases) {
    reset_pools();
    rand_index = 0;
    wa_settings()->game_level = c.level;
    enemy* e = spawn(c.type);
    // Ordinary types take the spot's two draws plus a third for a random facing; types 1 and 5
    // have a fixed facing, so they take only two.
    if (c.type <= 16) {
      EXPECT_EQ(rand_index, c.type == 1 || c.type == 5 ? 2 : 3) << "type " << c.type;
    }
    EXPECT_EQ(e->hit_points, c.hp) << "level " << c.level << " type " << c.type;
    EXPECT_EQ(e->max_hit_points, c.hp) << "level " << c.level << " type " << c.type;
    EXPECT_EQ(e->type, c.type);
  }
  // EASY never leaves an enemy without hit points.
  wa_settings()->game_level = 0;
  // Every type from 1 to 23 is checked on level 0, including those not in the table.
  for (int t = 1; t <= 23; ++t) {
    reset_pools();
    EXPECT_GE(spawn(t)->hit_points, 1) << "type " << t;
  }
}

TEST_F(EnemyTest, UnknownTypesAreLoggedAndLeaveThePoolAsItWas) {
  // Each of these lies outside the types 1 to 23.
  for (int type : {0, 24, -1}) {
    rand_index = 9;
    enemy* e = spawn(type, 0, 1);
    EXPECT_EQ(e->base.alive, 0);
    EXPECT_EQ(wa_objects()->group_alive[1], 0) << type;
    // The free stack's top and the empty active list show that no record was taken from the pool.
    EXPECT_EQ(wa_objects()->enemy_pool.top, 15) << type;
    EXPECT_EQ(wa_objects()->enemy_pool.head, nullptr) << type;
    EXPECT_EQ(active_count(wa_objects()->effect_pool), 0) << "no puff";
    // No spot search runs, so the random index keeps its start value of 9.
    EXPECT_EQ(rand_index, 9) << type;
  }
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "appear_enemy : 不明な敵種別が指定されました。type = 0\n"), 1) << log;
  EXPECT_EQ(count_of(log, "appear_enemy : 不明な敵種別が指定されました。type = 24\n"), 1);
  EXPECT_EQ(count_of(log, "appear_enemy : 不明な敵種別が指定されました。type = -1\n"), 1);
}

TEST_F(EnemyTest, SpawnIntoALiveSlotDoesNothing) {
  enemy* e = spawn(5, 0, 0);
  e->hit_points = 7;
  int before = rand_index;
  // The slot is already live: type, hit points, the random index and the group counts all stay as
  // they were, so group 1 gains nothing.
  appear_enemy(e->base.slot, 2, 0, 1);
  EXPECT_EQ(e->type, 5);
  EXPECT_EQ(e->hit_points, 7);
  EXPECT_EQ(wa_objects()->group_alive[0], 1);
  EXPECT_EQ(wa_objects()->group_alive[1], 0);
  EXPECT_EQ(rand_index, before);
  EXPECT_EQ(active_count(wa_objects()->enemy_pool), 1);
}

TEST_F(EnemyTest, SpotTypeFiveIsPlacedFromTwoDraws) {
  // Area 0..511 x 0..255, box (-13, -13, 12, 12): xr = 485, yr = 229.
  enemy* e = spawn(5, 1, 0);
  // The first draw gives x and the second gives y. Adding -x1 = 13 keeps the box inside the area:
  // xr = (511 - 0) - 26 = 485 and yr = 255 - 26 = 229.
  EXPECT_EQ(e->base.cur.px, 1540073764 % 485 + 13);  // 412
  EXPECT_EQ(e->base.cur.py, 752331144 % 229 + 13);   // 205
  EXPECT_EQ(e->base.cur.x, px_to_fixed(412));
  EXPECT_EQ(e->base.cur.y, px_to_fixed(205));
  EXPECT_EQ(e->base.prev.x, e->base.cur.x);
  EXPECT_EQ(e->base.alive, 1);
  EXPECT_EQ(e->base.facing, 0);
  EXPECT_EQ(e->param, 1);
  EXPECT_EQ(e->group, 0);
  EXPECT_EQ(wa_objects()->group_alive[0], 1);
  // The appearance puff at its position.
  auto puffs = effects_of(1);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0]->base.cur.x, px_to_fixed(412));
  EXPECT_EQ(puffs[0]->base.cur.y, px_to_fixed(205));
  EXPECT_EQ(puffs[0]->base.cur.vx, 0);
  // Two draws for the spot; type 5 draws no facing, and the puff draws nothing.
  EXPECT_EQ(rand_index, 2);
}

// The set-up table of the ordinary types on NORMAL, stage 1.
TEST_F(EnemyTest, OrdinaryTypesSetUpByTheTable) {
  struct Case {
    int type;
    box4 box;
    bool random_facing;
    object_map_move_fn move;
    object_hit_fn hit;
    int work0;
  } cases[] = {
      {1, {-8, -12, 7, 11}, false, move_fall_floor, on_damage_enemy, 0},
      {2, {-8, -12, 7, 11}, false, move_fall_floor, on_damage_enemy, 0},
      {3, {-7, -14, 6, 15}, true, move_fall_floor, on_damage_enemy, 0},
      {4, {-12, -31, 11, 31}, true, move_fall_floor, on_damage_enemy, 0},
      {5, {-13, -13, 12, 12}, false, nullptr, on_damage_enemy, 0},
      {6, {-7, -14, 6, 15}, true, nullptr, on_damage_enemy, 0},
      {7, {-13, -20, 12, 23}, true, move_fall_floor, on_damage_enemy, 0},
      {8, {-7, -14, 6, 15}, true, nullptr, on_damage_enemy, 400},
      {9, {-13, -20, 12, 23}, true, move_fall_floor_block, on_damage_enemy_guard_front, 0},
      {10, {-7, -14, 6, 15}, true, move_hit_cell, on_damage_enemy, 0},
      {11, {-7, -14, 6, 15}, true, move_fall_floor_block, on_damage_enemy_guard_slash, 0},
      {12, {-7, -14, 6, 15}, true, move_fall_floor_block, on_damage_enemy, 0},
      {13, {-11, -22, 10, 22}, true, move_hit_cell, on_damage_enemy, 0},
      {14, {-11, -22, 10, 22}, true, move_hit_cell, on_damage_enemy, 0},
      {15, {-11, -22, 10, 22}, true, move_hit_cell, on_damage_enemy, 0},
      {16, {-11, -22, 10, 23}, true, move_fall_floor_block, on_damage_enemy_guard_most, 0},
  };
  for (const Case& c : cases) {
    reset_pools();
    rand_index = 0;
    enemy* e = spawn(c.type);
    SCOPED_TRACE("type " + std::to_string(c.type));
    EXPECT_EQ(e->base.map_box.x1, c.box.x1);
    EXPECT_EQ(e->base.map_box.y1, c.box.y1);
    EXPECT_EQ(e->base.map_box.x2, c.box.x2);
    EXPECT_EQ(e->base.map_box.y2, c.box.y2);
    EXPECT_EQ(e->base.hit_box.x2, c.box.x2);
    EXPECT_EQ(e->base.hit_box.y1, c.box.y1);
    // The facing is the third draw, rand_table[2], which is odd.
    EXPECT_EQ(e->base.facing, c.random_facing ? 6 : 0);
    // A random facing costs one more draw after the spot's two.
    EXPECT_EQ(rand_index, c.random_facing ? 3 : 2);
    EXPECT_EQ(e->base.map_move, c.move);
    EXPECT_EQ(e->base.hit, c.hit);
    EXPECT_EQ(e->work[0], c.work0);
    EXPECT_EQ(e->base.alive, 1);
    const enemy_type_callbacks* cb = enemy_type_routines(c.type);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(e->base.update, cb->update);
    EXPECT_EQ(e->base.draw, cb->draw);
    enemy_fire_fn fire = cb->fire;
    // On NORMAL, stage 1, types 1, 9 and 11 get no fire routine even though their table entry has
    // one; type 14 gets its stage-dependent routine 0.
    if (c.type == 1 || c.type == 9 || c.type == 11) fire = nullptr;
    if (c.type == 14) fire = type14_fire_routine(0);
    EXPECT_EQ(e->fire, fire);
    // reset_pools before each spawn makes the single puff of kind 1 this spawn's own.
    EXPECT_EQ(effects_of(1).size(), 1u) << "appearance puff";
  }
}

TEST_F(EnemyTest, LevelAndStageChangeTheSetUp) {
  // Map move A turns into the block-stopping fall from stage 4 on.
  wa_stage()->stage = 4;
  EXPECT_EQ(spawn(1)->base.map_move, move_fall_floor_block);
  wa_stage()->stage = 3;
  enemy* t14 = spawn(14);
  EXPECT_EQ(t14->fire, type14_fire_routine(1));

  // HARD: type 1 moves and shoots as type 2 but stays type 1; type 3 fires
  // type 4's shot; the work words of 7 and 8.
  reset_pools();
  wa_stage()->stage = 1;
  wa_settings()->game_level = 3;
  enemy* t1 = spawn(1);
  EXPECT_EQ(t1->type, 1);
  EXPECT_EQ(t1->hit_points, 1250);
  // On HARD, type 1 borrows type 2's update and fire but keeps its type number and hit points.
  EXPECT_EQ(t1->base.update, enemy_type_routines(2)->update);
  EXPECT_EQ(t1->fire, enemy_type_routines(2)->fire);
  EXPECT_EQ(spawn(3)->fire, enemy_type_routines(4)->fire);
  EXPECT_EQ(spawn(7)->work[0], 128);
  EXPECT_EQ(spawn(8)->work[0], 500);
  wa_stage()->stage = 3;
  rand_index = 0;
  // On HARD, stage 3 gives type 14 routine 0, unlike NORMAL on stage 3 in the test above. Three
  // draws are taken: the spot's two plus the facing.
  EXPECT_EQ(spawn(14)->fire, type14_fire_routine(0));
  EXPECT_EQ(rand_index, 3);

  // EASY: the guarding types take every hit.
  reset_pools();
  wa_settings()->game_level = 0;
  rand_index = 0;
  EXPECT_EQ(spawn(9)->base.hit, on_damage_enemy);
  EXPECT_EQ(spawn(11)->base.hit, on_damage_enemy);
  EXPECT_EQ(spawn(16)->base.hit, on_damage_enemy);
  // Three spawns with a random facing, at three draws each.
  EXPECT_EQ(rand_index, 9);
}

TEST_F(EnemyTest, SetUpByStage) {
  // Map move A stops at blocks from stage 4 on; type 14 fires its second
  // routine on stage 3 only (on NORMAL).
  for (int stage = 1; stage <= 6; ++stage) {
    SCOPED_TRACE(stage);
    reset_pools();
    wa_stage()->stage = stage;
    const object_map_move_fn a = stage <= 3 ? move_fall_floor : move_fall_floor_block;
    EXPECT_EQ(spawn(1)->base.map_move, a);
    EXPECT_EQ(spawn(7)->base.map_move, a);
    EXPECT_EQ(spawn(14)->fire, type14_fire_routine(stage == 3 ? 1 : 0));
  }
}

TEST_F(EnemyTest, BossSeventeenAndEighteenReplaceTheirSpot) {
  wa_objects()->player.base.cur.px = 300;
  wa_sound()->bgm_index[BGM_BOSS] = BGM_TRACK_NONE;
  enemy* b17 = spawn(17, 0, 0);
  // The boss still runs the spot search and takes its two draws, then overwrites the result with
  // its own fixed place; the player at 300 plays no part.
  EXPECT_EQ(rand_index, 2) << "the spot's draws are taken";
  EXPECT_EQ(b17->base.cur.px, 4862);
  EXPECT_EQ(b17->base.cur.py, 352);
  EXPECT_EQ(b17->base.cur.x, px_to_fixed(4862));
  EXPECT_EQ(b17->base.cur.vx, 0);
  EXPECT_EQ(b17->base.prev.y, px_to_fixed(352));
  EXPECT_EQ(b17->base.map_box.x1, -32);
  EXPECT_EQ(b17->base.map_box.y2, 47);
  EXPECT_EQ(b17->base.facing, 0);
  EXPECT_EQ(b17->base.alive, 1);
  EXPECT_EQ(b17->base.update, update_boss_type17);
  EXPECT_EQ(b17->base.map_move, move_fall_floor);
  EXPECT_EQ(b17->base.hit, on_damage_boss);
  EXPECT_EQ(b17->fire, nullptr);
  // Type 17 makes no effect at all.
  EXPECT_EQ(active_count(wa_objects()->effect_pool), 0) << "no puff, no burst";

  rand_index = 0;
  enemy* b18 = spawn(18, 0, 0);
  EXPECT_EQ(b18->base.cur.px, 428);
  EXPECT_EQ(b18->base.cur.py, 608);
  EXPECT_EQ(b18->base.facing, FACING_LEFT);
  EXPECT_EQ(b18->base.map_move, move_hit_cell);
  EXPECT_EQ(b18->fire, fire_boss_type18);
  EXPECT_EQ(b18->base.hit_box.x1, -40);
  EXPECT_EQ(b18->base.hit_box.y2, 49);
  // Burst: four puffs of one draw each, then eight long sparks.
  EXPECT_EQ(rand_index, 2 + 4);
  auto puffs = effects_of(1);
  ASSERT_EQ(puffs.size(), 4u);
  // Newest first: the last puff took rand_table[5] & 511 = 382.
  EXPECT_EQ(puffs[0]->base.cur.vx, 2 * cos_table[1895165310 & 511]);
  EXPECT_EQ(puffs[3]->base.cur.vy, 2 * sin_table[76821731 & 511]);
  auto sparks = effects_of(9);
  ASSERT_EQ(sparks.size(), 8u);
  // The sparks are also newest first. sparks[7] was made first at angle 0 and sparks[5] third at
  // angle 128, so the angles step by 64 of 512.
  EXPECT_EQ(sparks[7]->base.cur.vx, 510);  // angle 0 first
  EXPECT_EQ(sparks[7]->base.cur.vy, 0);
  EXPECT_EQ(sparks[5]->base.cur.vy, 510);  // angle 128
  // The down-pattern transfer of the boss bank.
  ASSERT_EQ(wa_video()->sp_transfer_count, 1);
  // A single sprite transfer from the boss bank: slot 3, patterns from 224, to target 62, two
  // patterns.
  EXPECT_EQ(queue_[0].slot, 3);
  EXPECT_EQ(queue_[0].offsetIndex, 224);
  EXPECT_EQ(queue_[0].targetIndex, 62);
  EXPECT_EQ(queue_[0].count, 2);
}

TEST_F(EnemyTest, BossTwentyAppearsInABurst) {
  wa_stage()->stage = 4;
  wa_sound()->bgm_index[BGM_BOSS] = BGM_TRACK_NONE;
  enemy* b = spawn(20, 0, 0);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(effects_of(1).size(), 4u);
  EXPECT_EQ(effects_of(9).size(), 8u);
  EXPECT_EQ(rand_index, 2 + 4) << "the spot's two draws and one per puff";
}

TEST_F(EnemyTest, BossMusicLogsAFailedTrack) {
  // A negative boss track is logged once; with no_sound set, the later spawn logs nothing.
  wa_sound()->bgm_index[BGM_BOSS] = -3;
  spawn(17);
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "[ERROR] トラック番号に負の値が指定されました。track = -3\n"), 1) << log;
  wa_settings()->no_sound = 1;
  reset_pools();
  spawn(17);
  EXPECT_EQ(count_of(scratch::take_core_log(), "トラック番号"), 0);
  // Each of the two spawns took its spot's two draws.
  EXPECT_EQ(rand_index, 4);  // both spots' draws
}

// ---- find_enemy_spot

class SpotTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // L 100, T 50, R 300, B 150 with the box (-8, -12, 7, 11): w = 16,
    // xr = 184, yr = 100 - 23 - 1 = 76.
    wa_stage()->spawn_area = box4{100, 50, 300, 150};
  }
  // Box width 16 and height 24: xr = 200 - 16 = 184 and yr = 100 - 24 = 76.
  const box4 box_{-8, -12, 7, 11};
};

TEST_F(SpotTest, EachAttemptTakesTwoDraws) {
  // Candidates: (100 + r % 184 + 8, 50 + r' % 76 + 12) = (128, 62), then
  // (183, 106), then (189, 112).
  enemy_spot s{};
  ASSERT_EQ(find_enemy_spot(box_, &s), 0);
  EXPECT_EQ(s.x, 128);
  EXPECT_EQ(s.y, 62);
  EXPECT_EQ(rand_index, 2);

  // The player at w + 32 = 48 pixels is far enough, at 47 not.
  const int cases[][4] = {{80, 128, 62, 2}, {176, 128, 62, 2}, {81, 183, 106, 4}, {128, 183, 106, 4}};
  for (const auto& c : cases) {
    rand_index = 0;
    wa_objects()->player.base.cur.px = c[0];
    ASSERT_EQ(find_enemy_spot(box_, &s), 0) << "player " << c[0];
    EXPECT_EQ(s.x, c[1]) << "player " << c[0];
    EXPECT_EQ(s.y, c[2]) << "player " << c[0];
    EXPECT_EQ(rand_index, c[3]) << "player " << c[0];
  }
}

TEST_F(SpotTest, SolidCellsUnderTheBoxRejectASpot) {
  // The first candidate (128, 62) covers columns 15..16 and rows 6..9.
  for (int attr = 0; attr <= 11; ++attr) {
    // x from 120 to 135 covers 8-pixel columns 15 and 16; y from 50 to 73 covers rows 6 to 9. (16,
    // 9) is the box's bottom-right cell.
    map_->set(16, 9, attr);
    rand_index = 0;
    enemy_spot s{};
    ASSERT_EQ(find_enemy_spot(box_, &s), 0);
    bool solid = attr == 1 || attr == 3 || attr == 5 || attr == 6 || attr == 9 || attr == 10 || attr == 11;
    EXPECT_EQ(s.x, solid ? 183 : 128) << "attribute " << attr;
    EXPECT_EQ(rand_index, solid ? 4 : 2) << "attribute " << attr;
  }
  // A cell just outside the box does not matter.
  map_->set(16, 9, 0);
  // Column 17 starts at x 136 and row 10 at y 80, both just past the box.
  map_->set(17, 9, 1);
  map_->set(16, 10, 1);
  rand_index = 0;
  enemy_spot s{};
  ASSERT_EQ(find_enemy_spot(box_, &s), 0);
  EXPECT_EQ(s.x, 128);
  EXPECT_EQ(rand_index, 2);
}

TEST_F(SpotTest, TallAreasUseTheSecondHeightRule) {
  enemy_spot s{};
  // B - T = 400: D = 377, D - 1 > 256, so yr = D - 141 = 236.
  wa_stage()->spawn_area = box4{100, 0, 300, 400};
  ASSERT_EQ(find_enemy_spot(box_, &s), 0);
  EXPECT_EQ(s.y, 752331144 % 236 + 12);  // 208
  // B - T = 280: D - 1 = 256 exactly, so yr = 256.
  rand_index = 0;
  wa_stage()->spawn_area = box4{100, 0, 300, 280};
  ASSERT_EQ(find_enemy_spot(box_, &s), 0);
  EXPECT_EQ(s.y, 752331144 % 256 + 12);  // 148
  EXPECT_EQ(rand_index, 2);
}

TEST_F(SpotTest, NoSpotFailsWithALogLine) {
  // Too narrow for the box: no draw at all.
  wa_stage()->spawn_area = box4{100, 50, 116, 150};
  // The area width of 16 equals the box width, so xr is 0 and no candidate is drawn; s keeps its
  // values.
  rand_index = 5;
  enemy_spot s{-1, -1};
  EXPECT_EQ(find_enemy_spot(box_, &s), -1);
  EXPECT_EQ(rand_index, 5);
  EXPECT_EQ(s.x, -1);
  // Every candidate near the player: 256 attempts of two draws, which brings
  // the index round to where it started.
  wa_stage()->spawn_area = box4{100, 50, 140, 150};
  wa_objects()->player.base.cur.px = 120;
  EXPECT_EQ(find_enemy_spot(box_, &s), -1);
  EXPECT_EQ(rand_index, 5);
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "[ERROR] find_enemy_spot : 敵の配置場所が見つかりませんでした。\n"), 2) << log;

  // An ordinary enemy without a spot is not spawned; a boss keeps its place.
  enemy* e = spawn(2, 0, 1);
  EXPECT_EQ(e->base.alive, 0);
  EXPECT_EQ(wa_objects()->group_alive[1], 0);
  EXPECT_EQ(active_count(wa_objects()->enemy_pool), 0);
  EXPECT_EQ(active_count(wa_objects()->effect_pool), 0);
  // The failed search still drew 512 values, bringing the index back to 5. The boss is placed at
  // its fixed spot regardless.
  enemy* b = spawn(17, 0, 1);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(b->base.cur.px, 4862);
  EXPECT_EQ(wa_objects()->group_alive[1], 1);
  EXPECT_EQ(rand_index, 5);
}

// ---- delayed shots

int g_fired = 0;
// The enemy passed to the last spy_fire call, so the test can tell which countdown fired.
enemy* g_fired_by = nullptr;
void spy_fire(enemy* e) {
  ++g_fired;
  g_fired_by = e;
}

TEST_F(EnemyTest, ADelayedShotFires59FramesAfterItsFlash) {
  enemy* a = spawn(5);
  enemy* b = spawn(5);
  stack_init(wa_objects()->effect_pool);  // drop the puffs
  a->fire = spy_fire;
  b->fire = spy_fire;
  a->base.cur.x = 1000;
  a->base.cur.y = 2000;
  g_fired = 0;
  int fired_a = -1, fired_b = -1;
  for (int frame = 0; frame < 80; ++frame) {
    if (frame == 0) {
      // The flash, an effect of kind 7, appears at the enemy position plus the offset: 1000 + 256
      // = 1256 and 2000 - 512 = 1488.
      enemy_schedule_shot(a, 256, -512);
      auto flash = effects_of(7);
      ASSERT_EQ(flash.size(), 1u);
      EXPECT_EQ(flash[0]->base.cur.x, 1256);
      EXPECT_EQ(flash[0]->base.cur.y, 1488);
    }
    // b is scheduled on frame 5, so it fires on frame 64. Each shot fires on the 60th countdown,
    // counting the countdown on its scheduling frame.
    if (frame == 5) enemy_schedule_shot(b, 0, 0);
    int before = g_fired;
    enemy_shot_countdown(a);
    if (g_fired != before && g_fired_by == a) fired_a = frame;
    before = g_fired;
    enemy_shot_countdown(b);
    if (g_fired != before && g_fired_by == b) fired_b = frame;
  }
  EXPECT_EQ(fired_a, 59);
  EXPECT_EQ(fired_b, 64);
  EXPECT_EQ(g_fired, 2);
  // One schedule and one firing each moved its index by one.
  EXPECT_EQ(a->shot_read, 1);
  EXPECT_EQ(a->shot_write, 1);
  EXPECT_EQ(last_se(), SE_ENEMY_SHOT);
  // Only the two spawns' spot draws; scheduling and firing draw nothing.
  EXPECT_EQ(rand_index, 4);
}

TEST_F(EnemyTest, PendingShotsNeedALiveEnemyWithAFireRoutine) {
  enemy* e = spawn(5);
  e->fire = spy_fire;
  g_fired = 0;
  // Shots of two consecutive frames of a dying boss still fire.
  e->base.alive = 8;
  enemy_schedule_shot(e, 0, 0);
  enemy_shot_countdown(e);
  enemy_schedule_shot(e, 0, 0);
  for (int i = 1; i < 59; ++i) enemy_shot_countdown(e);
  EXPECT_EQ(g_fired, 0);
  enemy_shot_countdown(e);
  EXPECT_EQ(g_fired, 1);
  enemy_shot_countdown(e);
  EXPECT_EQ(g_fired, 2);
  // Nothing counts down while the slot is free, nor without a fire routine.
  enemy_schedule_shot(e, 0, 0);
  e->base.alive = 0;
  for (int i = 0; i < 70; ++i) enemy_shot_countdown(e);
  EXPECT_EQ(g_fired, 2);
  // The third entry still holds its full count of 60 because no countdown ran.
  EXPECT_EQ(e->shot_ring[2], 60);
  e->base.alive = 1;
  e->fire = nullptr;
  enemy_shot_countdown(e);
  EXPECT_EQ(e->shot_ring[2], 60);
  // The ring wraps at 64.
  e->fire = spy_fire;
  // Writing at 63 wraps the write index to 0, and the read index follows it after firing.
  e->shot_read = 63;
  e->shot_write = 63;
  std::memset(e->shot_ring, 0, sizeof e->shot_ring);
  enemy_schedule_shot(e, 0, 0);
  EXPECT_EQ(e->shot_write, 0);
  for (int i = 0; i < 60; ++i) enemy_shot_countdown(e);
  EXPECT_EQ(g_fired, 3);
  EXPECT_EQ(e->shot_read, 0);
  EXPECT_EQ(rand_index, 2);
}

TEST_F(EnemyTest, ARingOfPendingShotsKeepsFiringRoundAndRound) {
  enemy* e = spawn(5);
  e->fire = spy_fire;
  g_fired = 0;
  // 70 shots one after another, each scheduled when the last has fired: the
  // ring goes round past its 64 entries and every shot fires 59 frames on.
  for (int shot = 1; shot <= 70; ++shot) {
    enemy_schedule_shot(e, 0, 0);
    for (int f = 0; f < 59; ++f) enemy_shot_countdown(e);
    ASSERT_EQ(g_fired, shot - 1) << "shot " << shot;
    enemy_shot_countdown(e);
    ASSERT_EQ(g_fired, shot) << "shot " << shot;
  }
  // 70 shots advance both indices 70 times, so each wraps to 70 & 63 = 6.
  EXPECT_EQ(e->shot_read, 70 & 63);
  EXPECT_EQ(e->shot_write, 70 & 63);
}

}  // namespace
}  // namespace enemytest
