// The object move of a frame, the section spawner and the camera.
#pragma once
#include <cstdint>

#include "records/records.h"

int32_t move_objects();
void update_camera();
void draw_offscreen_marker(enemy* e);
