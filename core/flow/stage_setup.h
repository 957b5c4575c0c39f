// Stage preparation and the start of a stage.
#pragma once
#include <cstdint>

// 0, or -1 when the render target or the map pages cannot be prepared.
int32_t prepare_stage_context(int32_t stage);
int32_t stage_init(int32_t stage);
// The stage's own start (stage 3's text plane and first enemy patterns, the
// hook globals of stages 4 and 5); nothing for the other stages.
void start_stage_extras(int32_t stage);
