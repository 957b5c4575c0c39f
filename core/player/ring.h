// The magic ring and its eight pieces.
#pragma once
#include <cstdint>

// Clears the ring and sets it up at the player at a stage start.
void magic_setup();
int32_t magic_update(void* self);
void magic_draw(void* self);
