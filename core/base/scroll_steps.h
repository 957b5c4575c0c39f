// Scroll settings and the steps of the scenes' moving planes: graphic
// page 0's frame (`slide`) and values eased towards a target.
#pragma once
#include <cstdint>

#include "records/records.h"
#include "records/units.h"

inline void set_scroll(scroll_pos& s, int32_t x, int32_t y) {
  s.x = static_cast<uint16_t>(x);
  s.y = static_cast<uint16_t>(y);
}

// The scroll that shows page (col, row) of a plane laid out in view-sized
// pages.
constexpr scroll_pos view_page(int32_t col, int32_t row) {
  return {static_cast<uint16_t>(col * VIEW_PX), static_cast<uint16_t>(row * VIEW_PX)};
}

// `from` moved towards `to` by at most `max_step`, never past it.
inline int32_t step_towards(int32_t from, int32_t to, int32_t max_step) {
  if (from < to) return (to - from > max_step) ? from + max_step : to;
  if (from > to) return (from - to > max_step) ? from - max_step : to;
  return from;
}

// `slide`: graphic page 0's x scroll, from 0 (the screen open) to 512 (closed
// by the frame), 16 pixels a frame.
enum { SLIDE_OPEN = 0, SLIDE_CLOSED = 512, SLIDE_STEP = 16 };

// One frame of closing: +16, not above 512.
inline int32_t slide_closing(int32_t slide) {
  return slide + SLIDE_STEP > SLIDE_CLOSED ? SLIDE_CLOSED : slide + SLIDE_STEP;
}
// One frame of opening: -16, not below 0.
inline int32_t slide_opening(int32_t slide) {
  return slide - SLIDE_STEP < SLIDE_OPEN ? SLIDE_OPEN : slide - SLIDE_STEP;
}

// Graphic page 0 follows `slide`: a view down from half way on.
inline void slide_page0() {
  const int32_t slide = wa_stage()->slide;
  set_scroll(wa_video()->grp_scroll[0], slide, slide >= SLIDE_CLOSED / 2 ? VIEW_PX : 0);
}
