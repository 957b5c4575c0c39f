// The stage-1 boss.
#include <gtest/gtest.h>

#include "core/base/map_collision.h"
#include "core/fx/explosion.h"
#include "records/units.h"
#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BANK;
using bosstest::BossTest;

// Fixture for the stage-1 boss; it adds a search for a random index that makes the boss start
// walking in a chosen direction.
class Boss17 : public BossTest {
 protected:
  // The first index whose walk draw (after the two spot draws) starts a
  // walk with the given parity.
  static int32_t index_for_walk(int parity) {
    // Only the first 512 indices are tried. Spawning uses two draws to place the boss, so the walk
    // draw for index i is draw_at(i + 2). A low byte below 64 starts a walk, and bit 0 picks the
    // way: 1 walks right, 0 walks left.
    for (int32_t i = 0; i < 512; ++i) {
      int32_t r = draw_at(i + 2);
      if ((r & 255) < 64 && (r & 1) == parity) return i;
    }
    // If no index matches, the test is marked failed, but 0 is still returned so the caller keeps
    // running.
    ADD_FAILURE() << "no such index";
    return 0;
  }
};

TEST_F(Boss17, SpawnHopsWalksAndLobsOnTheFirstPeriod) {
  wa_settings()->game_level = 0;
  arena(50);  // floor at y 400: the boss's box ends at 399
  // Parity 1 gives a walk to the right, which the px checks below rely on.
  const int32_t i0 = index_for_walk(1);
  rand_index = i0;
  enemy* e = spawn(17);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->hit_points, 62500);
  EXPECT_EQ(e->max_hit_points, 62500);
  EXPECT_EQ(rand_index, (i0 + 2) & 511);  // the spot's draws only
  EXPECT_EQ(e->base.cur.px, 4862);
  EXPECT_EQ(e->base.cur.py, 352);
  look_at(e->base);

  int prev_floor = 0;
  // The first lob's angle is 320 plus the low seven bits of the draw after the walk draw, so it
  // lies between 320 and 447.
  int32_t first_bullet_a = 320 + (draw_at(i0 + 3) & 127);
  for (int u = 1; u <= 64; ++u) {
    // Floor contact is sampled before the update. A boss that starts an update on the floor hops
    // with vy -512, and gravity adds 24 in that same update, giving -488.
    int was_floor = e->base.map_hit.floor != 0;
    frame();
    EXPECT_GT(grid_entries(), 0) << u;
    if (was_floor) {
      EXPECT_EQ(e->base.cur.vy, -512 + 24) << "update " << u;
    }
    int now_floor = e->base.map_hit.floor != 0;
    EXPECT_FALSE(prev_floor && now_floor) << "two floor frames running at update " << u;
    prev_floor = now_floor;
    EXPECT_EQ(e->base.cur.px, 4862 + u) << "walking right, update " << u;
    // One kind-11 bullet every 16 updates, so u / 16 of them exist: 1 at u 16, 3 at u 48, 4 at u
    // 64.
    ASSERT_EQ(bullets(11), u / 16) << "update " << u;
    if (u == 16) {
      // The newest bullet is at the head of the pool. It starts 12288 (48 pixels in 8.8) above the
      // boss's centre.
      const enemy_bullet* b = wa_objects()->bullet_pool.head;
      EXPECT_EQ(b->base.cur.x, e->base.cur.x);
      EXPECT_EQ(b->base.cur.y, e->base.cur.y - 12288);
      EXPECT_EQ(b->base.cur.vx, 2 * cos_table[first_bullet_a]);
      EXPECT_EQ(b->base.cur.vy, 2 * sin_table[first_bullet_a]);
      // The lobbing pose at offset 32 (32 entries) lasts only for the update that fires; on update
      // 15 the pose is still offset 0.
      ASSERT_NE(sp_to(144), nullptr);
      EXPECT_EQ(sp_to(144)->offsetIndex, 32);
      EXPECT_EQ(sp_to(144)->count, 32);
      EXPECT_EQ(sp_to(144)->slot, BANK);
    }
    if (u == 15) {
      ASSERT_NE(sp_to(144), nullptr);
      EXPECT_EQ(sp_to(144)->offsetIndex, 0);
    }
  }
  // Full gauge: cap 64, halves 81 and 80.
  ASSERT_NE(sp_to(176), nullptr);
  EXPECT_EQ(sp_to(176)->offsetIndex, 64);
  ASSERT_NE(sp_to(177), nullptr);
  ASSERT_NE(sp_to(178), nullptr);
  EXPECT_EQ(sp_to(177)->offsetIndex, 81);
  EXPECT_EQ(sp_to(178)->offsetIndex, 80);
  // After 64 updates: 2 spot draws, 1 walk draw and 4 bullet draws (updates 16, 32, 48, 64).
  EXPECT_EQ(rand_index, (i0 + 2 + 1 + 4) & 511);
  frame();  // frames 64: a new walk draw
  EXPECT_EQ(rand_index, (i0 + 8) & 511);
}

// A walk starts on one chance in four: the low byte of the draw below 64.
TEST_F(Boss17, WalkStartsOnALowByteBelow64) {
  arena(50);
  for (int32_t low : {63, 64}) {
    int32_t index = -1;
    // The search looks for the first walk draw whose low byte is exactly the boundary value.
    for (int32_t i = 0; i < 512 && index < 0; ++i)
      if ((draw_at(i + 2) & 255) == low) index = i;
    ASSERT_GE(index, 0) << low;
    clear_enemies();
    rand_index = index;
    enemy* e = spawn(17);
    frame();
    // A low byte of 63 starts a walk and 64 does not, so the boss keeps vx 0.
    EXPECT_EQ(e->base.cur.vx != 0, low < 64) << low;
  }
}

TEST_F(Boss17, WalkDirectionFollowsTheDrawnParity) {
  arena(50);
  for (int parity : {0, 1}) {
    clear_enemies();
    rand_index = index_for_walk(parity);
    enemy* e = spawn(17);
    frames(10);
    // A walk moves one pixel a frame, so after ten frames the boss is ten pixels right for parity
    // 1 and ten pixels left for parity 0.
    EXPECT_EQ(e->base.cur.px, 4862 + (parity ? 10 : -10)) << parity;
  }
}

TEST_F(Boss17, FallIntoAPitStopsAtTheFixedDepthAndKeepsItsDraws) {
  arena(-1);  // no floor anywhere
  rand_index = 100;
  enemy* e = spawn(17);
  frames(400);
  // The fall stops at the map's fall limit with vy cleared. Falling into the pit does not kill the
  // boss.
  EXPECT_EQ(e->base.cur.y, map_fall_limit_y());
  EXPECT_EQ(e->base.cur.vy, 0);
  EXPECT_EQ(e->base.alive, BOSS_SPAWNED);
  // Walk draws at frames 0, 64, ... 384 and a bullet draw every 16 frames.
  EXPECT_EQ(rand_index, 100 + 2 + 7 + 25);
}

TEST_F(Boss17, ExactlyZeroHitPointsLeftIsStillAlive) {
  wa_settings()->game_level = 0;
  arena(50);
  enemy* e = spawn(17);
  // The whole 62500 hit points in one hit brings them to exactly 0. The boss only starts dying
  // when a later hit takes them below 0.
  on_damage_boss(0, e, nullptr, 62500);
  EXPECT_EQ(e->hit_points, 0);
  EXPECT_EQ(e->base.alive, BOSS_SPAWNED);
  EXPECT_EQ(e->damaged, 1);
  on_damage_boss(0, e, nullptr, 1);
  // Dying starts the frame counter again from 0, so later dying frames count dying updates.
  EXPECT_EQ(e->base.alive, BOSS_DYING);
  EXPECT_EQ(e->base.frames, 0);
}

TEST_F(Boss17, DyingTimelineWithAFullExplosionPool) {
  arena(50);
  enemy* e = spawn(17);
  look_at(e->base);
  frames(3);
  ASSERT_NO_FATAL_FAILURE(kill(e));
  const int32_t hp = e->hit_points;
  const int32_t px = e->base.cur.px, py = e->base.cur.py;
  wa_objects()->explosion_pool.top = -1;  // every explosion is dropped
  const int32_t i1 = rand_index;
  for (int f = 1; f <= 360; ++f) {
    wa_objects()->player.invincible = 0;
    wa_objects()->player.no_blink = 0;
    frame();
    EXPECT_EQ(wa_objects()->player.invincible, 600) << f;
    EXPECT_EQ(wa_objects()->player.no_blink, 1) << f;
    // Each effect uses two draws and comes every 8 updates up to 176, which makes 22 effects. For
    // example, update 100 has had 12 effects and 24 draws.
    int effects = f > 176 ? 22 : f / 8;
    EXPECT_EQ(rand_index, (i1 + 2 * effects) & 511) << "dying frame " << f;
    // The 360th update releases the record, so the state checks stop before it.
    if (f < 360) {
      ASSERT_EQ(e->base.alive, BOSS_DYING) << f;
      EXPECT_EQ(grid_entries(), 0) << f;
      EXPECT_EQ(e->base.cur.px, px);
      EXPECT_EQ(e->base.cur.py, py);
      // The body only while frames < 180, and never the gauge strip.
      EXPECT_EQ(draw(e), f < 180 ? 32 : 0) << f;
    }
    if (f == 100) {
      // Damage while dying changes neither the hit points nor the frame counter.
      on_damage_boss(0, e, nullptr, 50000);  // ignored
      EXPECT_EQ(e->hit_points, hp);
      EXPECT_EQ(e->base.frames, 100);
    }
  }
  EXPECT_EQ(e->base.alive, 0);
  EXPECT_EQ(wa_objects()->enemy_pool.head, nullptr);
}

TEST_F(Boss17, DyingExplosionsLandAroundTheBoss) {
  arena(50);
  enemy* e = spawn(17);
  frame();
  ASSERT_NO_FATAL_FAILURE(kill(e));
  const int32_t i1 = rand_index;
  // Updates 1 to 7 make no explosion; the first comes in the 8th dying update.
  frames(7);
  EXPECT_EQ(wa_objects()->explosion_pool.head, nullptr);
  frame();
  const explosion* x = wa_objects()->explosion_pool.head;
  ASSERT_NE(x, nullptr);
  // The offset is the draw's low six bits minus 32, from -32 to +31 pixels. Low bits of 40 give +8
  // pixels.
  EXPECT_EQ(x->base.cur.x, e->base.cur.x + px_to_fixed((draw_at(i1) & 63) - 32));
  EXPECT_EQ(x->base.cur.y, e->base.cur.y + px_to_fixed((draw_at(i1 + 1) & 63) - 32));
  EXPECT_EQ(rand_index, (i1 + 4) & 511);  // two for the place, two inside appear_exp
  // A large explosion with the spread 512: twice the centred low byte.
  EXPECT_EQ(x->base.cur.vx, 2 * ((draw_at(i1 + 2) & 255) - 127));
  EXPECT_EQ(x->base.cur.vy, 2 * ((draw_at(i1 + 3) & 255) - 127));
  // A new appear_exp call with first argument 1 gets the same draw routine as the boss's
  // explosion.
  appear_exp(1, 0, 0, 0);
  EXPECT_EQ(x->base.draw, wa_objects()->explosion_pool.head->base.draw);
}

TEST_F(Boss17, DrawPlacesEightRowsOfFourAndTheGaugeStrip) {
  arena(50);
  enemy* e = spawn(17);
  frame();
  look_at(e->base);
  // 32 body entries plus the 4-sprite gauge strip.
  EXPECT_EQ(draw(e), 36);
  // Entry 5: row 1, column 1.
  EXPECT_EQ(spr_left(5), 128 - 32 + 16);
  // The body's top row is 80 pixels above the centre, and each row is 16 pixels lower.
  EXPECT_EQ(spr_top(5), 128 - 80 + 16);
  EXPECT_EQ(spr_pattern(5), 144 + 5);
  EXPECT_EQ(spr_pal(5), 12);
  EXPECT_EQ(spr_pattern(32), 176);  // the strip
  EXPECT_EQ(spr_top(32), 128 - 72 - 16);
  e->damaged = 1;
  draw(e);
  // With damaged set, the body switches to palette 15 and the strip reads palette 7.
  EXPECT_EQ(spr_pal(31), 15);
  EXPECT_EQ(spr_pal(32), 7);
  // Too few entries for the body: none of it, and nothing after it.
  wa_objects()->sprite_cursor = 230;
  // With the cursor at 230 there are 26 free slots, fewer than the 32 the body needs. Nothing is
  // drawn, and the cursor is left at 256.
  e->base.draw(e);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
}

}  // namespace
