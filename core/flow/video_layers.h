// The settings of the video registers that more than one of the stage flow
// and the scenes writes; the registers' bits are named beside video_regs.
#pragma once
#include <cstdint>

#include "records/records.h"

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
