// The pause menu: the cursor between give-up and resume, and the give-up
// that closes the frame.
#include "core/scenes/pause.h"

#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/scenes/scene_input.h"
#include "host/endframe.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// A give-up closes the frame over 90 frames.
enum { GIVE_UP_FRAMES = 90 };

}  // namespace

int32_t pause_menu() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  const input_state* in = wa_input();
  video_regs* v = wa_video();

  // While the menu is shown, graphic page 2 sits at y VIEW_PX; both ways of resuming put it back
  // at (0, 0).
  set_scroll(v->grp_scroll[2], 0, VIEW_PX);
  if (pressed_first_frame()) {
    // Left chooses give-up (1) and right chooses resume (0).
    if (in->direction == DIR_LEFT) {
      ow->pause_choice = 1;
      sound_play_se(SE_CURSOR);
    } else if (in->direction == DIR_RIGHT) {
      ow->pause_choice = 0;
      sound_play_se(SE_CURSOR);
    }
  }
  // Pause pressed again resumes at once, whatever the choice.
  if (in->pause_edge) {
    ctx->sub_state = SUB_PLAY;
    set_scroll(v->grp_scroll[2], 0, 0);
  }
  if (in->a_edge) {
    if (ow->pause_choice == 1) {
      ctx->result = RESULT_GAME_OVER;
      sound_play_se(SE_CURSOR_OK);
      // Giving up runs 90 whole frames inside this call, closing the frame each time, before the
      // result is acted on.
      for (int32_t i = 0; i < GIVE_UP_FRAMES; ++i) {
        ctx->slide = slide_closing(ctx->slide);
        slide_page0();
        end_frame();
      }
    } else {
      ctx->sub_state = SUB_PLAY;
      set_scroll(v->grp_scroll[2], 0, 0);
      sound_play_se(SE_CURSOR_OK);
    }
  }
  // The timer counts the frames the menu has been open.
  ctx->timer += 1;
  return 0;
}
