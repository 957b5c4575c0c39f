// The object pools: taking, releasing and walking their records.
#include "core/base/pools.h"

#include <vector>

#include "tests/core/common/stage_fixture.h"

namespace {

using stagetest::active_count;

class Pools : public stagetest::StageTest {};

TEST_F(Pools, HandsOutSlotsInOrderAndRefusesTheSeventeenth) {
  auto& pool = wa_objects()->enemy_pool;
  for (int i = 0; i < 16; ++i) {
    enemy* e = pool_appear(pool);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->base.slot, i);
    EXPECT_EQ(e->base.alive, 1);
    EXPECT_EQ(pool.head, e);  // newest first
  }
  EXPECT_EQ(pool.top, -1);
  EXPECT_EQ(pool_appear(pool), nullptr);
  EXPECT_EQ(pool_pop_slot(pool), -1);
  EXPECT_EQ(pool.top, -1);
  EXPECT_EQ(active_count(pool), 16);
}

TEST_F(Pools, ReleasedSlotIsTheNextHandedOutAndUnlinksCleanly) {
  auto& pool = wa_objects()->bullet_pool;
  enemy_bullet* r[6];
  for (auto*& b : r) b = pool_appear(pool);
  // Release a middle record (slot 3) and the head (slot 5).
  r[3]->base.alive = 0;
  stack_push(r[3]);
  EXPECT_EQ(r[4]->next, r[2]);
  EXPECT_EQ(r[2]->prev, r[4]);
  stack_push(r[5]);
  EXPECT_EQ(pool.head, r[4]);
  EXPECT_EQ(r[4]->prev, nullptr);
  // The released record keeps its own link, so a list walk can go on.
  EXPECT_EQ(r[5]->next, r[4]);
  EXPECT_EQ(r[5]->base.alive, 0);

  enemy_bullet* again = pool_appear(pool);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->base.slot, 5);
  again = pool_appear(pool);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->base.slot, 3);
  EXPECT_EQ(pool_appear(pool)->base.slot, 6);
}

TEST_F(Pools, ListWalkGoesOnPastRecordsItReleases) {
  auto& pool = wa_objects()->bullet_pool;
  for (int i = 0; i < 5; ++i) pool_appear(pool)->kind = i;  // the list: 4 3 2 1 0
  std::vector<int32_t> seen;
  for_each_active(pool, [&](enemy_bullet* b) {
    seen.push_back(b->kind);
    if (b->kind % 2 == 0) stack_push(b);  // the head, the middle and the tail go
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{4, 3, 2, 1, 0}));
  seen.clear();
  for_each_active(pool, [&](enemy_bullet* b) { seen.push_back(b->kind); });
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 1}));

  int32_t asked = 0;
  EXPECT_TRUE(any_active(pool, [&](const enemy_bullet* b) {
    ++asked;
    return b->kind == 3;
  }));
  EXPECT_EQ(asked, 1);  // it stops at the first that holds
  EXPECT_FALSE(any_active(pool, [](const enemy_bullet* b) { return b->kind == 4; }));
  EXPECT_FALSE(any_active(wa_objects()->item_pool, [](const item*) { return true; }));
}

TEST_F(Pools, FreeStackAndActiveListAlwaysAddUpToTheCapacity) {
  auto& pool = wa_objects()->item_pool;
  item* live[32] = {};
  int n = 0;
  // A fixed mix of appears and releases from the middle and the ends.
  const int script[] = {1, 1, 1, 1, 1, -2, 1, -0, -1, 1, 1, 1, -3, 1, 1, 1, 1, -5, -1, 1};
  for (int step : script) {
    if (step > 0) {
      live[n++] = pool_appear(pool);
    } else {
      int k = -step;
      stack_push(live[k]);
      for (int i = k; i + 1 < n; ++i) live[i] = live[i + 1];
      --n;
    }
    ASSERT_EQ(pool.top + 1 + active_count(pool), 32);
    ASSERT_EQ(active_count(pool), n);
  }
  for (int i = 0; i < 32 - n + 1; ++i) pool_appear(pool);
  EXPECT_EQ(pool.top, -1);
  EXPECT_EQ(active_count(pool), 32);
}

TEST_F(Pools, SecondReleaseIsRefusedWithTheOnceLine) {
  object_work* ow = wa_objects();
  auto& pool = ow->enemy_pool;
  enemy* a = pool_appear(pool);
  enemy* b = pool_appear(pool);
  a->group = 0;
  b->group = 0;
  ow->group_alive[0] = 2;
  a->base.alive = 0;  // callers clear alive before the release
  stack_push(a);
  EXPECT_EQ(pool.top, 14);
  EXPECT_EQ(ow->group_alive[0], 1);
  stack_push(a);
  stack_push(a);
  EXPECT_EQ(pool.top, 14);
  EXPECT_EQ(ow->group_alive[0], 1);  // counted once
  EXPECT_EQ(pool.head, b);
  // The slot is on the stack once: two appears give slot 0, then slot 2.
  EXPECT_EQ(pool_appear(pool)->base.slot, 0);
  EXPECT_EQ(pool_appear(pool)->base.slot, 2);
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "stack_push : stack over flow.stack = "), 1);
}

TEST_F(Pools, ReleaseOntoAnAllFreeStackChangesNothing) {
  auto& pool = wa_objects()->effect_pool;
  effect stray{};
  stray.base.slot = 3;
  stack_push(&stray);
  EXPECT_EQ(pool.top, 15);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pool.free_stack[i], 15 - i);
  EXPECT_NE(scratch::take_core_log().find("stack_push : stack over flow.stack = "), std::string::npos);
}

TEST_F(Pools, EnemyReleaseLowersOnlyItsOwnGroup) {
  object_work* ow = wa_objects();
  ow->group_alive[0] = 1;
  ow->group_alive[1] = 1;
  enemy* g1 = pool_appear(ow->enemy_pool);
  enemy* none = pool_appear(ow->enemy_pool);
  g1->group = 1;
  none->group = -1;
  stack_push(none);
  EXPECT_EQ(ow->group_alive[0], 1);
  EXPECT_EQ(ow->group_alive[1], 1);
  stack_push(g1);
  EXPECT_EQ(ow->group_alive[1], 0);
  EXPECT_EQ(ow->enemy_pool.head, nullptr);
}

}  // namespace
