// The continue prompt: its opening, the countdown, the YES/NO choice, a YES
// restoring the player, and its display.
#include "core/scenes/continue_prompt.h"

#include "core/base/digits.h"
#include "core/base/picture_layout.h"
#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/player/player.h"
#include "core/scenes/game_over.h"
#include "core/scenes/scene_input.h"
#include "records/records.h"
#include "records/units.h"

// 1 selects YES, on the left; 0, set by right, is NO.
int32_t continue_choice = 1;

namespace {

// A YES is refused while the countdown is in its first frames.
enum { CONTINUE_REFUSED_FROM = CONTINUE_FRAMES - CONTINUE_REFUSED_FRAMES };

void put_one(int32_t x, int32_t y, int32_t offset) {
  if (sprite_entry* e = sprite_take(1)) sprite_put(e, x, y, wa_stage()->sprite_base + offset, 5, 0, 0);
}

}  // namespace

void continue_open() {
  stage_context* ctx = wa_stage();
  ctx->step = 0;
  // timer counts down from CONTINUE_FRAMES, and the choice starts at YES.
  ctx->timer = CONTINUE_FRAMES;
  continue_choice = 1;
}

void exec_continue() {
  stage_context* ctx = wa_stage();
  score_status* sc = wa_score();
  const input_state* in = wa_input();

  if (ctx->timer > 0) ctx->timer -= 1;

  // The choice moves only on the first frame of a press: left for YES, right for NO.
  if (pressed_first_frame()) {
    const int32_t pad = wa_video()->pad_bits;
    if (pad & PAD_LEFT) continue_choice = 1;
    if (pad & PAD_RIGHT) continue_choice = 0;
    if (pad & (PAD_LEFT | PAD_RIGHT)) sound_play_se(SE_CURSOR);
  }

  // A presses in the first CONTINUE_REFUSED_FRAMES frames only play SE_CURSOR_NG.
  if (ctx->timer >= CONTINUE_REFUSED_FROM) {
    if (in->a_edge) sound_play_se(SE_CURSOR_NG);
  } else if (in->a_edge) {
    if (continue_choice == 1) {
      // YES restores the player: lives from the settings, full hit and magic points, start
      // invincibility, one more continue, and each power level raised to at least 3.
      ctx->main_state = MAIN_PLAY;
      sc->left = wa_settings()->initial_life;
      player_record& p = wa_objects()->player;
      p.base.alive = JIKI_NORMAL;
      p.invincible = INVINCIBLE_START;
      sc->hp = HP_FULL;
      sc->mp = MP_FULL;
      digits_add(sc->socre, 0, 1);
      sc->continues += 1;
      if (sc->lv_blade < 3) sc->lv_blade = 3;
      if (sc->lv_magic < 3) sc->lv_magic = 3;
      if (sc->lv_charge < 3) sc->lv_charge = 3;
    } else {
      // NO zeroes the timer, so the switch to game over below runs in this same frame.
      ctx->timer = 0;
    }
    sound_play_se(SE_CURSOR_OK);
  }

  // A YES taken on the countdown's last frame keeps the game going.
  if (ctx->main_state == MAIN_CONTINUE && ctx->timer <= 0) {
    ctx->main_state = MAIN_GAME_OVER;
    ctx->step = FADE_IN;
    ctx->timer = 0;
    // Game over starts at FADE_IN with grp_scroll[0] reset to the origin.
    set_scroll(wa_video()->grp_scroll[0], 0, 0);
  }
}

void draw_continue() {
  const stage_context* ctx = wa_stage();
  // 600 frames left give s = 10, shown as a blinking 9; 599 give 9.
  const int32_t s = ctx->timer / 60;
  const int32_t* seconds = picture_layout::continue_seconds;
  if (s <= 9) {
    put_one(seconds[0], seconds[1], PAT_DIGIT + s);
  } else if (wa_score()->frame_count & 2) {
    put_one(seconds[0], seconds[1], PAT_DIGIT + 9);
  }
  // The cursor sits at the first x for YES and the second for NO.
  put_one(picture_layout::continue_cursor_x[continue_choice == 1 ? 0 : 1], picture_layout::continue_cursor_y,
          PAT_CURSOR);
  continue_after_sprites();
}

void continue_after_sprites() { set_scroll(wa_video()->grp_scroll[3], 0, VIEW_PX); }
