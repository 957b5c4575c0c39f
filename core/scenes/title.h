// The title scene.
#pragma once
#include <cstdint>

int32_t title_init();
