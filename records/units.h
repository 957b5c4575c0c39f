// The units of position: 8.8 fixed point (256 = one pixel), the map's cells
// of 8 x 8 pixels (2048 = one cell in 8.8) and the 256 x 256-pixel view,
// with their conversions; and the angle, 512 steps a turn.
#pragma once
#include <cstdint>

enum : int32_t {
  FIXED_SHIFT = 8,
  PIXEL = 1 << FIXED_SHIFT,  // one pixel in 8.8
  CELL_PIXEL_SHIFT = 3,
  CELL_PIXELS = 1 << CELL_PIXEL_SHIFT,  // one map cell in pixels
  CELL_SHIFT = FIXED_SHIFT + CELL_PIXEL_SHIFT,
  CELL = 1 << CELL_SHIFT,  // one map cell in 8.8
  VIEW_PX = 256,           // the view's width and height in pixels
  VIEW = VIEW_PX * PIXEL,  // the same in 8.8
};

// Pixels in 8.8.
constexpr int32_t px_to_fixed(int32_t px) { return px * PIXEL; }
// The whole pixel of an 8.8 value, rounding down (an arithmetic shift, not
// a division: -1 is pixel -1).
constexpr int32_t fixed_to_px(int32_t fixed) { return fixed >> FIXED_SHIFT; }
// An 8.8 value cut down to its whole pixel, still in 8.8.
constexpr int32_t fixed_floor_px(int32_t fixed) { return fixed & ~(PIXEL - 1); }
// The map cell of an 8.8 value, rounding down.
constexpr int32_t fixed_to_cell(int32_t fixed) { return fixed >> CELL_SHIFT; }
// The map cell of a pixel, rounding down.
constexpr int32_t px_to_cell(int32_t px) { return px >> CELL_PIXEL_SHIFT; }
// A cell's top or left edge in 8.8.
constexpr int32_t cell_to_fixed(int32_t cell) { return cell * CELL; }
// Cells in pixels.
constexpr int32_t cells_to_px(int32_t cells) { return cells * CELL_PIXELS; }
// A pixel's place within its cell, 0 to 7 (a mask: -1 is 7).
constexpr int32_t px_in_cell(int32_t px) { return px & (CELL_PIXELS - 1); }
// The first and the last map cell along one axis of a view whose edge is
// at whole pixel px: 32 cells, 33 when px is not on a cell's edge. The
// divisions truncate toward zero, as the renderer and the map store count.
constexpr int32_t view_first_cell(int32_t px) { return px / CELL_PIXELS; }
constexpr int32_t view_last_cell(int32_t px) { return (px + VIEW_PX - 1) / CELL_PIXELS; }

// Angles: 512 steps a turn; 0 points right (+x), 128 down (+y, the screen's
// y grows downwards), 256 left, 384 up.
enum : int32_t {
  ANGLE_STEPS = 512,  // a full turn
  ANGLE_MASK = ANGLE_STEPS - 1,
  ANGLE_RIGHT = 0,
  ANGLE_DOWN = ANGLE_STEPS / 4,
  ANGLE_LEFT = ANGLE_STEPS / 2,
  ANGLE_UP = 3 * ANGLE_STEPS / 4,
};
// An angle brought into 0 to ANGLE_MASK, a whole number of turns taken off
// (a mask: -1 is ANGLE_MASK).
constexpr int32_t angle_wrap(int32_t a) { return a & ANGLE_MASK; }
