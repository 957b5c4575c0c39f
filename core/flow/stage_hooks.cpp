// The stage hooks: each stage's text-plane parallax, its animated tiles and
// the patterns its section clears load.
#include "core/flow/stage_hooks.h"

#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/base/stage_tables.h"
#include "host/transfer.h"
#include "records/records.h"
#include "records/units.h"

int32_t st4_anim_counter = 0;
int32_t st5_target_x = 0;
int32_t st5_target_y = VIEW_PX;

namespace {

// The pixel of camera * scale / range, or 0 when the map leaves no range. The
// product is taken in 64 bits so a large map cannot overflow it; for the
// stage maps it equals the 32-bit result.
int32_t parallax(int32_t camera, int32_t scale, int32_t range) {
  if (range <= 0) return 0;
  const int64_t q = static_cast<int64_t>(camera) * scale / range;
  return static_cast<int32_t>(q >> FIXED_SHIFT);
}

int32_t map_w_px() { return cells_to_px(wa_stage()->map_width); }
int32_t map_h_px() { return cells_to_px(wa_stage()->map_height); }

int32_t default_y() { return parallax(wa_stage()->camera_y, 256, map_h_px() - VIEW_PX) & 0x1FF; }

void set_txt(int32_t x, int32_t y) { set_scroll(wa_video()->txt_scroll, x, y); }

bool every_8_frames() { return (wa_objects()->stage_count & 7) == 0; }
int32_t anim_phase() { return (wa_objects()->stage_count >> 3) & 3; }
bool shop_used() { return wa_objects()->shop_used != 0; }

// ((camera px) - x1 of section a) * 128 / (x2 of section b - x1 of section a - 255),
// or `fallback` when that divisor is not above 0.
int32_t st5_track(int32_t sec_a, int32_t sec_b, int32_t base, int32_t fallback) {
  const section_bounds_entry* b = stage_section_bounds(5);
  const int32_t x1 = b ? b[sec_a - 1].camera.x1 : 0;
  const int32_t x2 = b ? b[sec_b - 1].camera.x2 : 0;
  const int32_t div = x2 - x1 - (VIEW_PX - 1);
  if (div <= 0) return fallback;
  return base + (fixed_to_px(wa_stage()->camera_x) - x1) * 128 / div;
}

}  // namespace

void default_scroll_hook() { set_txt(parallax(wa_stage()->camera_x, 256, map_w_px() - VIEW_PX) & 0x1FF, default_y()); }

void st1_scroll_hook() { set_txt(parallax(wa_stage()->camera_x, 448, map_w_px() - VIEW_PX) & 0x1FF, default_y()); }

void st3_scroll_hook() {
  const object_work* ow = wa_objects();
  int32_t x = wa_video()->txt_scroll.x;
  const bool odd_section = (wa_stage()->section & 1) != 0;
  const bool tick = odd_section ? (ow->stage_count & 1) == 0 : (ow->stage_count & 15) == 0;
  if (tick) {
    x -= 1;
    if (x < 0) x = 512;
  }
  set_txt(x, default_y());
}

void st4_scroll_hook() {
  const stage_context* ctx = wa_stage();
  set_txt(parallax(ctx->camera_x, 512, map_w_px()) + 512, parallax(ctx->camera_y, 768, map_h_px()));
}

void st5_scroll_hook() {
  const int32_t section = wa_stage()->section;
  scroll_pos& t = wa_video()->txt_scroll;
  switch (section) {
    case 1:
    case 2:
      st5_target_x = st5_track(1, 2, 0, 0);
      st5_target_y = VIEW_PX;
      set_txt(st5_target_x, VIEW_PX);
      break;
    case 3:
      st5_target_x = st5_track(3, 3, 384, 384);
      st5_target_y = VIEW_PX;
      break;
    case 4:
      st5_target_x = st5_track(4, 4, 384, 384);
      st5_target_y = 0;
      break;
    case 5:
      st5_target_x = 128;
      st5_target_y = 0;
      break;
    case 6:
      st5_target_x = 768;
      st5_target_y = VIEW_PX;
      set_txt(768, VIEW_PX);
      break;
    case 7:
    case 8:
    case 9:
      st5_target_x = 768;
      st5_target_y = 0;
      break;
    default: break;
  }
  set_txt(step_towards(t.x, st5_target_x, 8), step_towards(t.y, st5_target_y, 8));
}

void st6_scroll_hook() {
  const stage_context* ctx = wa_stage();
  set_txt((fixed_to_px(ctx->camera_x) >> 1) & 0x1FF, parallax(ctx->camera_y, 256, map_h_px()) & 0x1FF);
}

void st1_anim_hook() {
  if (every_8_frames()) stack_transfer_sp(wa_stage()->bg_anim_bank, shop_used() ? 7 : 0, 37, 7);
}

void st2_anim_hook() {
  if (every_8_frames()) stack_transfer_sp(wa_stage()->bg_anim_bank, shop_used() ? 7 : 0, 41, 7);
}

void st3_anim_hook() {
  if (every_8_frames()) stack_transfer_sp(wa_stage()->bg_anim_bank, 4 * anim_phase() + (shop_used() ? 16 : 0), 1, 4);
}

// A picture of stage 4's animation is 48 patterns, more than one frame's
// transfers should carry: it goes in thirds of 16 on three frames running
// (14, 15 and 0 of every 16), to targets 0, 16 and 32. The counter steps
// through the nine thirds of the three pictures; a value outside them (it is
// a stage global) starts the cycle again.
void st4_anim_hook() {
  const int32_t m = wa_objects()->stage_count & 15;
  if (m != 14 && m != 15 && m != 0) return;
  st4_anim_counter += 1;
  if (st4_anim_counter >= 9 || st4_anim_counter < 0) st4_anim_counter = 0;
  const int32_t c = st4_anim_counter;
  int32_t first = 16 * c;
  // The shop door lies in each picture's first third: after a visit those
  // thirds come from the second door set, at 144, 160 and 176.
  if (shop_used()) {
    if (c == 0) first = 144;
    if (c == 3) first = 160;
    if (c == 6) first = 176;
  }
  stack_transfer_sp(wa_stage()->bg_anim_bank, first, 16 * (c % 3), 16);
}

void st5_anim_hook() {
  const stage_context* ctx = wa_stage();
  if (wa_settings()->xvi_mode && (wa_score()->frame_count & 31) == 0 && ctx->section == 3) sound_play_se(SE_FLOW_WATER);
  if (!every_8_frames()) return;
  const int32_t bank = ctx->bg_anim_bank;
  const int32_t a = anim_phase();
  stack_transfer_sp(bank, (shop_used() ? 192 : 64) + 4 * a, 28, 4);
  switch (ctx->section) {
    case 2:
    case 3:
      stack_transfer_sp(bank, 88 + 16 * a, 35, 6);
      stack_transfer_sp(bank, 160 + 3 * a, 41, 3);
      stack_transfer_sp(bank, 176 + 3 * a, 57, 3);
      break;
    case 4:
      stack_transfer_sp(bank, 80 + 16 * a, 48, 8);
      stack_transfer_sp(bank, 88 + 16 * a, 35, 6);
      break;
    case 7:
    case 8: stack_transfer_sp(bank, 144 + 3 * a, 39, 3); break;
    case 9: stack_transfer_sp(bank, 94 + 16 * a, 35, 1); break;
    default: break;
  }
}

void st3_event_hook(int32_t section) {
  const int32_t bank = wa_stage()->enemy_bank;
  if (section == 2 || section == 4) stack_transfer_sp(bank, 48, 144, 48);
  if (section == 3) stack_transfer_sp(bank, 0, 144, 48);
}

void st5_event_hook(int32_t section) {
  const stage_context* ctx = wa_stage();
  switch (section) {
    case 5: stack_transfer_sp(ctx->bg_anim_bank, 0, 0, 32); break;
    case 6: stack_transfer_sp(ctx->enemy_bank, 16, 144, 16); break;
    case 7:
      stack_transfer_sp(ctx->bg_anim_bank, 32, 32, 32);
      stack_transfer_sp(ctx->enemy_bank, 0, 144, 16);
      stack_transfer_sp(ctx->enemy_bank, 32, 144, 9);
      break;
    default: break;
  }
}

void st3_stage_start() {
  set_txt(768, VIEW_PX);
  stack_transfer_sp(wa_stage()->enemy_bank, 0, 144, 48);
}

void st4_anim_reset() { st4_anim_counter = 0; }

void st5_scroll_reset() {
  st5_target_x = 0;
  st5_target_y = VIEW_PX;
}
