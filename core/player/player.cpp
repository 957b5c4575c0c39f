// The player's set-up, state machine, damage, down and lives.
#include "core/player/player.h"

#include <cstring>

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/motion.h"
#include "core/base/sound_rules.h"
#include "records/units.h"

namespace {

// Speeds, in 8.8 a frame, and their brakes, in 8.8 a frame a frame. The
// knocked states fall under GRAVITY.
enum : int32_t {
  DASH_SPEED_X = 11 * PIXEL,
  DASH_SPEED_Y = 12 * PIXEL,
  DASH_BRAKE = 120,  // 21 frames of it brake less than the speed: the dash does not come to rest
  KNOCK_BACK_VX = 2 * PIXEL,
  KNOCK_BACK_VY = 6 * PIXEL,  // upwards
};

// Button A held for more than this many frames starts the charge.
enum { CHARGE_HOLD_FRAMES = 16 };
// Frames of the magic release and the dash, and of the down.
enum { JIKI_MAGIC_FRAMES = 21, JIKI_DASH_FRAMES = 21, JIKI_DOWN_FRAMES = 140 };
// Magic points the charge spends a frame.
enum { CHARGE_MP_COST = 64 };

// One axis of the dash: the speed towards the held direction (the plus one
// winning), braked by DASH_BRAKE a frame; 0 when neither is held.
void dash_axis(int32_t pad, int32_t minus_bit, int32_t plus_bit, int32_t speed, int32_t& v, int32_t& a) {
  v = 0;
  a = 0;
  if (pad & minus_bit) {
    v = -speed;
    a = DASH_BRAKE;
  }
  if (pad & plus_bit) {
    v = speed;
    a = -DASH_BRAKE;
  }
}

// The knock-back of the damaged and down states.
void knocked_step(player_record* p) {
  object_base& b = p->base;
  jiki_body_hit_box(b);
  b.cur.ay = GRAVITY;
  motion_step(b.cur);
  if (b.alive == JIKI_DOWN) {
    // invincible is set before the move so that nothing hits a downed player
    p->invincible = INVINCIBLE_DOWN;
    object_map_move(b, 0);
    if (b.map_hit.floor != 0) b.cur.vx = 0;
  } else {
    object_map_move(b, 0);
  }
  b.prev = b.cur;
  b.frames += 1;
  jiki_pose_transfer(p);
}

// The charge: the release, the dash, or back to the normal state.
void jiki_charge(player_record* p) {
  object_base& b = p->base;
  input_state* in = wa_input();
  score_status* sc = wa_score();
  if (in->b_edge && sc->mp >= MP_RELEASE) {
    b.alive = JIKI_MAGIC;
  } else if (in->a_count == 0 && sc->mp >= MP_DASH && in->direction != DIR_NONE) {
    sc->mp -= MP_DASH;
    const int32_t pad = wa_video()->pad_bits;
    motion& m = b.cur;
    dash_axis(pad, PAD_LEFT, PAD_RIGHT, DASH_SPEED_X, m.vx, m.ax);
    dash_axis(pad, PAD_UP, PAD_DOWN, DASH_SPEED_Y, m.vy, m.ay);
    b.alive = JIKI_DASH;
    if (wa_settings()->xvi_mode) {
      for (motion& t : p->trail) {
        t.x = m.x;
        t.y = m.y;
      }
    }
    sound_play_se(SE_DASH);
  } else if (sc->mp == 0 || in->a_count == 0) {
    b.alive = JIKI_NORMAL;
  }
}

void transition(player_record* p) {
  object_base& b = p->base;
  input_state* in = wa_input();
  score_status* sc = wa_score();
  stage_context* st = wa_stage();
  switch (b.alive) {
    case JIKI_IDLE: break;
    case JIKI_CHARGE: jiki_charge(p); break;
    case JIKI_MAGIC:
      if (b.frames >= JIKI_MAGIC_FRAMES) {
        b.alive = JIKI_NORMAL;
        // a button still held must be held past CHARGE_HOLD_FRAMES again to charge
        in->a_count = 1;
        in->b_count = 1;
        in->a_edge = 0;
        in->b_edge = 0;
        p->invincible = INVINCIBLE_AFTER;
      }
      break;
    case JIKI_DASH:
      if (b.frames >= JIKI_DASH_FRAMES) {
        b.alive = JIKI_NORMAL;
        p->invincible = INVINCIBLE_AFTER;
      }
      break;
    case JIKI_DAMAGED:
      if (in->a_count > CHARGE_HOLD_FRAMES && sc->mp > 0) {
        motion_stop(b.cur);
        b.alive = JIKI_CHARGE;
      } else if (b.cur.vy >= 0 && (b.map_hit.floor != 0 || b.map_hit.water != 0)) {
        motion_stop(b.cur);
        b.alive = JIKI_NORMAL;
      }
      break;
    case JIKI_DOWN:
      if (b.frames >= JIKI_DOWN_FRAMES) {
        if (sc->lv_blade > 0) sc->lv_blade -= 1;
        if (sc->lv_magic > 0) sc->lv_magic -= 1;
        if (sc->lv_charge > 0) sc->lv_charge -= 1;
        if (sc->left > 0) {
          sc->left -= 1;
          sc->hp = HP_FULL;
          sc->mp = MP_FULL;
          b.alive = JIKI_NORMAL;
          p->invincible = INVINCIBLE_START;
        } else {
          // No life left: the stage loop opens the continue prompt.
          st->main_state = MAIN_CONTINUE;
        }
      }
      break;
    default:
      if (in->a_count > CHARGE_HOLD_FRAMES) {
        if (sc->mp > 0) {
          motion_stop(b.cur);
          b.alive = JIKI_CHARGE;
          sound_play_se(SE_ON_CHARGE);
        }
      } else if (b.map_hit.floor == ATTR_DAMAGE && p->invincible == 0 && st->sub_state == SUB_PLAY) {
        jiki_on_hit(HIT_DAMAGE_FLOOR, p, nullptr, 1);
      }
      break;
  }
}

void state_step(player_record* p) {
  object_base& b = p->base;
  switch (b.alive) {
    case JIKI_NORMAL: jiki_control(p); break;
    case JIKI_CHARGE: {
      jiki_body_hit_box(b);
      const int32_t pad = wa_video()->pad_bits;
      if (pad & PAD_LEFT) b.facing = FACING_LEFT;
      if (pad & PAD_RIGHT) b.facing = FACING_RIGHT;
      score_status* sc = wa_score();
      sc->mp = sc->mp > CHARGE_MP_COST ? sc->mp - CHARGE_MP_COST : 0;
      jiki_pose_transfer(p);
      break;
    }
    case JIKI_MAGIC:
      jiki_body_hit_box(b);
      jiki_pose_transfer(p);
      b.frames += 1;
      break;
    case JIKI_DASH:
      if (b.facing == FACING_LEFT) {
        b.hit_box.x1 = -48;
        b.hit_box.x2 = 10;
      } else {
        b.hit_box.x1 = -10;
        b.hit_box.x2 = 48;
      }
      jiki_pose_transfer(p);
      motion_step(b.cur);
      object_map_move(b, 1);
      if (b.map_hit.ceiling != 0 || b.map_hit.floor != 0) b.cur.ay = 0;
      if (b.map_hit.wall_left != 0 || b.map_hit.wall_right != 0) b.cur.ax = 0;
      b.prev = b.cur;
      b.frames += 1;
      if (wa_settings()->xvi_mode) {
        motion& t = p->trail[b.frames & 7];
        t.x = b.cur.x;
        t.y = b.cur.y;
      }
      break;
    case JIKI_DAMAGED:
    case JIKI_DOWN: knocked_step(p); break;
    default: break;
  }
}

}  // namespace

void jiki_body_hit_box(object_base& b) {
  b.hit_box.x1 = -10;
  b.hit_box.x2 = 10;
}

void jiki_setup(int32_t px, int32_t py, int32_t facing) {
  player_record* p = &wa_objects()->player;
  std::memset(static_cast<void*>(p), 0, sizeof *p);
  object_base& b = p->base;
  b.update = jiki_update;
  b.draw = jiki_draw;
  b.map_move = move_hit_map_water;
  b.hit = jiki_on_hit;
  motion_at_pixel(b.cur, px, py);
  b.prev = b.cur;
  b.map_box = box4{-8, -8, 7, 23};
  b.hit_box = box4{-10, -9, 10, 23};
  b.facing = facing;
  b.alive = JIKI_NORMAL;
  p->invincible = INVINCIBLE_START;
}

int32_t jiki_update(void* self) {
  player_record* p = static_cast<player_record*>(self);
  object_base& b = p->base;
  p->on_door = 0;
  const int32_t before = b.alive;
  transition(p);
  if (b.alive != before) b.frames = 0;
  if (p->invincible > 0) p->invincible -= 1;
  if (b.work[WORK_DEFLECT_COOLDOWN] > 0) b.work[WORK_DEFLECT_COOLDOWN] -= 1;
  state_step(p);
  jiki_gauge_transfer();
  return 0;
}

void jiki_on_hit(int32_t, void* self, void* other, int32_t damage) {
  player_record* p = static_cast<player_record*>(self);
  object_base& b = p->base;
  const object_base* attacker = static_cast<const object_base*>(other);
  if (attacker) b.facing = b.cur.x < attacker->cur.x ? FACING_RIGHT : FACING_LEFT;
  b.cur.vx = b.facing == FACING_LEFT ? KNOCK_BACK_VX : -KNOCK_BACK_VX;
  b.cur.vy = -KNOCK_BACK_VY;
  score_status* sc = wa_score();
  sc->hp -= damage;
  b.frames = 0;
  if (sc->hp < 0) {
    sc->hp = 0;
    b.alive = JIKI_DOWN;
    sound_play_se(SE_JIKI_DOWN);
  } else {
    b.alive = JIKI_DAMAGED;
    sound_play_se(SE_JIKI_DAMAGE);
  }
  p->invincible = INVINCIBLE_HIT;
}
