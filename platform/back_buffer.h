// The back buffer: the window's picture on the CPU (0x00RRGGBB), its clear
// done lazily and only where something was drawn, and the draws into it.
// Internal to the platform layer; presented in the window by graphics.cpp.
#pragma once
#include <cstdint>

#include "platform/blit.h"

// Creates (or re-creates) the back buffer at the given size, cleared to
// black. false without a renderer or when the memory cannot be had.
bool platform_create_back_buffer(int width, int height);
// A window with a back buffer to draw into.
bool back_buffer_ready();
// Clears the back buffer to black (done when its pixels are next needed).
void back_buffer_clear();
// The region blit of blit::region onto the back buffer.
void back_buffer_region(blit::Picture src, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h,
                        bool keyed, bool mx, bool my);
// The whole of src stretched into the w x h rectangle at (x, y): nearest
// neighbour, or bilinear under the smooth full-screen filter.
void back_buffer_stretch(blit::Picture src, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed);
// The pixels and their size as they read now (a pending clear carried out
// first): the one way to read the back buffer. An empty surface without a
// back buffer.
blit::Surface back_buffer_pixels();
// Frees the pixels; the size becomes 0 x 0.
void back_buffer_drop();
