// The sprite build of a frame and the status display.
#pragma once
#include <cstdint>

void build_frame_sprites();
void draw_hud_status();
void draw_hud_digits();
void draw_objects();
// The shown entries from sprite_cursor to 127 moved to 0, 0 (their other
// fields stay).
void hide_entries_from_cursor();

void draw_number(int32_t value, int32_t x, int32_t y);
