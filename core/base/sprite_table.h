// Taking entries of the sprite table at sprite_cursor.
#pragma once
#include <cstdint>

#include "records/records.h"

// A block of n entries at the cursor when at least n remain below 256 (the
// cursor then moves on by n); otherwise the cursor becomes 256 and none.
sprite_entry* sprite_take(int32_t n);
// One entry for the small draws, only while the cursor is below 128.
sprite_entry* sprite_take_front();
// Fills an entry: x and y in sprite coordinates (top-left corner plus 16),
// the pattern, the palette block and the flips; priority 3.
void sprite_put(sprite_entry* e, int32_t x, int32_t y, int32_t pattern, int32_t pal, int32_t mirror_x,
                int32_t flip_y);
