// The end-of-frame step and the frame timer.
#pragma once
#include <cstdint>

// 1 when the last end-of-frame step found its frame already late, else 0.
extern int32_t frame_late;
// The frame interval in ms, -1 until it is set.
extern int32_t frame_timer_interval_ms;
// The tick at which the current frame slot began.
extern uint32_t frame_timer_last_ms;

// Captures and latches the input, presents the frame, waits for the frame
// boundary, flips, pumps the window messages and counts down se_wait.
void end_frame();
// The same without the input capture (extra frames of slow-down and
// hit-stop): input_state and the port bits stay as they are.
void end_frame_no_input();
// ms other than -1 starts the schedule with that interval; 1. With -1 waits
// for the next boundary and returns 1, or returns 0 at once when the frame
// is already late (the schedule then restarts from now).
int32_t frame_timer_wait(int32_t ms);
