// The game-over fade: the picture slides in over 64 frames, waits for A,
// and the frame closes on the end of the game.
#include "core/scenes/game_over.h"

#include "core/base/scroll_steps.h"
#include "records/records.h"
#include "records/units.h"

void game_over_fade_step() {
  stage_context* ctx = wa_stage();
  switch (ctx->step) {
    case FADE_IN: {
      const int32_t before = ctx->timer;
      ctx->timer += 4;
      // the picture's x scroll stops at one view
      if (ctx->timer > VIEW_PX || before == VIEW_PX - 4) {
        ctx->timer = VIEW_PX;
        ctx->step = FADE_WAIT;
      }
      break;
    }
    case FADE_WAIT:
      if (wa_input()->a_edge) ctx->step = FADE_CLOSE;
      break;
    case FADE_CLOSE:
      ctx->slide = slide_closing(ctx->slide);
      if (ctx->slide == SLIDE_CLOSED) ctx->result = RESULT_GAME_OVER;
      break;
    default: break;
  }
  game_over_after_sprites();
}

void game_over_after_sprites() {
  slide_page0();
  set_scroll(wa_video()->grp_scroll[3], wa_stage()->timer, VIEW_PX);
}
