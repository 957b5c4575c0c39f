// The sprite build of a frame, the status display and the digit counters.
#pragma once
#include <cstdint>

void build_frame_sprites();
void draw_hud_status();
void draw_hud_digits();
void draw_objects();

// Decimal digit counters, least significant digit first; adding saturates
// at all nines.
void digits_add(int32_t* digits, int32_t n, int32_t position, int32_t amount);
// list[0] pairs of (position, amount) follow.
void digits_add_list(int32_t* digits, int32_t n, const int32_t* list);
// Lowers a 3-digit counter by one from the given digit: 0, or -1 when exhausted.
int32_t digits_dec(int32_t* digits, int32_t position);
int32_t digits_value(const int32_t* digits, int32_t n);
void draw_number(int32_t value, int32_t x, int32_t y);
