// The object move of a frame.
#pragma once
#include <cstdint>

int32_t move_objects();
