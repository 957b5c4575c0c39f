// Explosions.
#pragma once
#include <cstdint>

// Explosion kinds: one small sprite, or four large ones in palette block 7
// or (the bomb's) 6.
enum { EXPLOSION_SMALL = 0, EXPLOSION_LARGE = 1, EXPLOSION_BOMB = 2 };

// x, y 8.8.
void appear_exp(int32_t kind, int32_t x, int32_t y, int32_t spread);
