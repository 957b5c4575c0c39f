// The title scene: the blinking prompt, the menu, the configuration page
// (its music test is in music_test.cpp), the help pages and the version
// digits.
#include "core/scenes/title.h"

#include <cstring>

#include "core/base/picture_layout.h"
#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/flow/sprite_build.h"
#include "core/flow/video_layers.h"
#include "core/player/player.h"
#include "core/scenes/music_test.h"
#include "core/scenes/scene_input.h"
#include "core/scenes/scene_sprites.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/sceneload.h"
#include "host/transfer.h"
#include "records/records.h"
#include "records/units.h"

namespace {

enum { TITLE_PRESS_START = 0, TITLE_MENU = 1, TITLE_CONFIG = 2, TITLE_HELP = 3 };
// stage_context::result during the title: the player chose to start the game.
enum { TITLE_RESULT_NONE = 0, TITLE_RESULT_START = 1 };
// The menu's entries and the configuration page's rows (`section`).
enum { MENU_START = 0, MENU_CONFIG = 1, MENU_HELP = 2, MENU_EXIT = 3, MENU_ENTRIES = 4 };
enum {
  CONFIG_LEVEL = 0,
  CONFIG_LIVES = 1,
  CONFIG_BUTTON_A = 2,  // the button that is to act as button A
  CONFIG_BUTTON_B = 3,
  CONFIG_MUSIC_TEST = 4,
  CONFIG_BACK = 5,
  CONFIG_ROWS = 6
};
enum { HELP_LAST_PAGE = 15 };
// The frames the menu stays on screen after start or exit.
enum { MENU_LEAVE_FRAMES = 90 };

void frames_without_counting(int32_t n) {
  for (int32_t i = 0; i < n; ++i) end_frame();
}

// The end of a picture page's draw: the unused entries cleared, the
// background planes and the text plane off, pages 0 and 1 scrolled to
// (x01, y01) and pages 2 and 3 to (x23, y23).
void show_picture_pages(int32_t x01, int32_t y01, int32_t x23, int32_t y23) {
  video_regs* v = wa_video();
  hide_entries_from_cursor();
  hide_bg_planes(v);
  v->enable_reg &= ~LAYER_TEXT;
  v->grp_scroll[0] = {uint16_t(x01), uint16_t(y01)};
  v->grp_scroll[1] = {uint16_t(x01), uint16_t(y01)};
  v->grp_scroll[2] = {uint16_t(x23), uint16_t(y23)};
  v->grp_scroll[3] = {uint16_t(x23), uint16_t(y23)};
}

// The cursor in entry 0, given by its top-left corner.
void put_cursor(int32_t x, int32_t y) {
  wa_objects()->sprite_cursor = 1;
  sprite_put_corner(&wa_video()->sprite_table[0], x, y, PAT_MENU_CURSOR, 5);
}

// On a fresh direction press: down and up move the row (`section`) over
// `rows` rows, wrapping; SE_CURSOR for any direction.
void move_row_cursor(int32_t rows) {
  if (!pressed_first_frame()) return;
  stage_context* ctx = wa_stage();
  const int32_t direction = wa_input()->direction;
  if (direction == DIR_DOWN) ctx->section += 1;
  if (direction == DIR_UP) ctx->section -= 1;
  if (ctx->section < 0) ctx->section = rows - 1;
  if (ctx->section > rows - 1) ctx->section = 0;
  sound_play_se(SE_CURSOR);
}

}  // namespace

// The sign's top-left corner at (210, 0).
void title_draw_version() { draw_version(232, 16); }

void title_menu_update() {
  stage_context* ctx = wa_stage();
  input_state* in = wa_input();
  move_row_cursor(MENU_ENTRIES);
  if (in->a_edge || in->pause_edge) {
    switch (ctx->section) {
      case MENU_START:
        ctx->result = TITLE_RESULT_START;
        sound_play_se(SE_CURSOR_OK);
        frames_without_counting(MENU_LEAVE_FRAMES);
        break;
      case MENU_CONFIG:
        ctx->stage = TITLE_CONFIG;
        ctx->section = CONFIG_LEVEL;
        sound_play_se(SE_CURSOR_OK);
        break;
      case MENU_HELP:
        ctx->stage = TITLE_HELP;
        ctx->section = 0;
        sound_play_se(SE_CURSOR_OK);
        break;
      case MENU_EXIT:
        wa_score()->quit = 1;
        sound_play_se(SE_CURSOR_OK);
        frames_without_counting(MENU_LEAVE_FRAMES);
        break;
    }
  }
  if (in->b_edge) {
    sound_play_se(SE_CURSOR);
    ctx->stage = TITLE_PRESS_START;
    ctx->section = 0;
  }
}

void title_menu_draw() {
  const int32_t* cursor = picture_layout::menu_cursor_corner;
  put_cursor(cursor[0], cursor[1] + picture_layout::menu_row_height * wa_stage()->section);
  title_draw_version();
  draw_level_name(picture_layout::menu_level_corner[0] + 16, picture_layout::menu_level_corner[1] + 16);
  show_picture_pages(VIEW_PX, VIEW_PX, 0, 0);
}

void title_config_update() {
  stage_context* ctx = wa_stage();
  input_state* in = wa_input();
  game_settings* gs = wa_settings();
  move_row_cursor(CONFIG_ROWS);
  const int32_t pad = wa_video()->pad_bits;
  switch (ctx->section) {
    case CONFIG_LEVEL:
    case CONFIG_LIVES: {
      int32_t* value = ctx->section == CONFIG_LEVEL ? &gs->game_level : &gs->initial_life;
      const int32_t highest = ctx->section == CONFIG_LEVEL ? GAME_LEVEL_HARD : 9;
      if (pressed_first_frame()) {
        if (in->direction == DIR_RIGHT && *value < highest) *value += 1;
        if (in->direction == DIR_LEFT && *value > 0) *value -= 1;
      }
      break;
    }
    // The raw button bits, read before the input latch applies the swap.
    case CONFIG_BUTTON_A:
      if ((pad & PAD_A) && gs->swap_ab == 1) gs->swap_ab = 0;
      if ((pad & PAD_B) && gs->swap_ab == 0) gs->swap_ab = 1;
      break;
    case CONFIG_BUTTON_B:
      if ((pad & PAD_B) && gs->swap_ab == 1) gs->swap_ab = 0;
      if ((pad & PAD_A) && gs->swap_ab == 0) gs->swap_ab = 1;
      break;
    case CONFIG_MUSIC_TEST: config_move_sound(); break;
    case CONFIG_BACK:
      if (in->a_edge) {
        ctx->stage = TITLE_MENU;
        ctx->section = MENU_CONFIG;
        sound_play_se(SE_CURSOR_OK);
      }
      break;
  }
  if (in->pause_edge) {
    ctx->stage = TITLE_MENU;
    ctx->section = MENU_CONFIG;
    sound_play_se(SE_CURSOR_OK);
  }
}

void title_config_draw() {
  namespace at = picture_layout;
  const int32_t row = wa_stage()->section;
  const int32_t r = (row >= 0 && row < CONFIG_ROWS) ? row : 0;
  put_cursor(at::config_row_corners[r][0], at::config_row_corners[r][1]);
  draw_level_name(at::config_level_corner[0] + 16, at::config_level_corner[1] + 16);
  draw_number(wa_settings()->initial_life, at::config_lives[0], at::config_lives[1]);
  if (sprite_entry* e = sprite_take(2)) {
    const int32_t swapped = wa_settings()->swap_ab;
    const auto& marks = at::config_button_corners;
    sprite_put_corner(e, marks[0][0], marks[0][1], swapped ? 98 : 99, 5);
    sprite_put_corner(e + 1, marks[1][0], marks[1][1], swapped ? 99 : 98, 5);
  }
  draw_number(sound_test_row, at::config_music_row[0], at::config_music_row[1]);
  draw_number(sound_test_column, at::config_music_column[0], at::config_music_column[1]);
  put_scene_sprite(at::config_music_separator_corner[0] + 16, at::config_music_separator_corner[1] + 16,
                   PAT_TIME_SEPARATOR);
  show_picture_pages(VIEW_PX, 0, VIEW_PX, 0);
}

void title_help_update() {
  stage_context* ctx = wa_stage();
  input_state* in = wa_input();
  bool leave = false;
  const bool right = pressed_first_frame() && in->direction == DIR_RIGHT;
  if (in->a_edge || right) {
    // A leaves from the last page unless right is down, held or not.
    if (ctx->section == HELP_LAST_PAGE && in->direction != DIR_RIGHT) {
      leave = true;
    } else {
      if (ctx->section < HELP_LAST_PAGE) ctx->section += 1;
      sound_play_se(SE_CURSOR);
    }
  }
  if (pressed_first_frame() && in->direction == DIR_LEFT) {
    if (ctx->section > 0) ctx->section -= 1;
    sound_play_se(SE_CURSOR);
  }
  if (in->pause_edge || in->b_edge || leave) {
    ctx->stage = TITLE_MENU;
    ctx->section = MENU_HELP;
    sound_play_se(SE_CURSOR_OK);
  }
}

namespace {

void draw_press_start() {
  wa_objects()->sprite_cursor = 0;
  title_draw_version();
  show_picture_pages(0, wa_stage()->section, 0, 0);
}

void draw_help() {
  video_regs* v = wa_video();
  stage_context* ctx = wa_stage();
  wa_objects()->sprite_cursor = 0;
  hide_entries_from_cursor();
  hide_bg_planes(v);
  v->enable_reg |= LAYER_TEXT;
  const int32_t p = ctx->section;
  // The help picture holds the pages four to a row, each a view's size.
  v->txt_scroll = view_page(p & 3, (p >> 2) & 3);
  stack_transfer_pal(ctx->pal_slot, p == 12 ? 1 : 0, 0, 1);
}

}  // namespace

int32_t title_loop() {
  stage_context* ctx = wa_stage();
  input_state* in = wa_input();
  if (!wa_settings()->no_sound) sound_play_bgm(wa_sound()->bgm_index[BGM_MAIN]);
  do {
    switch (ctx->stage) {
      case TITLE_PRESS_START:
        if (in->a_edge || in->b_edge || in->pause_edge) {
          sound_play_se(SE_CURSOR_OK);
          ctx->stage = TITLE_MENU;
          ctx->section = 0;
        } else {
          // the picture a view down for 32 frames of every 64: the prompt blinks
          ctx->section = (wa_objects()->stage_count & 32) != 0 ? VIEW_PX : 0;
        }
        break;
      case TITLE_MENU: title_menu_update(); break;
      case TITLE_CONFIG: title_config_update(); break;
      case TITLE_HELP: title_help_update(); break;
    }
    switch (ctx->stage) {
      case TITLE_PRESS_START: draw_press_start(); break;
      case TITLE_MENU: title_menu_draw(); break;
      case TITLE_CONFIG: title_config_draw(); break;
      case TITLE_HELP: draw_help(); break;
    }
    end_frame();
    wa_objects()->stage_count += 1;
    wa_score()->frame_count += 1;
  } while (ctx->result != TITLE_RESULT_START && wa_score()->quit == 0);
  sound_stop_all_bgm();
  return 0;
}

int32_t title_init() {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  std::memset(ctx, 0, sizeof *ctx);
  prepare_render_target();
  for (int32_t i = 0; i < SPRITES_SHOWN; ++i) v->sprite_table[i] = sprite_entry{0, 0, 0, 3, 0};
  v->enable_reg &= ~LAYERS_ALL;
  hide_bg_planes(v);
  for (auto& s : v->grp_scroll) s = {0, 0};
  end_frame();
  if (resource_load_title() != 0) {
    core_log("title_init : リソースの読み込み中にエラーが発生しました。\n");
  } else {
    music_test_reset();
    v->enable_reg = (v->enable_reg & ~(LAYER_ONE_PAGE | LAYER_TEXT)) | LAYER_PAGE0 | LAYER_PAGE1 | LAYER_PAGE2 |
                    LAYER_PAGE3 | LAYER_SPRITES;
    v->priority_reg = (v->priority_reg & ~0xE46C) | 0x1B90;
    reset_bg_control(v);
    ctx->result = TITLE_RESULT_NONE;
    ctx->sprite_base = 64;
  }
  int32_t result = title_loop();
  music_test_close();
  resource_unload();
  return result;
}
