// What the bosses share: the movement step, sprite groups, the set-up
// steps and the common defeat sequence.
#pragma once
#include <cstdint>

#include "core/base/motion.h"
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
inline void boss_stop(enemy* e) { motion_stop(e->base.cur); }
// facing := 6 when the player is to the right, else 4.
void boss_face_player(enemy* e);

// One transfer from the boss bank.
void boss_transfer(int32_t first, int32_t target, int32_t count);

// The boss-bank palette transfer of the types with their own set-up.
void boss_setup_palette();
// The sparks and the ring of puffs of the types 18 and 20 as they appear.
void boss_appearance_burst(const enemy* e);

// The player's invincibility while a boss dies.
void boss_keep_player_safe();
// The explosions of the types 17, 18, 20 and 21 for a dying frame (frames
// as raised by the move), then the clear music and the release at 360.
// Returns 1 when the record was released.
int32_t boss_dying_explosions(enemy* e);
// The clear music and the release into the enemy pool.
void boss_finish(enemy* e);

inline int32_t boss_palette(const enemy* e) { return e->damaged ? 15 : 12; }
// The six sprites of a mirrored row: P at left-48, P mirrored at +32,
// P+1 at -32, P+1 mirrored at +16, P+2 at -16, P+2 mirrored at sx.
void boss_put_mirrored_row(sprite_entry* s, int32_t sx, int32_t top, const int32_t patterns[6], int32_t pal);
// The hit-point gauge: three patterns from the boss bank at `first` into
// `target`.
void draw_boss_gauge(enemy* e, int32_t first, int32_t target);
// The four-sprite strip under a boss, dy below its centre; none while dying.
void draw_boss_parts(enemy* e, int32_t dy, int32_t pattern);
// The 6 x 8 block of the types 18 and 20: first + 6r + c, mirrored when
// not facing left.
void boss_put_block48(sprite_entry* s, const enemy* e, int32_t first, int32_t sx, int32_t sy);
