// The magic ring and its eight pieces.
#pragma once
#include <cstdint>

#include "records/records.h"

// Frames of the released ring's flight out, and of its return.
enum { RING_FLIGHT_FRAMES = 31 };

// Clears the ring and sets it up at the player at a stage start.
void magic_setup();
void init_magic_piece(int32_t piece, int32_t angle, int32_t radius_row, int32_t speed);
int32_t magic_update(void* self);
void magic_draw(void* self);
int32_t ring_piece_update(void* self);
void ring_piece_draw(void* self);
