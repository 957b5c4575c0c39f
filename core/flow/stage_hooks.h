// Each stage's parallax, animated tiles and section events.
#pragma once
#include <cstdint>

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
void st6_anim_hook();

// The stage globals that exec_stage_main resets.
void st4_anim_reset();
void st5_scroll_reset();

// The stage-4 animation counter and the stage-5 scroll targets (pixels).
extern int32_t st4_anim_counter;
extern int32_t st5_target_x;
extern int32_t st5_target_y;
