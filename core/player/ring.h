// The magic ring and its eight pieces.
#pragma once
#include <cstdint>

#include "records/records.h"

// Frames of the released ring's flight out, and of its return.
enum { RING_FLIGHT_FRAMES = 31 };

// Clears the ring and sets it up at the player at a stage start.
void magic_setup();
int32_t magic_update(void* self);
void magic_draw(void* self);
