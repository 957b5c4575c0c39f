// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "host/endframe.h"
#include "core/stage/sound_rules.h"
#include "core/stage/stage_tables.h"
#include "core/stage/stage_setup.h"
#include "core/stage/stage_loop.h"
#include "core/stage/object_move.h"
#include "core/stage/sprite_build.h"

// No sound plays, and sound_play_bgm returns 0.
void sound_play_se(int32_t) {
  note_placeholder("sound_play_se");
}
int32_t sound_play_bgm(int32_t) {
  note_placeholder("sound_play_bgm");
  return 0;
}
void sound_play_clear_bgm(int32_t) {
  note_placeholder("sound_play_clear_bgm");
}
void sound_stop_all_bgm() {
  note_placeholder("sound_stop_all_bgm");
}
// The stage table lookups return nullptr for every stage, so callers receive no table.
const stage_table_entry* stage_table(int32_t) {
  note_placeholder("stage_table");
  return nullptr;
}
const section_bounds_entry* stage_section_bounds(int32_t) {
  note_placeholder("stage_section_bounds");
  return nullptr;
}
const int32_t* stage_section_kinds(int32_t) {
  note_placeholder("stage_section_kinds");
  return nullptr;
}
section_spawn_table* stage_spawn_tables(int32_t) {
  note_placeholder("stage_spawn_tables");
  return nullptr;
}
int32_t prepare_stage_context(int32_t) {
  note_placeholder("prepare_stage_context");
  return 0;
}
// Returns 0 without touching the stage context.
int32_t stage_init(int32_t) {
  note_placeholder("stage_init");
  return 0;
}
// Runs empty frames until the quit flag.
int32_t exec_stage_main(int32_t) {
  note_placeholder("exec_stage_main");
  // Each pass advances frame_count and stage_count by one and ends a frame, and quit is only read
  // here, so the loop ends only when end_frame or code it reaches sets quit to 1.
  while (wa_score()->quit != 1) {
    wa_score()->frame_count += 1;
    wa_objects()->stage_count += 1;
    end_frame();
  }
  return 0;
}
// stage_frame and bomb_cut_in return 0 at once.
int32_t stage_frame() {
  note_placeholder("stage_frame");
  return 0;
}
int32_t bomb_cut_in() {
  note_placeholder("bomb_cut_in");
  return 0;
}
void section_clear_check() {
  note_placeholder("section_clear_check");
}
// Moves no object and returns 0.
int32_t move_objects() {
  note_placeholder("move_objects");
  return 0;
}
void update_camera() {
  note_placeholder("update_camera");
}
void draw_offscreen_marker(enemy*) {
  note_placeholder("draw_offscreen_marker");
}
// The sprite-building and drawing functions take no sprites.
void build_frame_sprites() {
  note_placeholder("build_frame_sprites");
}
void draw_hud_status() {
  note_placeholder("draw_hud_status");
}
void draw_hud_digits() {
  note_placeholder("draw_hud_digits");
}
void draw_objects() {
  note_placeholder("draw_objects");
}
// The digit functions leave their arrays unchanged.
void digits_add(int32_t*, int32_t, int32_t, int32_t) {
  note_placeholder("digits_add");
}
void digits_add_list(int32_t*, int32_t, const int32_t*) {
  note_placeholder("digits_add_list");
}
// digits_dec and digits_value return 0 for any input.
int32_t digits_dec(int32_t*, int32_t) {
  note_placeholder("digits_dec");
  return 0;
}
int32_t digits_value(const int32_t*, int32_t) {
  note_placeholder("digits_value");
  return 0;
}
void draw_number(int32_t, int32_t, int32_t) {
  note_placeholder("draw_number");
}
