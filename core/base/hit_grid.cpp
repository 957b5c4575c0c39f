// The hit grids: an object's cell range on the screen, its registration
// in the cells it covers, the grids' clearing, and the box overlap test.
#include "core/base/hit_grid.h"

#include <cstring>

#include "core/base/motion.h"
#include "records/units.h"

namespace {

// The grids' cells: GRID_CELLS x GRID_CELLS of 64 pixels over the view.
enum { GRID_CELLS = 4, GRID_CELL_SHIFT = 6 };
template <int CAP>
int32_t grid_entry(hit_grid<CAP>& grid, object_base* obj) {
  grid_range r;
  if (grid_cell_range(obj, &r) != 0) {
    obj->offscreen = 1;
    return -1;
  }
  // A slot outside the pool, or a second registration that would overflow a
  // cell, is not stored.
  if (obj->slot >= 0 && obj->slot < CAP)
    for (int32_t row = r.cy1; row <= r.cy2; ++row)
      for (int32_t col = r.cx1; col <= r.cx2; ++col) {
        uint8_t& n = grid.counts[row][col];
        if (n < CAP) grid.cells[row][col][n++] = static_cast<uint8_t>(obj->slot);
      }
  obj->offscreen = 0;
  return 0;
}

}  // namespace

int32_t grid_cell_range(const object_base* obj, grid_range* range) {
  const screen_pos p = screen_of(obj->cur);
  int32_t left = p.sx + obj->hit_box.x1, right = p.sx + obj->hit_box.x2;
  int32_t top = p.sy + obj->hit_box.y1, bottom = p.sy + obj->hit_box.y2;
  if (right < 0 || left >= VIEW_PX || bottom < 0 || top >= VIEW_PX) return -1;
  range->cx1 = left < 0 ? 0 : left >> GRID_CELL_SHIFT;
  range->cy1 = top < 0 ? 0 : top >> GRID_CELL_SHIFT;
  range->cx2 = right >= VIEW_PX ? GRID_CELLS - 1 : right >> GRID_CELL_SHIFT;
  range->cy2 = bottom >= VIEW_PX ? GRID_CELLS - 1 : bottom >> GRID_CELL_SHIFT;
  return 0;
}

int32_t hit_test_rect(const object_base* a, const object_base* b) {
  const box4& ba = a->hit_box;
  const box4& bb = b->hit_box;
  int32_t dx = (((ba.x1 + ba.x2) >> 1) + a->cur.px) - (((bb.x1 + bb.x2) >> 1) + b->cur.px);
  if (dx < 0) dx = -dx;
  if (dx > ((ba.x2 - ba.x1) + (bb.x2 - bb.x1)) >> 1) return 0;
  int32_t dy = (((ba.y1 + ba.y2) >> 1) + a->cur.py) - (((bb.y1 + bb.y2) >> 1) + b->cur.py);
  if (dy < 0) dy = -dy;
  if (dy > ((ba.y2 - ba.y1) + (bb.y2 - bb.y1)) >> 1) return 0;
  return 1;
}

int32_t grid_entry_enemy(object_base* obj) { return grid_entry(wa_objects()->enemy_grid, obj); }
int32_t grid_entry_ebullet(object_base* obj) { return grid_entry(wa_objects()->bullet_grid, obj); }
int32_t grid_entry_item(object_base* obj) { return grid_entry(wa_objects()->item_grid, obj); }

void clear_hit_grids() {
  object_work* ow = wa_objects();
  std::memset(ow->enemy_grid.counts, 0, sizeof ow->enemy_grid.counts);
  std::memset(ow->bullet_grid.counts, 0, sizeof ow->bullet_grid.counts);
  std::memset(ow->item_grid.counts, 0, sizeof ow->item_grid.counts);
}
