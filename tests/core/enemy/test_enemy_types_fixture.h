// Enemies of one type set up by hand at a known spot, a flat ground made by
// a test map move, and the player placed at will.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/pools.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/enemy/enemy_types.h"
#include "records/units.h"
#include "tests/common/stop_test.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace typetest {

// The test ground: an object whose y reaches `solid_y` (pixels) while not
// rising stands there; with `pass_y` > 0 a floor passable from below stands
// at that y too, ignored when the map move gets flag 1. Every call's flag is
// kept.
struct Ground {
  int32_t solid_y = 200;
  int32_t pass_y = 0;
  std::vector<int32_t> flags;
};
inline Ground g_ground;

inline void ground_move(object_base* o, int32_t flag, map_hit_result* r) {
  g_ground.flags.push_back(flag);
  std::memset(r, 0, sizeof *r);
  motion& m = o->cur;
  if (m.vy < 0) return;
  auto land = [&](int32_t y) {
    m.y = px_to_fixed(y);
    m.py = y;
    m.vy = 0;
    r->floor = 1;
  };
  const int32_t pass = px_to_fixed(g_ground.pass_y);
  if (g_ground.pass_y > 0 && flag == 0 && o->prev.y <= pass && m.y >= pass)
    land(g_ground.pass_y);
  else if (m.y >= px_to_fixed(g_ground.solid_y))
    land(g_ground.solid_y);
}

// The active bullets, oldest first.
inline std::vector<enemy_bullet*> bullets() {
  std::vector<enemy_bullet*> out;
  for (enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next) out.insert(out.begin(), b);
  return out;
}

class TypeTest : public enemytest::EnemyTest {
 protected:
  void SetUp() override {
    enemytest::EnemyTest::SetUp();
    g_ground = Ground();
    place_player(128, 200, 4);
  }

  // What a step left: speed, facing, state and the flag of the last map move.
  static void expect_step(const enemy* e, int32_t vx, int32_t facing, int32_t vy, int32_t alive, int32_t flag) {
    EXPECT_EQ(e->base.cur.vx, vx);
    EXPECT_EQ(e->base.facing, facing);
    EXPECT_EQ(e->base.cur.vy, vy);
    EXPECT_EQ(e->base.alive, alive);
    ASSERT_FALSE(g_ground.flags.empty());
    EXPECT_EQ(g_ground.flags.back(), flag);
  }

  // The player at pixel (px, py), facing 4 or 6, with its own map box.
  static void place_player(int32_t px, int32_t py, int32_t facing) {
    object_base& p = wa_objects()->player.base;
    p.cur.x = px_to_fixed(px);
    p.cur.y = px_to_fixed(py);
    p.cur.px = px;
    p.cur.py = py;
    p.facing = facing;
    p.map_box = box4{-8, -8, 7, 23};
  }

  // A record of the pool set up as the spawn would leave it: standing at
  // pixel (px, py) with the type's routines, its boxes and speed word, and
  // the given map move (the test ground unless told otherwise).
  static enemy* make(int32_t type, int32_t px, int32_t py, int32_t facing, object_map_move_fn move = ground_move,
                     box4 box = box4{-7, -14, 6, 15}) {
    enemy* e = pool_appear(wa_objects()->enemy_pool);
    STOP_TEST_UNLESS(e != nullptr, "free enemy record");
    e->type = type;
    e->group = -1;
    motion& m = e->base.cur;
    m.x = px_to_fixed(px);
    m.y = px_to_fixed(py);
    m.px = px;
    m.py = py;
    e->base.prev = m;
    e->base.map_box = e->base.hit_box = box;
    e->base.facing = facing;
    e->base.map_move = move;
    const enemy_type_callbacks* cb = enemy_type_routines(type);
    STOP_TEST_UNLESS(cb != nullptr, "routines for type " + std::to_string(type));
    e->base.update = cb->update;
    e->base.draw = cb->draw;
    e->fire = cb->fire;
    const bool hard = wa_settings()->game_level == 3;
    if (type == 7) e->work[0] = hard ? 128 : 0;
    if (type == 8) e->work[0] = hard ? 500 : 400;
    return e;
  }

  // n updates as the object move runs them (the shot countdown aside).
  static void run(enemy* e, int32_t n) {
    for (int32_t i = 0; i < n; ++i) e->base.update(e);
  }

  // Shots scheduled so far (nothing counts them down here).
  static int32_t shots(const enemy* e) { return e->shot_write; }

  // Moves the view so far away that the enemy counts as off screen.
  static void look_away() {
    wa_stage()->camera_x = px_to_fixed(100000);
    wa_stage()->camera_y = px_to_fixed(100000);
  }

  static int32_t pattern(const sprite_entry& s) { return (s.attr >> 8) & 0xFF; }

  // A type's shot test at each level, with its mask by level and its rule
  // (AND mask below 3 rather than 0). Per level two values: one that the
  // mask and rule let through but one bit more of mask (or the rule "0" for
  // "below 3") would not, and one that a mask of one bit less would let
  // through. The first schedules a shot with its flash at the enemy, the
  // second none; the test is the only draw of the frame.
  struct ShotRule {
    int type;
    int masks[4];  // EASY, NOVICE, NORMAL, HARD
    bool below_3;
  };
  static void expect_shot_rule(const ShotRule& c, object_map_move_fn move) {
    for (int level = 0; level < 4; ++level) {
      const int32_t m = c.masks[level];
      const int32_t low = c.below_3 ? 2 : 0;
      const int32_t pass =
          enemytest::rand_index_where([m, low](int32_t v) { return (v & m) == low && (v & (m + 1)) != 0; });
      const int32_t fail = enemytest::rand_index_where([m](int32_t v) { return (v & m) == (m + 1) / 2; });
      for (int32_t index : {pass, fail}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << level << " rand " << index);
        wa_settings()->game_level = level;
        enemy* e = make(c.type, 100, 150, 4, move);
        e->base.frames = 1;  // no decision of its own this frame
        rand_index = index;
        run(e, 1);
        EXPECT_EQ(shots(e), index == pass ? 1 : 0);
        EXPECT_EQ(rand_index, index + 1) << "the shot test is the only draw";
        std::vector<effect*> flash = enemytest::effects_of(7);
        ASSERT_EQ(flash.size(), index == pass ? 1u : 0u);
        for (effect* f : flash) {
          EXPECT_EQ(f->base.cur.x, e->base.cur.x);
          EXPECT_EQ(f->base.cur.y, e->base.cur.y);
          stack_push(f);
        }
        stack_push(e);
      }
    }
  }

  // The lowest pattern of the type's picture, drawn facing left at frame 0,
  // is its stage's first pattern on each stage.
  static void expect_first_patterns(int type, int param, const int (&first)[6]) {
    for (int stage = 1; stage <= 6; ++stage) {
      SCOPED_TRACE(testing::Message() << "type " << type << " param " << param << " stage " << stage);
      wa_stage()->stage = stage;
      enemy* e = make(type, 100, 120, 4, nullptr);
      e->param = param;
      wa_objects()->sprite_cursor = 0;
      e->base.draw(e);
      EXPECT_GT(wa_objects()->sprite_cursor, 0);
      int lowest = 256;
      for (int i = 0; i < wa_objects()->sprite_cursor; ++i)
        lowest = std::min(lowest, pattern(wa_video()->sprite_table[i]));
      EXPECT_EQ(lowest, first[stage - 1]);
      stack_push(e);
    }
  }
};

}  // namespace typetest
