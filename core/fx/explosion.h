// Explosions.
#pragma once
#include <cstdint>

// kind 0 small, 1 and 2 large; x, y 8.8.
void appear_exp(int32_t kind, int32_t x, int32_t y, int32_t spread);
