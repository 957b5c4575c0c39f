// The stage loop and one frame of play.
#pragma once
#include <cstdint>

int32_t exec_stage_main(int32_t stage);
int32_t stage_frame();
int32_t bomb_cut_in();
void section_clear_check();
