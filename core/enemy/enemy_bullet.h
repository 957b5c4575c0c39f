// Enemy bullets, kinds 0 to 10 and 15.
#pragma once
#include <cstdint>

#include "records/records.h"

enemy_bullet* appear_enemy_bullet(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
// 1 when the pixel position is outside the map or on a solid attribute.
int32_t bullet_hit_map(const motion* m);
void ebullet_on_hit(int32_t kind, void* self, void* other, int32_t damage);
