// The boss of stage 5 (type 21) and its satellites (type 22).
#include <cstdlib>

#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// Boss work words: W_HIDDEN is set to 1 while the appearing or fading boss should not be drawn,
// and W_PATTERN holds the attack pattern (0 to 3) chosen at launch, which also picks the
// satellites' picture in update_boss_type21.
enum { W_HIDDEN = 0, W_PATTERN = 1 };
// Satellite work words: the boss's slot, the target offset from the boss in 8.8, a flag that
// becomes 1 when the satellite heads back to the boss centre, and its attack pattern.
enum { S_BOSS = 0, S_DX = 1, S_DY = 2, S_BACK = 3, S_PATTERN = 4 };
// Slots: the body, the column of six, the spare bottom patterns, the
// satellites' picture, the gauge.
enum { BODY_SLOTS = 144, COLUMN_SLOTS = 16, BOTTOM_SLOTS = 168, SATELLITE_SLOTS = 176, GAUGE_SLOTS = 188 };
enum { GAUGE_FIRST = 192, STRIP_DY = -72, SATELLITE_PAL = 13 };
// The point the boss keeps above the player, and its speeds towards it in
// 8.8 a frame, none within FOLLOW_NEAR.
constexpr int32_t ABOVE_PLAYER = px_to_fixed(120);
// FOLLOW_NEAR is a dead zone of 16 pixels on each axis on its own, so the boss can stop across
// while still moving up or down.
enum : int32_t { FOLLOW_SPEED_X = 3 * PIXEL / 2, FOLLOW_SPEED_Y = PIXEL / 2, FOLLOW_NEAR = 16 * PIXEL };
// The appearing boss is hidden for APPEAR_HIDDEN frames; the following boss
// launches its satellites at LAUNCH_FRAME.
enum { APPEAR_HIDDEN = 30, LAUNCH_FRAME = 120 };
// A satellite fires every 4th frame from SATELLITE_FIRE_FROM to
// SATELLITE_FIRE_TO and turns back at SATELLITE_TURN_BACK.
enum { SATELLITE_FIRE_FROM = 45, SATELLITE_FIRE_TO = 125, SATELLITE_TURN_BACK = 200 };

// The boss cycles appearing, following and fading for as long as it lives, with a single pass
// through BOSS_SPAWNED before the first appearance.
const boss_state_change state_changes[] = {
    {BOSS_SPAWNED, FRAMES_FROM, 60, BOSS5_APPEARING},
    {BOSS5_APPEARING, FRAMES_FROM, 90, BOSS5_FOLLOWING},
    {BOSS5_FOLLOWING, FRAMES_FROM, 420, BOSS5_FADING},
    {BOSS5_FADING, FRAMES_FROM, 30, BOSS5_APPEARING},
};

// Copies the 24 patterns of pose n from 24n; unlike the other bosses' pose calls it leaves anim
// alone, because anim carries the bob.
void type21_pose(enemy* e, int32_t n) {
  boss_transfer(24 * n, BODY_SLOTS, 24);
  draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS);
}

// Pose 0 with the bob, while following and dying.
void type21_bob_pose(enemy* e) {
  // anim is 0 for frames 0 to 31 of each 64 and 1 for frames 32 to 63; the draw moves the parts 4
  // pixels apart while it is 1.
  e->base.anim = (e->base.frames >> 5) & 1;
  type21_pose(e, 0);
}

void type21_state_change(enemy* e) {
  if (const boss_state_change* c = boss_state_change_due(e, state_changes)) boss_set_state(e, c->next);
}

// The first group of a boss draw: the column of six.
void put_column(sprite_entry* s, const screen_pos& p, int32_t bob, int32_t pal) {
  for (int i = 0; i < 6; ++i) sprite_put_corner(&s[i], p.sx - 48, p.sy - bob - 64 + 16 * i, COLUMN_SLOTS + i, pal, 0);
}

}  // namespace

// Takes a free enemy slot and does nothing if there is none or if the new record is not alive; the
// satellite starts at the boss's centre, with cur and prev both copied, and later steers towards
// the boss plus (dx, dy).
void appear_satellite(enemy* boss, int32_t dx, int32_t dy, int32_t p) {
  auto& pool = wa_objects()->enemy_pool;
  int32_t slot = pool_pop_slot(pool);
  if (slot < 0) return;
  appear_enemy(slot, ENEMY_SATELLITE, 0, -1);
  enemy* s = &pool.records[slot];
  if (!s->base.alive) return;
  s->base.cur = boss->base.cur;
  s->base.prev = boss->base.cur;
  s->work[S_BOSS] = boss->base.slot;
  s->work[S_DX] = dx;
  s->work[S_DY] = dy;
  s->work[S_BACK] = 0;
  s->work[S_PATTERN] = p;
}

namespace {

// On its first frame the boss jumps to 120 pixels above the player, with prev set to the same
// place.
void boss_type21_appear(enemy* e) {
  object_base& b = e->base;
  if (b.frames == 0) {
    const motion& pl = boss_player()->base.cur;
    b.cur.x = pl.x;
    b.cur.y = pl.y - ABOVE_PLAYER;
    recompute_pixels(b.cur);
    b.prev = b.cur;
  }
  boss_move(e);
  e->work[W_HIDDEN] = b.frames < APPEAR_HIDDEN ? 1 : 0;
  // Poses 3, 2, 1, 0 as it takes shape.
  int32_t late = b.frames - APPEAR_HIDDEN > 0 ? b.frames - APPEAR_HIDDEN : 0;
  // Frames 0 to 29 are hidden; the pose is 3 up to frame 31, 2 at 31, 1 at 32 and 0 from frame 33.
  type21_pose(e, 3 - late > 0 ? 3 - late : 0);
}

void boss_type21_follow(enemy* e) {
  object_base& b = e->base;
  const motion& pl = boss_player()->base.cur;
  int32_t dx = pl.x - b.cur.x;
  int32_t dy = pl.y - b.cur.y - ABOVE_PLAYER;
  // Fixed speeds, not proportional: a player 20 pixels to the right gives vx = 1.5 pixels a frame,
  // and 10 pixels gives 0.
  b.cur.vx = std::abs(dx) <= FOLLOW_NEAR ? 0 : (dx > 0 ? FOLLOW_SPEED_X : -FOLLOW_SPEED_X);
  b.cur.vy = std::abs(dy) <= FOLLOW_NEAR ? 0 : (dy > 0 ? FOLLOW_SPEED_Y : -FOLLOW_SPEED_Y);
  // All four satellites share one random pattern, placed at ±100 pixels across and 32 up, and at
  // ±60 across and 12 down.
  if (b.frames == LAUNCH_FRAME) {
    int32_t p = rand_next() & 3;
    e->work[W_PATTERN] = p;
    appear_satellite(e, px_to_fixed(100), px_to_fixed(-32), p);
    appear_satellite(e, px_to_fixed(-100), px_to_fixed(-32), p);
    appear_satellite(e, px_to_fixed(60), px_to_fixed(12), p);
    appear_satellite(e, px_to_fixed(-60), px_to_fixed(12), p);
  }
  boss_move(e);
  type21_bob_pose(e);
}

void boss_type21_dying(enemy* e) { boss_dying_sequence(e, type21_bob_pose); }

// Fading runs the appearance in reverse: poses 0, 1, 2, 3 on frames 0 to 3, and hidden from frame
// 4. All states except dying and unknown ones enter the hit grid.
void boss_type21_step(enemy* e) {
  object_base& b = e->base;
  switch (b.alive) {
    case BOSS_SPAWNED: b.frames += 1; break;
    case BOSS5_APPEARING: boss_type21_appear(e); break;
    case BOSS5_FOLLOWING: boss_type21_follow(e); break;
    case BOSS5_FADING: {
      boss_move(e);
      e->work[W_HIDDEN] = b.frames > 3 ? 1 : 0;
      type21_pose(e, b.frames < 3 ? b.frames : 3);
      break;
    }
    case BOSS_DYING: boss_type21_dying(e); return;
    default: return;
  }
  grid_entry_enemy(&b);
}

int32_t update_boss_type21(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive != BOSS_DYING) type21_state_change(e);
  boss_type21_step(e);
  // Runs on every update, dying included: the picture is 128 + 16 × pattern + 4 × step, where the
  // step advances every 8 frames; for pattern 2 on frame 20 that is 128 + 32 + 8 = 168.
  boss_transfer(128 + 16 * (e->work[W_PATTERN] & 3) + 4 * ((e->base.frames >> 3) & 3), SATELLITE_SLOTS, 4);
  return 0;
}

void draw_boss_type21(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  int32_t st = b.alive;
  int32_t pal = boss_palette(e);
  screen_pos p = screen_of(b.cur);
  if (st == BOSS_DYING || st == BOSS5_FOLLOWING) {
    if (boss_dying_hidden(e)) return;
    // The column moves up by bob while the body rows move down by it, so the two parts spread 8
    // pixels apart on the bob.
    int32_t bob = b.anim == 1 ? 4 : 0;
    if (sprite_entry* s = sprite_take(6)) put_column(s, p, bob, pal);
    if (sprite_entry* s = sprite_take(48)) {
      boss_put_symmetric_rows(s, p.sx, p.sy + bob - 64, BODY_SLOTS, 7, pal);
      // The bottom row swaps its two pictures with the bob.
      static const int32_t bottom_a[6] = {165, 168, 166, 169, 167, 170};
      static const int32_t bottom_b[6] = {168, 165, 169, 166, 170, 167};
      // The mirrored bottom row fills entries from 42 onward, after the seven rows.
      boss_put_mirrored_row(s + 42, p.sx, p.sy + bob + 48, b.anim == 1 ? bottom_a : bottom_b, pal);
    }
    draw_boss_parts(e, STRIP_DY, GAUGE_SLOTS);
  } else if (st == BOSS5_APPEARING || st == BOSS5_FADING) {
    if (e->work[W_HIDDEN] == 1) return;
    if (sprite_entry* s = sprite_take(6)) put_column(s, p, 0, pal);
    // Appearing and fading draw eight full rows with no bob and no swapped bottom row.
    if (sprite_entry* s = sprite_take(48)) boss_put_symmetric_rows(s, p.sx, p.sy - 64, BODY_SLOTS, 8, pal);
    draw_boss_parts(e, STRIP_DY, GAUGE_SLOTS);
  }
}

void satellite_attack(enemy* e) {
  object_base& b = e->base;
  int32_t f = b.frames;
  const motion& m = b.cur;
  // Frames 48, 52 up to 124 fire, 20 shots in all, since 45 and 125 are not multiples of 4.
  if (f >= SATELLITE_FIRE_FROM && f <= SATELLITE_FIRE_TO && (f & 3) == 0) {
    switch (e->work[S_PATTERN]) {
      case 0:
        if (enemy_bullet* s = appear_enemy_bullet(BULLET_POINTED, m.x, m.y, 0, px_to_fixed(16)))
          s->base.facing = direction_table[ANGLE_DOWN];
        break;
      case 1: {
        int32_t a = rand_angle();
        appear_enemy_bullet(BULLET_SPIN, m.x, m.y, 8 * cos_table[a], 8 * sin_table[a]);
        break;
      }
      case 2: {
        // The angle sweeps with the frame, so frame 48 gives 192; at ANGLE_LEFT and beyond it is
        // folded back with ANGLE_MASK - a.
        int32_t a = 4 * f;
        if (a >= ANGLE_LEFT) a = ANGLE_MASK - a;  // past the half turn, mirrored back
        if (enemy_bullet* s = appear_enemy_bullet(BULLET_POINTED, m.x, m.y, 16 * cos_table[a], 16 * sin_table[a]))
          s->base.facing = direction_table[a];
        break;
      }
      case 3: {
        const motion& pl = boss_player()->base.cur;
        // The speed is one sixteenth of the gap, so the shot is faster the farther away the player
        // is.
        appear_enemy_bullet(BULLET_SPIN, m.x, m.y, (pl.x - m.x) >> 4, (pl.y - m.y) >> 4);
        break;
      }
      default: break;
    }
  }
  if (f == SATELLITE_TURN_BACK) e->work[S_BACK] = 1;
}

int32_t update_satellite(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  // With no boss record, the satellite is handed to stack_push and skips the rest of its update.
  const enemy* boss = boss_record(e->work[S_BOSS]);
  if (!boss) {
    stack_push(e);
    return 0;
  }
  int32_t back = e->work[S_BACK];
  int32_t tx = boss->base.cur.x, ty = boss->base.cur.y;
  if (back == 0) {
    tx += e->work[S_DX];
    ty += e->work[S_DY];
  }
  int32_t ex = tx - b.cur.x;
  int32_t ey = ty - b.cur.y;
  // Each frame closes an eighth of the gap, so a gap of 80 pixels gives 10 pixels a frame and the
  // satellite eases in as the gap shrinks.
  b.cur.vx = ex >> 3;
  b.cur.vy = ey >> 3;
  boss_move(e);
  satellite_attack(e);
  // The 24-pixel test uses the gap from before the move and applies only after the turn back at
  // frame 200.
  if (back == 1 && std::abs(ex) < px_to_fixed(24) && std::abs(ey) < px_to_fixed(24)) stack_push(e);
  return 0;
}

void draw_satellite(void* self) {
  enemy* e = boss_of(self);
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  screen_pos p = screen_of(e->base.cur);
  boss_put_grid(s, p.sx, p.sy - 16, SATELLITE_SLOTS, 2, 2, SATELLITE_PAL, 0);
}

}  // namespace

// Hidden at the start (work word 0), pattern 0 (work word 1); no map move.
// clang-format off
const boss_setup_row setup_row = {
    // map and hit box         start     x     y    facing state         update              draw
       box4{-32, -48, 31, 47}, START_AT, 1205, 844, 0,     BOSS_SPAWNED, update_boss_type21, draw_boss_type21,
    // map move fire     work[0] start-up transfers (first, target, count)       palette debris   burst
       nullptr, nullptr, 1,      {{96, BOTTOM_SLOTS, 3}, {99, COLUMN_SLOTS, 6}}, true,   nullptr, false,
};
// clang-format on

void setup_boss_type21(int32_t slot) { boss_setup(slot, setup_row); }

void setup_satellite(int32_t slot) {
  enemy* e = boss_record(slot);
  if (!e) return;
  // Places the record with box4{0, 0, -1, -1} and replaces its update and draw with the
  // satellite's own.
  spot_place(e, box4{0, 0, -1, -1});
  e->base.update = update_satellite;
  e->base.draw = draw_satellite;
}
