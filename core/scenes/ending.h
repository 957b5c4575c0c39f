// The ending and the all-clear log.
#pragma once
#include <cstdint>

extern int32_t ending_finished;
extern int64_t clear_time;  // -1: none
int32_t exec_ending();
