// The intermission before each stage (a route of panels over the text
// plane) and the two pictures that open stage 1.
#include "core/scenes/intermission.h"

#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/flow/sprite_build.h"
#include "core/flow/video_layers.h"
#include "host/endframe.h"
#include "host/transfer.h"
#include "records/records.h"
#include "records/units.h"

// exec_stage_intermission seeds this position from the route's first row, and each
// intermission_step moves it toward the current waypoint.
int32_t intermission_x = 0;
int32_t intermission_y = 0;

namespace {

// The opening's `timer` once its second picture shows.
enum { SECOND_PICTURE = 1 };

// A lone end row, so any walk along this route finds its end at index 0.
const intermission_waypoint no_route[1] = {picture_layout::route_end(0)};

// An end row is marked by x and y both being -1.
bool is_end(const intermission_waypoint& w) { return w.x == -1 && w.y == -1; }

bool quit() { return wa_score()->quit == 1; }

}  // namespace

const intermission_waypoint* intermission_route(int32_t stage) {
  // Stages outside 1 to 6 get the lone end row, so their intermission only closes the frame.
  if (stage < 1 || stage > 6) return no_route;
  return picture_layout::intermission_routes[stage - 1];
}

void intermission_step(int32_t stage) {
  stage_context* ctx = wa_stage();
  const intermission_waypoint* route = intermission_route(stage);
  // A step outside the route counts as its end.
  int32_t n = 0;
  while (!is_end(route[n])) ++n;
  // For example, with 3 rows before the end row, a step of 5 or -1 reads the end row.
  const intermission_waypoint& w = (ctx->step >= 0 && ctx->step <= n) ? route[ctx->step] : route[n];

  // The palette follows the current waypoint every frame, the end row's included.
  stack_transfer_pal(ctx->pal_slot, w.palette_set, 0, 1);

  // At the end row the frame closes one step per frame; once it is closed, the route finishes in
  // the next frame.
  if (is_end(w)) {
    if (ctx->slide == SLIDE_CLOSED)
      ctx->timer = ROUTE_FINISHED;
    else
      ctx->slide = slide_closing(ctx->slide);
    return;
  }

  // Both axes move toward the waypoint by its speed, and the frame moves toward its target by
  // SLIDE_STEP.
  intermission_x = step_towards(intermission_x, w.x, w.speed);
  intermission_y = step_towards(intermission_y, w.y, w.speed);
  ctx->slide = step_towards(ctx->slide, w.slide_target, SLIDE_STEP);

  const input_state* in = wa_input();
  // A advances only once the position and the frame are both on target; presses made while moving
  // are ignored. The sound is the OK one when the next row is the end.
  if (intermission_x == w.x && intermission_y == w.y && ctx->slide == w.slide_target && in->a_edge) {
    ctx->step += 1;
    sound_play_se(is_end(route[ctx->step]) ? SE_CURSOR_OK : SE_CURSOR);
  }
  // Pause finishes the route at once, without closing the frame.
  if (in->pause_edge) ctx->timer = ROUTE_FINISHED;
}

int32_t exec_stage_intermission(int32_t stage, int32_t pal_slot, int32_t pal_set) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  const intermission_waypoint* route = intermission_route(stage);

  // Only graphic page 0 and the text plane are shown during the intermission.
  v->enable_reg = (v->enable_reg & ~(LAYER_PAGE1 | LAYER_PAGE2 | LAYER_PAGE3)) | LAYER_PAGE0 | LAYER_TEXT;
  v->grp_scroll[0].x = VIEW_PX;
  // The plane starts on the first waypoint, so there is no scroll-in; a route with no rows starts
  // at (0, 0).
  intermission_x = is_end(route[0]) ? 0 : route[0].x;
  intermission_y = is_end(route[0]) ? 0 : route[0].y;
  set_scroll(v->txt_scroll, intermission_x, intermission_y);
  ctx->slide = SLIDE_CLOSED;
  ctx->timer = 0;
  ctx->step = 0;
  // A negative slot skips the palette transfer.
  if (pal_slot >= 0) stack_transfer_pal(pal_slot, pal_set, 0, 1);
  if (!wa_settings()->no_sound) sound_play_bgm(wa_sound()->bgm_index[BGM_INTM]);

  object_work* ow = wa_objects();
  score_status* sc = wa_score();
  while (!quit()) {
    intermission_step(stage);
    set_scroll(v->txt_scroll, intermission_x, intermission_y);
    slide_page0();
    ow->sprite_cursor = 0;
    draw_objects();
    hide_entries_from_cursor();
    end_frame();
    ow->stage_count += 1;
    sc->frame_count += 1;
    // The timer is put back to 0 so that the stage sees no leftover ROUTE_FINISHED.
    if (ctx->timer == ROUTE_FINISHED) {
      ctx->timer = 0;
      break;
    }
  }

  set_scroll(v->grp_scroll[0], 0, VIEW_PX);
  end_frame();
  return 0;
}

int32_t exec_stage_opening(int32_t stage) {
  // Only stage 1 has the opening pictures; any other stage just stops the music.
  if (stage != 1) {
    sound_stop_all_bgm();
    return 0;
  }
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  const input_state* in = wa_input();

  ctx->slide = SLIDE_CLOSED;
  set_scroll(v->grp_scroll[1], VIEW_PX, VIEW_PX);
  set_scroll(v->grp_scroll[2], VIEW_PX, VIEW_PX);
  v->enable_reg = (v->enable_reg & ~(LAYER_PAGE2 | LAYER_PAGE3 | LAYER_ONE_PAGE | LAYER_TEXT)) | LAYER_PAGE0 |
                  LAYER_PAGE1 | LAYER_SPRITES;

  // The frame slides in.
  while (!quit()) {
    end_frame();
    // end_frame comes first, so the starting position is shown before the first slide step; the
    // loop stops once the frame is fully open.
    if (ctx->slide <= SLIDE_OPEN) break;
    ctx->slide = slide_opening(ctx->slide);
    slide_page0();
  }

  // First A or B shows the second picture, the next one ends; pause ends at once.
  ctx->timer = 0;
  while (!quit()) {
    if (in->pause_edge) break;
    if (in->a_edge || in->b_edge) {
      // The second A or B press ends the pictures; the first press swaps page 1 for page 2.
      if (ctx->timer == SECOND_PICTURE) break;
      ctx->timer = SECOND_PICTURE;
      v->enable_reg = (v->enable_reg & ~LAYER_PAGE1) | LAYER_PAGE2;
      sound_play_se(SE_CURSOR);
    }
    end_frame();
    wa_score()->frame_count += 1;
  }
  sound_play_se(SE_CURSOR_OK);

  // After the pictures, the frame closes one step per frame until it is shut.
  while (ctx->slide < SLIDE_CLOSED && !quit()) {
    ctx->slide = slide_closing(ctx->slide);
    slide_page0();
    end_frame();
  }

  // Pages 1 and 2 are reset and page 0 is moved back before the stage layers return.
  set_scroll(v->grp_scroll[1], 0, 0);
  set_scroll(v->grp_scroll[2], 0, 0);
  set_scroll(v->grp_scroll[0], 0, VIEW_PX);
  set_stage_layers(v);
  sound_stop_all_bgm();
  end_frame();
  return 0;
}
