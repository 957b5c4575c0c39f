#include <gtest/gtest.h>

#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossTest;

// Types 18, 20 and 21 share the defeat sequence of type 17: explosions
// every 8 frames up to 176, the body drawn while frames < 180, the release
// in the 360th dying update; each keeps its own pose transfer.
TEST_F(BossTest, DyingTimelineOfTheExplodingTypes) {
  struct Case {
    int32_t type, stage, floor_row;
    int32_t pose_target, pose_count, body_entries;
  };
  const Case cases[] = {
      {18, 2, 90, 144, 48, 48},
      {20, 4, -1, 128, 48, 48},
      {21, 5, -1, 144, 24, 6 + 48},
  };
  for (const Case& c : cases) {
    clear_enemies();
    wa_stage()->stage = c.stage;
    wa_stage()->alt_sprite_base = c.stage == 4 ? 128 : 144;
    arena(c.floor_row);
    set_player(2000, 700);
    enemy* e = spawn(c.type);
    ASSERT_NE(e, nullptr);
    frames(5);
    ASSERT_NO_FATAL_FAILURE(kill(e));
    wa_objects()->explosion_pool.top = -1;
    const int32_t i1 = rand_index, x = e->base.cur.x, y = e->base.cur.y;
    for (int f = 1; f <= 359; ++f) {
      frame();
      ASSERT_EQ(e->base.alive, 8) << c.type << " frame " << f;
      const transfer_set* pose = sp_to(c.pose_target);
      ASSERT_NE(pose, nullptr) << c.type;
      EXPECT_EQ(pose->count, c.pose_count) << c.type;
      EXPECT_EQ(draw(e), f < 180 ? c.body_entries : 0) << c.type << " frame " << f;
      EXPECT_EQ(grid_entries(), 0);
    }
    EXPECT_EQ(e->base.cur.x, x) << c.type;
    EXPECT_EQ(e->base.cur.y, y) << c.type;
    EXPECT_EQ(rand_index, (i1 + 2 * 22) & 511) << c.type;
    frame();
    EXPECT_EQ(e->base.alive, 0) << c.type;
    EXPECT_EQ(enemies_of(c.type), 0) << c.type;
  }
}

}  // namespace
