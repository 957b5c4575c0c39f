// The player.
#pragma once
#include <cstdint>

#include "records/records.h"

// Clears the player record and sets it up at a stage start: position in
// pixels, facing, state 1, boxes, callbacks, 120 frames of invincibility.
void jiki_setup(int32_t px, int32_t py, int32_t facing);

int32_t jiki_update(void* self);
void jiki_draw(void* self);
void jiki_on_hit(int32_t kind, void* self, void* other, int32_t damage);
