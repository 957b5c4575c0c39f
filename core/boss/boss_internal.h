// What the bosses share: the movement step, sprite groups, the set-up
// steps and the common defeat sequence.
#pragma once
#include <cstdint>

#include "core/base/motion.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"
#include "records/records.h"

inline enemy* boss_of(void* self) { return static_cast<enemy*>(self); }
inline player_record* boss_player() { return &wa_objects()->player; }

// vx += ax, vy += ay, then boss_move_rest.
void boss_move(enemy* e);
// x += vx, y += vy, pixel position, map move, prev := motion, frames += 1.
void boss_move_rest(enemy* e);
// Leaves the state: alive := state, frames := 0.
inline void boss_set_state(enemy* e, int32_t state) {
  e->base.alive = state;
  e->base.frames = 0;
}
// One row of a boss's state changes: in `state`, when frames (as the
// previous update left it) passes `test` against `frames`, the boss goes to
// `next`.
enum boss_frames_test { FRAMES_FROM, FRAMES_OVER, FRAMES_AT };  // >=, >, ==
struct boss_state_change {
  int32_t state;
  boss_frames_test test;
  int32_t frames;
  int32_t next;
};
// The row for the boss's state whose test passes, or none.
const boss_state_change* boss_state_change_due(const enemy* e, const boss_state_change* rows, int32_t count);
template <int N>
const boss_state_change* boss_state_change_due(const enemy* e, const boss_state_change (&rows)[N]) {
  return boss_state_change_due(e, rows, N);
}
// The pose cycle 0, 1, 2, 1 of the walking and hovering bosses.
inline int32_t boss_pose_cycle(int32_t i) {
  static const int32_t cycle[4] = {0, 1, 2, 1};
  return cycle[i & 3];
}
inline void boss_stop(enemy* e) { motion_stop(e->base.cur); }
// Faces right when the player is to the right, else left.
void boss_face_player(enemy* e);

// The record of the enemy pool's slot, or none outside the pool.
enemy* boss_record(int32_t slot);

// Where a boss starts: at the point, or with the player's pixel x or y
// added to it.
enum boss_start { START_AT, START_PLAYER_X, START_PLAYER_Y };
struct boss_start_transfer {
  int32_t first, target, count;  // count 0: none
};
// A boss's set-up, read in the order of the steps: boxes and the spot
// search, the start point, facing, state, callbacks (the hit is always
// on_damage_boss), fire and first work word, the start-up transfers, the
// palette transfer, the debris, the music, the appearance burst.
struct boss_setup_row {
  box4 box;  // map box and hit box
  boss_start start;
  int32_t x, y;  // pixels
  int32_t facing;
  int32_t state;
  object_update_fn update;
  object_draw_fn draw;
  object_map_move_fn map_move;
  enemy_fire_fn fire;
  int32_t work0;
  boss_start_transfer transfers[2];
  bool palette;
  void (*debris)(enemy* e);
  bool burst;
};
// Sets up the record in `slot` by the row; nothing outside the pool.
void boss_setup(int32_t slot, const boss_setup_row& row);

// One transfer from the boss bank.
void boss_transfer(int32_t first, int32_t target, int32_t count);

// Frames of the dying state: the defeat effects come while frames is at
// most BOSS_DYING_EFFECT_FRAMES, the record goes at BOSS_DYING_FRAMES.
enum { BOSS_DYING_EFFECT_FRAMES = 180, BOSS_DYING_FRAMES = 360 };
// Every dying frame begins so: the player invincible without blinking, the
// boss's acceleration and velocity 0.
void boss_dying_hold(enemy* e);
// A defeat effect falls due every 8 dying frames up to
// BOSS_DYING_EFFECT_FRAMES (frames as raised by the move).
inline bool boss_dying_effect_due(const enemy* e) {
  return e->base.frames <= BOSS_DYING_EFFECT_FRAMES && (e->base.frames & 7) == 0;
}
// The exploding types 17, 18, 20 and 21 are drawn while frames is below
// BOSS_DYING_EFFECT_FRAMES.
inline bool boss_dying_hidden(const enemy* e) {
  return e->base.alive == BOSS_DYING && e->base.frames >= BOSS_DYING_EFFECT_FRAMES;
}
typedef void (*boss_pose_fn)(enemy* e);
// The steps of a boss's dying frame, in this order: the hold, then
// `before_move` (none: the boss stays stopped), the move, `pose` (the pose
// and gauge transfers), `effect` when a defeat effect is due (none: no
// effect), and at `end_frame` the clear music and the release.
struct boss_dying_steps {
  boss_pose_fn before_move;
  boss_pose_fn pose;
  boss_pose_fn effect;
  int32_t end_frame;
};
void boss_dying_sequence(enemy* e, const boss_dying_steps& steps);
// The exploding types 17, 18, 20 and 21: nothing before the move, a large
// explosion with SE_ENEMY_DOWN as the effect, the end at BOSS_DYING_FRAMES.
void boss_dying_sequence(enemy* e, boss_pose_fn pose);
// The clear music and the release into the enemy pool.
void boss_finish(enemy* e);

// Palette blocks: the body (BOSS_PAL_BODY, named with the effects;
// ENEMY_FLASH_BLOCK while hit), the gauge strip under it.
constexpr int32_t BOSS_PAL_STRIP = 7;
inline int32_t boss_palette(const enemy* e) { return e->damaged ? ENEMY_FLASH_BLOCK : BOSS_PAL_BODY; }
// The six sprites of a mirrored row: P at left-48, P mirrored at +32,
// P+1 at -32, P+1 mirrored at +16, P+2 at -16, P+2 mirrored at sx.
void boss_put_mirrored_row(sprite_entry* s, int32_t sx, int32_t top, const int32_t patterns[6], int32_t pal);
// The hit-point gauge: three patterns from the boss bank at `first` into
// `target`.
void draw_boss_gauge(enemy* e, int32_t first, int32_t target);
// The four-sprite strip under a boss, dy below its centre; none while dying.
void draw_boss_parts(enemy* e, int32_t dy, int32_t pattern);
// `rows` mirrored rows (as boss_put_mirrored_row) of the patterns
// first + 3r, the top edges top + 16r: a picture symmetric about sx.
void boss_put_symmetric_rows(sprite_entry* s, int32_t sx, int32_t top, int32_t first, int32_t rows, int32_t pal);
// A picture of rows x cols sprites centred on sx, top edges top + 16r,
// pattern first + cols * r + c; mirrored, the columns run from the right.
void boss_put_grid(sprite_entry* s, int32_t sx, int32_t top, int32_t first, int32_t rows, int32_t cols, int32_t pal,
                   int32_t mirror);
// The draw of the 8 x 6 bosses of stages 2 and 4: nothing once hidden while
// dying; one group of 48 from `first`, facing left as drawn and mirrored
// otherwise, or with `symmetric` in rows mirrored about the centre; then
// the gauge strip.
void draw_boss_body48(enemy* e, int32_t first, bool symmetric, int32_t strip_dy, int32_t gauge_slots);
