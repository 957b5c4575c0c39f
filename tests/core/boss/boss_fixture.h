// A flat arena for boss traces: a wide map with an optional floor, the
// transfer queues, a player far from the placement area, and a frame step
// that runs the enemies as the object move does.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "classlib/dshow.h"
#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "host/resource_settings.h"
#include "records/records.h"
#include "records/units.h"
#include "tests/common/stop_test.h"
#include "tests/core/common/map_fixture.h"
#include "tests/core/common/stage_fixture.h"
#include "tests/host/res_fixtures.h"

namespace bosstest {

enum { ARENA_COLS = 800, ARENA_ROWS = 128, BANK = 5 };

class BossTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    stagetest::StageTest::SetUp();
    if (HasFatalFailure()) return;
    quiet_stage();
    stage_context* sc = wa_stage();
    sc->alt_sprite_base = 144;
    sc->boss_bank = BANK;
    set_player(2000, 300);
  }
  void TearDown() override {
    arena_.reset();
    stagetest::StageTest::TearDown();
  }

  // The arena: solid rows from floor_row down (none when negative); the
  // section covers the map; enemies are placed high up at the left, far
  // from the player.
  void arena(int32_t floor_row) {
    std::vector<std::string> rows(ARENA_ROWS, std::string(ARENA_COLS, '.'));
    for (int32_t r = floor_row; floor_row >= 0 && r < ARENA_ROWS; ++r) rows[r] = std::string(ARENA_COLS, '#');
    arena_.reset();
    arena_ = std::make_unique<map_fixture::AttrMap>(rows);
    wa_stage()->spawn_area = box4{100, 8, 400, 300};
  }

  // A fresh boss of the type on its stage's arena (floor_row as for
  // arena), with the player at (2000, 700).
  enemy* boss_on_stage(int32_t type, int32_t stage, int32_t floor_row) {
    clear_enemies();
    clear_bullets();
    wa_stage()->stage = stage;
    wa_stage()->alt_sprite_base = stage == 4 ? 128 : 144;
    arena(floor_row);
    set_player(2000, 700);
    return spawn(type);
  }

  static void set_player(int32_t px, int32_t py) {
    object_base& b = wa_objects()->player.base;
    b.alive = 1;
    b.cur.px = px;
    b.cur.py = py;
    b.cur.x = px_to_fixed(px);
    b.cur.y = px_to_fixed(py);
    b.prev = b.cur;
  }

  static void clear_enemies() {
    auto& pool = wa_objects()->enemy_pool;
    std::memset(static_cast<void*>(pool.records), 0, sizeof pool.records);
    stack_init(pool);
  }
  static void clear_bullets() {
    auto& pool = wa_objects()->bullet_pool;
    std::memset(static_cast<void*>(pool.records), 0, sizeof pool.records);
    stack_init(pool);
  }

  static enemy* spawn(int32_t type) {
    auto& pool = wa_objects()->enemy_pool;
    int32_t slot = pool_pop_slot(pool);
    STOP_TEST_UNLESS(slot >= 0, "free enemy slot for type " + std::to_string(type));
    appear_enemy(slot, type, 0, 0);
    return &pool.records[slot];
  }

  // Camera so that the object's centre is at screen (128, 128).
  static void look_at(const object_base& b) {
    wa_stage()->camera_x = b.cur.x - px_to_fixed(128);
    wa_stage()->camera_y = b.cur.y - px_to_fixed(128);
  }

  // One frame of the enemies: queues emptied, grids cleared, then each
  // enemy's flash cleared, its update and its delayed shots.
  static void frame() {
    video_regs* v = wa_video();
    v->sp_transfer_count = 0;
    v->pal_transfer_count = 0;
    clear_hit_grids();
    for (enemy* e = wa_objects()->enemy_pool.head; e;) {
      enemy* next = e->next;
      e->damaged = 0;
      e->base.update(e);
      enemy_shot_countdown(e);
      e = next;
    }
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  static void kill(enemy* e) {
    on_damage_boss(0, e, nullptr, e->hit_points + 1);
    ASSERT_EQ(e->base.alive, BOSS_DYING);
    ASSERT_EQ(e->base.frames, 0);
  }

  static int bullets(int32_t kind) {
    int n = 0;
    for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b && n <= 16; b = b->next)
      if (b->kind == kind) ++n;
    return n;
  }
  static int enemies_of(int32_t type) {
    int n = 0;
    for (const enemy* e = wa_objects()->enemy_pool.head; e && n <= 16; e = e->next)
      if (e->type == type) ++n;
    return n;
  }
  template <int CAP>
  static int entries_in(const hit_grid<CAP>& grid) {
    int n = 0;
    for (auto& row : grid.counts)
      for (uint8_t c : row) n += c;
    return n;
  }
  static int grid_entries() { return entries_in(wa_objects()->enemy_grid); }
  static int bullet_grid_entries() { return entries_in(wa_objects()->bullet_grid); }
  static const transfer_set& sp(int i) { return wa_video()->sp_transfer_queue[i]; }
  // The transfer to `target` queued in the last frame, or none.
  static const transfer_set* sp_to(int32_t target) {
    for (int i = 0; i < wa_video()->sp_transfer_count; ++i)
      if (sp(i).targetIndex == target) return &sp(i);
    return nullptr;
  }
  static int32_t draw(enemy* e) {
    wa_objects()->sprite_cursor = 0;
    e->base.draw(e);
    return wa_objects()->sprite_cursor;
  }
  static const sprite_entry& spr(int i) { return wa_video()->sprite_table[i]; }
  static int32_t spr_pattern(int i) { return (spr(i).attr >> 8) & 0xFF; }
  static int32_t spr_pal(int i) { return (spr(i).attr >> 4) & 0xF; }
  static int32_t spr_mirror(int i) { return (spr(i).attr >> 1) & 1; }
  // Left and top edges on the screen.
  static int32_t spr_left(int i) { return spr(i).x - 16; }
  static int32_t spr_top(int i) { return spr(i).y - 16; }

  static int32_t draw_at(int32_t index) { return rand_table[index & 511]; }

 private:
  std::unique_ptr<map_fixture::AttrMap> arena_;
};

// The same with the sound on. Effect slot i has priority 100 + i and no
// wait, so se_priority names the last effect played. Three looping tracks
// are loaded: the stage's music (playing from the start), the boss's
// ("_BOSS") and the clear music ("_CLEAR", named for the stage given to
// stage_music).
class BossSoundTest : public BossTest {
 protected:
  enum { STAGE_TRACK = 0, BOSS_TRACK = 1, CLEAR_TRACK = 2 };
  static constexpr int32_t NO_SE = -1;
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    wa_settings()->no_sound = 0;
    sound_table* st = wa_sound();
    for (int32_t i = 0; i < SE_COUNT; ++i) st->se[i] = se_slot{1, i, 100 + i, 0, 0};
    clear_se();
    ASSERT_TRUE(resfix::write_wav(dir_ + "/track.wav"));
    CDShowControl* sound = CDShowControl::GetInstance();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(sound->AddAudio((dir_ + "/track.wav").c_str(), 255, 1), i);
    st->bgm_index[BGM_MAIN] = STAGE_TRACK;
    st->bgm_index[BGM_BOSS] = BOSS_TRACK;
    st->bgm_index[BGM_CLEAR] = CLEAR_TRACK;
    free_resource_settings();
  }
  void TearDown() override {
    CDShowControl::GetInstance()->Release();
    free_resource_settings();
    BossTest::TearDown();
  }
  // The stage's music playing and its clear music named, as in play.
  static void stage_music(int32_t stage) {
    free_resource_settings();
    resource_settings.bgm_file[stage][BGM_CLEAR] = strdup("track.wav");
    CDShowControl::GetInstance()->StopAllMedia();
    ASSERT_EQ(CDShowControl::GetInstance()->PlayMedia(STAGE_TRACK), 1);
    ASSERT_TRUE(playing(STAGE_TRACK));
  }
  static bool playing(int track) { return CDShowControl::GetInstance()->IsStop(track) == 0; }
  // Bit i set while track i plays.
  static int tracks_playing() {
    int bits = 0;
    for (int i = 0; i < 3; ++i)
      if (playing(i)) bits |= 1 << i;
    return bits;
  }
  static void clear_se() { wa_sound()->se_priority = NO_SE; }
  // The last effect played since clear_se, or NO_SE.
  static int32_t last_se() {
    const int32_t p = wa_sound()->se_priority;
    return p == NO_SE ? NO_SE : p - 100;
  }
};

}  // namespace bosstest
