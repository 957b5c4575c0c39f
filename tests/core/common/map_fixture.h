// Small hand-made attribute maps for tests of objects that move against the
// map, and objects stepped the way an update steps them before its map move.
//
//   map_fixture::AttrMap map({
//       "........",
//       "..#.....",
//       "========",
//   });
//   object_base o = map_fixture::make_object(20, 4, map_fixture::kPlayerBox);
//   map_fixture::step(&o, 0, 1024, move_hit_map_water);
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/mapstore.h"
#include "records/records.h"
#include "records/units.h"

namespace map_fixture {

// One character per cell: '.' 0, '#' 1, '=' 2, 'D' 4 (shop door), '~' 7
// (water), '-' 8, a digit its value, 'a' 10, 'b' 11.
inline int32_t attr_of_char(char c) {
  switch (c) {
    case '.': return 0;
    case '#': return 1;
    case '=': return 2;
    case 'D': return 4;
    case '~': return 7;
    case '-': return 8;
    case 'a': return 10;
    case 'b': return 11;
    default: return (c >= '0' && c <= '9') ? c - '0' : 0;
  }
}

// The map's rows, top first, all of one length, installed as the map
// store's page 0; the section bounds cover the whole map and the camera is
// at 0, 0. The map is released again at the end of the scope.
class AttrMap {
 public:
  explicit AttrMap(const std::vector<std::string>& rows) {
    release_bgmap();
    height_ = static_cast<int32_t>(rows.size());
    width_ = height_ > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    ok_ = width_ > 0 && initialize_bgmap(width_, height_) == 0;
    EXPECT_TRUE(ok_) << "map of " << width_ << " x " << height_;
    if (!ok_) return;
    stage_context* sc = wa_stage();
    sc->attr_page = 0;
    for (int32_t r = 0; r < height_; ++r) {
      EXPECT_EQ(static_cast<int32_t>(rows[r].size()), width_) << "row " << r;
      for (int32_t c = 0; c < width_ && c < static_cast<int32_t>(rows[r].size()); ++c)
        sc->attr_rows[0][r][c] = static_cast<uint8_t>(attr_of_char(rows[r][c]));
    }
    sc->section_bounds = box4{0, 0, width_ * 8 - 1, height_ * 8 - 1};
    sc->camera_x = sc->camera_y = 0;
  }
  ~AttrMap() { release_bgmap(); }
  AttrMap(const AttrMap&) = delete;
  AttrMap& operator=(const AttrMap&) = delete;

  bool ok() const { return ok_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void set(int32_t col, int32_t row, int32_t attr) {
    if (ok_ && col >= 0 && row >= 0 && col < width_ && row < height_)
      wa_stage()->attr_rows[0][row][col] = static_cast<uint8_t>(attr);
  }

 private:
  int32_t width_ = 0, height_ = 0;
  bool ok_ = false;
};

// Section bounds in pixels, inclusive.
inline void set_section(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  wa_stage()->section_bounds = box4{x1, y1, x2, y2};
}

// The player's map box.
constexpr box4 kPlayerBox{-8, -8, 7, 23};

// An object at rest at pixel (px, py): motion and previous motion alike.
inline object_base make_object(int32_t px, int32_t py, box4 map_box, int32_t alive = 1) {
  object_base o;
  std::memset(&o, 0, sizeof o);
  o.cur.x = px_to_fixed(px);
  o.cur.y = px_to_fixed(py);
  o.cur.px = px;
  o.cur.py = py;
  o.prev = o.cur;
  o.map_box = map_box;
  o.alive = alive;
  return o;
}

// One frame of an update: the velocity (8.8) is set, added to the position,
// the pixels recomputed, the map move called, the motion kept as the
// previous one.
inline void step(object_base* o, int32_t vx, int32_t vy, object_map_move_fn move, int32_t flag = 0) {
  o->cur.vx = vx;
  o->cur.vy = vy;
  o->cur.x += vx;
  o->cur.y += vy;
  o->cur.px = o->cur.x >> 8;
  o->cur.py = o->cur.y >> 8;
  move(o, flag, &o->map_hit);
  o->prev = o->cur;
}

}  // namespace map_fixture
