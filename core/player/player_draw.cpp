// The player's pattern transfers and sprites.
#include "core/base/sprite_table.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "host/transfer.h"
#include "records/units.h"

namespace {

// Palette numbers passed to sprite_put: the body's, and the one for the gauge, decoration, sparkle
// and door sign.
enum { BODY_PAL = 5, EFFECT_PAL = 7 };

// Poses: the first of six patterns in the player's transfer bank; the
// charge takes four steps of 6 from POSE_CHARGE.
enum {
  POSE_STAND = 0,
  POSE_AIR = 6,
  POSE_CHARGE = 30,
  POSE_FLIGHT = 54,
  POSE_FLIGHT_2 = 60,
  POSE_SWIM = 66,
  POSE_DAMAGED = 128,
  POSE_DOWN = 134,
  POSE_DOWN_2 = 140
};
// The bank's two charge-glow patterns, and the gauge's first of 17.
enum { BANK_CHARGE_GLOW = 96, BANK_GAUGE = 99 };

// Each swim offset lasts 16 frames, so the swim cycles poses 66, 72, 78, 72 over 64 frames.
const int32_t kSwimOffset[4] = {0, 6, 12, 6};

int32_t swim_pose(const object_base& b) { return POSE_SWIM + kSwimOffset[(b.frames >> 4) & 3]; }

// Alternates the two flight poses every four counts of stage_count.
int32_t flight_pose(int32_t stage_count) { return ((stage_count >> 2) & 1) ? POSE_FLIGHT_2 : POSE_FLIGHT; }

// Six entries: column outer, row inner; y0 is the top row's y.
void put_body(sprite_entry* e, int32_t sx, int32_t y0, int32_t facing) {
  // The six patterns sit at PAT_PLAYER_POSE two to a row, as jiki_pose_transfer writes them;
  // facing left mirrors each sprite and swaps the columns, putting column 0 at sx + 16 and column
  // 1 at sx.
  const int32_t base = wa_stage()->sprite_base;
  const bool left = facing == FACING_LEFT;
  for (int32_t c = 0; c < 2; ++c)
    for (int32_t r = 0; r < 3; ++r)
      sprite_put(e++, left ? sx + 16 - 16 * c : sx + 16 * c, y0 + 16 * r, base + PAT_PLAYER_POSE + 2 * r + c, BODY_PAL,
                 left, 0);
}

bool draw_body(int32_t sx, int32_t y0, int32_t facing) {
  // Returns false when the sprite table cannot give six entries; every caller then stops drawing.
  sprite_entry* e = sprite_take(6);
  if (!e) return false;
  put_body(e, sx, y0, facing);
  return true;
}

bool draw_dash(const player_record* p, int32_t sx, int32_t sy) {
  const object_work* ow = wa_objects();
  const bool left = p->base.facing == FACING_LEFT;
  // stage_count & 4 flips the decoration between two pattern sets four apart.
  const int32_t f = wa_stage()->sprite_base + PAT_DASH_DECO + (ow->stage_count & 4);
  // (dx right, dx left, dy, pattern offset)
  static const int32_t kDeco[6][4] = {{32, -16, 8, 0}, {48, -32, 8, 1}, {16, 0, 0, 2},
                                      {32, -16, 0, 3}, {16, 0, 16, 2},  {32, -16, 16, 3}};
  sprite_entry* e = sprite_take(6);
  if (!e) return false;
  for (const auto& d : kDeco) sprite_put(e++, sx + (left ? d[1] : d[0]), sy + d[2], f + d[3], EFFECT_PAL, left, 0);
  if (!draw_body(sx, sy - 8, p->base.facing)) return false;
  // In xvi_mode, on frames where frame_count & 2 is clear, four after-images are drawn from the
  // eight-entry trail, at frame_count, -2, -4 and -6.
  if (!wa_settings()->xvi_mode) return true;
  const int32_t fc = wa_score()->frame_count;
  if (fc & 2) return true;
  for (int32_t i = 0; i < 8; i += 2) {
    const screen_pos t = screen_of(p->trail[(fc - i) & 7]);
    if (!draw_body(t.sx, t.sy - 8, p->base.facing)) return false;
  }
  return true;
}

}  // namespace

void jiki_pose_transfer(const player_record* p) {
  const object_base& b = p->base;
  const stage_context* st = wa_stage();
  const object_work* ow = wa_objects();
  int32_t pose;
  switch (b.alive) {
    case JIKI_NORMAL: {
      const int32_t pad = wa_video()->pad_bits;
      // A blade out while standing still on a floor shows the air pose; otherwise water, air,
      // walking and standing are tested in that order.
      if (ow->blade.base.alive == BLADE_ACTIVE && b.map_hit.floor != 0 && b.cur.vx == 0)
        pose = POSE_AIR;
      else if (b.map_hit.water != 0)
        pose = swim_pose(b);
      else if (b.map_hit.floor == 0)
        pose = POSE_AIR;
      else if ((pad & (PAD_LEFT | PAD_RIGHT)) && b.cur.vx != 0)
        pose = 6 * (((b.frames >> 2) & 3) + 1);  // the walk: 6, 12, 18, 24
      else
        pose = POSE_STAND;
      break;
    }
    // The charge steps every 4 stage_count counts through 30, 36, 42, 48.
    case JIKI_CHARGE: pose = POSE_CHARGE + 6 * ((ow->stage_count >> 2) & 3); break;
    case JIKI_MAGIC: pose = b.map_hit.water != 0 ? swim_pose(b) : flight_pose(ow->stage_count); break;
    case JIKI_DASH: pose = flight_pose(ow->stage_count); break;
    case JIKI_DAMAGED: pose = POSE_DAMAGED; break;
    case JIKI_DOWN: pose = (ow->stage_count & 0x20) ? POSE_DOWN_2 : POSE_DOWN; break;
    // Any other state transfers nothing, leaving the last pose in place.
    default: return;
  }
  stack_transfer_sp(st->jiki_bank, pose, st->sprite_base + PAT_PLAYER_POSE, 6);
  // The glow goes to the PAT_BLADE slots that jiki_draw's charge case places below the body.
  if (b.alive == JIKI_CHARGE) stack_transfer_sp(st->jiki_bank, BANK_CHARGE_GLOW, st->sprite_base + PAT_BLADE, 2);
}

void jiki_gauge_transfer() {
  const stage_context* st = wa_stage();
  const int32_t charge = wa_score()->bomb_charge;
  // The fraction of a full charge picks one of 17 gauge patterns: none gives 99, half (128 / 16)
  // gives 107, and full gives 115.
  stack_transfer_sp(st->jiki_bank, BANK_GAUGE + (charge * 256 / BOMB_CHARGE_FULL) / 16,
                    st->sprite_base + PAT_BOMB_GAUGE, 1);
}

void jiki_draw(void* self) {
  const player_record* p = static_cast<const player_record*>(self);
  const object_base& b = p->base;
  const stage_context* st = wa_stage();
  const object_work* ow = wa_objects();
  const score_status* sc = wa_score();
  const int32_t base = st->sprite_base;
  const int32_t sx = fixed_to_px(st->player_screen_x);
  const int32_t sy = fixed_to_px(st->player_screen_y);

  sprite_entry* e = sprite_take(1);
  if (!e) return;
  // The gauge sprite is taken before the blink test, so it stays on screen while the player
  // blinks.
  sprite_put(e, 234, 232, base + PAT_BOMB_GAUGE, EFFECT_PAL, 0, 0);

  const bool sparkle = sc->bomb_charge == BOMB_CHARGE_FULL;
  const int32_t phase = b.frames & 63;
  // The sparkle circles once every 64 frames, 8 table entries a frame, its x swing twice its y
  // swing through the shifts 4 and 5.
  const int32_t a = 8 * phase;
  const int32_t spark_x = sx + 8 + (cos_table[a] >> 4);
  const int32_t spark_y = sy + 16 + (sin_table[a] >> 5);

  // Invincibility hides the player whenever stage_count & 2 is set, except with no_blink, during
  // hitstop, and while damaged or down.
  if (p->invincible > 0 && p->no_blink == 0 && ow->hitstop_flag == 0 && b.alive != JIKI_DAMAGED &&
      b.alive != JIKI_DOWN && (ow->stage_count & 2))
    return;

  // The sparkle is taken before the body in the first half of its cycle and after it in the
  // second, so its place in the sprite order flips halfway round.
  if (sparkle && phase < 32) {
    if (!(e = sprite_take(1))) return;
    sprite_put(e, spark_x, spark_y, base + PAT_SPARKLE, EFFECT_PAL, 0, 0);
  }

  switch (b.alive) {
    case JIKI_NORMAL:
      if (!draw_body(sx, sy - 8, b.facing)) return;
      // The door sign is hidden only when frame_count & 0xC is 0, four frames in sixteen.
      if (p->on_door == 1 && (sc->frame_count & 0xC) != 0) {
        if (!(e = sprite_take(1))) return;
        sprite_put(e, b.facing == FACING_LEFT ? sx - 12 : sx + 28, sy, base + PAT_DOOR_SIGN, EFFECT_PAL, 0, 1);
      }
      break;
    case JIKI_CHARGE:
      // Eight entries are taken at once: six for the body and two for the glow 36 px below.
      if (!(e = sprite_take(8))) return;
      put_body(e, sx, sy - 8, b.facing);
      sprite_put(e + 6, sx, sy + 36, base + PAT_BLADE, BODY_PAL, 0, 0);
      sprite_put(e + 7, sx + 16, sy + 36, base + PAT_BLADE + 1, BODY_PAL, 0, 0);
      break;
    case JIKI_MAGIC:
    case JIKI_DAMAGED:
      if (!draw_body(sx, sy - 8, b.facing)) return;
      break;
    case JIKI_DOWN:
      // The down body sits one pixel lower than in the other states.
      if (!draw_body(sx, sy - 7, b.facing)) return;
      break;
    case JIKI_DASH:
      if (!draw_dash(p, sx, sy)) return;
      break;
    default: break;
  }

  if (sparkle && phase >= 32) {
    if (!(e = sprite_take(1))) return;
    sprite_put(e, spark_x, spark_y, base + PAT_SPARKLE, EFFECT_PAL, 0, 0);
  }
}
