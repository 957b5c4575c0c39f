// The units of position: 8.8 fixed point (256 = one pixel) and the map's
// cells of 8 x 8 pixels (2048 = one cell in 8.8), with their conversions.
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
