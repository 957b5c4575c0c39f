#include <gtest/gtest.h>

#include <vector>

#include "tests/core/boss/boss_fixture.h"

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
  EXPECT_EQ(count_of(e2e::take_core_log(), "[ERROR]"), 0);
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
      const std::string log = e2e::take_core_log();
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
