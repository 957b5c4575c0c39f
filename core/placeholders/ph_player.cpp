// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/player/player.h"
#include "core/player/blade.h"
#include "core/player/ring.h"

// Ignores position and facing and writes nothing to the player record.
void jiki_setup(int32_t, int32_t, int32_t) {
  note_placeholder("jiki_setup");
}
// Returns 0 without moving the player or changing its state.
int32_t jiki_update(void*) {
  note_placeholder("jiki_update");
  return 0;
}
void jiki_draw(void*) {
  note_placeholder("jiki_draw");
}
void jiki_on_hit(int32_t, void*, void*, int32_t) {
  note_placeholder("jiki_on_hit");
}
// Starts no slash and plays no sound.
void start_blade() {
  note_placeholder("start_blade");
}
int32_t move_blade(void*) {
  note_placeholder("move_blade");
  return 0;
}
void draw_blade(void*) {
  note_placeholder("draw_blade");
}
// Takes no pool slot for any kind, so no wave or bomb appears.
void appear_subeweapon(int32_t, int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_subeweapon");
}
int32_t wave_update(void*) {
  note_placeholder("wave_update");
  return 0;
}
void wave_draw(void*) {
  note_placeholder("wave_draw");
}
// Returns 0 and leaves the bomb's fields as they are.
int32_t bomb_update(void*) {
  note_placeholder("bomb_update");
  return 0;
}
// Magic set-up and piece set-up write no objects.
void magic_setup() {
  note_placeholder("magic_setup");
}
void init_magic_piece(int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("init_magic_piece");
}
int32_t magic_update(void*) {
  note_placeholder("magic_update");
  return 0;
}
void magic_draw(void*) {
  note_placeholder("magic_draw");
}
// The ring piece routines neither move nor draw anything.
int32_t ring_piece_update(void*) {
  note_placeholder("ring_piece_update");
  return 0;
}
void ring_piece_draw(void*) {
  note_placeholder("ring_piece_draw");
}
