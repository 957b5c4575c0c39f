// The bosses' shared draws: the gauge and the part strip.
#include <gtest/gtest.h>

#include "core/boss/boss_internal.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

TEST_F(EnemyTest, BossGaugeQueuesCapAndTwoHalves) {
  enemy e{};
  e.max_hit_points = 250000;
  struct Case {
    int hp, mid, right;
  } cases[] = {
      {250000, 40 + 17, 40 + 16},  // b = 31
      {125000, 40 + 16, 40 + 1},   // f = 992, b = 15
      {129033, 40 + 17, 40 + 1},   // f = 1024, b = 16
      {0, 40 + 1, 40 + 1},
      {-5000, 40 + 1, 40 + 1},  // a dying boss shows the empty gauge
  };
  for (const Case& c : cases) {
    wa_video()->sp_transfer_count = 0;
    e.hit_points = c.hp;
    draw_boss_gauge(&e, 40, 100);
    ASSERT_EQ(wa_video()->sp_transfer_count, 3) << c.hp;
    EXPECT_EQ(queue_[0].offsetIndex, 40);
    EXPECT_EQ(queue_[0].targetIndex, 100);
    EXPECT_EQ(queue_[0].count, 1);
    EXPECT_EQ(queue_[0].slot, 3);
    EXPECT_EQ(queue_[1].offsetIndex, c.mid) << c.hp;
    EXPECT_EQ(queue_[1].targetIndex, 101);
    EXPECT_EQ(queue_[2].offsetIndex, c.right) << c.hp;
    EXPECT_EQ(queue_[2].targetIndex, 102);
  }
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EnemyTest, BossPartsAreAFourSpriteStrip) {
  enemy e{};
  e.base.alive = 1;
  e.base.cur.x = 200 * 256;
  e.base.cur.y = 150 * 256;
  wa_stage()->camera_x = 50 * 256;
  wa_stage()->camera_y = 20 * 256;
  wa_objects()->sprite_cursor = 10;
  draw_boss_parts(&e, 4, 90);  // sx 150, sy 130: top edge 118
  EXPECT_EQ(wa_objects()->sprite_cursor, 14);
  const int lefts[4] = {118, 165, 134, 150};
  const int pats[4] = {90, 90, 91, 92};
  for (int i = 0; i < 4; ++i) {
    const sprite_entry& s = sprite(10 + i);
    EXPECT_EQ(left(s), lefts[i]) << i;
    EXPECT_EQ(top(s), 118) << i;
    EXPECT_EQ((s.attr >> 8) & 0xFF, pats[i]) << i;
    EXPECT_EQ(pal(s), 7);
    EXPECT_EQ(hflip(s), i == 1 ? 1 : 0) << i;
    EXPECT_EQ(s.prio, 3);
  }
  // Dying: nothing; too few entries left: the cursor ends at 256.
  e.base.alive = 8;
  draw_boss_parts(&e, 4, 90);
  EXPECT_EQ(wa_objects()->sprite_cursor, 14);
  e.base.alive = 1;
  wa_objects()->sprite_cursor = 253;
  draw_boss_parts(&e, 4, 90);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(sprite(253).attr, 0);
  wa_objects()->sprite_cursor = 252;
  draw_boss_parts(&e, 4, 90);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ((sprite(252).attr >> 8) & 0xFF, 90);
  EXPECT_EQ(rand_index, 0);
}

}  // namespace
}  // namespace enemytest
