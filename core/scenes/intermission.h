// The intermission before a stage and the stage-1 opening.
#pragma once
#include <cstdint>

#include "core/base/picture_layout.h"

int32_t exec_stage_intermission(int32_t stage, int32_t pal_slot, int32_t pal_set);
int32_t exec_stage_opening(int32_t stage);

// One frame of the intermission route: `step` is the target waypoint,
// `slide` the frame's position, `timer` ROUTE_FINISHED once the route is
// finished.
void intermission_step(int32_t stage);
enum { ROUTE_FINISHED = 1 };

// The text-plane position of the route, in pixels.
extern int32_t intermission_x;
extern int32_t intermission_y;

// The route of stage 1 to 6 (ended by its end row), or one of a lone end row
// for any other stage.
const intermission_waypoint* intermission_route(int32_t stage);
