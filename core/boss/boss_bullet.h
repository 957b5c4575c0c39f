// Boss bullets, kinds 11 to 14.
#pragma once
#include <cstdint>

#include "records/records.h"

enemy_bullet* appear_boss_bullet(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
