// The sprite build of a stage frame: the status display, the clear and
// pause banners, every live object's draw, and the number sprites.
#include "core/flow/sprite_build.h"

#include <algorithm>

#include "core/base/picture_layout.h"
#include "core/base/pools.h"
#include "core/base/sprite_table.h"
#include "core/flow/offscreen_marker.h"
#include "core/player/player.h"
#include "host/cmdline.h"
#include "host/endframe.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// Pattern numbers are offsets from the stage's sprite_base.
int32_t pattern(int32_t offset) { return wa_stage()->sprite_base + offset; }

template <typename T, int N>
void draw_list(object_pool<T, N>& pool) {
  for_each_active(pool, [](T* r) {
    if (r->base.draw) r->base.draw(r);
  });
}

// One digit entry of the status display at a corner; false when none is
// left.
bool put_digit(int32_t digit, const int32_t (&corner)[2]) {
  sprite_entry* e = sprite_take(1);
  if (!e) return false;
  sprite_put_corner(e, corner[0], corner[1], pattern(PAT_DIGIT + digit), 5);
  return true;
}

// Digits n-1 .. 0 of an n-digit counter at corners step * (n - 1 - i) right
// of the first, leading zeros left out.
template <size_t N>
bool put_counter(const int32_t (&digits)[N], const int32_t (&corner)[2], int32_t step) {
  // Digit 0 is the rightmost, at corner plus step * (n - 1). For example, with N = 3 and digits
  // {5, 2, 0}, top drops to 1, so 2 goes at corner + step and 5 at corner + 2 * step. Because top
  // stops at 0, a counter of zero still shows one "0".
  const int32_t n = static_cast<int32_t>(N);
  int32_t top = n - 1;
  while (top > 0 && digits[top] == 0) --top;
  for (int32_t i = top; i >= 0; --i)
    if (!put_digit(digits[i], {corner[0] + step * (n - 1 - i), corner[1]})) return false;
  return true;
}

}  // namespace

void draw_hud_status() {
  namespace at = picture_layout;
  stage_context* ctx = wa_stage();
  score_status* sc = wa_score();

  // The late-frame mark switches between two patterns every 8 frames and sits up and left of the
  // player's screen position.
  if (g_launch_options.show_late_frame && frame_late) {
    if (sprite_entry* e = sprite_take(1)) {
      int32_t sx = fixed_to_px(ctx->player_screen_x), sy = fixed_to_px(ctx->player_screen_y);
      sprite_put(e, sx - 6, sy - 14, pattern(PAT_LATE + ((sc->frame_count >> 3) & 1)), 7, 0, 0);
    }
  }

  int32_t lives = sc->left > 0 ? sc->left : 0;
  sprite_entry* e = sprite_take(lives);
  if (!e) return;
  for (int32_t i = 0; i < lives; ++i)
    sprite_put_corner(&e[i], at::status_lives_corner[0] + at::status_lives_step * i, at::status_lives_corner[1],
                      pattern(PAT_LIFE), 7);

  e = sprite_take(3);
  if (!e) return;
  // Each level mark slides right by status_level_step per level, inside its own column that is
  // status_level_spacing wide.
  const int32_t levels[3] = {sc->lv_blade, sc->lv_magic, sc->lv_charge}, palettes[3] = {7, 6, 8};
  for (int32_t k = 0; k < 3; ++k)
    sprite_put_corner(&e[k],
                      at::status_level_corner[0] + at::status_level_spacing * k + at::status_level_step * levels[k],
                      at::status_level_corner[1], pattern(PAT_LEVEL), palettes[k]);

  // The MP gauge scrolls by the MP still missing, shifted down, so full MP gives a scroll of 0.
  wa_video()->grp_scroll[3].x = static_cast<uint16_t>((MP_FULL - sc->mp) >> MP_GAUGE_SHIFT);
  wa_video()->grp_scroll[3].y = 0;

  // The enemies-left count adds those still to come from both spawn tables to those alive in the
  // pool.
  const int32_t to_come = ctx->spawn_table[0].remaining + ctx->spawn_table[1].remaining;
  draw_number(to_come + pool_in_use(wa_objects()->enemy_pool), at::status_enemies_left_corner[0] + 16,
              at::status_enemies_left_corner[1] + 16);
}

void draw_hud_digits() {
  namespace at = picture_layout;
  const object_work* ow = wa_objects();
  const score_status* sc = wa_score();

  // The lives digit shows 0 while the player is dead, and it is clamped to LIVES_MAX otherwise.
  int32_t lives = 0;
  if (ow->player.base.alive) lives = std::clamp<int32_t>(sc->left, 0, LIVES_MAX);
  // The first entry that cannot be taken drops every later part of the display.
  if (!put_digit(lives, at::status_lives_digit_corner)) return;
  if (!put_counter(sc->socre, at::status_score_corner, at::status_digit_step)) return;
  if (!put_counter(ow->timelimit, at::status_time_corner, at::status_digit_step)) return;
  if (!put_counter(sc->point, at::status_points_corner, at::status_points_step)) return;
  if (!put_digit(ow->combo_lv, at::status_combo_corner)) return;
  if (ow->combo_lv > 0) {
    sprite_entry* e = sprite_take(1);
    if (!e) return;
    // The combo mark sits left of its corner by combo_timer / 16, so it moves right as the timer
    // runs down.
    sprite_put_corner(e, at::status_combo_mark_corner[0] - (ow->combo_timer >> 4), at::status_combo_mark_corner[1],
                      pattern(PAT_CURSOR), 5);
  }
}

void draw_objects() {
  object_work* ow = wa_objects();
  if (ow->player.base.alive && ow->player.base.draw) ow->player.base.draw(&ow->player);
  if (ow->blade.base.alive && ow->blade.base.draw) ow->blade.base.draw(&ow->blade);
  if (ow->ring.base.alive && ow->ring.base.draw) ow->ring.base.draw(&ow->ring);
  draw_list(ow->subweapon_pool);
  draw_list(ow->bullet_pool);
  draw_list(ow->effect_pool);
  draw_list(ow->explosion_pool);
  // An enemy flagged off-screen gets the edge marker instead of its own draw.
  for_each_active(ow->enemy_pool, [](enemy* r) {
    if (r->base.offscreen)
      draw_offscreen_marker(r);
    else if (r->base.draw)
      r->base.draw(r);
  });
  draw_list(ow->item_pool);
}

// The status display takes its entries first. Clear screens add the bonus numbers and a banner,
// and pause adds the cursor. Any other sub-state draws no objects, and neither does a clear screen
// whose eight banner entries are not available. Afterwards, every entry past the cursor is hidden.
void build_frame_sprites() {
  object_work* ow = wa_objects();
  stage_context* ctx = wa_stage();

  draw_hud_status();
  draw_hud_digits();

  bool objects = true;
  switch (ctx->sub_state) {
    case SUB_PLAY: break;
    case SUB_SECTION_CLEAR:
    case SUB_STAGE_CLEAR: {
      draw_number(ow->time_bonus, 245, 120);
      draw_number(ow->hp_bonus, 245, 144);
      // Eight banner sprites in four columns: even i at y 120 and odd i at y 144.
      static const int32_t banner_x[8] = {201, 201, 217, 217, 233, 233, 242, 242};
      sprite_entry* e = sprite_take(8);
      if (!e) {
        objects = false;
        break;
      }
      for (int i = 0; i < 8; ++i) sprite_put(&e[i], banner_x[i], (i & 1) ? 144 : 120, pattern(PAT_BANNER), 5, 0, 0);
      break;
    }
    case SUB_PAUSE:
      if (sprite_entry* e = sprite_take(1))
        sprite_put(e, picture_layout::pause_cursor_x[ow->pause_choice == 1 ? 0 : 1], picture_layout::pause_cursor_y,
                   pattern(PAT_CURSOR), 5, 0, 0);
      break;
    default: objects = false; break;
  }
  if (objects) draw_objects();
  hide_entries_from_cursor();
}

// Zeroes the position of each table entry from the cursor up to SPRITES_SHOWN. A cursor outside
// that range changes nothing.
void hide_entries_from_cursor() {
  const int32_t cursor = wa_objects()->sprite_cursor;
  if (cursor < 0 || cursor >= SPRITES_SHOWN) return;
  sprite_entry* table = wa_video()->sprite_table;
  for (int32_t i = cursor; i < SPRITES_SHOWN; ++i) {
    table[i].x = 0;
    table[i].y = 0;
  }
}

// Writes the ones digit at x and each higher digit step further left, for example 1234 as 4 at x,
// then 3 at x - step, and so on. The do-while shows 0 as "0". Entries come straight from
// sprite_cursor, and the higher digits are left out once the table is full.
void draw_number(int32_t value, int32_t x, int32_t y) {
  object_work* ow = wa_objects();
  do {
    if (ow->sprite_cursor >= SPRITES_SHOWN || ow->sprite_cursor < 0) return;
    sprite_entry* e = &wa_video()->sprite_table[ow->sprite_cursor++];
    sprite_put(e, x, y, pattern(PAT_DIGIT + value % 10), 5, 0, 0);
    value /= 10;
    x -= picture_layout::number_digit_step;
  } while (value != 0);
}
