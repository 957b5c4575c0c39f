// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/scenes/score_log.h"
#include "core/scenes/intermission.h"
#include "core/scenes/pause.h"
#include "core/scenes/shop.h"
#include "core/scenes/stage_hooks.h"

// Each function here only calls note_placeholder with its own name, so the first call in a run
// writes one log line and later calls do nothing.
void section_clear_score() {
  note_placeholder("section_clear_score");
}
// Returns 0 without opening anything, so a caller checking for success goes on.
int32_t open_score_log() {
  note_placeholder("open_score_log");
  return 0;
}
void close_score_log() {
  note_placeholder("close_score_log");
}
void write_score_log_frame_row() {
  note_placeholder("write_score_log_frame_row");
}
// Ignores the stage and palette arguments and returns 0 at once, so no intermission frames run.
int32_t exec_stage_intermission(int32_t, int32_t, int32_t) {
  note_placeholder("exec_stage_intermission");
  return 0;
}
int32_t exec_stage_opening(int32_t) {
  note_placeholder("exec_stage_opening");
  return 0;
}
// Returns 0 on every call without reading input.
int32_t pause_menu() {
  note_placeholder("pause_menu");
  return 0;
}
// Neither function changes the score, lives or the continue state.
void exec_continue() {
  note_placeholder("exec_continue");
}
void draw_continue() {
  note_placeholder("draw_continue");
}
void game_over_fade_step() {
  note_placeholder("game_over_fade_step");
}
// Returns 0 for any argument, and draw_shop does the same.
int32_t shop_step(int32_t) {
  note_placeholder("shop_step");
  return 0;
}
void shop_menu() {
  note_placeholder("shop_menu");
}
int32_t draw_shop(int32_t) {
  note_placeholder("draw_shop");
  return 0;
}
// The scroll, anim and event hooks of every stage change no stage or camera state; only the log
// set is touched.
void default_scroll_hook() {
  note_placeholder("default_scroll_hook");
}
void st1_scroll_hook() {
  note_placeholder("st1_scroll_hook");
}
void st1_anim_hook() {
  note_placeholder("st1_anim_hook");
}
void st2_anim_hook() {
  note_placeholder("st2_anim_hook");
}
void st3_scroll_hook() {
  note_placeholder("st3_scroll_hook");
}
void st3_anim_hook() {
  note_placeholder("st3_anim_hook");
}
void st3_event_hook(int32_t) {
  note_placeholder("st3_event_hook");
}
void st4_scroll_hook() {
  note_placeholder("st4_scroll_hook");
}
void st4_anim_hook() {
  note_placeholder("st4_anim_hook");
}
void st5_scroll_hook() {
  note_placeholder("st5_scroll_hook");
}
void st5_anim_hook() {
  note_placeholder("st5_anim_hook");
}
void st5_event_hook(int32_t) {
  note_placeholder("st5_event_hook");
}
void st6_scroll_hook() {
  note_placeholder("st6_scroll_hook");
}
void st6_anim_hook() {
  note_placeholder("st6_anim_hook");
}
// The two reset functions likewise only log.
void st4_anim_reset() {
  note_placeholder("st4_anim_reset");
}
void st5_scroll_reset() {
  note_placeholder("st5_scroll_reset");
}
// Initialised to 1; nothing in this file writes it.
int32_t continue_choice = 1;
