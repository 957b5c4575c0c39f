// The off-screen marker: an arrow at the edge of the view towards an enemy
// outside it, coloured by how far beyond the edge it is.
#include "core/flow/offscreen_marker.h"

#include "core/base/motion.h"
#include "core/base/sprite_table.h"
#include "records/records.h"

namespace {

// The marker's palette blocks: an enemy within 128 pixels beyond the view's
// edge, one farther away, one inside the view.
enum { PAL_MARKER_NEAR = 7, PAL_MARKER_FAR = 6, PAL_MARKER_INSIDE = 2 };
// Its patterns, relative to sprite_base: at a corner, at the left or right
// edge, at the top or bottom edge; an enemy inside the view.
enum { PAT_MARKER_CORNER = 2, PAT_MARKER_SIDE = 3, PAT_MARKER_EDGE = 4, PAT_MARKER_INSIDE = 37 };

}  // namespace

void draw_offscreen_marker(enemy* e) {
  if (!e) return;
  const stage_context* ctx = wa_stage();
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  const screen_pos p = screen_of(e->base.cur);
  const int32_t sx = p.sx, sy = p.sy;
  bool top = sy < 24, bottom = sy >= 232;
  int32_t x, y, pat, pal, mirror = 0, flip = bottom ? 1 : 0;
  bool near_y = top ? sy > -128 : (bottom ? sy < 384 : true);
  if (sx < 8 || sx >= 248) {
    bool left = sx < 8;
    mirror = left ? 1 : 0;
    x = left ? 16 : 255;
    bool near_x = left ? sx > -128 : sx < 384;
    pat = (top || bottom) ? PAT_MARKER_CORNER : PAT_MARKER_SIDE;
    y = top ? 32 : (bottom ? 239 : sy + 8);
    pal = near_x && near_y ? PAL_MARKER_NEAR : PAL_MARKER_FAR;
  } else if (top || bottom) {
    x = sx + 8;
    y = top ? 32 : 239;
    pat = PAT_MARKER_EDGE;
    pal = near_y ? PAL_MARKER_NEAR : PAL_MARKER_FAR;
  } else {
    x = sx + 8;
    y = sy + 8;
    pat = PAT_MARKER_INSIDE;
    pal = PAL_MARKER_INSIDE;
  }
  sprite_put(s, x, y, ctx->sprite_base + pat, pal, mirror, flip);
}
