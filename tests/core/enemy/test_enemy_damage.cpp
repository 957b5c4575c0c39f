// Enemy damage: hits, deflections, defeats and their drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/digits.h"
#include "core/base/hit_grid.h"
#include "core/base/sound_rules.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"
#include "core/fx/explosion.h"
#include "core/fx/item.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

// rand_table[0..11]: 1540073764, 752331144, 76821731, 1693337652,
// 1272498449, 1895165310, 769797884, 2050543052, 2096086266, 698797650,
// 685414887, 1797518958 (parities 0 0 1 0 1 0 0 0 0 0 1 0).

class DamageTest : public EnemyTest {
 protected:
  // The hitter faces 6 and stands at (300, 40). Setup stops early if the base fixture failed
  // fatally.
  void SetUp() override {
    EnemyTest::SetUp();
    if (HasFatalFailure()) return;
    attacker_.facing = 6;
    attacker_.cur.x = px_to_fixed(300);
    attacker_.cur.y = px_to_fixed(40);
  }
  // A type-t enemy at (200, 100) with no puff around, combo level and random
  // index at 0.
  enemy* target(int type) {
    // Combo level is cleared before the spawn. The effect pool is then wiped and its free stack
    // rebuilt, so spawn effects are not counted.
    wa_objects()->combo_lv = 0;
    enemy* e = spawn(type, 0, 0);
    std::memset(static_cast<void*>(&wa_objects()->effect_pool), 0, sizeof wa_objects()->effect_pool);
    stack_init(wa_objects()->effect_pool);
    e->base.cur.x = px_to_fixed(200);
    e->base.cur.y = px_to_fixed(100);
    // Random index and last sound are reset, so later checks see only the hit's draws and sound.
    rand_index = 0;
    last_se();
    return e;
  }
  // score reads nine digits and points six digits from the score work.
  static int score() { return digits_value(wa_score()->socre, 9); }
  static int points() { return digits_value(wa_score()->point, 6); }
  object_base attacker_{};
};

// Type 1 is given 1250 damage and left at 0 hit points. It stays alive and its group stays
// counted; only damage below zero defeats it.
TEST_F(DamageTest, DamageDownToZeroLeavesTheEnemyAlive) {
  enemy* e = target(1);
  on_damage_enemy(HIT_BLADE, e, &attacker_, 1250);
  EXPECT_EQ(e->hit_points, 0);
  EXPECT_EQ(e->damaged, 1);
  EXPECT_EQ(e->base.alive, 1);
  EXPECT_EQ(last_se(), SE_ENEMY_DAMAGE);
  EXPECT_EQ(wa_objects()->group_alive[0], 1);
  // One more point defeats it. Its slot and group flag are freed, and the defeat takes eight
  // draws.
  on_damage_enemy(HIT_BLADE, e, &attacker_, 1);
  EXPECT_EQ(e->base.alive, 0);
  EXPECT_EQ(wa_objects()->group_alive[0], 0);
  EXPECT_EQ(active_count(wa_objects()->enemy_pool), 0);
  EXPECT_EQ(last_se(), SE_ENEMY_DOWN);
  EXPECT_EQ(rand_index, 8);
}

TEST_F(DamageTest, DefeatSpawnsExplosionPointSparksRunnerAndCoins) {
  enemy* e = target(1);
  on_damage_enemy(HIT_BLADE, e, &attacker_, 5000);
  object_work* ow = wa_objects();
  // Explosion from draws 0 and 1: ((36 - 127) * 256) >> 8, 136 - 127.
  ASSERT_EQ(active_count(ow->explosion_pool), 1);
  // The explosion uses a scale of 256, so its >> 8 cancels: vx is 36 - 127 = -91.
  EXPECT_EQ(ow->explosion_pool.head->base.cur.vx, -91);
  EXPECT_EQ(ow->explosion_pool.head->base.cur.vy, 9);
  EXPECT_EQ(ow->explosion_pool.head->base.cur.x, px_to_fixed(200));
  // A large explosion of the first palette: four sprites in block 7.
  ow->sprite_cursor = 0;
  ow->explosion_pool.head->base.draw(ow->explosion_pool.head);
  ASSERT_EQ(ow->sprite_cursor, 4);
  EXPECT_EQ(pal(sprite(0)), 7);
  EXPECT_EQ(pal(sprite(3)), 7);
  // Point spark from draws 2 (r1) and 3 (r2).
  auto sparks = effects_of(5);
  ASSERT_EQ(sparks.size(), 1u);
  // The spark's vx is draw 3's low ten bits minus 512. Its vy is -512 minus draw 2's low eight
  // bits.
  EXPECT_EQ(sparks[0]->base.cur.vx, (1693337652 & 1023) - 512);  // -460
  EXPECT_EQ(sparks[0]->base.cur.vy, -512 - (76821731 & 255));    // -739
  // Runner: draw 4 is odd, so it faces left.
  auto runners = effects_of(6);
  ASSERT_EQ(runners.size(), 1u);
  // Draw 4 is 1272498449, which is odd.
  EXPECT_EQ(runners[0]->base.facing, FACING_LEFT);
  EXPECT_EQ(runners[0]->base.cur.vy, -2048);
  EXPECT_EQ(runners[0]->base.map_box.x2, 8);
  EXPECT_TRUE(effects_of(4).empty()) << "no multiplier at combo 0";
  // Three coins from draws 5, 6, 7: angles 446, 444, 396.
  ASSERT_EQ(active_count(ow->item_pool), 3);
  const item* newest = ow->item_pool.head;
  EXPECT_EQ(newest->base.cur.vx, 4 * cos_table[396]);
  EXPECT_EQ(newest->base.cur.vy, 5 * sin_table[396]);
  EXPECT_EQ(newest->next->next->base.cur.vx, 4 * cos_table[446]);
  EXPECT_EQ(newest->kind, 0);
  EXPECT_EQ(newest->level, 0);
  // Each defeat adds one to the bomb charge.
  EXPECT_EQ(wa_score()->bomb_charge, 1);
  EXPECT_EQ(rand_index, 8);
}

// The score doubles with each combo level from 300, while points follow their own table. Each
// level adds one point spark, and a multiplier effect (param = level) appears above 0.
TEST_F(DamageTest, ScorePointsAndDrawsByComboLevel) {
  struct Case {
    int combo, score, points;
  } cases[] = {{0, 300, 100}, {1, 600, 300}, {2, 1200, 500}, {3, 2400, 700}, {4, 4800, 1000}, {5, 9600, 3000}};
  for (const Case& c : cases) {
    reset_pools();
    std::memset(wa_score(), 0, sizeof *wa_score());
    enemy* e = target(2);
    wa_objects()->combo_lv = c.combo;
    wa_objects()->combo_timer = 17;
    on_damage_enemy(HIT_BLADE, e, &attacker_, 9999);
    SCOPED_TRACE("combo " + std::to_string(c.combo));
    EXPECT_EQ(score(), c.score);
    EXPECT_EQ(points(), c.points);
    EXPECT_EQ(effects_of(5).size(), static_cast<size_t>(c.combo + 1));
    auto mult = effects_of(4);
    ASSERT_EQ(mult.size(), c.combo > 0 ? 1u : 0u);
    if (c.combo > 0) {
      EXPECT_EQ(mult[0]->param, c.combo);
    }
    // Coins keep the combo level they were dropped at.
    ASSERT_NE(wa_objects()->item_pool.head, nullptr);
    EXPECT_EQ(wa_objects()->item_pool.head->level, c.combo);
    // Combo level rises by one to a cap of 5. The timer is refilled to 480 whatever it held
    // before.
    EXPECT_EQ(wa_objects()->combo_lv, c.combo < 5 ? c.combo + 1 : 5);
    EXPECT_EQ(wa_objects()->combo_timer, 480);
    // Draws: 2 for the explosion, 2 per spark, 1 for the runner and 3 for coins. At combo 5 that
    // is 2 + 12 + 1 + 3 = 18.
    EXPECT_EQ(rand_index, 2 + 2 * (c.combo + 1) + 1 + 3);
  }
  // Type 11 scores double, type 13 drops five coins.
  reset_pools();
  std::memset(wa_score(), 0, sizeof *wa_score());
  enemy* e = target(11);
  wa_objects()->combo_lv = 2;
  on_damage_enemy(HIT_DASH, e, &attacker_, 9999);
  // 600 << 2 = 2400.
  EXPECT_EQ(score(), 2400);
  reset_pools();
  e = target(13);
  on_damage_enemy(HIT_BLADE, e, &attacker_, 9999);
  EXPECT_EQ(active_count(wa_objects()->item_pool), 5);
  // Five coins take five draws: 2 + 2 + 1 + 5 = 10.
  EXPECT_EQ(rand_index, 2 + 2 + 1 + 5);
}

TEST_F(DamageTest, EveryOrdinaryTypeScoresDoublingWithTheComboAndDropsItsCoins) {
  struct Group {
    std::vector<int> types;
    int score, coins;  // score at combo level 0
  } groups[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}, 300, 3},
      {{11}, 600, 3},
      {{13, 14, 15, 16}, 500, 5},
  };
  for (const Group& g : groups) {
    for (int type : g.types) {
      for (int combo = 0; combo <= 5; ++combo) {
        SCOPED_TRACE(testing::Message() << "type " << type << " combo " << combo);
        reset_pools();
        std::memset(wa_score(), 0, sizeof *wa_score());
        enemy* e = target(type);
        wa_objects()->combo_lv = combo;
        // hit_points + 1 always takes the target below zero, whatever its type.
        on_damage_enemy(HIT_BOMB, e, &attacker_, e->hit_points + 1);
        // The base score is shifted left by the combo level, so level 5 gives 32 times the base.
        EXPECT_EQ(score(), g.score << combo);
        EXPECT_EQ(active_count(wa_objects()->item_pool), g.coins);
      }
    }
  }
}

// Each row gives a boss type, its flat score and its coins on levels 2 and 3. Type 22 scores
// nothing and drops nothing; type 23 scores but drops no coins.
TEST_F(DamageTest, EveryBossScoresFlatAndScattersItsBigCoins) {
  struct Case {
    int type, score, coins;  // coins on NORMAL and HARD; EASY and NOVICE raise them to 32
  } cases[] = {
      {17, 40000, 16}, {18, 40000, 16}, {19, 40000, 16}, {20, 40000, 16}, {21, 40000, 16}, {22, 0, 0}, {23, 40000, 0},
  };
  for (const Case& c : cases) {
    for (int level = 0; level < 4; ++level) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << level);
      reset_pools();
      std::memset(wa_score(), 0, sizeof *wa_score());
      wa_video()->sp_transfer_count = 0;
      wa_settings()->game_level = level;
      wa_objects()->combo_lv = 3;
      // The boss is taken straight from the pool with 0 hit points, so a 1-point hit defeats it.
      enemy* b = pool_appear(wa_objects()->enemy_pool);
      ASSERT_NE(b, nullptr);
      b->type = c.type;
      b->group = -1;
      b->base.alive = BOSS_SPAWNED;
      b->hit_points = b->max_hit_points = 0;
      rand_index = 0;
      on_damage_boss(HIT_BLADE, b, &attacker_, 1);
      EXPECT_EQ(b->base.alive, BOSS_DYING);
      EXPECT_EQ(score(), c.score);
      EXPECT_EQ(points(), 0);
      // Levels 0 and 1 raise a nonzero coin count to 32.
      const int coins = c.coins > 0 && level <= 1 ? 32 : c.coins;
      EXPECT_EQ(active_count(wa_objects()->item_pool), coins);
      // Each big coin takes ten draws.
      EXPECT_EQ(rand_index, 10 * coins);
      stack_push(b);
    }
  }
}

TEST_F(DamageTest, XviModeAddsEightSmallExplosions) {
  wa_settings()->xvi_mode = 1;
  enemy* e = target(1);
  on_damage_enemy(HIT_BLADE, e, &attacker_, 5000);
  // XVI mode adds eight small explosions, each taking two draws: 8 + 16 = 24.
  EXPECT_EQ(active_count(wa_objects()->explosion_pool), 9);
  EXPECT_EQ(rand_index, 8 + 16);
  // Oldest first: the large one (draws 0 and 1), then the small ones at
  // spread 1536; the first takes 227 and 52: (100 x 1536) >> 8, (-75 x 1536) >> 8.
  std::vector<explosion*> all;
  // Inserting at the front reverses the list, so all[0] is the oldest explosion.
  for (explosion* x = wa_objects()->explosion_pool.head; x; x = x->next) all.insert(all.begin(), x);
  ASSERT_EQ(all.size(), 9u);
  // The small explosions use draws 8 onward, after the eight the defeat itself takes; 100 × 6 =
  // 600 and -75 × 6 = -450.
  EXPECT_EQ(all[1]->base.cur.vx, 600);
  EXPECT_EQ(all[1]->base.cur.vy, -450);
  wa_objects()->sprite_cursor = 0;
  all[1]->base.draw(all[1]);
  EXPECT_EQ(wa_objects()->sprite_cursor, 1) << "a small one";
}

TEST_F(DamageTest, FullPoolsKeepTheDrawsThatDoNotDependOnThem) {
  enemy* e = target(1);
  // Sixteen esp_vec effects fill the effect pool that sparks and runners come from.
  for (int i = 0; i < 16; ++i) ASSERT_NE(appear_esp_vec(0, 0, 0, 0, 0), nullptr);
  on_damage_enemy(HIT_BLADE, e, &attacker_, 5000);
  // Explosion 2, point spark 2, no runner draw, coins 3.
  EXPECT_EQ(rand_index, 7);
  EXPECT_EQ(active_count(wa_objects()->item_pool), 3);

  // With no free explosion either, the explosion takes no draw; with no free
  // item the coins' draws are still taken.
  reset_pools();
  e = target(1);
  for (int i = 0; i < 16; ++i) appear_esp_vec(0, 0, 0, 0, 0);
  for (int i = 0; i < 16; ++i) appear_exp(1, 0, 0, 0);
  // Sixteen explosions and 32 items fill those pools.
  for (int i = 0; i < 32; ++i) appear_item(0, 0, 0, 0, 0);
  rand_index = 0;
  on_damage_enemy(HIT_BLADE, e, &attacker_, 5000);
  // With explosions full, the explosion takes no draws, while the point spark and coins still take
  // theirs: 0 + 2 + 3 = 5.
  EXPECT_EQ(rand_index, 5);
  EXPECT_EQ(active_count(wa_objects()->item_pool), 32);
}

TEST_F(DamageTest, TheFifteenthDefeatChargesTheBombOnce) {
  // SE_ENEMY_DOWN may not interrupt SE_BOMB_CHARGE, so the spy shows it.
  wa_sound()->se[SE_ENEMY_DOWN].priority = 5;
  wa_objects()->player.base.cur.x = px_to_fixed(120);
  wa_objects()->player.base.cur.y = px_to_fixed(180);
  // A charge of 14 means this defeat is the fifteenth.
  wa_score()->bomb_charge = 14;
  on_damage_enemy(HIT_BLADE, target(1), &attacker_, 5000);
  EXPECT_EQ(wa_score()->bomb_charge, 15);
  auto ring = effects_of(9);
  // The ring has eight type 9 effects, all at the player's position.
  ASSERT_EQ(ring.size(), 8u);
  for (const effect* s : ring) {
    EXPECT_EQ(s->base.cur.x, px_to_fixed(120));
    EXPECT_EQ(s->base.cur.y, px_to_fixed(180));
  }
  // Angles step by 64 and are pushed at the head, so ring[7] is angle 0 and ring[0] is angle 448.
  EXPECT_EQ(ring[7]->base.cur.vx, 510);  // angle 0 first
  EXPECT_EQ(ring[0]->base.cur.vx, 360);  // angle 448 last
  EXPECT_EQ(ring[0]->base.cur.vy, -360);
  EXPECT_EQ(ring[1]->base.cur.vy, -510);  // angle 384
  EXPECT_EQ(last_se(), SE_BOMB_CHARGE);
  EXPECT_EQ(rand_index, 8);

  reset_pools();
  on_damage_enemy(HIT_BLADE, target(1), &attacker_, 5000);
  // A charge of 15 stays at 15; no ring appears and the usual defeat sound plays.
  EXPECT_EQ(wa_score()->bomb_charge, 15);
  EXPECT_TRUE(effects_of(9).empty());
  EXPECT_EQ(last_se(), SE_ENEMY_DOWN);
  EXPECT_EQ(rand_index, 8);
}

// slash turns away HIT_BLADE and HIT_RING_CHARGE. most turns away HIT_DASH and both ring kinds.
// front always turns away HIT_RING_CHARGE, turns away HIT_BLADE and HIT_DASH only when the enemy
// faces 4, and never turns away bombs or released rings.
TEST_F(DamageTest, GuardsTurnAwayTheirKinds) {
  enum { SLASH, MOST, FRONT };
  struct Case {
    int guard, kind, enemy_facing;
    bool deflected;
  } cases[] = {
      {SLASH, HIT_BLADE, 6, true},          {SLASH, HIT_RING_CHARGE, 6, true},
      {SLASH, HIT_DASH, 6, false},          {SLASH, HIT_BOMB, 6, false},
      {SLASH, HIT_RING_RELEASED, 6, false}, {MOST, HIT_BLADE, 4, false},
      {MOST, HIT_BOMB, 4, false},           {MOST, HIT_DASH, 4, true},
      {MOST, HIT_RING_CHARGE, 4, true},     {MOST, HIT_RING_RELEASED, 4, true},
      {FRONT, HIT_RING_CHARGE, 6, true},    {FRONT, HIT_BLADE, 4, true},
      {FRONT, HIT_BLADE, 6, false},         {FRONT, HIT_DASH, 4, true},
      {FRONT, HIT_DASH, 6, false},          {FRONT, HIT_BOMB, 4, false},
      {FRONT, HIT_RING_RELEASED, 4, false},
  };
  const object_hit_fn guards[] = {on_damage_enemy_guard_slash, on_damage_enemy_guard_most, on_damage_enemy_guard_front};
  for (const Case& c : cases) {
    reset_pools();
    enemy* e = target(4);  // 40000 hit points
    e->base.facing = c.enemy_facing;
    // work[0] is cleared so no cooldown applies; a deflect sets it to 2.
    attacker_.work[0] = 0;
    guards[c.guard](c.kind, e, &attacker_, 100);
    SCOPED_TRACE("guard " + std::to_string(c.guard) + " kind " + std::to_string(c.kind) + " facing " +
                 std::to_string(c.enemy_facing));
    auto sparks = effects_of(8);
    if (c.deflected) {
      EXPECT_EQ(e->hit_points, 40000);
      EXPECT_EQ(e->damaged, 0);
      EXPECT_EQ(attacker_.work[0], 2);
      // most makes three sparks at the enemy's position at three times the speed. The others make
      // one at the hitter's position. The first spark's angle is draw 0's low nine bits.
      const int n = c.guard == MOST ? 3 : 1, s = c.guard == MOST ? 3 : 1;
      ASSERT_EQ(sparks.size(), static_cast<size_t>(n));
      const effect* first = sparks.back();
      EXPECT_EQ(first->base.cur.x, c.guard == MOST ? px_to_fixed(200) : px_to_fixed(300));
      EXPECT_EQ(first->base.cur.vx, s * cos_table[1540073764 & 511]);
      EXPECT_EQ(first->base.cur.vy, s * sin_table[1540073764 & 511]);
      EXPECT_EQ(last_se(), SE_DASH_HIT);
      EXPECT_EQ(rand_index, n);
    } else {
      // An unturned 100-point hit leaves 40000 - 100 = 39900.
      EXPECT_EQ(e->hit_points, 39900);
      EXPECT_EQ(e->damaged, 1);
      EXPECT_EQ(attacker_.work[0], 0);
      EXPECT_TRUE(sparks.empty());
      EXPECT_EQ(last_se(), SE_ENEMY_DAMAGE);
      EXPECT_EQ(rand_index, 0);
    }
  }
}

TEST_F(DamageTest, ADeflectWithinTheCooldownDoesNothingAtAll) {
  enemy* e = target(16);
  // A nonzero work[0] is a running cooldown, so the deflect is skipped entirely. It makes no
  // damage, no sparks, no sound and no draw.
  attacker_.work[0] = 1;
  on_damage_enemy_guard_most(HIT_DASH, e, &attacker_, 100);
  EXPECT_EQ(e->hit_points, 32000);
  EXPECT_EQ(e->damaged, 0);
  EXPECT_EQ(attacker_.work[0], 1);
  EXPECT_EQ(active_count(wa_objects()->effect_pool), 0);
  EXPECT_EQ(last_se(), -1);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(DamageTest, BossDefeatScattersBigCoinsAndStartsDying) {
  wa_sound()->bgm_index[BGM_BOSS] = BGM_TRACK_NONE;
  wa_settings()->game_level = 1;  // NOVICE: 32 big coins
  enemy* b = target(17);
  ASSERT_EQ(b->hit_points, 150000);
  // 150000 damage leaves exactly 0, so the boss only flashes.
  on_damage_boss(HIT_BLADE, b, &attacker_, 150000);
  EXPECT_EQ(b->base.alive, BOSS_SPAWNED);
  EXPECT_EQ(b->damaged, 1) << "the hit flashes it";
  EXPECT_EQ(last_se(), SE_ENEMY_DAMAGE);
  b->base.frames = 77;
  // One more point defeats it and restarts frames at 0. The boss keeps its slot while dying.
  on_damage_boss(HIT_BLADE, b, &attacker_, 1);
  EXPECT_EQ(b->base.alive, BOSS_DYING);
  EXPECT_EQ(b->base.frames, 0);
  EXPECT_EQ(active_count(wa_objects()->enemy_pool), 1) << "kept while dying";
  EXPECT_EQ(score(), 40000);
  EXPECT_EQ(points(), 0);
  // The combo goes from 0 to 1 and the timer to 480. The bomb charge is untouched, and the player
  // gets 600 frames of invincibility without blinking.
  EXPECT_EQ(wa_objects()->combo_lv, 1);
  EXPECT_EQ(wa_objects()->combo_timer, 480);
  EXPECT_EQ(wa_score()->bomb_charge, 0);
  EXPECT_EQ(wa_objects()->player.invincible, 600);
  EXPECT_EQ(wa_objects()->player.no_blink, 1);
  EXPECT_EQ(active_count(wa_objects()->explosion_pool), 0);
  EXPECT_EQ(active_count(wa_objects()->effect_pool), 0);
  EXPECT_EQ(last_se(), -1);
  // One sprite transfer is queued: two entries from offset 82 into slot 127.
  ASSERT_EQ(wa_video()->sp_transfer_count, 1);
  EXPECT_EQ(queue_[0].offsetIndex, 82);
  EXPECT_EQ(queue_[0].targetIndex, 64 + 63);
  EXPECT_EQ(queue_[0].count, 2);
  ASSERT_EQ(active_count(wa_objects()->item_pool), 32);
  // The first coin: a = 320 + (draw 0 & 127) = 356; draws 1..9 hold two odd
  // values, so vy = (4 + 2) * sin a.
  const item* first = &wa_objects()->item_pool.records[0];
  EXPECT_EQ(first->kind, 1);
  EXPECT_EQ(first->level, 99);
  EXPECT_EQ(first->base.cur.vx, 4 * cos_table[356]);
  EXPECT_EQ(first->base.cur.vy, 6 * sin_table[356]);
  // 32 coins × 10 draws = 320.
  EXPECT_EQ(rand_index, 320);
  // A dying boss ignores every hit.
  on_damage_boss(HIT_BOMB, b, &attacker_, 5000);
  // The hit points stay at 150000 - 150000 - 1 = -1, and no draw is taken.
  EXPECT_EQ(b->hit_points, -1);
  EXPECT_EQ(rand_index, 320);
}

TEST_F(DamageTest, BossDefeatShowsItsStagesDownPatterns) {
  wa_sound()->bgm_index[BGM_BOSS] = BGM_TRACK_NONE;
  // The table is indexed by stage, 1..6; index 0 is unused.
  const int offsets[7] = {0, 82, 250, 178, 170, 210, 146};
  for (int stage = 1; stage <= 6; ++stage) {
    reset_pools();
    wa_stage()->stage = stage;
    wa_video()->sp_transfer_count = 0;
    enemy* b = target(17);
    on_damage_boss(HIT_BLADE, b, &attacker_, b->hit_points + 1);
    ASSERT_EQ(wa_video()->sp_transfer_count, 1) << stage;
    EXPECT_EQ(queue_[0].offsetIndex, offsets[stage]) << stage;
    EXPECT_EQ(queue_[0].targetIndex, 64 + 63);
  }
}

TEST_F(DamageTest, BossDropsByLevel) {
  wa_sound()->bgm_index[BGM_BOSS] = BGM_TRACK_NONE;
  struct Case {
    int level, type, coins;
  } cases[] = {{0, 17, 32}, {1, 18, 32}, {2, 17, 16}, {3, 18, 16}, {0, 22, 0}};
  // NOVICE and EASY give 32 coins and the two harder levels 16, while type 22 gives none on any
  // level.
  for (const Case& c : cases) {
    reset_pools();
    wa_settings()->game_level = c.level;
    enemy* b = target(c.type);
    on_damage_boss(HIT_BLADE, b, &attacker_, b->hit_points + 1);
    EXPECT_EQ(active_count(wa_objects()->item_pool), c.coins) << c.level << " " << c.type;
    EXPECT_EQ(rand_index, 10 * c.coins) << c.level << " " << c.type;
  }
}

}  // namespace
}  // namespace enemytest
