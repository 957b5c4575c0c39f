// The play's countdowns: the section's time limit and the combo's decay.
#pragma once

// The time limit back to 300 and its frame tick to 0 (at a stage and a
// section start).
void reset_time_limit();
// One frame of each: the time limit loses one every 30 frames of play; the
// combo timer runs down and the combo level falls when it runs out.
void tick_time_limit();
void decay_combo();
