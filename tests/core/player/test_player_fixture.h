// A small stage for the player's tests: the quiet stage of the stage
// fixture, an attribute map of 64 x 64 cells (512 x 512 pixels) that the
// tests paint, the latch of the real input capture and a sound spy.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "core/player/ring.h"
#include "host/inputcap.h"
#include "host/mapstore.h"
#include "records/records.h"
#include "tests/core/common/stage_fixture.h"

class PlayerStage : public stagetest::StageTest {
 public:
  enum { MAP_W = 64, MAP_H = 64, BANK = 3, BASE = 64 };

  PlayerStage() : stagetest::StageTest("player_") {}
  void SetUp() override {
    stagetest::StageTest::SetUp();
    if (HasFatalFailure()) return;
    quiet_stage();
    stage_context* st = wa_stage();
    st->section = 1;
    st->sprite_base = BASE;
    st->jiki_bank = BANK;
    ASSERT_EQ(initialize_bgmap(MAP_W, MAP_H), 0);
    st->section_bounds = box4{0, 0, MAP_W * 8 - 1, MAP_H * 8 - 1};
    score_status* sc = wa_score();
    sc->hp = 5;
    sc->mp = MP_FULL;
    sc->left = 3;
  }
  void TearDown() override {
    release_bgmap();
    stagetest::StageTest::TearDown();
  }
  // A fresh stage inside one test, for tables of cases.
  void reset() {
    TearDown();
    SetUp();
  }

  player_record& player() { return wa_objects()->player; }
  object_base& pb() { return wa_objects()->player.base; }
  ring_record& ring() { return wa_objects()->ring; }
  blade_record& blade() { return wa_objects()->blade; }

  void paint(int32_t col, int32_t row, uint8_t attr) { wa_stage()->attr_rows[0][row][col] = attr; }
  void paint_row(int32_t row, int32_t c1, int32_t c2, uint8_t attr) {
    for (int32_t c = c1; c <= c2; ++c) paint(c, row, attr);
  }

  // The player at pixel (px, py), state 1, not invincible.
  void place(int32_t px, int32_t py, int32_t facing = 6) {
    jiki_setup(px, py, facing);
    player().invincible = 0;
  }
  // The player standing on a floor row of `attr` under its feet at pixel x.
  // The floor lies at row 30 (y 240): the player's y is 240 - 24 = 216.
  void stand(int32_t px, uint8_t attr = 1) {
    paint_row(30, 0, MAP_W - 1, attr);
    place(px, 216);
    pb().map_hit.floor = attr;
  }

  // The player floating in the water surface of row 30, its position 24
  // pixels below the surface (py 263).
  void float_in_water(int32_t px) {
    paint_row(30, 0, MAP_W - 1, ATTR_WATER);
    place(px, 250);
    for (int32_t i = 0; i < 60 && pb().map_hit.water == 0; ++i) step(0);
    ASSERT_EQ(pb().map_hit.water, 1);
    ASSERT_EQ(pb().cur.py, 263);
  }

  // The sound spy: every effect slot playable at one priority with the wait
  // 100 + its number, so se_wait names the last effect played.
  void spy_sounds() {
    wa_settings()->no_sound = 0;
    for (int32_t i = 0; i < SE_COUNT; ++i) wa_sound()->se[i] = se_slot{1, -1, 0, 100 + i, 0};
  }
  // The last effect played since the previous call, or -1.
  static int32_t last_se() {
    sound_table* s = wa_sound();
    const int32_t w = s->se_wait;
    s->se_wait = 0;
    return w >= 100 ? w - 100 : -1;
  }

  // One latched frame of input: the pad bits (directions and A 0x02, B 0x04).
  void input(int32_t pad) {
    wa_video()->pad_bits = pad;
    latch_input();
  }
  // One frame of the object move: the player, the blade, the ring, then
  // the sub-weapons (the order of the stage frame).
  void step(int32_t pad) {
    input(pad);
    wa_video()->sp_transfer_count = 0;
    object_work* ow = wa_objects();
    if (ow->player.base.alive && ow->player.base.update) ow->player.base.update(&ow->player);
    if (ow->blade.base.alive && ow->blade.base.update) ow->blade.base.update(&ow->blade);
    if (ow->ring.base.alive && ow->ring.base.update) ow->ring.base.update(&ow->ring);
    for (subweapon* s = ow->subweapon_pool.head; s;) {
      subweapon* next = s->next;
      s->base.update(s);
      s = next;
    }
    ow->stage_count += 1;
    wa_score()->frame_count += 1;
  }
  void steps(int32_t n, int32_t pad) {
    for (int32_t i = 0; i < n; ++i) step(pad);
  }

  // The transfers queued in the last frame.
  std::vector<transfer_set> transfers() const {
    const video_regs* v = wa_video();
    return std::vector<transfer_set>(v->sp_transfer_queue, v->sp_transfer_queue + v->sp_transfer_count);
  }
  // The first queued transfer to a target, or a set with slot -1.
  transfer_set transfer_to(int32_t target) const {
    for (const transfer_set& t : transfers())
      if (t.targetIndex == target) return t;
    return transfer_set{-1, -1, -1, -1};
  }

  // The pose queued to the player's six pattern slots in the last frame, or -1.
  int32_t queued_pose() const { return transfer_to(BASE + 16).offsetIndex; }

  static int32_t pattern_of(const sprite_entry& e) { return (e.attr >> 8) & 0xFF; }
  static int32_t palette_of(const sprite_entry& e) { return (e.attr >> 4) & 0xF; }
  static bool mirrored(const sprite_entry& e) { return e.attr & 2; }
  static bool vflipped(const sprite_entry& e) { return e.attr & 1; }
  const sprite_entry& sprite(int32_t i) const { return wa_video()->sprite_table[i]; }
};

enum { KEY_UP = PAD_UP, KEY_DOWN = PAD_DOWN, KEY_LEFT = PAD_LEFT, KEY_RIGHT = PAD_RIGHT, KEY_A = PAD_A, KEY_B = PAD_B };
