// Each stage's parallax, animated tiles and section events.
#pragma once
#include <cstdint>

#include "records/records.h"

void default_scroll_hook();
void st1_scroll_hook();
void st1_anim_hook();
void st2_anim_hook();
void st3_scroll_hook();
void st3_anim_hook();
void st3_event_hook(int32_t section);
void st4_scroll_hook();
void st4_anim_hook();
void st5_scroll_hook();
void st5_anim_hook();
void st5_event_hook(int32_t section);
void st6_scroll_hook();
// Stage 6 animates its tiles as stage 3 does.
constexpr stage_hook_fn st6_anim_hook = st3_anim_hook;

// The stages' starts, run by exec_stage_main: stage 3's text plane and
// first enemy patterns; the stage globals of stages 4 and 5 reset.
void st3_stage_start();
void st4_anim_reset();
void st5_scroll_reset();

// The stage-4 animation counter and the stage-5 scroll targets (pixels).
extern int32_t st4_anim_counter;
extern int32_t st5_target_x;
extern int32_t st5_target_y;
