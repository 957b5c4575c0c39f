// The per-frame transfer queues of the emulated video hardware; video()
// applies and empties them at the end of the frame.
#pragma once
#include <cstdint>

// Queues one sprite-pattern transfer {slot, offsetIndex, count, targetIndex}.
// The queue position (0 to 11), or -1 when the queue is full (logged with a
// dump of the queue).
int32_t stack_transfer_sp(int32_t slot, int32_t offsetIndex, int32_t targetIndex, int32_t count);
// Queues one palette set. The queue position, or -1 when slot is negative
// (no line) or the queue is full (logged).
int32_t stack_transfer_pal(int32_t slot, int32_t offsetIndex, int32_t targetIndex, int32_t count);
