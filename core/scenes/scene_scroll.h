// Scroll settings shared by the intermission, pause and shop screens.
#pragma once
#include <cstdint>

#include "records/records.h"

inline void set_scroll(scroll_pos& s, int32_t x, int32_t y) {
  s.x = static_cast<uint16_t>(x);
  s.y = static_cast<uint16_t>(y);
}

// Graphic page 0 follows `slide`: y 256 from half way on.
inline void slide_page0() {
  const int32_t slide = wa_stage()->slide;
  set_scroll(wa_video()->grp_scroll[0], slide, slide >= 256 ? 256 : 0);
}
