// The end of a frame: input capture, the frame's presentation, the wait of
// the frame timer, the flip and the window messages.
#include "host/endframe.h"

#include "classlib/dgcontrol.h"
#include "host/ggame.h"
#include "host/inputcap.h"
#include "host/present.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/window.h"
#include "records/records.h"

int32_t frame_late = 0;
int32_t frame_timer_interval_ms = -1;
uint32_t frame_timer_last_ms = 0;

int32_t frame_timer_wait(int32_t ms) {
  if (ms != -1) {
    frame_timer_last_ms = timeGetTime();
    frame_timer_interval_ms = ms;
    return 1;
  }
  if (frame_timer_interval_ms == -1) return 1;
  const uint32_t interval = static_cast<uint32_t>(frame_timer_interval_ms);
  uint32_t now = timeGetTime();
  const uint32_t elapsed = now - frame_timer_last_ms;
  if (elapsed > interval) {
    frame_timer_last_ms = now;
    return 0;
  }
  const uint32_t remaining = interval - elapsed;
  // Sleep wakes late; the last 3 ms are spun on the clock.
  if (remaining > 4) {
    Sleep(remaining - 3);
    now = timeGetTime();
  }
  while (now - frame_timer_last_ms < interval) now = timeGetTime();
  // A fixed grid: a late wake-up is taken from the next frame.
  frame_timer_last_ms += interval;
  return 1;
}

void end_frame_no_input() {
  present_frame();

  int32_t paced = 1;
  const bool fast_forward = host_input_reader().IsReplaying() && GetAsyncKeyState(VK_LSHIFT) != 0;
  if (!fast_forward) paced = frame_timer_wait(-1);
  frame_late = paced != 1 ? 1 : 0;

  CGGame* game = CGGame::GetInstance();
  if (game && game->Device) game->Device->Flip();

  if (PumpWindowMessages() != 0) wa_score()->quit = 1;

  sound_table* sound = wa_sound();
  if (sound->se_wait > 0) sound->se_wait -= 1;
}

void end_frame() {
  if (system_capture_input() == 0) latch_input();
  end_frame_no_input();
}
