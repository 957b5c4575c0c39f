// The shop.
#pragma once
#include <cstdint>

int32_t shop_step(int32_t step);
void shop_menu();
int32_t draw_shop(int32_t step);
