// Section bonuses and the score log.
#pragma once
#include <cstdint>

void section_clear_score();
int32_t open_score_log();
void close_score_log();
// The "frame" row of the stage loop.
void write_score_log_frame_row();
