// The player.
#pragma once
#include <cstdint>

#include "records/records.h"

// Magic-point thresholds.
enum { MP_FULL = 0x8000, MP_DASH = 3072, MP_RELEASE = 6963 };
// The magic gauge's picture moves a pixel for each 256 points spent.
enum { MP_GAUGE_SHIFT = 8 };
// Full hit points; the lives that fill the shop's life box.
enum { HP_FULL = 5, LIVES_MAX = 9 };

// Frames of invincibility (player_record::invincible).
enum {
  INVINCIBLE_START = 120,  // at a stage start and a new life
  INVINCIBLE_AFTER = 60,   // after the release, the dash, the bomb and the shop
  INVINCIBLE_HIT = 90,     // after a hit
  INVINCIBLE_BOMB = 300,   // as the bomb is spawned
  INVINCIBLE_DOWN = 10     // while down
};

// Clears the player record and sets it up at a stage start: position in
// pixels, facing, JIKI_NORMAL, boxes, callbacks, 120 frames of invincibility.
void jiki_setup(int32_t px, int32_t py, int32_t facing);

// The hit box's sides outside the dash: x -10 to 10.
void jiki_body_hit_box(object_base& b);

int32_t jiki_update(void* self);
void jiki_draw(void* self);
void jiki_on_hit(int32_t kind, void* self, void* other, int32_t damage);

// Steps of jiki_update: the normal state, and its controls.
void jiki_control(player_record* p);
// Sets vx, facing and the gravity; returns the pass-through flag.
int32_t jiki_input(player_record* p, int32_t* gravity);

// The pose transfer of the player's current state (and the charge glow);
// the shop calls it to restore the player's patterns.
void jiki_pose_transfer(const player_record* p);
// The bomb-gauge pattern transfer.
void jiki_gauge_transfer();

// The direction the player walks by itself after a section clear: 4, 6 or 8,
// or 5 for none.
int32_t section_exit_direction(int32_t stage, int32_t section);
