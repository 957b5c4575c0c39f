// Objects moving against the attribute map: the map-move callbacks, their
// scans of the cells the object's box crosses, and the attribute reads.
#include "core/base/map_collision.h"

#include <algorithm>

#include "records/units.h"

int32_t attr_is_solid(int32_t a) {
  return a == ATTR_SOLID || a == ATTR_SOLID_3 || a == ATTR_SLIDE || a == ATTR_DAMAGE || a == ATTR_SLOW ||
         a == ATTR_CONVEYOR_LEFT || a == ATTR_CONVEYOR_RIGHT;
}

namespace {

// The attribute page in use. Reads outside the map (or with no map loaded)
// give 0, and the scan loops are cut to the map, which changes nothing
// since every cell outside it is empty. The clamps want a map (w, h > 0).
struct attr_map {
  uint8_t** rows;
  int32_t w, h;

  int32_t at(int32_t col, int32_t row) const {
    if (!rows || col < 0 || row < 0 || col >= w || row >= h || !rows[row]) return ATTR_EMPTY;
    return rows[row][col];
  }
  int32_t clamp_col(int32_t col) const { return std::clamp(col, 0, w - 1); }
  int32_t clamp_row(int32_t row) const { return std::clamp(row, 0, h - 1); }
  int32_t first_col(int32_t c) const { return std::max(c, 0); }
  int32_t last_col(int32_t c) const { return std::min(c, w - 1); }
  int32_t first_row(int32_t r) const { return std::max(r, 0); }
  int32_t last_row(int32_t r) const { return std::min(r, h - 1); }
};

attr_map current_map() {
  const stage_context* sc = wa_stage();
  attr_map m{nullptr, 0, 0};
  int32_t page = sc->attr_page;
  if (!sc->attr_rows || sc->map_width <= 0 || sc->map_height <= 0 || page < 0 || page >= sc->map_page_count) return m;
  m.rows = sc->attr_rows[page];
  if (m.rows) {
    m.w = sc->map_width;
    m.h = sc->map_height;
  }
  return m;
}

void set_py(motion& m) { m.py = fixed_to_px(m.y); }

void clear(map_hit_result* res) { *res = map_hit_result{0, 0, 0, 0, 0}; }

// A pixel coordinate and its 8.8 value moved up to `lo` (down to `hi`), the
// fraction dropped; true when it moved.
bool raise_to(int32_t& pixel, int32_t& fixed, int32_t lo) {
  if (pixel >= lo) return false;
  pixel = lo;
  fixed = px_to_fixed(lo);
  return true;
}
bool lower_to(int32_t& pixel, int32_t& fixed, int32_t hi) {
  if (pixel <= hi) return false;
  pixel = hi;
  fixed = px_to_fixed(hi);
  return true;
}

// Keeps the map box inside the section. `flags` null: no flags are set.
void clamp_to_section(motion& c, const box4& b, map_hit_result* flags) {
  const box4& s = wa_stage()->section_bounds;
  if (raise_to(c.px, c.x, s.x1 - b.x1) && flags) flags->wall_left = 1;
  if (lower_to(c.px, c.x, s.x2 - b.x2) && flags) flags->wall_right = 1;
  if (raise_to(c.py, c.y, s.y1 - b.y1) && flags) flags->ceiling = 1;
  if (lower_to(c.py, c.y, s.y2 - b.y2) && flags) flags->floor = 1;
}

// The correction out of the solid cells of columns c0..c1 and rows r0..r1:
// `dist` (col, row) of each, the smallest when `smallest`, else the largest,
// added to one axis of the motion (`fixed` and its `pixel`). False when none
// of the cells is solid.
template <typename Dist>
bool push_out(const attr_map& m, int32_t c0, int32_t c1, int32_t r0, int32_t r1, bool smallest, Dist dist,
              int32_t& fixed, int32_t& pixel) {
  bool found = false;
  int32_t best = 0;
  for (int32_t row = r0; row <= r1; ++row)
    for (int32_t col = c0; col <= c1; ++col)
      if (attr_is_solid(m.at(col, row))) {
        const int32_t d = dist(col, row);
        if (!found || (smallest ? d < best : d > best)) best = d;
        found = true;
      }
  if (!found) return false;
  fixed += best;
  pixel = fixed_to_px(fixed);
  return true;
}

// The cells the box at c spans across the axis it moves on, cut to the map.
int32_t first_box_row(const attr_map& m, const motion& c, const box4& b) {
  return m.first_row(fixed_to_cell(c.y + px_to_fixed(b.y1)));
}
int32_t last_box_row(const attr_map& m, const motion& c, const box4& b) {
  return m.last_row(fixed_to_cell(c.y + px_to_fixed(b.y2)));
}
int32_t first_box_col(const attr_map& m, const motion& c, const box4& b) {
  return m.first_col(fixed_to_cell(c.x + px_to_fixed(b.x1)));
}
int32_t last_box_col(const attr_map& m, const motion& c, const box4& b) {
  return m.last_col(fixed_to_cell(c.x + px_to_fixed(b.x2)));
}

// The walls and the ceiling: the cells from the edge's cell back over the
// cells the edge crossed in this step.
void scan_right(const attr_map& m, const motion& before, motion& c, const box4& b, map_hit_result* res) {
  const int32_t edge = c.x + px_to_fixed(b.x2);
  const int32_t e = fixed_to_cell(edge), s = e - px_to_cell(c.px - before.px);
  if (push_out(
          m, m.first_col(s), m.last_col(e), first_box_row(m, c, b), last_box_row(m, c, b), true,
          [&](int32_t col, int32_t) { return cell_to_fixed(col) - edge - 1; }, c.x, c.px))
    res->wall_right = 1;
}

void scan_left(const attr_map& m, const motion& before, motion& c, const box4& b, map_hit_result* res) {
  const int32_t edge = c.x + px_to_fixed(b.x1);
  const int32_t s = fixed_to_cell(edge), e = s + px_to_cell(before.px - c.px);
  if (push_out(
          m, m.first_col(s), m.last_col(e), first_box_row(m, c, b), last_box_row(m, c, b), false,
          [&](int32_t col, int32_t) { return cell_to_fixed(col + 1) - edge; }, c.x, c.px))
    res->wall_left = 1;
}

void scan_ceiling(const attr_map& m, const motion& before, motion& c, const box4& b, map_hit_result* res) {
  const int32_t edge = c.y + px_to_fixed(b.y1);
  const int32_t t = fixed_to_cell(edge), end = t + px_to_cell(before.py - c.py);
  if (push_out(
          m, first_box_col(m, c, b), last_box_col(m, c, b), m.first_row(t), m.last_row(end), false,
          [&](int32_t, int32_t row) { return cell_to_fixed(row + 1) - edge; }, c.y, c.py))
    res->ceiling = 1;
}

void scan_floor(const attr_map& m, const motion& before, motion& c, const box4& b, map_hit_result* res, int32_t flag) {
  int32_t edge = c.y + px_to_fixed(b.y2);
  int32_t bottom = fixed_to_cell(edge);
  const int32_t c0 = first_box_col(m, c, b), c1 = last_box_col(m, c, b);
  int32_t found = 0;
  int32_t best = 0;
  // The found value is the last matched cell's attribute, not the nearest
  // one's: a passable floor, matched in the second pass, reports
  // ATTR_PASSABLE or ATTR_PASSABLE_SLOW even beside a solid cell, and the
  // player's damage, slow and conveyor floors are read from it.
  auto consider = [&](int32_t row, int32_t a) {
    int32_t d = cell_to_fixed(row) - edge - 1;
    if (!found || d < best) best = d;
    found = a;
  };
  int32_t r0 = m.first_row(bottom - px_to_cell(c.py - before.py)), r1 = m.last_row(bottom);
  for (int32_t row = r0; row <= r1; ++row)
    for (int32_t col = c0; col <= c1; ++col) {
      int32_t a = m.at(col, row);
      if (attr_is_solid(a)) consider(row, a);
    }
  if (flag == 0) {
    // Only rows below the one that held the bottom edge before the step: a
    // passable floor does not catch an object from below or inside it.
    int32_t p0 = m.first_row(fixed_to_cell(before.y + px_to_fixed(b.y2)) + 1);
    for (int32_t row = p0; row <= r1; ++row)
      for (int32_t col = c0; col <= c1; ++col) {
        int32_t a = m.at(col, row);
        if (attr_is_passable(a)) consider(row, a);
      }
  }
  if (!found) return;
  c.y += best;
  set_py(c);
  res->floor = found;
}

// How far below a water surface a falling object stops, 8.8. The player's
// picture reaches this high above its position, so it floats with its head
// at the surface.
constexpr int32_t WATER_DEPTH = px_to_fixed(24);

// Stops a fall at a water surface, the position WATER_DEPTH below it.
void scan_water(const attr_map& m, const motion& before, motion& c, map_hit_result* res) {
  int32_t col = fixed_to_cell(c.x);
  int32_t from = fixed_to_cell(before.y - WATER_DEPTH), to = fixed_to_cell(c.y - WATER_DEPTH);
  if (from < 0) from = 0;
  if (to < 0) to = 0;
  int32_t r0 = m.first_row(from + 1), r1 = m.last_row(to);
  for (int32_t row = r0; row <= r1; ++row)
    if (m.at(col, row) == ATTR_WATER) {
      // The topmost surface gives the smallest push.
      c.y = cell_to_fixed(row) + WATER_DEPTH - 1;
      set_py(c);
      res->water = 1;
      return;
    }
}

// One column under the reference point; passable floors hold whatever way
// the object reached their row. The indices clamp to the edge cells.
void scan_floor_column(const attr_map& m, const motion& before, motion& c, const box4& b, map_hit_result* res,
                       int32_t flag) {
  if (m.w <= 0 || m.h <= 0) return;
  int32_t col = m.clamp_col(px_to_cell(c.px));
  int32_t bottom_raw = px_to_cell(c.py + b.y2);
  int32_t bottom = bottom_raw < m.h - 1 ? bottom_raw : m.h - 1;
  int32_t start = bottom_raw - px_to_cell(c.py - before.py);
  if (start < 0) start = 0;
  int32_t edge = c.y + px_to_fixed(b.y2);
  for (int32_t row = start; row <= bottom; ++row) {
    int32_t a = m.at(col, row);
    if (attr_is_solid(a) || (flag == 0 && attr_is_passable(a))) {
      c.y += cell_to_fixed(row) - edge - 1;
      set_py(c);
      res->floor = 1;
      return;
    }
  }
}

void store(object_base* obj, const motion& c) {
  obj->cur.x = c.x;
  obj->cur.y = c.y;
  obj->cur.px = c.px;
  obj->cur.py = c.py;
  obj->cur.vx = c.x - obj->prev.x;
  obj->cur.vy = c.y - obj->prev.y;
}

void hit_map(object_base* obj, int32_t flag, map_hit_result* res, bool water) {
  clear(res);
  const attr_map m = current_map();
  const box4& b = obj->map_box;
  motion c = obj->prev;
  c.x = obj->cur.x;
  c.px = obj->cur.px;
  clamp_to_section(c, b, res);
  if (obj->cur.vx > 0)
    scan_right(m, obj->prev, c, b, res);
  else if (obj->cur.vx < 0)
    scan_left(m, obj->prev, c, b, res);

  const motion before = c;
  c.y = obj->cur.y;
  c.py = obj->cur.py;
  clamp_to_section(c, b, res);
  if (obj->cur.vy > 0)
    scan_floor(m, before, c, b, res, flag);
  else if (obj->cur.vy < 0)
    scan_ceiling(m, before, c, b, res);
  if (water && obj->cur.vy > 0 && flag == 0 && obj->alive != JIKI_DAMAGED && obj->alive != JIKI_DOWN)
    scan_water(m, before, c, res);
  store(obj, c);
}

void clamp_reference_x(motion& c) {
  const box4& s = wa_stage()->section_bounds;
  raise_to(c.px, c.x, s.x1);
  lower_to(c.px, c.x, s.x2);
}

void fall_floor(object_base* obj, int32_t flag, map_hit_result* res, bool block) {
  clear(res);
  const attr_map m = current_map();
  motion c = obj->cur;
  clamp_reference_x(c);
  if (block) {
    raise_to(c.py, c.y, wa_stage()->section_bounds.y1);
    if (m.w > 0 && attr_is_solid(m.at(m.clamp_col(fixed_to_cell(c.x + c.vx)), m.clamp_row(fixed_to_cell(c.y))))) {
      c.x = obj->prev.x;
      c.px = obj->prev.px;
    }
  }
  if (c.vy > 0) scan_floor_column(m, obj->prev, c, obj->map_box, res, flag);
  store(obj, c);
  stop_at_fall_limit(obj->cur);
}

}  // namespace

void move_hit_map(object_base* obj, int32_t flag, map_hit_result* res) { hit_map(obj, flag, res, false); }

void move_hit_map_water(object_base* obj, int32_t flag, map_hit_result* res) { hit_map(obj, flag, res, true); }

void move_fall_floor(object_base* obj, int32_t flag, map_hit_result* res) { fall_floor(obj, flag, res, false); }

void move_fall_floor_block(object_base* obj, int32_t flag, map_hit_result* res) { fall_floor(obj, flag, res, true); }

void move_hit_cell(object_base* obj, int32_t, map_hit_result* res) {
  clear(res);
  const attr_map m = current_map();
  motion c = obj->cur;
  clamp_to_section(c, obj->map_box, nullptr);
  if (m.w > 0) {
    int32_t a = m.at(m.clamp_col(fixed_to_cell(c.x + c.vx)), m.clamp_row(fixed_to_cell(c.y + c.vy)));
    if (attr_is_solid(a)) {
      if (c.vx > 0) res->wall_right = a;
      if (c.vx < 0) res->wall_left = a;
      if (c.vy > 0) res->floor = a;
      if (c.vy < 0) res->ceiling = a;
      c.x = obj->prev.x;
      c.y = obj->prev.y;
      c.px = obj->prev.px;
      c.py = obj->prev.py;
    }
  }
  store(obj, c);
}

int32_t map_attr_cell(int32_t col, int32_t row) { return current_map().at(col, row); }

int32_t map_attr_at(int32_t px, int32_t py) { return map_attr_cell(px_to_cell(px), px_to_cell(py)); }

int32_t map_attr_clamped(int32_t px, int32_t py) {
  const attr_map m = current_map();
  if (m.w <= 0 || m.h <= 0) return ATTR_EMPTY;
  return m.at(m.clamp_col(px_to_cell(px)), m.clamp_row(px_to_cell(py)));
}

int32_t map_fall_limit_y() { return px_to_fixed(cells_to_px(wa_stage()->map_height) + FALL_LIMIT_BELOW_MAP); }

bool stop_at_fall_limit(motion& m) {
  const int32_t limit = map_fall_limit_y();
  if (m.y <= limit) return false;
  m.y = limit;
  m.py = fixed_to_px(limit);
  m.vy = 0;
  return true;
}
