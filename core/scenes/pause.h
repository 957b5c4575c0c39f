// The pause menu: resume or give up.
#pragma once
#include <cstdint>

int32_t pause_menu();
