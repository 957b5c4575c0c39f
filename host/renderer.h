// The frame renderer: the emulated video hardware's registers and the
// device context's pattern tables drawn into "RTT" and onto the back buffer.
#pragma once
#include <cstdint>

// Applies the sprite-pattern transfers, empties both queues and draws the
// frame into "RTT", then stretches it into the letterbox rectangle of the
// back buffer. 0, or -1 when no render target exists.
int32_t video();
// Draws background plane 0 or 1 at the camera of stage_context. 0, or -1
// for another plane number.
int32_t draw_bg_plane(int32_t plane);
