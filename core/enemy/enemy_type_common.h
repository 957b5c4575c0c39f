// Pieces shared by the routines of the ordinary enemy types.
#pragma once
#include <cstdint>

#include "core/enemy/enemy.h"
#include "core/enemy/enemy_types.h"
#include "records/records.h"
#include "records/units.h"

namespace enemy_types {

enum { SHOT_ZERO = 0, SHOT_BELOW_3 = 1 };
// Speeds in 8.8 a frame, gravities in 8.8 a frame a frame, that types of
// both groups share.
enum : int32_t {
  OFFSCREEN_FALL_SPEED = 2 * PIXEL,  // while out of view, until it stands
  TURN_WALK_SPEED = PIXEL / 4,       // random_turn's
  ENEMY_GRAVITY = 3 * PIXEL / 32,    // the walkers', the hoppers' and the chaser's
};

inline enemy* as_enemy(void* self) { return static_cast<enemy*>(self); }
inline int32_t iabs(int32_t v) { return v < 0 ? -v : v; }

// Game level 0 to 3 and stage 1 to 6, clamped so that table reads stay inside.
int32_t level();
int32_t stage();
// Index of a "by stage, two rows" table: stage - 1 + 6 x param, param clamped to 0 or 1.
int32_t stage_row_index(int32_t param);

inline bool is_hard() { return level() == 3; }
inline bool landed(const enemy* e) { return e->base.map_hit.floor != 0; }
inline const object_base& player_base() { return wa_objects()->player.base; }

// The fire mask of a type (1 to 16) at the current level.
int32_t fire_mask(int32_t type);

// ay := g, v += a, position += v, pixel position; a fall below the map stops
// at the fall limit with vy := 0.
void physics_step(motion& m, int32_t g);
// position += v (without setting ay), pixel position, with the same stop.
void move_step(motion& m);

void map_move(enemy* e, int32_t flag);
// Physics step (g), map move (0), finish.
void move_and_finish(enemy* e, int32_t g);
// The map move through floors passable from below (flag 1) while dropping.
inline void map_move_dropping(enemy* e) { map_move(e, e->base.alive == ENEMY_DROPPING ? 1 : 0); }
// prev := motion, frames += 1.
void finish(enemy* e);
void register_enemy(enemy* e);
// The end of most updates: finish, then the hit-grid registration.
inline void finish_and_register(enemy* e) {
  finish(e);
  register_enemy(e);
}
// While off screen: the fall of 2 pixels a frame until landed, then waiting;
// registers either way. True when the enemy is off screen (the caller stops).
bool offscreen_fall(enemy* e);
// One random draw; schedules a delayed shot when the draw passes the rule.
void shot_test(enemy* e, int32_t type, int32_t rule);
// The end of a hovering type's update: map move (0), finish, the shot test
// (rule below 3) only while on screen, register.
void hover_end(enemy* e, int32_t type);

// -1 facing left, else 1: the side of a type's shots.
inline int32_t facing_sign(const enemy* e) { return e->base.facing == FACING_LEFT ? -1 : 1; }
inline bool facing_left(const enemy* e) { return e->base.facing == FACING_LEFT; }
// A keypad direction with a part to the left (the keypad's left column).
inline bool points_left(int32_t dir) { return dir == DIR_LEFT || dir == DIR_UP_LEFT || dir == DIR_DOWN_LEFT; }
inline void turn_around(enemy* e) { e->base.facing = e->base.facing == FACING_LEFT ? FACING_RIGHT : FACING_LEFT; }
// Every 128 frames one random draw sets it walking right or left at
// TURN_WALK_SPEED.
void random_turn(enemy* e);

// The bullet, or none when the pool refused it.
enemy_bullet* fire_bullet(const enemy* e, int32_t kind, int32_t vx, int32_t vy);
// Shots forward at the speeds of the rows, 8.8 a frame: x as facing right
// (mirrored facing left), y as given.
template <int N>
void fire_fan(const enemy* e, int32_t kind, const int32_t (&v)[N][2]) {
  for (const auto& b : v) fire_bullet(e, kind, facing_sign(e) * b[0], b[1]);
}
// The three light lobs of the walker, and of the jumper on HARD.
inline constexpr int32_t LIGHT_LOB_FAN[3][2] = {{247, -130}, {195, -328}, {86, -480}};

// Drawing: a block of n entries, the enemy's screen position and its palette
// block (15 while a hit flashes it).
struct draw_ctx {
  sprite_entry* s;
  int32_t sx, sy;
  int32_t pal;
};
// False when the block could not be taken.
bool draw_begin(const enemy* e, int32_t n, int32_t pal, draw_ctx* c);
// One sprite at the top-left corner (dx, dy) from the enemy's screen position.
void draw_put(draw_ctx* c, int32_t dx, int32_t dy, int32_t pattern, int32_t mirror_x, int32_t flip_y);
// A 2x2 picture: facing left as given, any other facing mirrored with the
// columns exchanged.
void draw_quad(const enemy* e, int32_t pal, int32_t first);
// draw_quad of a two-step walk: `first`, then first + 4 for the next 16 frames.
void draw_quad_walk(const enemy* e, int32_t pal, int32_t first);
// The 3x3 picture of types 13, 14 and 15: the right column is the left
// column mirrored, the bottom row animates.
void draw_round(const enemy* e, int32_t pal, int32_t first);

}  // namespace enemy_types
