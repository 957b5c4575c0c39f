// The sprite build of a frame and the status display.
#pragma once
#include <cstdint>

void build_frame_sprites();
void draw_hud_status();
void draw_hud_digits();
void draw_objects();

void draw_number(int32_t value, int32_t x, int32_t y);
