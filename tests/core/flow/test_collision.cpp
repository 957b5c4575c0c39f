// The collision passes: who hits whom in the grid cells, once per pass,
// and what each hit costs.
#include <gtest/gtest.h>

#include <vector>

#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/flow/collision.h"
#include "tests/core/common/collision_fixture.h"

namespace {

using namespace collisiontest;

// An enemy registered twice and covering four cells still takes exactly one blade hit per
// check_collisions call, and the next call hits it again, so the once-per-victim rule holds only
// within one call.
TEST_F(Collision, EachVictimIsHitOncePerPassAndAgainNextFrame) {
  enemy* e = add_enemy(64, 64, {-20, -20, 20, 20});  // four cells
  grid_entry_enemy(&e->base);                        // registered twice by mistake
  blade_record* b = blade(64, 64);                   // four cells too
  check_collisions();
  ASSERT_EQ(g_calls.size(), 1u);
  // A HitCall holds the kind, the record being hit, the attacker's base and the damage; the blade
  // deals 300 here.
  EXPECT_EQ(g_calls[0], (HitCall{HIT_BLADE, e, &b->base, 300}));
  check_collisions();
  EXPECT_EQ(g_calls.size(), 2u);
  // A second attacker in the same frame is its own pass.
  subweapon* w = pool_appear(wa_objects()->subweapon_pool);
  ASSERT_NE(w, nullptr);
  place(&w->base, 64, 64, {-24, -12, 24, 12});
  w->hit_kind = HIT_BLADE;
  w->damage = 160;
  // With the log cleared, one call now runs the blade's pass and then the sub-weapon's, so the
  // same enemy appears twice: once per attacker, the sub-weapon second with its own 160.
  g_calls.clear();
  check_collisions();
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1], (HitCall{HIT_BLADE, e, &w->base, 160}));
}

// A record whose alive is 0 takes no part even while it is still entered in the grid, whether it
// is the victim or the attacker; a ring in state 1 runs no pass at all.
TEST_F(Collision, InactiveObjectsTakeNoPart) {
  enemy* e = add_enemy(100, 100);
  blade_record* b = blade(100, 100);
  e->base.alive = 0;  // released after it registered
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
  e->base.alive = 1;
  b->base.alive = 0;
  subweapon* w = pool_appear(wa_objects()->subweapon_pool);
  ASSERT_NE(w, nullptr);
  place(&w->base, 100, 100, {-24, -12, 24, 12});
  w->base.alive = 0;
  ring(1, 100, 100);  // orbiting: no pass
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Collision, NothingCollidesOutsideTheView) {
  // Partly on the view: hit normally.
  enemy* e = add_enemy(-5, 128, {-10, -10, 10, 10});
  blade(10, 128);
  check_collisions();
  EXPECT_EQ(g_calls.size(), 1u);
  // The attacker wholly off the view hits nothing, though the boxes overlap.
  g_calls.clear();
  // The blade at -27 keeps an overlap with the enemy, which hit_test_rect on a copy of its base
  // confirms, so only the view test leaves the log empty.
  blade(-27, 128);
  object_base probe = wa_objects()->blade.base;
  ASSERT_EQ(hit_test_rect(&e->base, &probe), 1);
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
  // Both off the view together.
  g_calls.clear();
  // The grids are emptied so that only the two new records, both wholly off the view, take part.
  clear_hit_grids();
  add_enemy(-100, 128);
  blade(-100, 128);
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
}

// Every attacker sits on one spot. Expected order: the blade, then the sub-weapons newest first
// (the bomb, then the older blade), the released ring on the enemy and then the bullet, the dash
// on the enemy and then the bullet, and last the item picked up by the player; the dash's 450
// matches blade level 2.
TEST_F(Collision, PassesRunInOrder) {
  object_work* ow = wa_objects();
  wa_score()->lv_blade = 2;
  enemy* e = add_enemy(128, 128);
  enemy_bullet* bl = add_bullet(128, 128);
  item* it = add_item(128, 128);
  blade_record* b = blade(128, 128);
  subweapon* older = pool_appear(ow->subweapon_pool);
  subweapon* newer = pool_appear(ow->subweapon_pool);
  ASSERT_TRUE(older && newer);
  place(&older->base, 128, 128, {-24, -12, 24, 12});
  older->hit_kind = HIT_BLADE;
  older->damage = 160;
  place(&newer->base, 128, 128, {-128, -128, 128, 128});
  newer->hit_kind = HIT_BOMB;
  newer->damage = 150;
  ring_record* r = ring(4, 128, 128, 200);  // released
  player_record* p = player(6, 128, 128);   // dashing
  p->base.hit = knock_back_player;          // must not be called

  check_collisions();
  // clang-format off
  const std::vector<HitCall> want = {
      {HIT_BLADE, e, &b->base, 300},         {HIT_BOMB, e, &newer->base, 150},
      {HIT_BLADE, e, &older->base, 160},     {HIT_RING_RELEASED, e, &r->base, 200},
      {HIT_RING_RELEASED, bl, &r->base, 200}, {HIT_DASH, e, &p->base, 450},
      {HIT_DASH, bl, &p->base, 5},           {HIT_ITEM, it, &p->base, 1},
  };
  // clang-format on
  EXPECT_EQ(g_calls, want);
  // The dashing player keeps state 6, because no pass here hurts it and so its knock-back callback
  // is never reached.
  EXPECT_EQ(p->base.alive, 6);
  EXPECT_EQ(bl->base.alive, 1);  // the bullet's own callback decides
}

// The ring's half-size is 30 in state 3 and 60 in states 4 and 5; the charging ring deals
// HIT_RING_CHARGE for 30, and the released and returning ring deal HIT_RING_RELEASED for 175. Each
// case sits just inside or just past the overlap limit.
TEST_F(Collision, RingBoxKindAndDamageByState) {
  struct Case {
    int32_t state;
    int32_t distance;  // pixels between the ring's centre and the enemy's
    bool hits;
    int32_t kind, damage, half;
  };
  // Enemy box +-4: the limit is (60 + 8) >> 1 = 34 charging, 64 released.
  const Case cases[] = {
      {3, 34, true, HIT_RING_CHARGE, 30, 30},    {3, 35, false, 0, 0, 30},
      {4, 64, true, HIT_RING_RELEASED, 175, 60}, {4, 65, false, 0, 0, 60},
      {5, 45, true, HIT_RING_RELEASED, 175, 60},
  };
  for (const auto& c : cases) {
    // SetUp runs again so each case starts from the fixture's fresh state and an empty log.
    SetUp();
    enemy* e = add_enemy(100 + c.distance, 100, {-4, -4, 4, 4});
    enemy_bullet* bl = add_bullet(100 + c.distance, 100, {-4, -4, 4, 4});
    ring_record* r = ring(c.state, 100, 100);
    check_collisions();
    // check_collisions writes the box from the state even when nothing is hit, so the box is
    // checked before the branch on hits.
    EXPECT_EQ(r->base.hit_box.x1, -c.half) << c.state;
    EXPECT_EQ(r->base.hit_box.y2, c.half) << c.state;
    if (!c.hits) {
      EXPECT_TRUE(g_calls.empty()) << c.state << " at " << c.distance;
      continue;
    }
    const std::vector<HitCall> want = {{c.kind, e, &r->base, c.damage}, {c.kind, bl, &r->base, c.damage}};
    EXPECT_EQ(g_calls, want) << c.state << " at " << c.distance;
  }
}

TEST_F(Collision, RingOffTheViewTestsNothing) {
  add_enemy(-5, 100, {-10, -10, 10, 10});
  // With half-size 60, the ring at -70 lies wholly left of the view while the enemy reaches 5. The
  // pass is skipped, but the box is still set.
  ring_record* r = ring(4, -70, 100);  // box -130 .. -10
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(r->base.hit_box.x2, 60);
}

// Only a ring in state 4 or 5, or the dash, with work[1] at 1 and an enemy among its victims
// causes the stop. The stop sets hitstop_flag, clears work[1] and sets se_wait to 7. A hit on the
// bullet alone never stops.
TEST_F(Collision, HitStopOnceOnTheFirstEnemyHitOfARingReleaseOrADash) {
  struct Case {
    const char* name;
    int32_t ring_state;  // 0: the dash instead
    int32_t ready;
    bool enemy_there;
    bool want_stop;
  };
  const Case cases[] = {
      {"released ring", 4, 1, true, true},
      {"returning ring", 5, 1, true, true},
      {"ring already stopped once", 4, 0, true, false},
      {"charging ring never stops", 3, 1, true, false},
      {"ring hitting only a bullet", 4, 1, false, false},
      {"dash", 0, 1, true, true},
      {"dash already stopped once", 0, 0, true, false},
      {"dash hitting only a bullet", 0, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.enemy_there) add_enemy(100, 100);
    add_bullet(100, 100);
    object_base* attacker;
    if (c.ring_state != 0) {
      attacker = &ring(c.ring_state, 100, 100)->base;
      // The ring cases place a normal player away from the others and make it invincible, so the
      // call count holds only the ring's hits.
      player(1, 200, 200)->invincible = 60;
    } else {
      attacker = &player(6, 100, 100)->base;
    }
    attacker->work[1] = c.ready;
    check_collisions();
    // The enemy is hit before the bullet, giving two calls, or one when only the bullet is there.
    EXPECT_EQ(g_calls.size(), c.enemy_there ? 2u : 1u);
    EXPECT_EQ(wa_objects()->hitstop_flag, c.want_stop ? 1 : 0);
    EXPECT_EQ(attacker->work[1], c.want_stop ? 0 : c.ready);
    EXPECT_EQ(wa_sound()->se_wait, c.want_stop ? 7 : 0) << "SE_DASH_HIT";
    if (!c.want_stop) continue;
    // The next frame of the same attack hits again without a stop.
    wa_objects()->hitstop_flag = 0;
    check_collisions();
    EXPECT_EQ(wa_objects()->hitstop_flag, 0);
    EXPECT_EQ(g_calls.size(), 4u);
  }
}

TEST_F(Collision, DashDamageByBladeLevel) {
  // Dash damage is 350 plus 50 per blade level, from 350 at level 0 to 600 at level 5.
  const int32_t want[] = {350, 400, 450, 500, 550, 600};
  for (int32_t lv = 0; lv <= 5; ++lv) {
    SetUp();
    wa_score()->lv_blade = lv;
    enemy* e = add_enemy(100, 100);
    player_record* p = player(6, 100, 100);
    check_collisions();
    ASSERT_EQ(g_calls.size(), 1u) << lv;
    EXPECT_EQ(g_calls[0], (HitCall{HIT_DASH, e, &p->base, want[lv]}));
  }
}

// A normal player takes one body hit from each overlapping enemy, in order of entry. Once its hit
// callback is knock_back_player, the first hit ends the enemy pass and the bullet pass is skipped,
// so the bullet stays alive.
TEST_F(Collision, EnemyBodiesHurtTheNormalPlayerUntilItIsDamaged) {
  enemy* e1 = add_enemy(100, 100);
  enemy* e2 = add_enemy(110, 100);
  player_record* p = player(1, 100, 100);
  check_collisions();
  const std::vector<HitCall> both = {{HIT_ENEMY_BODY, p, &e1->base, 1}, {HIT_ENEMY_BODY, p, &e2->base, 1}};
  EXPECT_EQ(g_calls, both);

  // Knocked back by the first: the pass stops, and the bullet pass does not run.
  g_calls.clear();
  enemy_bullet* bl = add_bullet(100, 100);
  p->base.hit = knock_back_player;
  check_collisions();
  const std::vector<HitCall> first = {{HIT_ENEMY_BODY, p, &e1->base, 1}};
  EXPECT_EQ(g_calls, first);
  EXPECT_EQ(bl->base.alive, 1);
}

TEST_F(Collision, PlayerIsSparedWhileInvincibleOrNotNormal) {
  struct Case {
    int32_t state, invincible;
    bool hurt;
  };
  // Only state 1 with invincible at 0 or below is hurt, so -1 counts as not invincible. When hurt,
  // both the body and the bullet hit and the bullet is released.
  const Case cases[] = {{1, 0, true},  {1, -1, true}, {1, 1, false}, {3, 0, false},
                        {4, 0, false}, {7, 0, false}, {8, 0, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SetUp();
    add_enemy(100, 100);
    enemy_bullet* bl = add_bullet(100, 120);
    player_record* p = player(c.state, 100, 100);
    p->invincible = c.invincible;
    check_collisions();
    EXPECT_EQ(g_calls.size(), c.hurt ? 2u : 0u) << c.state << " / " << c.invincible;
    EXPECT_EQ(bl->base.alive, c.hurt ? 0 : 1) << c.state << " / " << c.invincible;
  }
}

TEST_F(Collision, BulletThatHitsThePlayerIsReleased) {
  object_work* ow = wa_objects();
  enemy_bullet* b0 = add_bullet(100, 110);
  enemy_bullet* b1 = add_bullet(100, 120);
  player_record* p = player(1, 100, 100);
  check_collisions();
  const std::vector<HitCall> want = {{HIT_ENEMY_BULLET, p, &b0->base, 1}, {HIT_ENEMY_BULLET, p, &b1->base, 1}};
  EXPECT_EQ(g_calls, want);
  // A bullet that hits the player goes back to its pool, so with both gone the active list is
  // empty and top is back at 15.
  EXPECT_EQ(b0->base.alive, 0);
  EXPECT_EQ(b1->base.alive, 0);
  EXPECT_EQ(ow->bullet_pool.head, nullptr);
  EXPECT_EQ(ow->bullet_pool.top, 15);

  // With the knock-back the pass stops after the first bullet.
  SetUp();
  b0 = add_bullet(100, 110);
  b1 = add_bullet(100, 120);
  p = player(1, 100, 100);
  p->base.hit = knock_back_player;
  check_collisions();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].other, &b0->base);
  EXPECT_EQ(b0->base.alive, 0);
  EXPECT_EQ(b1->base.alive, 1);
  EXPECT_EQ(wa_objects()->bullet_pool.head, b1);
}

TEST_F(Collision, ItemsArePickedUpInEveryPlayerState) {
  // Pickup ignores both the player's state and its invincible count.
  for (int32_t state : {0, 1, 3, 4, 6, 7, 8}) {
    SetUp();
    item* it = add_item(100, 120);
    player_record* p = player(state, 100, 100);
    p->invincible = 90;
    check_collisions();
    ASSERT_EQ(g_calls.size(), 1u) << state;
    EXPECT_EQ(g_calls[0], (HitCall{HIT_ITEM, it, &p->base, 1})) << state;
  }
  // The player's box off the view picks up nothing.
  SetUp();
  add_item(5, 100);
  player(1, -40, 100);
  // check_item_pickup alone is called so that only the item pass can add to the log.
  check_item_pickup();
  EXPECT_TRUE(g_calls.empty());
}

// check_item_pickup runs only the item pass: the enemy, the bullet and the blade on the same spot
// add no calls.
TEST_F(Collision, ItemPickupAloneTestsNothingElse) {
  add_enemy(100, 100);
  add_bullet(100, 100);
  blade(100, 100);
  item* it = add_item(100, 100);
  player_record* p = player(1, 100, 100);
  check_item_pickup();
  const std::vector<HitCall> want = {{HIT_ITEM, it, &p->base, 1}};
  EXPECT_EQ(g_calls, want);
}

}  // namespace
