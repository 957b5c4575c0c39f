// The bosses' shared pieces: the set-up and its music, the gauge
// transfers, the dying sequence and the defeat, the gauge and part draws.
#include <gtest/gtest.h>

#include <vector>

#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "records/units.h"
#include "tests/core/boss/boss_fixture.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace {

using bosstest::BANK;
using bosstest::BossSoundTest;
using bosstest::BossTest;

class BossSetUp : public BossSoundTest {
 protected:
  // The queued transfers as {slot, first, target, count}.
  static std::vector<std::vector<int32_t>> queue(const transfer_set* q, int32_t count) {
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; i < count; ++i) out.push_back({q[i].slot, q[i].offsetIndex, q[i].targetIndex, q[i].count});
    return out;
  }
  static std::vector<std::vector<int32_t>> sp_queue() {
    return queue(wa_video()->sp_transfer_queue, wa_video()->sp_transfer_count);
  }
  static std::vector<std::vector<int32_t>> pal_queue() {
    return queue(wa_video()->pal_transfer_queue, wa_video()->pal_transfer_count);
  }
};

// appear_enemy hands every boss type to the boss layer's set-up: the table
// has one for each type is_boss names and none for the others.
TEST(BossSetUpTable, ASetUpForEachBossTypeOnly) {
  const boss_setup_fn setups[7] = {setup_boss_type17, setup_boss_type18, setup_boss_type19, setup_boss_type20,
                                   setup_boss_type21, setup_satellite,   setup_boss_type23};
  for (int32_t type = 0; type < ENEMY_TYPE_COUNT; ++type)
    EXPECT_EQ(boss_setup_table.of_type[type], is_boss(type) ? setups[type - 17] : nullptr) << type;
}

// Each boss's start-up transfers; bosses 3 to 6 also queue the palette of
// the boss extra bank (0) into block 12. Every boss stops the stage's music
// and starts its own.
TEST_F(BossSetUp, StartUpTransfersPaletteAndBossMusic) {
  using Queue = std::vector<std::vector<int32_t>>;
  struct Case {
    int32_t type, stage;
    Queue sp;
    bool palette;
  };
  const Case cases[] = {
      {17, 1, {}, false},
      {18, 2, {{BANK, 224, 62, 2}}, false},
      {19, 3, {{BANK, 152, 160, 4}}, true},
      {20, 4, {{BANK, 144, 176, 4}}, true},
      {21, 5, {{BANK, 96, 168, 3}, {BANK, 99, 16, 6}}, true},
      {23, 6, {{BANK, 120, 176, 4}}, true},
  };
  for (const Case& c : cases) {
    clear_enemies();
    clear_bullets();
    wa_stage()->stage = c.stage;
    arena(90);
    stage_music(c.stage);
    wa_video()->sp_transfer_count = 0;
    wa_video()->pal_transfer_count = 0;
    ASSERT_NE(spawn(c.type), nullptr);
    EXPECT_EQ(sp_queue(), c.sp) << c.type;
    const Queue palette = c.palette ? Queue{{0, 0, 12, 3}} : Queue{};
    EXPECT_EQ(pal_queue(), palette) << c.type;
    EXPECT_EQ(tracks_playing(), 1 << BOSS_TRACK) << c.type;
  }
  EXPECT_EQ(count_of(scratch::take_core_log(), "[ERROR]"), 0);
}

// No music change with the sound off or without a "_BOSS" track; a track
// that cannot play is logged after the stage's music has stopped.
TEST_F(BossSetUp, BossMusicNeedsTheSoundAndATrack) {
  struct Case {
    int32_t no_sound, track;
    int playing;
    const char* line;
  };
  const Case cases[] = {
      {1, BOSS_TRACK, 1 << STAGE_TRACK, nullptr},
      {0, BGM_TRACK_NONE, 1 << STAGE_TRACK, nullptr},
      {0, 7, 0, "[ERROR] BGMの再生に失敗しました。track = 7\n"},
  };
  for (int32_t type : {19, 20, 21, 23}) {
    for (const Case& c : cases) {
      clear_enemies();
      clear_bullets();
      wa_stage()->stage = type == 23 ? 6 : type - 16;
      arena(90);
      stage_music(wa_stage()->stage);
      wa_settings()->no_sound = c.no_sound;
      wa_sound()->bgm_index[BGM_BOSS] = c.track;
      wa_video()->sp_transfer_count = 0;
      wa_video()->pal_transfer_count = 0;
      ASSERT_NE(spawn(type), nullptr);
      EXPECT_EQ(tracks_playing(), c.playing) << type << " track " << c.track;
      const std::string log = scratch::take_core_log();
      EXPECT_EQ(log, c.line ? c.line : "") << type << " track " << c.track;
    }
  }
}

// Every boss queues its gauge (cap, then two halves that fill with the hit
// points) and ends its draw with the four-sprite strip above it.
TEST_F(BossTest, GaugeTransfersAndStripByType) {
  struct Case {
    int32_t type, stage, floor_row, state, first, target, dy;
  };
  const Case cases[] = {
      {17, 1, 50, 1, 64, 176, -72},  {18, 2, 90, 1, 232, 133, -68},  {19, 3, 84, 11, 160, 157, -35},
      {20, 4, -1, 1, 152, 189, -72}, {21, 5, -1, 10, 192, 188, -72}, {23, 6, 62, 1, 128, 188, -48},
  };
  for (const Case& c : cases) {
    enemy* e = boss_on_stage(c.type, c.stage, c.floor_row);
    ASSERT_NE(e, nullptr);
    boss_set_state(e, c.state);
    e->base.frames = 5;
    frame();
    const int32_t full[3] = {c.first, c.first + 17, c.first + 16};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(sp_to(c.target + i), nullptr) << c.type;
      EXPECT_EQ(sp_to(c.target + i)->offsetIndex, full[i]) << c.type << " " << i;
      EXPECT_EQ(sp_to(c.target + i)->count, 1);
    }
    e->hit_points = e->max_hit_points / 2;  // 992 / 64: 15 half steps
    frame();
    ASSERT_NE(sp_to(c.target + 1), nullptr) << c.type;
    ASSERT_NE(sp_to(c.target + 2), nullptr) << c.type;
    EXPECT_EQ(sp_to(c.target + 1)->offsetIndex, c.first + 16) << c.type;
    EXPECT_EQ(sp_to(c.target + 2)->offsetIndex, c.first + 1) << c.type;
    look_at(e->base);
    const int32_t n = draw(e);
    ASSERT_GE(n, 4) << c.type;
    const int32_t left[4] = {96, 143, 112, 128}, pattern[4] = {c.target, c.target, c.target + 1, c.target + 2};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(spr_pattern(n - 4 + i), pattern[i]) << c.type << " " << i;
      EXPECT_EQ(spr_left(n - 4 + i), left[i]) << c.type << " " << i;
      EXPECT_EQ(spr_top(n - 4 + i), 128 + c.dy - 16) << c.type;
      EXPECT_EQ(spr_mirror(n - 4 + i), i == 1 ? 1 : 0) << c.type;
    }
  }
}

}  // namespace

// ---- the dying sequence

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
      ASSERT_EQ(e->base.alive, BOSS_DYING) << c.type << " frame " << f;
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
      {17, 1, 50, 1, 5, 256, -300, 24}, {18, 2, 90, 10, 5, -256, 0, 0},   {19, 3, 84, 13, 100, 2048, 0, 12},
      {20, 4, -1, 1, 5, 60, -100, -8},  {21, 5, -1, 10, 5, 384, -128, 0}, {23, 6, 62, 1, 5, 0, 300, 24},
  };
  for (const Case& c : cases) {
    enemy* e = boss_on_stage(c.type, c.stage, c.floor_row);
    ASSERT_NE(e, nullptr);
    e->base.alive = c.state;
    e->base.frames = c.frames;
    e->base.cur.y -= px_to_fixed(40);  // off the floor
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
  // clang-format off
  const Case cases[] = {
      {17, 1, 50, 144, 360, SE_ENEMY_DOWN, {{15, 0}, {16, 32}, {32, 0}, {336, 32}, {359, 0}}},
      {18, 2, 90, 144, 360, SE_ENEMY_DOWN, {{15, 0}, {16, 48}, {32, 96}, {48, 48}, {64, 0}}},
      {19, 3, 84, 144, 360, SE_ENEMY_DAMAGE, {{16, 12}, {32, 0}, {180, 12}, {181, 72}, {184, 60}, {187, 60}, {188, 72}}},
      {20, 4, -1, 128, 360, SE_ENEMY_DOWN, {{16, 48}, {32, 0}, {48, 48}}},
      {21, 5, -1, 144, 360, SE_ENEMY_DOWN, {{16, 0}, {100, 0}}},
      {23, 6, 62, 144, 160, SE_STAGE_CLEAR, {{1, 24}, {16, 36}, {32, 24}, {159, 36}}},
  };
  // clang-format on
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
        ASSERT_EQ(e->base.alive, BOSS_DYING) << c.type << " " << f;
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

// ---- the draws

namespace enemytest {
namespace {

TEST_F(EnemyTest, BossGaugeQueuesCapAndTwoHalves) {
  enemy e{};
  e.max_hit_points = 250000;
  // clang-format off
  struct Case {
    int hp, mid, right;
  } cases[] = {
      {250000, 40 + 17, 40 + 16},  // b = 31
      {125000, 40 + 16, 40 + 1},   // f = 992, b = 15
      {129033, 40 + 17, 40 + 1},   // f = 1024, b = 16
      {0, 40 + 1, 40 + 1},
      {-5000, 40 + 1, 40 + 1},  // a dying boss shows the empty gauge
  };
  // clang-format on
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
  e.base.alive = BOSS_SPAWNED;
  e.base.cur.x = px_to_fixed(200);
  e.base.cur.y = px_to_fixed(150);
  wa_stage()->camera_x = px_to_fixed(50);
  wa_stage()->camera_y = px_to_fixed(20);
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
  e.base.alive = BOSS_DYING;
  draw_boss_parts(&e, 4, 90);
  EXPECT_EQ(wa_objects()->sprite_cursor, 14);
  e.base.alive = BOSS_SPAWNED;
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
