// A random direction: one draw of the game's random table as an angle.
#pragma once
#include <cstdint>

#include "records/records.h"
#include "records/units.h"

// One rand_next, brought into 0 to ANGLE_MASK.
inline int32_t rand_angle() { return angle_wrap(rand_next()); }
