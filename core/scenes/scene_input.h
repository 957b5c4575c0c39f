// The scenes' reading of the pad, shared by the menus.
#pragma once

#include "records/records.h"

// True in the first frame of a direction press.
inline bool pressed_first_frame() { return wa_input()->direction_count == 1; }
