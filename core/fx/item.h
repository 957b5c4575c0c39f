// Coins and big coins.
#pragma once
#include <cstdint>

// Item kinds (item::kind).
enum { ITEM_COIN = 0, ITEM_BIG_COIN = 1 };
// item::level of a big coin (a coin keeps the combo level 0 to 5).
enum { BIG_COIN_LEVEL = 99 };
// item::lifetime of a big coin; every item blinks in its last ITEM_BLINK_FRAMES.
enum { BIG_COIN_LIFETIME = 65535, ITEM_BLINK_FRAMES = 100 };
// A pickup's extension of the combo timer (at most to COMBO_TIME).
enum { COMBO_TIMER_PICKUP = 60 };

void appear_item(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
int32_t item_update(void* self);
void item_draw(void* self);
void on_hit_item(int32_t kind, void* self, void* other, int32_t damage);
void big_coin_hit(int32_t kind, void* self, void* other, int32_t damage);
