// The shop: its steps from the closing frame to the return to play, the
// menu with its boxes and prices, and its sprites.
#include "core/scenes/shop.h"

#include <algorithm>

#include "core/base/digits.h"
#include "core/base/picture_layout.h"
#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/flow/camera.h"
#include "core/flow/sprite_build.h"
#include "core/flow/video_layers.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "host/transfer.h"

namespace {

// The shop's sprites over the player's pose patterns: the cursor (four
// patterns) and the sold sign (four).
enum { PAT_SHOP_CURSOR = PAT_PLAYER_POSE, PAT_SOLD_SIGN = PAT_PLAYER_POSE + 4 };
// Their sources in jiki_bank: the cursor, the blocked cursor, the sold sign.
enum { SRC_CURSOR = 116, SRC_CURSOR_BLOCKED = 120, SRC_SOLD_SIGN = 124 };
// The cursor starts at (128, 128), moves 3 pixels a frame and stays within
// 10 to 246 on both axes.
enum { CURSOR_START = 128, CURSOR_SPEED = 3, CURSOR_MIN = 10, CURSOR_MAX = 246 };

using picture_layout::shop_boxes, picture_layout::shop_numbers;

// [game level][current value]
const int32_t level_prices[GAME_LEVEL_HARD + 1][POWER_LEVEL_MAX + 1] = {
    {2000, 4000, 8000, 12000, 16000, 99999},
    {2000, 4000, 8000, 12000, 16000, 99999},
    {2000, 4000, 8000, 16000, 32000, 99999},
    {2000, 4000, 8000, 16000, 32000, 99999},
};
// Prices are indexed by game level and the current hp: in row 0, hp 2 costs 5000.
const int32_t hp_prices[GAME_LEVEL_HARD + 1][HP_FULL + 1] = {
    {2000, 3500, 5000, 6500, 8000, 99999},
    {2000, 4000, 6000, 8000, 10000, 99999},
    {2000, 4000, 7000, 10000, 15000, 99999},
    {2000, 4000, 7000, 10000, 15000, 99999},
};
// Indexed by lives_bought and clamped to the last entry, so every purchase beyond that entry costs
// the same.
const int32_t life_prices[LIFE_PRICE_COUNT] = {30000, 50000, 80000, 100000, 200000, 300000};

// The value box b raises: a power level, hp, or lives.
int32_t* box_value(int32_t b) {
  score_status* sc = wa_score();
  switch (b) {
    case SHOP_BOX_BLADE: return &sc->lv_blade;
    case SHOP_BOX_MAGIC: return &sc->lv_magic;
    case SHOP_BOX_CHARGE: return &sc->lv_charge;
    case SHOP_BOX_HP: return &sc->hp;
    case SHOP_BOX_LIFE: return &sc->left;
    // The leave box has no value; callers read this only for the other boxes.
    default: return nullptr;
  }
}

bool limit_reached(int32_t b) {
  // The leave box is never at a limit; the others stop at the highest power level, full hp or the
  // most lives.
  if (b == SHOP_BOX_LEAVE) return false;
  int32_t most = POWER_LEVEL_MAX;
  if (b == SHOP_BOX_HP) most = HP_FULL;
  if (b == SHOP_BOX_LIFE) most = LIVES_MAX;
  return *box_value(b) >= most;
}

// The frame closes (or opens) by one step; once it is there, `step` :=
// next.
void close_then(int32_t next) {
  stage_context* ctx = wa_stage();
  ctx->slide = slide_closing(ctx->slide);
  // The caller repeats this every frame until the frame is closed, and only then does the step
  // change.
  if (ctx->slide == SLIDE_CLOSED) ctx->step = next;
}
void open_then(int32_t next) {
  stage_context* ctx = wa_stage();
  ctx->slide = slide_opening(ctx->slide);
  if (ctx->slide == SLIDE_OPEN) ctx->step = next;
}

// All n sprites are taken or none; the patterns are relative to sprite_base and use palette block
// 5.
void put_block(int32_t n, const int32_t (*xy_pat)[3]) {
  sprite_entry* e = sprite_take(n);
  if (!e) return;
  const int32_t base = wa_stage()->sprite_base;
  for (int32_t i = 0; i < n; ++i) sprite_put(&e[i], xy_pat[i][0], xy_pat[i][1], base + xy_pat[i][2], 5, 0, 0);
}

}  // namespace

int32_t shop_box_at(int32_t x, int32_t y) {
  // Box edges are inclusive, the first matching box wins, and -1 means the point is in no box.
  for (int32_t b = 0; b < SHOP_BOXES; ++b)
    if (x >= shop_boxes[b].x1 && x <= shop_boxes[b].x2 && y >= shop_boxes[b].y1 && y <= shop_boxes[b].y2) return b;
  return -1;
}

int32_t shop_price(int32_t box) {
  const score_status* sc = wa_score();
  // The price depends on the value before purchase: a blade at level 2 costs
  // level_prices[level][2], which is 8000.
  const int32_t level = std::clamp<int32_t>(wa_settings()->game_level, GAME_LEVEL_EASY, GAME_LEVEL_HARD);
  switch (box) {
    case SHOP_BOX_BLADE: return level_prices[level][std::clamp<int32_t>(sc->lv_blade, 0, POWER_LEVEL_MAX)];
    case SHOP_BOX_MAGIC: return level_prices[level][std::clamp<int32_t>(sc->lv_magic, 0, POWER_LEVEL_MAX)];
    case SHOP_BOX_CHARGE: return level_prices[level][std::clamp<int32_t>(sc->lv_charge, 0, POWER_LEVEL_MAX)];
    case SHOP_BOX_HP: return hp_prices[level][std::clamp<int32_t>(sc->hp, 0, HP_FULL)];
    case SHOP_BOX_LIFE: return life_prices[std::clamp<int32_t>(sc->lives_bought, 0, LIFE_PRICE_COUNT - 1)];
    // Leaving costs 0 points.
    default: return 0;
  }
}

int32_t shop_step(int32_t step) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  object_work* ow = wa_objects();
  // Each call runs one step: close, set up behind the closed frame, open, menu, then close,
  // restore, reopen and done. The set-up and restore steps each take a single frame.
  switch (step) {
    case SHOP_CLOSE: close_then(SHOP_SET_UP); break;
    case SHOP_SET_UP:
      v->enable_reg = (v->enable_reg & ~LAYER_PAGE1) | LAYER_PAGE0 | LAYER_PAGE2 | LAYER_PAGE3;
      stack_transfer_pal(ctx->pal_slot, ctx->pal_shop, 0, 1);
      v->txt_scroll = picture_layout::shop_panel(ctx->stage);
      hide_bg_planes(v);
      ow->shop_cursor_x = CURSOR_START;
      ow->shop_cursor_y = CURSOR_START;
      // The cursor and the sold sign overwrite the player's pose patterns, so the restore step
      // must send the pose back.
      stack_transfer_sp(ctx->jiki_bank, SRC_CURSOR, ctx->sprite_base + PAT_SHOP_CURSOR, 4);
      stack_transfer_sp(ctx->jiki_bank, SRC_SOLD_SIGN, ctx->sprite_base + PAT_SOLD_SIGN, 4);
      ctx->step = SHOP_OPEN;
      break;
    case SHOP_OPEN: open_then(SHOP_MENU); break;
    case SHOP_MENU: shop_menu(); break;
    case SHOP_LEAVE: close_then(SHOP_RESTORE); break;
    case SHOP_RESTORE:
      v->enable_reg |= LAYER_PAGE0 | LAYER_PAGE1 | LAYER_PAGE2 | LAYER_PAGE3;
      stack_transfer_pal(ctx->pal_slot, ctx->pal_stage, 0, 1);
      // The frame hook is optional; the camera, the background and the sprites are rebuilt before
      // the frame reopens.
      if (ctx->frame_hook) ctx->frame_hook();
      update_camera();
      show_bg_plane1(v);
      // The player's pose back over the cursor patterns, and the slash's.
      jiki_pose_transfer(&ow->player);
      blade_pattern_transfer(ow->blade.base.frames);
      // The sprites are rebuilt so that the first reopening frame shows the play scene.
      build_frame_sprites();
      ctx->step = SHOP_REOPEN;
      break;
    case SHOP_REOPEN:
      ctx->slide = slide_opening(ctx->slide);
      // The saved text-plane position is set again in every reopening frame.
      set_scroll(v->txt_scroll, ow->shop_saved_txt_x, ow->shop_saved_txt_y);
      if (ctx->slide == SLIDE_OPEN) {
        ctx->step = SHOP_DONE;
        ctx->main_state = MAIN_PLAY;
        // The player returns to play with invincibility.
        ow->player.invincible = INVINCIBLE_AFTER;
      }
      break;
    default: break;
  }
  return 0;
}

void shop_menu() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  score_status* sc = wa_score();
  // The held pad bits move the cursor 3 pixels every frame a direction is held, on both axes at
  // once for diagonals.
  const int32_t pad = wa_video()->pad_bits;

  if (pad & PAD_LEFT) ow->shop_cursor_x -= CURSOR_SPEED;
  if (pad & PAD_RIGHT) ow->shop_cursor_x += CURSOR_SPEED;
  if (pad & PAD_UP) ow->shop_cursor_y -= CURSOR_SPEED;
  if (pad & PAD_DOWN) ow->shop_cursor_y += CURSOR_SPEED;
  ow->shop_cursor_x = std::clamp<int32_t>(ow->shop_cursor_x, CURSOR_MIN, CURSOR_MAX);
  ow->shop_cursor_y = std::clamp<int32_t>(ow->shop_cursor_y, CURSOR_MIN, CURSOR_MAX);

  const int32_t b = shop_box_at(ow->shop_cursor_x, ow->shop_cursor_y);
  const int32_t points = digits_value(sc->point);
  // A choice is blocked outside the boxes, at a box's limit, on a box already sold, or when the
  // points are short of its price.
  const bool blocked = b < 0 || limit_reached(b) || ow->shop_sold[b] != 0 || points < shop_price(b);

  // The cursor's look follows the blocked state every frame, before any press.
  stack_transfer_sp(ctx->jiki_bank, blocked ? SRC_CURSOR_BLOCKED : SRC_CURSOR, ctx->sprite_base + PAT_SHOP_CURSOR, 4);

  if (!wa_input()->a_edge) return;
  if (blocked) {
    sound_play_se(SE_CURSOR_NG);
    return;
  }
  if (b == SHOP_BOX_LEAVE) {
    ctx->step = SHOP_LEAVE;
  } else {
    // The price is read before the value rises, because the price depends on the current value.
    const int32_t points_left = points - shop_price(b);
    *box_value(b) += 1;
    if (b == SHOP_BOX_LIFE) sc->lives_bought += 1;
    // Once sold, the box stays blocked while shop_sold[b] is set.
    ow->shop_sold[b] = 1;
    digits_set(sc->point, points_left);
  }
  sound_play_se(SE_CURSOR_OK);
}

int32_t draw_shop(int32_t step) {
  object_work* ow = wa_objects();
  const score_status* sc = wa_score();

  slide_page0();
  ow->sprite_cursor = 0;
  draw_hud_status();
  draw_hud_digits();
  // The HUD is drawn in every step; the cursor, the signs and the numbers are drawn only while the
  // shop opens or its menu runs.
  if (step != SHOP_OPEN && step != SHOP_MENU) return 0;

  const int32_t cx = ow->shop_cursor_x, cy = ow->shop_cursor_y;
  // While A is held, the cursor is drawn 4 pixels down and to the right, as if pressed.
  const int32_t d = wa_input()->a_count != 0 ? 4 : 0;
  const int32_t cursor[4][3] = {
      {cx - 9 + d, cy + 14 + d, PAT_SHOP_CURSOR},
      {cx + 7 + d, cy + 14 + d, PAT_SHOP_CURSOR + 1},
      {cx - 9 + d, cy + 30 + d, PAT_SHOP_CURSOR + 2},
      {cx + 7 + d, cy + 30 + d, PAT_SHOP_CURSOR + 3},
  };
  put_block(4, cursor);

  for (int32_t b = 0; b < SHOP_BOX_LEAVE; ++b) {
    if (!ow->shop_sold[b]) continue;
    int32_t sign[4][3];
    for (int32_t j = 0; j < 4; ++j) {
      sign[j][0] = shop_boxes[b].x1 + picture_layout::shop_sold_dx + 16 * j;
      sign[j][1] = shop_boxes[b].y1 + picture_layout::shop_sold_dy;
      sign[j][2] = PAT_SOLD_SIGN + j;
    }
    put_block(4, sign);
  }

  // Each box's value after the purchase, then its price, on its bottom edge.
  const int32_t values[SHOP_BOX_LEAVE] = {sc->lv_blade + 1, sc->lv_magic + 1, sc->lv_charge + 1, 1, 1};
  // The power boxes show the level a purchase would reach, and the hp and life boxes show 1.
  for (int32_t b = 0; b < SHOP_BOX_LEAVE; ++b) {
    draw_number(values[b], shop_boxes[b].x1 + shop_numbers[b].value_dx, shop_boxes[b].y2);
    draw_number(shop_price(b), shop_boxes[b].x2 + shop_numbers[b].price_dx, shop_boxes[b].y2);
  }

  // Table entries after the ones used this frame are hidden.
  hide_entries_from_cursor();
  return 0;
}
