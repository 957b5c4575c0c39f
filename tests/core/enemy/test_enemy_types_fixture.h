// Enemies of one type set up by hand at a known spot, a flat ground made by
// a test map move, and the player placed at will.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/pools.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/enemy/enemy_types.h"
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
    m.y = y * 256;
    m.py = y;
    m.vy = 0;
    r->floor = 1;
  };
  if (g_ground.pass_y > 0 && flag == 0 && o->prev.y <= g_ground.pass_y * 256 && m.y >= g_ground.pass_y * 256)
    land(g_ground.pass_y);
  else if (m.y >= g_ground.solid_y * 256)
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
    p.cur.x = px * 256;
    p.cur.y = py * 256;
    p.cur.px = px;
    p.cur.py = py;
    p.facing = facing;
    p.map_box = box4{-8, -8, 7, 23};
  }

  // A record of the pool set up as the spawn would leave it: standing at
  // pixel (px, py) with the type's routines, its boxes and speed word, and
  // the given map move (the test ground unless told otherwise).
  static enemy* make(int32_t type, int32_t px, int32_t py, int32_t facing,
                     object_map_move_fn move = ground_move, box4 box = box4{-7, -14, 6, 15}) {
    enemy* e = pool_appear(wa_objects()->enemy_pool);
    EXPECT_NE(e, nullptr);
    if (!e) return nullptr;
    e->type = type;
    e->group = -1;
    motion& m = e->base.cur;
    m.x = px * 256;
    m.y = py * 256;
    m.px = px;
    m.py = py;
    e->base.prev = m;
    e->base.map_box = e->base.hit_box = box;
    e->base.facing = facing;
    e->base.map_move = move;
    const enemy_type_callbacks* cb = enemy_type_routines(type);
    EXPECT_NE(cb, nullptr) << "type " << type;
    if (cb) {
      e->base.update = cb->update;
      e->base.draw = cb->draw;
      e->fire = cb->fire;
    }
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
    wa_stage()->camera_x = 100000 * 256;
    wa_stage()->camera_y = 100000 * 256;
  }

  static int32_t pattern(const sprite_entry& s) { return (s.attr >> 8) & 0xFF; }
};

}  // namespace typetest
