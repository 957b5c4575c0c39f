// The ending: ten slides, the staff roll, the results and the all-clear log.
#pragma once
#include <cstdint>

// The ending opens at step 8 of a transition, its second half.
enum { ENDING_OPENING_TRANSITION_STEP = 8 };

extern int32_t ending_finished;
// The calendar time taken when the results had scrolled in, -1 until then.
extern int64_t clear_time;
extern int32_t ending_save_request;

// The ending's set-up (everything cleared, its scene loaded), its run and
// the scene's unload, after the sixth stage.
void run_ending();
int32_t exec_ending();
void ending_staff_roll();
void ending_results();
void draw_ending_results();
void save_all_clear_log();
void write_all_clear_log(const char* path);
