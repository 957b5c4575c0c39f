// The magic ring: eight pieces orbiting the player, drawn in while the
// player charges, thrown out and flying back.
#include "core/player/ring.h"

#include <algorithm>
#include <cstring>

#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/fx/effect.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// Frames of the released ring's flight out, and of its return.
enum { RING_FLIGHT_FRAMES = 31 };
// Damage by lv_magic through ring_damage, which clamps the level to 0..POWER_LEVEL_MAX;
// magic_update refreshes it every frame.
const int32_t kRingDamage[6] = {150, 175, 200, 225, 250, 275};

// Per piece, a row of circle_table giving the orbit's radius and the angle added each frame; pairs
// of pieces turn opposite ways.
struct formation {
  int32_t radius[8];
  int32_t speed[8];
};
const formation kOrbit = {{4, 4, 5, 5, 3, 3, 6, 6}, {8, 8, -8, -8, 8, 8, -8, -8}};
// Charging pulls each piece in by three rows and turns it at 12 instead of 8; the released
// formation keeps the orbit's rows at the faster turn.
const formation kCharging = {{1, 1, 2, 2, 0, 0, 3, 3}, {12, 12, -12, -12, 12, 12, -12, -12}};
const formation kReleased = {{4, 4, 5, 5, 3, 3, 6, 6}, {12, 12, -12, -12, 12, 12, -12, -12}};

// The released ring's speed along each axis, in 8.8 a frame.
enum : int32_t { RELEASE_SPEED = 12 * PIXEL };
// Release velocity by keypad digit 0 to 9 (0 and 5 are replaced first): the
// digit's sides and its row (7 8 9 over 4 5 6 over 1 2 3).
const int32_t kReleaseVx[10] = {0, -RELEASE_SPEED, 0, RELEASE_SPEED, -RELEASE_SPEED, 0, RELEASE_SPEED, -RELEASE_SPEED,
                                0, RELEASE_SPEED};
// Digit 7, for one, gives vx -RELEASE_SPEED and vy -RELEASE_SPEED, up and to the left.
const int32_t kReleaseVy[10] = {0, RELEASE_SPEED,  RELEASE_SPEED,  RELEASE_SPEED, 0, 0,
                                0, -RELEASE_SPEED, -RELEASE_SPEED, -RELEASE_SPEED};

int32_t ring_damage(int32_t lv) { return kRingDamage[std::clamp<int32_t>(lv, 0, POWER_LEVEL_MAX)]; }

void set_formation(ring_record* r, const formation& f) {
  for (int32_t i = 0; i < 8; ++i) {
    r->pieces[i].radius = f.radius[i];
    r->pieces[i].speed = f.speed[i];
  }
}

void update_pieces(ring_record* r) {
  // Sparks fly only in xvi_mode while the ring is out or returning, from about one active piece in
  // eight a frame, starting at the piece's trail.
  const bool sparks = wa_settings()->xvi_mode && (r->base.alive == RING_RELEASED || r->base.alive == RING_RETURN);
  for (ring_piece& pc : r->pieces) {
    if (pc.active != 1) continue;
    if (pc.update) pc.update(&pc);
    if (!sparks) continue;
    if ((rand_next() & 7) != 0) continue;
    const int32_t a = rand_angle();
    appear_esp_vec(EFFECT_RING_SPARK, pc.trail.x, pc.trail.y, (cos_table[a] * 3) >> 8, (sin_table[a] * 3) >> 8);
  }
}

void release_ring(ring_record* r) {
  score_status* sc = wa_score();
  const input_state* in = wa_input();
  // A direction outside the table's diagonal range, or none, becomes the player's facing side, so
  // a throw always moves.
  sc->mp -= MP_RELEASE;
  int32_t dir = in->direction;
  if (dir < DIR_DOWN_LEFT || dir == DIR_NONE || dir > DIR_UP_RIGHT)
    dir = wa_objects()->player.base.facing == FACING_LEFT ? DIR_LEFT : DIR_RIGHT;
  r->base.cur.vx = kReleaseVx[dir];
  r->base.cur.vy = kReleaseVy[dir];
  set_formation(r, kReleased);
  r->base.alive = RING_RELEASED;
  sound_play_se(SE_MAGIC);
}

int32_t ring_piece_update(void* self) {
  ring_piece* pc = static_cast<ring_piece*>(self);
  const score_status* sc = wa_score();
  const motion& centre = wa_objects()->ring.base.cur;
  int32_t s = pc->speed;
  // With mp below MP_DASH or no hit points the turn halves: 12 becomes 6 and -8 becomes -4.
  if (sc->mp < MP_DASH || sc->hp == 0) s >>= 1;
  pc->angle = angle_wrap(pc->angle + s);
  const circle_offsets& row = circle_table[pc->radius];
  // The piece's target is the ring centre plus the circle row's offset at its angle.
  pc->x = centre.x + row.x[pc->angle];
  pc->y = centre.y + row.y[pc->angle];
  pc->px = fixed_to_px(pc->x);
  pc->py = fixed_to_px(pc->y);
  motion& t = pc->trail;
  // The trail, which the draw and the sparks use, closes a quarter of the gap each frame: a 400
  // gap moves 100, then 75, so pieces lag behind fast moves.
  const int32_t d = (pc->x - t.x) >> 2;
  const int32_t e = (pc->y - t.y) >> 2;
  t.vx = d;
  t.vy = e;
  t.x += d;
  t.y += e;
  recompute_pixels(t);
  pc->frames += 1;
  return 0;
}

void ring_piece_draw(void* self) {
  const ring_piece* pc = static_cast<const ring_piece*>(self);
  const ring_record& r = wa_objects()->ring;
  const stage_context* st = wa_stage();
  const score_status* sc = wa_score();
  const int32_t stage_count = wa_objects()->stage_count;
  const int32_t lv = sc->lv_magic;
  const bool released = r.base.alive == RING_RELEASED;
  const screen_pos sp = screen_of(pc->trail);
  const int32_t x = sp.sx + 8;
  const int32_t ty = sp.sy;
  const int32_t mirror = (stage_count >> 3) & 1;

  // A released ring at magic level 5 or more, or its first four pieces at level 4, uses the
  // two-sprite large pattern instead.
  if (released && (lv >= 5 || (lv == 4 && pc->index <= 3))) {
    sprite_entry* e = sprite_take(2);
    if (!e) return;
    const int32_t p = st->sprite_base + PAT_RING_LARGE + ((stage_count >> 1) & 2);
    sprite_put(e, x, ty - 16, p, 7, mirror, 0);
    sprite_put(e + 1, x, ty, p + 1, 7, mirror, 0);
    return;
  }

  // Levels up to 0 show 2 pieces, 1 shows 4, 2 shows 6, and 3 or more show all 8.
  const int32_t shown = lv <= 0 ? 2 : (lv == 1 ? 4 : (lv == 2 ? 6 : 8));
  if (pc->index >= shown) return;
  int32_t pal = 6;
  if (lv >= 5 || (lv == 4 && pc->index <= 3)) pal = 7;
  if (!released && sc->mp < MP_RELEASE) pal = 8;  // too little magic to throw the ring
  // Single pieces take from the front of the sprite table; when none is left the event is logged
  // and the piece skipped.
  sprite_entry* e = sprite_take_front();
  if (!e) {
    log_blade_sprites_full();
    return;
  }
  sprite_put(e, x, ty + 8, st->sprite_base + PAT_RING_PIECE + ((stage_count >> 2) & 1), pal, mirror, 0);
}

void init_magic_piece(int32_t piece, int32_t angle, int32_t radius_row, int32_t speed) {
  // Pieces outside 0..7 are ignored; the trail starts at the ring centre, so a new piece eases
  // outward onto its orbit.
  if (piece < 0 || piece >= 8) return;
  ring_record* r = &wa_objects()->ring;
  ring_piece& pc = r->pieces[piece];
  pc.index = piece;
  pc.angle = angle_wrap(angle);
  pc.radius = radius_row;
  pc.speed = speed;
  pc.active = 1;
  pc.update = ring_piece_update;
  pc.draw = ring_piece_draw;
  pc.trail = r->base.cur;
}

}  // namespace

void magic_setup() {
  object_work* ow = wa_objects();
  ring_record* r = &ow->ring;
  // The whole record is zeroed before the eight pieces are set up.
  std::memset(static_cast<void*>(r), 0, sizeof *r);
  r->base.cur = ow->player.base.cur;
  r->base.update = magic_update;
  r->base.draw = magic_draw;
  r->base.alive = RING_ORBIT;
  r->damage = ring_damage(wa_score()->lv_magic);
  static const int32_t kStartAngle[8] = {0, 256, 0, 256, 128, 374, 128, 374};
  for (int32_t i = 0; i < 8; ++i) init_magic_piece(i, kStartAngle[i], kOrbit.radius[i], kOrbit.speed[i]);
}

int32_t magic_update(void* self) {
  ring_record* r = static_cast<ring_record*>(self);
  object_base& b = r->base;
  const object_base& pb = wa_objects()->player.base;
  const input_state* in = wa_input();
  const score_status* sc = wa_score();

  r->damage = ring_damage(sc->lv_magic);
  // The state is kept so any change below restarts frames at 0, which the flight and return counts
  // rely on.
  const int32_t before = b.alive;
  switch (before) {
    case RING_IDLE: break;
    case RING_CHARGE:
      if (pb.alive != JIKI_CHARGE) {
        b.alive = RING_ORBIT;
        set_formation(r, kOrbit);
      }
      // The throw needs a fresh B press and MP_RELEASE magic, and starts only from the charge
      // state.
      if (in->b_edge && sc->mp >= MP_RELEASE) release_ring(r);
      break;
    case RING_RELEASED:
      if (b.frames >= RING_FLIGHT_FRAMES) {
        b.alive = RING_RETURN;
        set_formation(r, kOrbit);
      }
      break;
    case RING_RETURN:
      if (b.frames >= RING_FLIGHT_FRAMES) b.alive = RING_ORBIT;
      break;
    default:
      // The orbit, and any unlisted state, switches to the charge formation as soon as the player
      // charges.
      if (pb.alive == JIKI_CHARGE) {
        b.alive = RING_CHARGE;
        set_formation(r, kCharging);
      }
      b.work[WORK_HITSTOP_READY] = 1;
      break;
  }
  if (b.alive != before) b.frames = 0;

  motion& m = b.cur;
  switch (b.alive) {
    case RING_IDLE: break;
    case RING_RELEASED: {
      const screen_pos next = screen_of(m.x + m.vx, m.y + m.vy);
      // The ring moves only while its next screen position stays in 0..255 on both axes; otherwise
      // it holds until the flight ends.
      if (next.sx >= 0 && next.sx <= 255 && next.sy >= 0 && next.sy <= 255) {
        m.x += m.vx;
        m.y += m.vy;
      }
      // the collision step tests the pixel position, so it follows the flight
      recompute_pixels(m);
      b.frames += 1;
      update_pieces(r);
      break;
    }
    case RING_RETURN:
      // Return closes an eighth of the gap to the player each frame: 800 units away moves 100.
      m.vx = (pb.cur.x - m.x) >> 3;
      m.vy = (pb.cur.y - m.y) >> 3;
      motion_move(m);
      update_pieces(r);
      b.frames += 1;
      break;
    default:
      // The deflect cooldown counts down only while charging.
      if (b.alive == RING_CHARGE && b.work[WORK_DEFLECT_COOLDOWN] > 0) b.work[WORK_DEFLECT_COOLDOWN] -= 1;
      m.vx = pb.cur.vx;
      m.vy = pb.cur.vy;
      // Orbit and charge copy the player's position and velocity, so the ring stays centred on the
      // player.
      m.x = pb.cur.x;
      m.y = pb.cur.y;
      recompute_pixels(m);
      update_pieces(r);
      b.frames += 1;
      break;
  }
  return 0;
}

void magic_draw(void* self) {
  ring_record* r = static_cast<ring_record*>(self);
  // An idle ring draws nothing; otherwise each active piece with a draw callback draws itself.
  if (r->base.alive == RING_IDLE) return;
  for (ring_piece& pc : r->pieces)
    if (pc.active == 1 && pc.draw) pc.draw(&pc);
}
