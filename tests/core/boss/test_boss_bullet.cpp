// The boss bullets: their moves, their hits and the bad kinds refused.
#include <gtest/gtest.h>

#include <string>

#include "core/base/map_collision.h"
#include "core/enemy/enemy_bullet.h"
#include "records/units.h"
#include "tests/common/stop_test.h"
#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossSoundTest;

class BossBullet : public BossSoundTest {
 protected:
  void SetUp() override {
    BossSoundTest::SetUp();
    if (HasFatalFailure()) return;
    arena(100);  // floor at y 800
  }
  static enemy_bullet* make(int32_t kind, int32_t px, int32_t py, int32_t vx, int32_t vy) {
    enemy_bullet* b = appear_boss_bullet(kind, px_to_fixed(px), px_to_fixed(py), vx, vy);
    STOP_TEST_UNLESS(b != nullptr, "boss bullet of kind " + std::to_string(kind));
    return b;
  }
  static void update(enemy_bullet* b) { b->base.update(b); }
};

TEST_F(BossBullet, BadKindIsRefusedBeforeTheRecordIsTouched) {
  auto& pool = wa_objects()->bullet_pool;
  for (int32_t kind : {10, 15, 0, -1, 0x7FFFFFFF}) {
    EXPECT_EQ(appear_boss_bullet(kind, 0, 0, 0, 0), nullptr) << kind;
    EXPECT_EQ(pool.top, 15) << kind;
    EXPECT_EQ(pool.head, nullptr) << kind;
  }
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "ボス弾の種別が不正です。type=10\n"), 1);
  EXPECT_EQ(count_of(log, "ボス弾の種別が不正です。"), 1);  // once per run

  // A full pool refuses a good kind without a line.
  for (int i = 0; i < 16; ++i) ASSERT_NE(appear_boss_bullet(11, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(appear_boss_bullet(12, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(scratch::take_core_log(), "");
}

// The pool is asked first: a full pool refuses any kind without a line.
// The enemy and the boss refusals share one once-per-run line, so after the
// boss line a bad enemy kind writes nothing; the pool is as it was.
TEST_F(BossBullet, BadKindsOfBothLayersShareOneLineAndAFullPoolWritesNone) {
  auto& pool = wa_objects()->bullet_pool;
  for (int i = 0; i < 16; ++i) ASSERT_NE(appear_enemy_bullet(BULLET_ROUND, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(appear_boss_bullet(10, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(appear_enemy_bullet(12, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(scratch::take_core_log(), "");

  ebullet_on_hit(0, pool.head, nullptr, 0);
  ASSERT_EQ(pool.top, 0);
  const enemy_bullet* head = pool.head;
  EXPECT_EQ(appear_boss_bullet(15, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(appear_enemy_bullet(12, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(appear_enemy_bullet(16, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(scratch::take_core_log(), "ボス弾の種別が不正です。type=15\n");
  EXPECT_EQ(pool.top, 0);
  EXPECT_EQ(pool.head, head);
  EXPECT_NE(appear_boss_bullet(12, 0, 0, 0, 0), nullptr);  // the free slot is still there
}

TEST_F(BossBullet, SpawnSetsBoxMotionAndCallbacks) {
  enemy_bullet* b = appear_boss_bullet(13, px_to_fixed(1000) + 7, px_to_fixed(500), -300, 200);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, 13);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(b->base.hit_box.x1, -1);
  EXPECT_EQ(b->base.hit_box.y2, 1);
  EXPECT_EQ(b->base.cur.px, 1000);
  EXPECT_EQ(b->base.cur.vx, -300);
  EXPECT_EQ(b->base.prev.x, b->base.cur.x);
  EXPECT_EQ(b->base.map_move, move_fall_floor);
  EXPECT_EQ(b->base.hit, boss_bullet_on_hit_bomb);
  enemy_bullet* h = appear_boss_bullet(12, 0, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->base.map_move, nullptr);
  EXPECT_EQ(h->base.hit, ebullet_on_hit);
  EXPECT_EQ(wa_objects()->bullet_pool.head, h);
}

// Homing shots: straight to frames 40 (the 21st update), stopped, homing
// from their 32nd update up to the end of their window, then straight.
TEST_F(BossBullet, HomingPhasesByKind) {
  struct Case {
    int32_t kind;
    int last_homing_update;
  };
  for (const Case& c : {Case{12, 150}, Case{14, 100}}) {
    stack_init(wa_objects()->bullet_pool);
    set_player(6000, 1000);
    enemy_bullet* b = make(c.kind, 100, 100, 1024, 0);
    ASSERT_NE(b, nullptr);
    for (int u = 1; u <= 20; ++u) update(b);
    EXPECT_EQ(b->base.cur.vx, 1024) << c.kind;
    EXPECT_EQ(b->base.frames, 40);
    update(b);  // frames reads 40
    EXPECT_EQ(b->base.cur.vx, 0) << c.kind;
    EXPECT_EQ(b->base.cur.vy, 0);
    for (int u = 22; u <= 31; ++u) update(b);
    EXPECT_EQ(b->base.cur.vx, 0) << c.kind;
    update(b);  // the 32nd
    EXPECT_EQ(b->base.cur.vx, 24) << c.kind;
    EXPECT_EQ(b->base.cur.vy, 24);
    for (int u = 33; u <= c.last_homing_update; ++u) update(b);
    const int32_t v = 24 * (c.last_homing_update - 31);
    EXPECT_EQ(b->base.cur.vx, v) << c.kind;
    EXPECT_EQ(b->base.cur.vy, v);
    update(b);
    EXPECT_EQ(b->base.cur.vx, v) << c.kind;
    EXPECT_EQ(b->base.alive, 1);
  }
}

// From its 32nd update a homing shot turns by 24 a frame towards the
// player on each axis; a player level with it counts as on the lower side.
TEST_F(BossBullet, HomingTurnsTowardsThePlayerOnEitherSide) {
  struct Case {
    int32_t dx, dy, vx, vy;
  };
  const Case cases[] = {
      {-300, -200, -24, -24}, {300, -200, 24, -24}, {-300, 200, -24, 24}, {0, 0, -24, -24}, {1, 1, 24, 24},
  };
  for (int32_t kind : {12, 14}) {
    for (const Case& c : cases) {
      stack_init(wa_objects()->bullet_pool);
      enemy_bullet* b = make(kind, 1000, 500, 0, 0);
      object_base& p = wa_objects()->player.base;
      set_player(1000, 500);
      p.cur.x += c.dx;  // in 8.8, so 1 is a fraction of a pixel
      p.cur.y += c.dy;
      for (int u = 1; u <= 32; ++u) update(b);
      EXPECT_EQ(b->base.cur.vx, c.vx) << kind << " " << c.dx << "," << c.dy;
      EXPECT_EQ(b->base.cur.vy, c.vy) << kind << " " << c.dx << "," << c.dy;
      if (c.dx < -24 || c.dx > 24) {  // still on the same side: the turn adds up
        update(b);
        EXPECT_EQ(b->base.cur.vx, 2 * c.vx) << kind;
        EXPECT_EQ(b->base.cur.x, px_to_fixed(1000) + 3 * c.vx) << kind;
      }
    }
  }
}

TEST_F(BossBullet, HomingEndsOutsideTheSectionAtOnceAndOffTheViewAfterFrame600) {
  wa_stage()->section_bounds = box4{0, 0, 2000, 1000};
  enemy_bullet* out = make(12, 1999, 500, 512, 0);
  update(out);
  EXPECT_EQ(out->base.alive, 0);  // px 2001

  // Inside the bounds but off the view: gone in its 301st update.
  set_player(1000, 500);
  wa_stage()->camera_x = px_to_fixed(5000);
  enemy_bullet* b = make(14, 1000, 500, 0, 0);
  for (int u = 1; u <= 300; ++u) update(b);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(b->base.offscreen, 1);
  update(b);
  EXPECT_EQ(b->base.alive, 0);
}

// The section's bounds belong to it: a homing shot on an edge flies on,
// one a pixel beyond any edge ends.
TEST_F(BossBullet, HomingShotOnTheSectionEdgeStays) {
  wa_stage()->section_bounds = box4{100, 50, 2000, 1000};
  struct Case {
    int32_t px, py, alive;
  };
  const Case cases[] = {{100, 500, 1}, {2000, 500, 1}, {500, 50, 1}, {500, 1000, 1},
                        {99, 500, 0},  {2001, 500, 0}, {500, 49, 0}, {500, 1001, 0}};
  for (const Case& c : cases) {
    stack_init(wa_objects()->bullet_pool);
    enemy_bullet* b = make(12, c.px, c.py, 0, 0);
    update(b);
    EXPECT_EQ(b->base.alive, c.alive) << c.px << "," << c.py;
  }
}

// Every kind registers in the bullet grid in each update, so that the
// player, the ring and the dash can meet it.
TEST_F(BossBullet, EveryKindRegistersInTheBulletGrid) {
  for (int32_t kind = 11; kind <= 14; ++kind) {
    stack_init(wa_objects()->bullet_pool);
    enemy_bullet* b = make(kind, 300, 300, 0, 0);
    wa_stage()->camera_x = px_to_fixed(200);  // the shot inside one cell of the view
    wa_stage()->camera_y = px_to_fixed(200);
    for (int u = 1; u <= 3; ++u) {
      clear_hit_grids();
      update(b);
      EXPECT_EQ(bullet_grid_entries(), 1) << kind << " update " << u;
      EXPECT_EQ(b->base.offscreen, 0) << kind;
    }
  }
}

TEST_F(BossBullet, FallingShotLeavesOnlyAboveOrBelowTheSection) {
  wa_stage()->section_bounds = box4{0, 100, 500, 700};
  enemy_bullet* wide = make(11, 900, 400, 0, 0);  // beyond x2: no matter
  update(wide);
  EXPECT_EQ(wide->base.alive, 1);
  EXPECT_EQ(wide->base.frames, 2);
  EXPECT_EQ(wide->base.cur.vy, 24);

  enemy_bullet* up = make(11, 200, 101, 0, -512);
  update(up);  // py 99 after -488
  EXPECT_EQ(up->base.alive, 0);
  enemy_bullet* down = make(11, 200, 699, 0, 300);
  update(down);  // py 700: still inside
  EXPECT_EQ(down->base.alive, 1);
  update(down);
  EXPECT_EQ(down->base.alive, 0);
}

// Landing with old vy v bounces at -(v >> 1); below 384 the bomb ends.
TEST_F(BossBullet, BombBouncesAndEndsOnASoftBounce) {
  struct Case {
    int32_t old_vy;
    int32_t alive;
  };
  for (const Case& c : {Case{767, 0}, Case{768, 1}, Case{2000, 1}}) {
    stack_init(wa_objects()->bullet_pool);
    enemy_bullet* b = make(13, 300, 797, 0, c.old_vy);
    update(b);
    EXPECT_NE(b->base.map_hit.floor, 0) << c.old_vy;
    EXPECT_EQ(b->base.alive, c.alive) << c.old_vy;
    if (c.alive) {
      EXPECT_EQ(b->base.cur.vy, -(c.old_vy >> 1)) << c.old_vy;
    }
  }
}

TEST_F(BossBullet, BladeStrikesTheBombEveryFifthFrameWithoutDestroyingIt) {
  blade_record& blade = wa_objects()->blade;
  blade.base.alive = 2;
  blade.base.hit_box = box4{-64, -64, 64, 64};
  blade.base.cur.px = 300;
  blade.base.cur.py = 300;
  enemy_bullet* b = make(13, 300, 300, 0, 0);
  rand_index = 40;
  int strikes_at[20] = {};
  for (int u = 1; u <= 20; ++u) {
    int32_t before = rand_index;
    update(b);
    strikes_at[u - 1] = rand_index - before;
  }
  for (int u = 1; u <= 20; ++u) EXPECT_EQ(strikes_at[u - 1], (u % 5) == 1 ? 1 : 0) << "update " << u;
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(stagetest::active_count(wa_objects()->effect_pool), 4);
  // The spark of the first strike flies along the drawn angle.
  const effect* first = wa_objects()->effect_pool.head;
  while (first->next) first = first->next;
  EXPECT_EQ(first->kind, 8);
  EXPECT_EQ(first->base.cur.vx, cos_table[draw_at(40) & 511]);
  EXPECT_EQ(first->base.cur.vy, sin_table[draw_at(40) & 511]);

  // At its age limit the bomb ends without a spark, blade or not.
  b->base.frames = 500;
  b->base.work[0] = 0;
  int32_t before = rand_index;
  update(b);
  EXPECT_EQ(b->base.alive, 0);
  EXPECT_EQ(rand_index, before);
}

// Without the slash, a live blade wave (kinds 1 and 2) over the bomb
// strikes it; the bomb sub-weapon (kind 3), a spent wave or a wave
// elsewhere does not.
TEST_F(BossBullet, BladeWavesStrikeTheBombAndTheBombSubWeaponDoesNot) {
  struct Case {
    int32_t kind, alive, dx;
    bool struck;
  };
  const Case cases[] = {
      {1, 1, 0, true}, {2, 1, 6, true}, {3, 1, 0, false}, {1, 0, 0, false}, {2, 1, 40, false},
  };
  for (const Case& c : cases) {
    stack_init(wa_objects()->bullet_pool);
    stack_init(wa_objects()->effect_pool);
    stack_init(wa_objects()->subweapon_pool);
    clear_se();
    subweapon* w = pool_appear(wa_objects()->subweapon_pool);
    ASSERT_NE(w, nullptr);
    w->kind = c.kind;
    w->base.alive = c.alive;
    w->base.hit_box = box4{-8, -8, 8, 8};
    w->base.cur.px = 300 + c.dx;
    w->base.cur.py = 300;
    enemy_bullet* b = make(13, 300, 300, 0, 0);
    const int32_t i0 = rand_index;
    update(b);
    EXPECT_EQ(rand_index - i0, c.struck ? 1 : 0) << c.kind << " " << c.dx;
    EXPECT_EQ(b->base.work[0], c.struck ? 5 : 0) << c.kind << " " << c.dx;
    EXPECT_EQ(stagetest::active_count(wa_objects()->effect_pool), c.struck ? 1 : 0) << c.kind;
    EXPECT_EQ(last_se(), c.struck ? SE_DASH_HIT : NO_SE) << c.kind;
    EXPECT_EQ(b->base.alive, 1);
  }
}

TEST_F(BossBullet, RingOrDashDestroysTheBombWithTwoSparks) {
  enemy_bullet* b = make(13, 300, 300, 0, 0);
  rand_index = 7;
  b->base.hit(HIT_RING_RELEASED, b, nullptr, 100);
  EXPECT_EQ(last_se(), SE_DASH_HIT);
  EXPECT_EQ(b->base.alive, 0);
  EXPECT_EQ(wa_objects()->bullet_pool.head, nullptr);
  EXPECT_EQ(rand_index, 9);
  const effect* second = wa_objects()->effect_pool.head;
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->next, nullptr);
  const effect* first = second->next;
  int32_t a = draw_at(7) & 511, c = draw_at(8) & 511;
  EXPECT_EQ(first->base.cur.vx, cos_table[a]);
  EXPECT_EQ(first->base.cur.vy, sin_table[a]);
  EXPECT_EQ(second->base.cur.vx, (3 * cos_table[c]) >> 1);
  EXPECT_EQ(second->base.cur.vy, (3 * sin_table[c]) >> 1);
}

TEST_F(BossBullet, DrawsTakeAllTheirEntriesOrNone) {
  wa_stage()->camera_x = px_to_fixed(100);
  wa_stage()->camera_y = px_to_fixed(100);
  enemy_bullet* big = make(14, 200, 150, 0, 0);
  wa_objects()->sprite_cursor = 252;  // exactly 4 left
  big->base.draw(big);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  const int32_t left[4] = {84, 100, 84, 100}, top[4] = {34, 34, 50, 50};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(spr_pattern(252 + i), 176 + i);
    EXPECT_EQ(spr_pal(252 + i), 13);
    EXPECT_EQ(spr_left(252 + i), left[i]);
    EXPECT_EQ(spr_top(252 + i), top[i]);
  }

  enemy_bullet* bomb = make(13, 200, 150, 0, 0);
  bomb->base.frames = 8;  // second picture pair
  wa_video()->sprite_table[255].attr = 0;
  wa_objects()->sprite_cursor = 255;
  bomb->base.draw(bomb);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(wa_video()->sprite_table[255].attr, 0);  // not drawn
  wa_objects()->sprite_cursor = 10;
  bomb->base.draw(bomb);
  EXPECT_EQ(spr_pattern(10), 162);
  EXPECT_EQ(spr_pattern(11), 163);
  EXPECT_EQ(spr_top(10), 34);
  EXPECT_EQ(spr_top(11), 50);

  enemy_bullet* fall = make(11, 200, 150, 0, 0);
  fall->base.frames = 12;
  wa_objects()->sprite_cursor = 255;
  fall->base.draw(fall);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(spr_pattern(255), 64 + 74 + 3);
  EXPECT_EQ(spr_pal(255), 7);

  enemy_bullet* homing = make(12, 200, 150, 0, 0);
  homing->base.frames = 8;
  wa_objects()->sprite_cursor = 0;
  homing->base.draw(homing);
  EXPECT_EQ(spr_pattern(0), 63);
  EXPECT_EQ(spr_pal(0), 12);
}

}  // namespace
