// The camera: one sixteenth of the way to the player's focus each frame,
// kept inside the section's area.
#include "core/flow/camera.h"

#include "core/base/scroll_steps.h"
#include "host/mapstore.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// The camera's focus follows its target by 10 pixels a frame.
enum { FOCUS_STEP = px_to_fixed(10) };

}  // namespace

void update_camera() {
  stage_context* ctx = wa_stage();
  const player_record& p = wa_objects()->player;
  if (!p.base.alive) return;

  ctx->prev_camera_x = ctx->camera_x;
  ctx->prev_camera_y = ctx->camera_y;
  int32_t dx = p.base.cur.x - ctx->camera_x;
  int32_t dy = p.base.cur.y - ctx->camera_y;
  ctx->player_screen_x = dx;
  ctx->player_screen_y = dy;

  ctx->focus_x = step_towards(ctx->focus_x, ctx->focus_target_x, FOCUS_STEP);
  ctx->focus_y = step_towards(ctx->focus_y, ctx->focus_target_y, FOCUS_STEP);
  ctx->camera_x -= (ctx->focus_x - dx) >> 4;
  ctx->camera_y -= (ctx->focus_y - dy) >> 4;

  const box4& b = ctx->section_bounds;
  // The view's top-left corner, so the view ends on the area's last pixel.
  const int32_t left = px_to_fixed(b.x1), top = px_to_fixed(b.y1);
  const int32_t right = px_to_fixed(b.x2 - (VIEW_PX - 1)), bottom = px_to_fixed(b.y2 - (VIEW_PX - 1));
  if (ctx->camera_x < left) ctx->camera_x = left;
  if (ctx->camera_y < top) ctx->camera_y = top;
  if (ctx->camera_x > right) ctx->camera_x = right;
  if (ctx->camera_y > bottom) ctx->camera_y = bottom;

  ctx->player_screen_x = p.base.cur.x - ctx->camera_x;
  ctx->player_screen_y = p.base.cur.y - ctx->camera_y;
  refresh_bgmap();

  video_regs* v = wa_video();
  v->bg_scroll[0].x = 0;
  v->bg_scroll[0].y = 0;
  v->bg_scroll[1].x = static_cast<uint16_t>(fixed_to_px(ctx->camera_x) & 0x1FF);
  v->bg_scroll[1].y = static_cast<uint16_t>(fixed_to_px(ctx->camera_y) & 0x1FF);
}
