// Objects placed at a pixel and entered in their hit grids, with a hit
// callback that records each call; for the grid and collision-pass tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "records/units.h"
#include "tests/common/stop_test.h"

namespace collisiontest {

// One call of an object's hit callback; equality over all four fields lets a test compare a whole
// expected sequence of calls against g_calls at once.
struct HitCall {
  int32_t kind;
  void* self;
  void* other;
  int32_t damage;
  bool operator==(const HitCall& o) const {
    return kind == o.kind && self == o.self && other == o.other && damage == o.damage;
  }
};

// Lets gtest print a HitCall when a comparison of calls fails.
inline std::ostream& operator<<(std::ostream& os, const HitCall& c) {
  return os << "{kind " << c.kind << ", self " << c.self << ", other " << c.other << ", damage " << c.damage << "}";
}

// Every placed object's callback appends here in call order, so the order in which a collision
// pass reaches its pairs is visible; SetUp empties it.
inline std::vector<HitCall> g_calls;

inline void record_hit(int32_t kind, void* self, void* other, int32_t damage) {
  g_calls.push_back({kind, self, other, damage});
}

// A player whose hit knocks it back, as the player's own callback does.
inline void knock_back_player(int32_t kind, void* self, void* other, int32_t damage) {
  // The call is recorded before the state changes. self is cast to player_record, so this callback
  // only suits the player's record.
  record_hit(kind, self, other, damage);
  static_cast<player_record*>(self)->base.alive = 7;
}

// Sets the fixed-point and pixel positions to agree and copies them to prev, so the object is at
// rest. Installs record_hit as its callback; blade and ring clear it again afterwards.
inline void place(object_base* b, int32_t px, int32_t py, box4 hit_box) {
  b->cur.x = px_to_fixed(px);
  b->cur.y = px_to_fixed(py);
  b->cur.px = px;
  b->cur.py = py;
  b->prev = b->cur;
  b->hit_box = hit_box;
  b->hit = record_hit;
}

constexpr box4 kPlayerHitBox{-10, -9, 10, 23};
constexpr box4 kBladeBox{-26, -14, 26, 14};

class Collision : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both tables are zeroed before init_object_pools so the pools are built on clean memory.
    std::memset(static_cast<void*>(wa_objects()), 0, sizeof(object_work));
    std::memset(static_cast<void*>(wa_sound()), 0, sizeof(sound_table));
    init_object_pools();
    stage_context* sc = wa_stage();
    sc->camera_x = sc->camera_y = 0;
    wa_score()->lv_blade = 0;
    wa_settings()->no_sound = 0;
    wa_settings()->xvi_mode = 0;
    // The hit-stop sound: its wait shows that it was played.
    wa_sound()->se[SE_DASH_HIT] = se_slot{1, 999, 1, 7, 0};
    g_calls.clear();
    // An arbitrary start value; TearDown checks that it is unchanged, which shows that no random
    // value was drawn.
    rand_index = 77;
  }
  void TearDown() override { EXPECT_EQ(rand_index, 77) << "collisions draw no random values"; }

  // A record of the pool placed at (px, py) and entered in its grid.
  template <typename T, int N>
  static T* add(object_pool<T, N>& pool, int32_t (*grid_entry)(object_base*), int32_t px, int32_t py, box4 box) {
    T* r = pool_appear(pool);
    // Stops the test when the pool has no free record, rather than dereferencing null.
    STOP_TEST_UNLESS(r != nullptr, "free record in the pool");
    place(&r->base, px, py, box);
    // Entered in the grid only after place, so the grid sees the final position.
    grid_entry(&r->base);
    return r;
  }
  enemy* add_enemy(int32_t px, int32_t py, box4 box = {-16, -16, 16, 16}) {
    return add(wa_objects()->enemy_pool, grid_entry_enemy, px, py, box);
  }
  enemy_bullet* add_bullet(int32_t px, int32_t py, box4 box = {-4, -4, 4, 4}) {
    return add(wa_objects()->bullet_pool, grid_entry_ebullet, px, py, box);
  }
  item* add_item(int32_t px, int32_t py, box4 box = {-4, -4, 4, 4}) {
    return add(wa_objects()->item_pool, grid_entry_item, px, py, box);
  }
  player_record* player(int32_t state, int32_t px, int32_t py) {
    player_record* p = &wa_objects()->player;
    place(&p->base, px, py, kPlayerHitBox);
    p->base.alive = state;
    return p;
  }
  blade_record* blade(int32_t px, int32_t py) {
    blade_record* b = &wa_objects()->blade;
    place(&b->base, px, py, kBladeBox);
    b->base.hit = nullptr;
    b->base.alive = 2;
    b->damage = 300;
    return b;
  }
  ring_record* ring(int32_t state, int32_t px, int32_t py, int32_t damage = 175) {
    ring_record* r = &wa_objects()->ring;
    // The ring gets a zero-sized hit box at its centre and no callback, with damage 175 unless
    // given.
    place(&r->base, px, py, box4{0, 0, 0, 0});
    r->base.hit = nullptr;
    r->base.alive = state;
    r->damage = damage;
    return r;
  }
};

}  // namespace collisiontest
