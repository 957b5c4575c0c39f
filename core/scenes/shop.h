// The shop.
#pragma once
#include <cstdint>

#include "records/records.h"

// The shop's steps (`step`): the frame closes, the shop screen is set up,
// the frame opens, the menu runs, the frame closes, the stage is restored,
// the frame opens and play goes on.
enum {
  SHOP_CLOSE = 0,
  SHOP_SET_UP = 1,
  SHOP_OPEN = 2,
  SHOP_MENU = 3,
  SHOP_LEAVE = 4,
  SHOP_RESTORE = 5,
  SHOP_REOPEN = 6,
  SHOP_DONE = 7
};

int32_t shop_step(int32_t step);
void shop_menu();
int32_t draw_shop(int32_t step);

// The life box's prices: one for each life bought so far, the last one for
// all lives after.
enum { LIFE_PRICE_COUNT = 6 };

// The box (0 to 5) whose cursor rectangle holds the point, or -1.
int32_t shop_box_at(int32_t x, int32_t y);
// The price of the box at the current values and game level.
int32_t shop_price(int32_t box);
