#include <gtest/gtest.h>

#include <vector>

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
    enemy* e = boss_on_stage(c.type, c.stage, c.floor_row);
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

// A boss hit while it moves stops dead: its acceleration and velocity are
// cleared in every dying frame, in the air too (the stage-3 boss until it
// runs away after frame 180).
TEST_F(BossTest, DyingBossStopsWhereItWasHit) {
  struct Case {
    int32_t type, stage, floor_row, state, frames, vx, vy, ay;
  };
  const Case cases[] = {
      {17, 1, 50, 1, 5, 256, -300, 24},  {18, 2, 90, 10, 5, -256, 0, 0}, {19, 3, 84, 13, 100, 2048, 0, 12},
      {20, 4, -1, 1, 5, 60, -100, -8},   {21, 5, -1, 10, 5, 384, -128, 0}, {23, 6, 62, 1, 5, 0, 300, 24},
  };
  for (const Case& c : cases) {
    enemy* e = boss_on_stage(c.type, c.stage, c.floor_row);
    ASSERT_NE(e, nullptr);
    e->base.alive = c.state;
    e->base.frames = c.frames;
    e->base.cur.y -= 40 * 256;  // off the floor
    e->base.cur.vx = c.vx;
    e->base.cur.vy = c.vy;
    e->base.cur.ay = c.ay;
    e->base.prev = e->base.cur;
    ASSERT_NO_FATAL_FAILURE(kill(e));
    const int32_t x = e->base.cur.x, y = e->base.cur.y;
    for (int f = 1; f <= 150; ++f) {
      frame();
      ASSERT_EQ(e->base.cur.x, x) << c.type << " dying update " << f;
      ASSERT_EQ(e->base.cur.y, y) << c.type << " dying update " << f;
    }
  }
}

}  // namespace

namespace {

using bosstest::BossSoundTest;

// Every defeat from its first dying update to its release: the player kept
// safe without blinking, the sound of each defeat effect (every 8 frames
// up to 176; the stage-6 boss once, at once), the pose shown, the boss music playing on, and the stage's clear
// music in place of it from the end frame, when the record is released.
TEST_F(BossSoundTest, DefeatSoundsPosesAndClearMusicByType) {
  struct Pose {
    int frame, first;  // dying update, bank offset of the pose
  };
  struct Case {
    int32_t type, stage, floor_row, pose_target;
    int end;
    int32_t se;  // with each effect
    std::vector<Pose> poses;
  };
  const Case cases[] = {
      {17, 1, 50, 144, 360, SE_ENEMY_DOWN, {{15, 0}, {16, 32}, {32, 0}, {336, 32}, {359, 0}}},
      {18, 2, 90, 144, 360, SE_ENEMY_DOWN, {{15, 0}, {16, 48}, {32, 96}, {48, 48}, {64, 0}}},
      {19, 3, 84, 144, 360, SE_ENEMY_DAMAGE, {{16, 12}, {32, 0}, {180, 12}, {181, 72}, {184, 60}, {187, 60}, {188, 72}}},
      {20, 4, -1, 128, 360, SE_ENEMY_DOWN, {{16, 48}, {32, 0}, {48, 48}}},
      {21, 5, -1, 144, 360, SE_ENEMY_DOWN, {{16, 0}, {100, 0}}},
      {23, 6, 62, 144, 160, SE_STAGE_CLEAR, {{1, 24}, {16, 36}, {32, 24}, {159, 36}}},
  };
  for (const Case& c : cases) {
    stage_music(c.stage);
    enemy* e = boss_on_stage(c.type, c.stage, c.floor_row);
    ASSERT_NE(e, nullptr);
    frames(3);
    ASSERT_NO_FATAL_FAILURE(kill(e));
    size_t next_pose = 0;
    for (int f = 1; f <= c.end; ++f) {
      clear_se();
      wa_objects()->player.invincible = 0;
      wa_objects()->player.no_blink = 0;
      frame();
      EXPECT_EQ(wa_objects()->player.invincible, 600) << c.type << " dying update " << f;
      EXPECT_EQ(wa_objects()->player.no_blink, 1) << c.type << " dying update " << f;
      const bool effect = c.type == 23 ? f == 1 : f <= 180 && f % 8 == 0;
      EXPECT_EQ(last_se(), effect ? c.se : NO_SE) << c.type << " dying update " << f;
      if (next_pose < c.poses.size() && c.poses[next_pose].frame == f) {
        ASSERT_NE(sp_to(c.pose_target), nullptr) << c.type << " " << f;
        EXPECT_EQ(sp_to(c.pose_target)->offsetIndex, c.poses[next_pose].first) << c.type << " dying update " << f;
        ++next_pose;
      }
      if (f < c.end) {
        ASSERT_EQ(e->base.alive, 8) << c.type << " " << f;
        ASSERT_EQ(tracks_playing(), 1 << BOSS_TRACK) << c.type << " dying update " << f;
      }
    }
    EXPECT_EQ(next_pose, c.poses.size()) << c.type;
    EXPECT_EQ(e->base.alive, 0) << c.type;
    EXPECT_EQ(enemies_of(c.type), 0) << c.type;
    EXPECT_EQ(tracks_playing(), 1 << CLEAR_TRACK) << c.type;
  }
}

}  // namespace
