// The intermission before a stage and the stage-1 opening.
#pragma once
#include <cstdint>

int32_t exec_stage_intermission(int32_t stage, int32_t pal_slot, int32_t pal_set);
int32_t exec_stage_opening(int32_t stage);
