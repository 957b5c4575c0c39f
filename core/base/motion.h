// The motion step of every object, in 8.8 fixed point, and its position on
// the screen.
#pragma once
#include <cstdint>

#include "records/records.h"
#include "records/units.h"

// The gravity of the falling objects, 8.8 per frame.
enum { GRAVITY = 96 };

// The pixel position from the position.
inline void recompute_pixels(motion& m) {
  m.px = fixed_to_px(m.x);
  m.py = fixed_to_px(m.y);
}

// Position += velocity, pixel position from the position.
inline void motion_move(motion& m) {
  m.x += m.vx;
  m.y += m.vy;
  recompute_pixels(m);
}

// Acceleration and velocity 0.
inline void motion_stop(motion& m) {
  m.ax = m.ay = 0;
  m.vx = m.vy = 0;
}

// One step of a motion: velocity += acceleration, then motion_move.
inline void motion_step(motion& m) {
  m.vx += m.ax;
  m.vy += m.ay;
  motion_move(m);
}

// A spawn's motion: position and velocity, the pixel position; the
// acceleration stays as it is.
inline void motion_place(motion& m, int32_t x, int32_t y, int32_t vx, int32_t vy) {
  m.x = x;
  m.y = y;
  m.vx = vx;
  m.vy = vy;
  recompute_pixels(m);
}

// A motion placed at a pixel position: px, py and their 8.8 values x, y
// (the fraction 0); the velocity and acceleration stay as they are.
inline void motion_at_pixel(motion& m, int32_t px, int32_t py) {
  m.px = px;
  m.py = py;
  m.x = px_to_fixed(px);
  m.y = px_to_fixed(py);
}

// The object's map-move callback, when it has one, into its own map_hit.
inline void object_map_move(object_base& b, int32_t flag) {
  if (b.map_move) b.map_move(&b, flag, &b.map_hit);
}

// A screen position in pixels: an 8.8 world position minus the camera.
struct screen_pos {
  int32_t sx, sy;
};
inline screen_pos screen_of(int32_t x, int32_t y) {
  const stage_context* st = wa_stage();
  return screen_pos{fixed_to_px(x - st->camera_x), fixed_to_px(y - st->camera_y)};
}
inline screen_pos screen_of(const motion& m) { return screen_of(m.x, m.y); }
