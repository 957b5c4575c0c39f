// The bits of the video registers that the stage flow and the scenes switch,
// and the settings more than one of them writes.
#pragma once
#include <cstdint>

#include "records/records.h"

// video_regs::enable_reg: the layer switches.
enum : int32_t {
  LAYER_SPRITES = 0x200,  // sprites and background planes
  LAYER_TEXT = 0x400,
  LAYER_ONE_PAGE = 0x800,  // only graphic page 0 drawn
  LAYER_PAGE3 = 0x1000,
  LAYER_PAGE2 = 0x2000,
  LAYER_PAGE1 = 0x4000,
  LAYER_PAGE0 = 0x8000,
  LAYERS_ALL = 0xFE00
};
// video_regs::bg_control: the two background planes shown.
enum : int32_t { BG_PLANE0 = 0x8000, BG_PLANE1 = 0x1000, BG_PLANES = BG_PLANE0 | BG_PLANE1 };

// Every layer on, one-page mode off.
inline void set_stage_layers(video_regs* v) {
  v->enable_reg = (v->enable_reg & ~LAYER_ONE_PAGE) | (LAYERS_ALL & ~LAYER_ONE_PAGE);
}
// Graphic pages in front (level 0), sprites and backgrounds at level 1, the
// text plane at the back (level 2).
inline void set_stage_priorities(video_regs* v) { v->priority_reg = (v->priority_reg & ~0xE4D8) | 0x1B24; }
// Both background planes off, with the control's other bits as a scene
// starts them.
inline void reset_bg_control(video_regs* v) { v->bg_control = (v->bg_control & ~0xF800) | 0x440; }
inline void hide_bg_planes(video_regs* v) { v->bg_control &= ~BG_PLANES; }
// Background plane 1 on, plane 0 off.
inline void show_bg_plane1(video_regs* v) { v->bg_control = (v->bg_control & ~BG_PLANE0) | BG_PLANE1; }
