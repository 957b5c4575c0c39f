// Enemy bullets: the bullet pool's first appear step with its kind check,
// the spawn of kinds 0 to 10 and 15, their moves and draws, the map test
// and the shared hit callback.
#include "core/enemy/enemy_bullet.h"

#include <algorithm>

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sprite_table.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"
#include "host/corelog.h"
#include "records/units.h"

namespace {

// Gravities and the homing turn in 8.8 a frame a frame, speeds in 8.8 a
// frame.
enum : int32_t {
  // In 8.8 a frame a frame these three come to the header's gravities 3, 48 and 24; the light lob
  // barely sags while the heavy one drops sixteen times as fast.
  LOB_LIGHT_GRAVITY = 3 * PIXEL / 256,
  LOB_HEAVY_GRAVITY = 3 * PIXEL / 16,
  LOB_GRAVITY = 3 * PIXEL / 32,
  // Added to or taken from each velocity axis every homing frame, whichever moves that axis toward
  // the player.
  HOMING_TURN = 3 * PIXEL / 128,
  // The clamp is per axis, so a diagonal homing bullet can move faster than this on the two axes
  // together.
  HOMING_TOP_SPEED = 8 * PIXEL,  // on each axis
};

// Every update, draw and hit callback of this pool receives its record as void*, so this cast is
// only valid for records of the bullet pool.
enemy_bullet* as_bullet(void* self) { return static_cast<enemy_bullet*>(self); }

// Registers in the bullet grid, then leaves when off the view or on the map.
void leave_check(enemy_bullet* b) {
  // The grid entry comes first, so a bullet is entered even on the frame it is pushed back to the
  // free stack.
  grid_entry_ebullet(&b->base);
  // The map is only tested for bullets still on the view, so an off-view bullet leaves without a
  // map lookup.
  if (b->base.offscreen)
    stack_push(b);
  else if (bullet_hit_map(&b->base.cur))
    stack_push(b);
}

int32_t ebullet_move(void* self) {
  enemy_bullet* b = as_bullet(self);
  motion_step(b->base.cur);
  leave_check(b);
  b->base.frames += 1;
  return 0;
}

// ay is written before every step, so the kind's gravity holds from the first move whatever the
// spawn left in ay.
template <int GRAVITY>
int32_t ebullet_move_gravity(void* self) {
  as_bullet(self)->base.cur.ay = GRAVITY;
  return ebullet_move(self);
}

// A burst bullet has no off-view or map test: it lives until its frame count reaches
// BULLET_BURST_FRAMES wherever it is.
int32_t ebullet_move_burst(void* self) {
  enemy_bullet* b = as_bullet(self);
  motion_step(b->base.cur);
  grid_entry_ebullet(&b->base);
  if (b->base.frames == BULLET_BURST_FRAMES) {
    // The small bullets fly at twice the table values along evenly spaced angles; the loop stops
    // at the first refused spawn, so a nearly full pool gives fewer of them, and the burst's own
    // slot is freed only after they are taken.
    for (int32_t a = 0; a < ANGLE_STEPS; a += ANGLE_STEPS / 8) {
      if (!appear_enemy_bullet(BULLET_SMALL, b->base.cur.x, b->base.cur.y, 2 * cos_table[a], 2 * sin_table[a])) break;
    }
    stack_push(b);
  }
  b->base.frames += 1;
  return 0;
}

int32_t ebullet_move_homing(void* self) {
  enemy_bullet* b = as_bullet(self);
  motion& m = b->base.cur;
  if (b->base.frames < BULLET_HOMING_FRAMES) {
    const motion& p = wa_objects()->player.base.cur;
    // When the player is level with the bullet on an axis, the comparison is false and the turn
    // goes negative.
    m.vx += p.x > m.x ? HOMING_TURN : -HOMING_TURN;
    m.vy += p.y > m.y ? HOMING_TURN : -HOMING_TURN;
    m.vx = std::clamp<int32_t>(m.vx, -HOMING_TOP_SPEED, HOMING_TOP_SPEED);
    m.vy = std::clamp<int32_t>(m.vy, -HOMING_TOP_SPEED, HOMING_TOP_SPEED);
  }
  motion_step(m);
  grid_entry_ebullet(&b->base);
  // Only a homing bullet past BULLET_HOMING_LIFE leaves off the view, so early on it can swing out
  // and come back; a map hit ends it at any frame.
  if (b->base.offscreen && b->base.frames > BULLET_HOMING_LIFE)
    stack_push(b);
  else if (bullet_hit_map(&m))
    stack_push(b);
  b->base.frames += 1;
  return 0;
}

int32_t debris_bullet_move(void* self) {
  // Debris gets its move from the creature hop step rather than the pool's leave check.
  creature_hop_step(&as_bullet(self)->base);
  return 0;
}

// ---- draws: N entries at the cursor, corners relative to the screen position

sprite_entry* take(const enemy_bullet* b, int32_t n, int32_t* sx, int32_t* sy) {
  // Null when the sprite table has no room for n entries; every draw then returns and the bullet
  // goes undrawn this frame.
  sprite_entry* s = sprite_take(n);
  const screen_pos p = screen_of(b->base.cur);
  *sx = p.sx;
  *sy = p.sy;
  return s;
}

// Pattern numbers are relative to the stage's sprite base.
int32_t pat(int32_t n) { return wa_stage()->sprite_base + n; }

template <int PAL>
void draw_round(void* self) {  // kinds 0, 3, 4
  enemy_bullet* b = as_bullet(self);
  int32_t sx, sy;
  sprite_entry* s = take(b, 1, &sx, &sy);
  if (!s) return;
  // Patterns 78 and 79 swap every 16 frames, e.g. frames 0 to 15 show 78 and frames 16 to 31 show
  // 79, on a 16-pixel sprite centred by the -8 offsets.
  sprite_put_corner(s, sx - 8, sy - 8, pat(78 + ((b->base.frames >> 4) & 1)), PAL, 0, 0);
}

template <int SHIFT>
void draw_spin(void* self) {  // kinds 1, 10 (shift 2) and 5 (shift 1)
  enemy_bullet* b = as_bullet(self);
  int32_t sx, sy;
  sprite_entry* s = take(b, 1, &sx, &sy);
  if (!s) return;
  // Cycles patterns 74 to 77: with shift 2 the pattern changes every 4 frames, with shift 1 every
  // 2.
  sprite_put_corner(s, sx - 8, sy - 8, pat(74 + ((b->base.frames >> SHIFT) & 3)), 7, 0, 0);
}

void draw_tall(void* self) {  // BULLET_TALL
  enemy_bullet* b = as_bullet(self);
  int32_t sx, sy;
  sprite_entry* s = take(b, 2, &sx, &sy);
  if (!s) return;
  int32_t p = pat(72 + ((b->base.frames >> 4) & 1));
  // Mirrored while moving right or standing still on x.
  int32_t mx = b->base.cur.vx >= 0;
  sprite_put_corner(&s[0], sx - 8, sy - 16, p, 7, mx, 0);
  sprite_put_corner(&s[1], sx - 8, sy, p, 7, mx, 1);
}

template <int PAL>
void draw_flame(void* self) {  // kinds 6 (block 6) and 9 (block 7)
  enemy_bullet* b = as_bullet(self);
  int32_t sx, sy;
  sprite_entry* s = take(b, 2, &sx, &sy);
  if (!s) return;
  int32_t f = b->base.frames;
  // The pair swaps between 39/38 and 41/40 every 4 frames and mirrors every 8; the upper half at
  // sy - 24 makes the flame stand above the position.
  int32_t k = (f >> 2) & 1;
  int32_t mx = (f >> 3) & 1;
  sprite_put_corner(&s[0], sx - 8, sy - 8, pat(39 + 2 * k), PAL, mx, 0);
  sprite_put_corner(&s[1], sx - 8, sy - 24, pat(38 + 2 * k), PAL, mx, 0);
}

void draw_small(void* self) {  // BULLET_SMALL
  enemy_bullet* b = as_bullet(self);
  int32_t sx, sy;
  sprite_entry* s = take(b, 1, &sx, &sy);
  if (!s) return;
  int32_t f = b->base.frames;
  // Patterns 36 and 37 swap every 4 frames, and the mirror flips every 8.
  sprite_put_corner(s, sx - 8, sy - 8, pat(36 + ((f >> 2) & 1)), 7, (f >> 3) & 1, 0);
}

void draw_oriented(void* self) {  // BULLET_POINTED
  enemy_bullet* b = as_bullet(self);
  int32_t sx, sy;
  sprite_entry* s = take(b, 2, &sx, &sy);
  if (!s) return;
  // Opposite facings share a layout: the two sprites lie along the line of travel, offset 8 pixels
  // on each axis for the diagonals, 12 on one axis for the straight ones.
  switch (b->base.facing) {
    case DIR_DOWN_LEFT:
    case DIR_UP_RIGHT:
      sprite_put_corner(&s[0], sx - 4, sy - 12, pat(70), 6, 0, 0);
      sprite_put_corner(&s[1], sx - 12, sy - 4, pat(70), 6, 0, 0);
      break;
    case DIR_DOWN:
    case DIR_UP:
      sprite_put_corner(&s[0], sx - 8, sy - 14, pat(69), 6, 0, 0);
      sprite_put_corner(&s[1], sx - 8, sy - 2, pat(69), 6, 0, 0);
      break;
    case DIR_DOWN_RIGHT:
    case DIR_UP_LEFT:
      sprite_put_corner(&s[0], sx - 12, sy - 12, pat(70), 6, 1, 0);
      sprite_put_corner(&s[1], sx - 4, sy - 4, pat(70), 6, 1, 0);
      break;
    // Left, right and any facing not listed take the horizontal pair.
    default:
      sprite_put_corner(&s[0], sx - 14, sy - 8, pat(71), 6, 0, 0);
      sprite_put_corner(&s[1], sx - 2, sy - 8, pat(71), 6, 0, 0);
      break;
  }
}

void draw_debris(void* self) { creature_draw(&as_bullet(self)->base); }

struct bullet_kind {
  box4 hit_box;
  object_update_fn update;
  object_draw_fn draw;
};

// Indexed by kind; the null rows of kinds 11 to 14 are never installed because appear_enemy_bullet
// refuses those kinds, and the debris row's hit box goes unused.
const bullet_kind kinds[BULLET_KINDS] = {
    {{-1, -1, 1, 1}, ebullet_move, draw_round<7>},                             // BULLET_ROUND
    {{-1, -1, 1, 1}, ebullet_move, draw_spin<2>},                              // BULLET_SPIN
    {{-2, -15, 2, 15}, ebullet_move, draw_tall},                               // BULLET_TALL
    {{-1, -1, 1, 1}, ebullet_move_gravity<LOB_LIGHT_GRAVITY>, draw_round<6>},  // BULLET_LOB_LIGHT
    {{-1, -1, 1, 1}, ebullet_move_gravity<LOB_HEAVY_GRAVITY>, draw_round<7>},  // BULLET_LOB_HEAVY
    {{-1, -1, 1, 1}, ebullet_move_gravity<LOB_GRAVITY>, draw_spin<1>},         // BULLET_LOB
    {{-8, -8, 8, 8}, ebullet_move, draw_flame<6>},                             // BULLET_FLAME
    {{-2, -2, 2, 2}, ebullet_move, draw_small},                                // BULLET_SMALL
    {{-4, -4, 4, 4}, ebullet_move, draw_oriented},                             // BULLET_POINTED
    {{-6, -6, 6, 6}, ebullet_move_burst, draw_flame<7>},                       // BULLET_BURST
    {{-2, -2, 2, 2}, ebullet_move_homing, draw_spin<2>},                       // BULLET_HOMING
    {{0, 0, 0, 0}, nullptr, nullptr},                                          // 11 to 14: the boss kinds
    {{0, 0, 0, 0}, nullptr, nullptr},
    {{0, 0, 0, 0}, nullptr, nullptr},
    {{0, 0, 0, 0}, nullptr, nullptr},
    {{0, 0, 0, 0}, debris_bullet_move, draw_debris},  // BULLET_DEBRIS
};

}  // namespace

int32_t bullet_take_slot(int32_t kind, bool kind_ok, const char* message) {
  auto& pool = wa_objects()->bullet_pool;
  // A full pool is tested before the kind, so a bad kind asked for while the pool is full is not
  // logged.
  if (pool.top < 0) return -1;
  if (!kind_ok) {
    core_log_once(LOG_ONCE_BULLET_KIND, message, kind);
    return -1;
  }
  return pool_pop_slot(pool);
}

enemy_bullet* appear_enemy_bullet(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy) {
  // For example kind 12 fails (a boss kind), 15 passes (debris), and 16 fails (out of range).
  const bool kind_ok = kind >= 0 && kind < BULLET_KINDS && (kind < FIRST_BOSS_BULLET || kind > LAST_BOSS_BULLET);
  const int32_t slot = bullet_take_slot(kind, kind_ok, "敵弾の種別が不正です。type=%d\n");
  if (slot < 0) return nullptr;
  enemy_bullet* b = pool_link(wa_objects()->bullet_pool, slot);
  motion& m = b->base.cur;
  b->kind = kind;
  motion_place(m, x, y, vx, vy);
  b->base.alive = 1;
  b->base.update = kinds[kind].update;
  b->base.draw = kinds[kind].draw;
  // Debris takes a map box and a falling map move instead of a hit box and ebullet_on_hit; prev
  // equals cur so its first map move starts from no displacement.
  if (kind == BULLET_DEBRIS) {
    b->base.map_box = box4{-8, -8, 8, 8};
    b->base.prev = m;
    b->base.map_move = move_fall_floor;
  } else {
    b->base.hit_box = kinds[kind].hit_box;
    b->base.hit = ebullet_on_hit;
  }
  return b;
}

int32_t bullet_hit_map(const motion* m) {
  const stage_context* sc = wa_stage();
  // Positions off the map count as a hit before any attribute is read, e.g. px = -1 returns 1 and
  // frees the bullet at the map's edge.
  if (m->px < 0 || m->py < 0 || px_to_cell(m->px) >= sc->map_width || px_to_cell(m->py) >= sc->map_height) return 1;
  return attr_is_solid(map_attr_at(m->px, m->py));
}

void ebullet_on_hit(int32_t, void* self, void*, int32_t) {
  enemy_bullet* b = as_bullet(self);
  b->base.alive = 0;
  stack_push(b);
}
