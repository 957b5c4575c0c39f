// Zeroed game records in a scratch folder with the core log open, a small
// open arena, a settable random index, a sound spy (every effect slot valid,
// so se_wait tells the last effect played) and a sprite transfer queue; the
// pools' invariants are checked after every case.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/pools.h"
#include "core/enemy/enemy.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "records/records.h"
#include "tests/common/stop_test.h"
#include "tests/core/common/map_fixture.h"
#include "tests/core/common/stage_fixture.h"

namespace enemytest {

// Every slot once, on the free stack or in the active list, never both.
template <typename T, int N>
void expect_pool_sound(const object_pool<T, N>& pool, const char* name) {
  std::set<int> seen;
  for (int i = 0; i <= pool.top; ++i) {
    int s = pool.free_stack[i];
    ASSERT_TRUE(s >= 0 && s < N) << name << " free slot " << s;
    EXPECT_TRUE(seen.insert(s).second) << name << " slot " << s << " free twice";
    EXPECT_EQ(pool.in_use[s], 0) << name << " free slot " << s << " marked in use";
  }
  int active = 0;
  const T* prev = nullptr;
  for (const T* r = pool.head; r && active <= N; r = r->next, ++active) {
    int s = r->base.slot;
    EXPECT_EQ(r, &pool.records[s]) << name;
    EXPECT_EQ(r->prev, prev) << name << " back link of slot " << s;
    EXPECT_TRUE(seen.insert(s).second) << name << " slot " << s << " both free and active";
    prev = r;
  }
  EXPECT_EQ(static_cast<int>(seen.size()), N) << name << ": free + active = capacity";
}

using stagetest::active_count;

// The first index of rand_table whose value passes the test; a draw from
// there gives a value of the wanted kind whatever the table holds.
template <typename Pred>
int32_t rand_index_where(Pred pass) {
  for (int32_t i = 0; i < 512; ++i)
    if (pass(rand_table[i])) return i;
  ADD_FAILURE() << "no such value in rand_table";
  return 0;
}

// The active effects of one kind, newest first.
inline std::vector<effect*> effects_of(int kind) {
  std::vector<effect*> out;
  for (effect* e = wa_objects()->effect_pool.head; e; e = e->next)
    if (e->kind == kind) out.push_back(e);
  return out;
}

// Every pool empty, its records cleared, as a stage preparation leaves them.
inline void reset_pools() {
  object_work* ow = wa_objects();
  std::memset(static_cast<void*>(&ow->enemy_pool), 0, sizeof ow->enemy_pool);
  std::memset(static_cast<void*>(&ow->bullet_pool), 0, sizeof ow->bullet_pool);
  std::memset(static_cast<void*>(&ow->explosion_pool), 0, sizeof ow->explosion_pool);
  std::memset(static_cast<void*>(&ow->item_pool), 0, sizeof ow->item_pool);
  std::memset(static_cast<void*>(&ow->effect_pool), 0, sizeof ow->effect_pool);
  ow->group_alive[0] = ow->group_alive[1] = 0;
  init_object_pools();
}

class EnemyTest : public stagetest::StageTest {
 protected:
  EnemyTest() : stagetest::StageTest("enemy_") {}

  void SetUp() override {
    stagetest::StageTest::SetUp();
    if (HasFatalFailure()) return;
    stage_context* sc = wa_stage();
    sc->stage = 1;
    sc->boss_bank = 3;
    wa_settings()->game_level = 2;
    wa_settings()->max_sp_transfer_sets = 12;
    wa_video()->sp_transfer_queue = queue_;
    for (int32_t i = 0; i < SE_COUNT; ++i) wa_sound()->se[i] = se_slot{1, -1, 0, 100 + i, 0};
    // 64 x 32 cells of open space; the player far to the left of it.
    map_.reset(new map_fixture::AttrMap(std::vector<std::string>(32, std::string(64, '.'))));
    sc->spawn_area = box4{0, 0, 511, 255};
    wa_objects()->player.base.cur.px = -10000;
  }

  void TearDown() override {
    object_work* ow = wa_objects();
    expect_pool_sound(ow->enemy_pool, "enemy pool");
    expect_pool_sound(ow->bullet_pool, "bullet pool");
    expect_pool_sound(ow->explosion_pool, "explosion pool");
    expect_pool_sound(ow->item_pool, "item pool");
    expect_pool_sound(ow->effect_pool, "effect pool");
    map_.reset();
    stagetest::StageTest::TearDown();
  }

  // The last sound effect played (-1 for none since the last call).
  static int last_se() {
    int w = wa_sound()->se_wait;
    wa_sound()->se_wait = 0;
    wa_sound()->se_priority = 0;
    return w >= 100 ? w - 100 : -1;
  }
  // Sprite entry fields (pat and pal come from the stage fixture): mirror
  // bits, top-left corner on the screen.
  static int hflip(const sprite_entry& e) { return (e.attr >> 1) & 1; }
  static int vflip(const sprite_entry& e) { return e.attr & 1; }
  static int left(const sprite_entry& e) { return e.x - 16; }
  static int top(const sprite_entry& e) { return e.y - 16; }
  static const sprite_entry& sprite(int i) { return wa_video()->sprite_table[i]; }

  // Pops a slot and sets up an enemy of the type in it, as the spawner does.
  static enemy* spawn(int type, int param = 0, int group = 0) {
    int slot = pool_pop_slot(wa_objects()->enemy_pool);
    STOP_TEST_UNLESS(slot >= 0, "free enemy slot");
    appear_enemy(slot, type, param, group);
    return &wa_objects()->enemy_pool.records[slot];
  }

  std::unique_ptr<map_fixture::AttrMap> map_;
};

}  // namespace enemytest
