// Effects: sparks, puffs, multipliers, flashes, creatures, debris.
#pragma once
#include <cstdint>

#include "records/records.h"

// The new effect, or none when the pool is full or the kind is outside 0 to 12.
effect* appear_esp_vec(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
