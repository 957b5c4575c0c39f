// The arrow that stands for an enemy outside the view.
#pragma once

#include "records/records.h"

void draw_offscreen_marker(enemy* e);
