// Stage preparation and the start of a stage.
#pragma once
#include <cstdint>

// 0, or -1 when the render target or the map pages cannot be prepared.
int32_t prepare_stage_context(int32_t stage);
int32_t stage_init(int32_t stage);
// The time limit back to 300 and its frame tick to 0 (at a stage and a
// section start).
void reset_time_limit();
