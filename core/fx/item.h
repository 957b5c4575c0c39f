// Coins and big coins.
#pragma once
#include <cstdint>

// Item kinds (item::kind).
enum { ITEM_COIN = 0, ITEM_BIG_COIN = 1 };

// kind must be ITEM_COIN or ITEM_BIG_COIN; anything else is logged and dropped.
void appear_item(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
int32_t item_update(void* self);
void item_draw(void* self);
void on_hit_item(int32_t kind, void* self, void* other, int32_t damage);
// Defers to on_hit_item unless the big coin is rising in the air.
void big_coin_hit(int32_t kind, void* self, void* other, int32_t damage);
