// The time limit (three digits, one less every 30 frames of play) and the
// combo decay by game level.
#include "core/flow/play_timers.h"

#include "core/base/digits.h"
#include "records/records.h"

namespace {

// The time limit loses one every 30 frames.
enum { TIME_TICK_FRAMES = 30 };

}  // namespace

void reset_time_limit() {
  int32_t* digits = wa_objects()->timelimit;
  digits[0] = 0;
  digits[1] = 0;
  digits[2] = 3;
  wa_stage()->time_tick = 0;
}

void tick_time_limit() {
  stage_context* ctx = wa_stage();
  ctx->time_tick += 1;
  if (ctx->sub_state == SUB_PLAY && ctx->time_tick >= TIME_TICK_FRAMES) {
    digits_dec(wa_objects()->timelimit, 0);
    ctx->time_tick = 0;
  }
}

void decay_combo() {
  object_work* ow = wa_objects();
  if (ow->combo_lv <= 0 || wa_stage()->sub_state != SUB_PLAY) return;
  int32_t level = wa_settings()->game_level;
  ow->combo_timer -= level == GAME_LEVEL_EASY ? 1 : 2;
  if (ow->combo_timer >= 0) return;
  ow->combo_timer = 0;
  if (level == GAME_LEVEL_EASY)
    ow->combo_lv -= 1;
  else if (level == GAME_LEVEL_HARD)
    ow->combo_lv = 0;
  else
    ow->combo_lv -= 2;
  if (ow->combo_lv < 0) ow->combo_lv = 0;
  if (ow->combo_lv > 0) ow->combo_timer = COMBO_TIME;
}
