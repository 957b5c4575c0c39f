// Section bonuses and the score log.
#pragma once
#include <cstdint>

void section_clear_score();
// Opens the play's numbered log "ScoreLog/score_logNNNNN.csv" with its
// header (closing an open one first). 0, or -1 when it cannot be opened.
int32_t open_score_log();
void close_score_log();
bool score_log_is_open();
// The "frame" row of the stage loop, called every frame: written while the
// log is on and open, when frame_count is a multiple of 16.
void write_score_log_frame_row();
