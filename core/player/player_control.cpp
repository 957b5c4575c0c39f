// The player's normal state: controls, physics, magic points, the shop door,
// section-exit walks and walking dust.
#include <algorithm>
#include <cstring>

#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/base/stage_tables.h"
#include "core/fx/effect.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "records/units.h"

namespace {

// Speeds, in 8.8 a frame, and the gravity's changes, in 8.8 a frame a
// frame, beside GRAVITY.
enum : int32_t {
  // Each speed is in 8.8 fixed point, so WALK_SPEED moves the player three pixels a frame.
  WALK_SPEED = 3 * PIXEL,
  WALK_SPEED_SLOW = 3 * PIXEL / 2,  // on the slow floors
  JUMP_SPEED = 8 * PIXEL,           // upwards; also the up walk's climb
  HIGH_JUMP_SPEED = 12 * PIXEL,     // with up held
  GRAVITY_STEP = GRAVITY / 2,       // less while a jump is held, more in a fast fall
};

// Magic points added each frame, indexed by lv_charge clamped to 0..POWER_LEVEL_MAX; jiki_control
// adds kMpRising on top of kMpRegen while the player rises through the air, so at level 0 a rise
// gains 153 + 6 = 159 a frame.
const int32_t kMpRegen[6] = {6, 8, 10, 12, 14, 16};
const int32_t kMpRising[6] = {153, 172, 192, 211, 230, 249};
// By game level.
const int32_t kConveyorPush[4] = {PIXEL / 2, PIXEL, PIXEL, PIXEL};
// Indexed by game_level clamped from GAME_LEVEL_EASY to GAME_LEVEL_HARD; the slide speed replaces
// vx when no direction is held on an ATTR_SLIDE floor.
const int32_t kSlideSpeed[4] = {PIXEL, 2 * PIXEL, 2 * PIXEL, 2 * PIXEL};

// The four direction bits, cleared together with A and B before the exit walk writes its own.
const int32_t kPadDirections = PAD_UP | PAD_DOWN | PAD_LEFT | PAD_RIGHT;

// The automatic walk after a section clear: rewrites the pad and the
// buttons as if the user steered.
void section_exit_walk(player_record* p, int32_t dir) {
  object_base& b = p->base;
  video_regs* v = wa_video();
  input_state* in = wa_input();
  // The user's directions and A/B are dropped and the button counters and edges zeroed, so only
  // the bits set below steer the player this frame.
  int32_t pad = v->pad_bits & ~(kPadDirections | PAD_A | PAD_B);
  in->a_count = 0;
  in->b_count = 0;
  in->a_edge = 0;
  in->b_edge = 0;
  if (dir == DIR_RIGHT || dir == DIR_LEFT) {
    b.map_move = move_hit_map;
    pad |= dir == DIR_RIGHT ? PAD_RIGHT : PAD_LEFT;
    const int32_t wall = dir == DIR_RIGHT ? b.map_hit.wall_right : b.map_hit.wall_left;
    // A wall ahead makes the walk press up and A; water, or a passable floor on stage 6 going
    // right, makes it press down and A.
    if (wall != 0) pad |= PAD_UP | PAD_A;
    if (dir == DIR_RIGHT && wa_stage()->stage == 6 && attr_is_passable(b.map_hit.floor)) pad |= PAD_DOWN | PAD_A;
    if (b.map_hit.water != 0) pad |= PAD_DOWN | PAD_A;
    // With A among the faked bits, b_count counts up from the zero set above, so b_edge reads 1
    // and a_edge stays 0.
    if (pad & PAD_A) {
      in->b_count += 1;
      in->b_edge = in->b_count == 1 ? 1 : 0;
      in->a_edge = 0;
    }
  } else {
    // Any other direction climbs: vy is set to -JUMP_SPEED every frame, and the pad steers right
    // below 48 px or left above 208 px of screen x.
    b.map_move = move_fall_floor;
    const int32_t screen_x = fixed_floor_px(wa_stage()->player_screen_x);
    if (screen_x < px_to_fixed(48)) pad |= PAD_RIGHT;
    if (screen_x > px_to_fixed(208)) pad |= PAD_LEFT;
    b.cur.vy = -JUMP_SPEED;
  }
  v->pad_bits = pad;
}

void door_probe(player_record* p) {
  const stage_context* st = wa_stage();
  const motion& m = p->base.cur;
  // the cells under the player's box, cut to the section
  const box4& sb = st->section_bounds;
  // The box spans 8 px each side of x and from 20 px above to 24 px below y; each edge is clamped
  // to the section bounds, so no cell outside the section is read.
  const int32_t c1 = std::max(fixed_to_cell(m.x - px_to_fixed(8)), px_to_cell(sb.x1));
  const int32_t c2 = std::min(fixed_to_cell(m.x + px_to_fixed(8)), px_to_cell(sb.x2));
  const int32_t r1 = std::max(fixed_to_cell(m.y - px_to_fixed(20)), px_to_cell(sb.y1));
  const int32_t r2 = std::min(fixed_to_cell(m.y + px_to_fixed(24)), px_to_cell(sb.y2));
  // on_door is only set here, not cleared, so a single door cell anywhere in the box is enough.
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c)
      if (map_attr_cell(c, r) == ATTR_DOOR) p->on_door = 1;
}

void enter_shop() {
  stage_context* st = wa_stage();
  object_work* ow = wa_objects();
  score_status* sc = wa_score();
  st->main_state = MAIN_SHOP;
  st->step = 0;
  // Boxes already at their cap are marked sold up front: a maxed power level, full hit points, or
  // LIVES_MAX lives or more.
  std::memset(ow->shop_sold, 0, sizeof ow->shop_sold);
  ow->shop_cursor_x = 0;
  ow->shop_cursor_y = 0;
  ow->shop_sold[SHOP_BOX_BLADE] = sc->lv_blade == POWER_LEVEL_MAX;
  ow->shop_sold[SHOP_BOX_MAGIC] = sc->lv_magic == POWER_LEVEL_MAX;
  ow->shop_sold[SHOP_BOX_CHARGE] = sc->lv_charge == POWER_LEVEL_MAX;
  ow->shop_sold[SHOP_BOX_HP] = sc->hp == HP_FULL;
  ow->shop_sold[SHOP_BOX_LIFE] = sc->left >= LIVES_MAX;
  // Entering refills magic and saves the text-layer scroll; shop_used keeps jiki_control from
  // calling door_probe again while it stays 1.
  sc->mp = MP_FULL;
  ow->shop_saved_txt_x = wa_video()->txt_scroll.x;
  ow->shop_saved_txt_y = wa_video()->txt_scroll.y;
  ow->shop_used = 1;
}

}  // namespace

int32_t section_exit_direction(int32_t stage, int32_t section) {
  const int32_t* kinds = stage_section_kinds(stage);
  // A null kinds table or a section outside 1..SECTIONS_PER_STAGE gives DIR_NONE; the table is
  // read 1-based.
  if (!kinds || section < 1 || section > SECTIONS_PER_STAGE) return DIR_NONE;
  // the section kinds are the walk's directions; the boss section walks nowhere
  static_assert(int32_t{SECTION_KIND_BOSS} == int32_t{DIR_NONE}, "the boss section's kind reads as no direction");
  const int32_t kind = kinds[section - 1];
  return kind == SECTION_KIND_NONE ? DIR_NONE : kind;
}

int32_t jiki_input(player_record* p, int32_t* gravity) {
  object_base& b = p->base;
  motion& m = b.cur;
  const stage_context* st = wa_stage();
  input_state* in = wa_input();
  const game_settings* gs = wa_settings();
  const int32_t pad = wa_video()->pad_bits;
  const bool left = pad & PAD_LEFT;
  const bool right = pad & PAD_RIGHT;
  const bool up = pad & PAD_UP;
  const bool down = pad & PAD_DOWN;
  const int32_t floor = b.map_hit.floor;
  // vx and ax are cleared each frame, so in water the pad only turns the player and vx stays 0.
  m.vx = 0;
  m.ax = 0;
  if (b.map_hit.water != 0) {
    if (left) b.facing = FACING_LEFT;
    if (right) b.facing = FACING_RIGHT;
  } else {
    // The slow speed applies only in SUB_PLAY, so the exit walk crosses slow floors at full speed.
    const int32_t speed = (st->sub_state == SUB_PLAY && (floor == ATTR_PASSABLE_SLOW || floor == ATTR_SLOW))
                              ? WALK_SPEED_SLOW
                              : WALK_SPEED;
    if (left) {
      m.vx = -speed;
      b.facing = FACING_LEFT;
    }
    if (right) {
      m.vx = speed;
      b.facing = FACING_RIGHT;
    }
    // Step sounds play only in xvi_mode while walking on a floor: every 8 frames, or every 16 on
    // stage 5 section 4.
    if (gs->xvi_mode && (left || right) && floor != 0) {
      if (st->stage == 5 && st->section == 3) {
        if ((b.frames & 7) == 0) sound_play_se(SE_STEP_WATER);
      } else if (st->stage == 5 && st->section == 4) {
        if ((b.frames & 15) == 0) sound_play_se(SE_STEP_WATER);
      } else if ((b.frames & 7) == 0) {
        sound_play_se(SE_STEP);
      }
    }
    const int32_t level = std::clamp<int32_t>(gs->game_level, GAME_LEVEL_EASY, GAME_LEVEL_HARD);
    // Conveyors add to the walk: walking right on a right conveyor at the lowest level gives 3 *
    // PIXEL + PIXEL / 2.
    if (floor == ATTR_CONVEYOR_RIGHT) m.vx += kConveyorPush[level];
    if (floor == ATTR_CONVEYOR_LEFT) m.vx -= kConveyorPush[level];
    if (!left && !right && floor == ATTR_SLIDE)
      m.vx = b.facing == FACING_LEFT ? -kSlideSpeed[level] : kSlideSpeed[level];
  }
  int32_t pass_through = 0;
  // A jump needs a fresh B press without down, the JIKI_NORMAL state, and a floor or water; B held
  // with down instead sets pass_through for object_map_move.
  if (in->b_edge && !down && b.alive == JIKI_NORMAL && (floor != 0 || b.map_hit.water != 0)) {
    m.vy = up ? -HIGH_JUMP_SPEED : -JUMP_SPEED;
    sound_play_se(SE_JUMP);
  } else if (in->b_count > 0 && down) {
    pass_through = 1;
  }
  if (in->a_edge && wa_objects()->blade.base.alive == 0) start_blade();
  // Holding B while rising halves the gravity (GRAVITY - GRAVITY / 2); holding down while falling
  // makes it 1.5 times GRAVITY.
  if (m.vy < 0 && in->b_count > 0) *gravity -= GRAVITY_STEP;
  if (m.vy > 0 && down) *gravity += GRAVITY_STEP;
  return pass_through;
}

void jiki_control(player_record* p) {
  object_base& b = p->base;
  motion& m = b.cur;
  stage_context* st = wa_stage();
  object_work* ow = wa_objects();
  input_state* in = wa_input();
  score_status* sc = wa_score();

  // Outside a section clear the map move is reset to move_hit_map_water, undoing the exit walk's
  // choice.
  if (st->sub_state == SUB_SECTION_CLEAR) {
    const int32_t dir = section_exit_direction(st->stage, st->section);
    if (dir != DIR_NONE) section_exit_walk(p, dir);
  } else {
    b.map_move = move_hit_map_water;
  }

  b.work[WORK_HITSTOP_READY] = 1;
  jiki_body_hit_box(b);
  int32_t gravity = GRAVITY;
  // jiki_input runs after the exit walk has rewritten the pad, and its gravity goes into m.ay
  // below.
  const int32_t pass_through = jiki_input(p, &gravity);

  const int32_t pad = wa_video()->pad_bits;
  // While a side is held, or always on stage 3 section 5, the camera's x target is 218 px facing
  // left and 37 px facing right; otherwise it is the view's centre.
  if ((pad & (PAD_LEFT | PAD_RIGHT)) || (st->stage == 3 && st->section == 5))
    st->focus_target_x = b.facing == FACING_LEFT ? px_to_fixed(218) : px_to_fixed(37);
  else
    st->focus_target_x = px_to_fixed(VIEW_PX / 2);
  // The y target is 85 px while falling through the air and 170 px otherwise.
  st->focus_target_y = (b.map_hit.floor == 0 && m.vy > 0) ? px_to_fixed(85) : px_to_fixed(170);

  const int32_t lv = std::clamp<int32_t>(sc->lv_charge, 0, POWER_LEVEL_MAX);
  if (b.map_hit.floor == 0 && m.vy < 0) sc->mp += kMpRising[lv];
  // Regen is added when A is not held, or when mp already holds at least one regen step; the total
  // is then capped at MP_FULL.
  if (in->a_count == 0 || sc->mp >= kMpRegen[lv]) sc->mp += kMpRegen[lv];
  if (sc->mp > MP_FULL) sc->mp = MP_FULL;

  // The pose is chosen before the move, so it reflects the floor and water hits left by the
  // previous frame's move.
  jiki_pose_transfer(p);

  m.ay = gravity;
  // cur is moved and checked against the map, then copied to prev so the next frame starts from
  // the settled position.
  motion_step(m);
  object_map_move(b, pass_through);
  b.prev = b.cur;
  b.frames += 1;

  // The door is probed after the move, only while playing and before the shop is used; entering
  // needs down as the direction, a fresh A press and B not held.
  if (ow->shop_used == 0 && st->sub_state == SUB_PLAY) door_probe(p);
  if (p->on_door == 1 && in->direction == DIR_DOWN && in->a_edge && in->b_count == 0) enter_shop();

  // Dust comes every 4 frames in xvi_mode, otherwise every 8, while walking on a floor that is not
  // a slide.
  const int32_t period_mask = wa_settings()->xvi_mode ? 3 : 7;
  if (m.vx != 0 && b.alive == JIKI_NORMAL && b.map_hit.floor != 0 && b.map_hit.floor != ATTR_SLIDE &&
      (b.frames & period_mask) == 0) {
    // the draw is taken even when the effect pool is full
    const int32_t r = rand_next();
    appear_esp_vec(EFFECT_DUST, m.x, m.y + px_to_fixed(24), 0, (r & 0xFF) - 128);  // at the feet
  }
}
