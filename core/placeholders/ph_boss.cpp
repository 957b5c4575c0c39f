// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"

// The boss set-up functions ignore their argument and write no enemy fields.
void setup_boss_type19(int32_t) {
  note_placeholder("setup_boss_type19");
}
void setup_boss_type20(int32_t) {
  note_placeholder("setup_boss_type20");
}
void setup_boss_type21(int32_t) {
  note_placeholder("setup_boss_type21");
}
void setup_boss_type23(int32_t) {
  note_placeholder("setup_boss_type23");
}
// The update routines return 0 on every call and leave the object untouched, so a boss driven by
// them never moves or ends.
int32_t update_boss_type17(void*) {
  note_placeholder("update_boss_type17");
  return 0;
}
// The draw routines take no sprites.
void draw_boss_type17(void*) {
  note_placeholder("draw_boss_type17");
}
int32_t update_boss_type18(void*) {
  note_placeholder("update_boss_type18");
  return 0;
}
void draw_boss_type18(void*) {
  note_placeholder("draw_boss_type18");
}
// Fires nothing and never touches the enemy.
void fire_boss_type18(enemy*) {
  note_placeholder("fire_boss_type18");
}
int32_t update_boss_type19(void*) {
  note_placeholder("update_boss_type19");
  return 0;
}
void draw_boss_type19(void*) {
  note_placeholder("draw_boss_type19");
}
int32_t update_boss_type20(void*) {
  note_placeholder("update_boss_type20");
  return 0;
}
void draw_boss_type20(void*) {
  note_placeholder("draw_boss_type20");
}
int32_t update_boss_type21(void*) {
  note_placeholder("update_boss_type21");
  return 0;
}
void draw_boss_type21(void*) {
  note_placeholder("draw_boss_type21");
}
// The satellite routines behave like the boss ones: a 0 return from update and nothing drawn.
int32_t update_satellite(void*) {
  note_placeholder("update_satellite");
  return 0;
}
void draw_satellite(void*) {
  note_placeholder("draw_satellite");
}
int32_t update_boss_type23(void*) {
  note_placeholder("update_boss_type23");
  return 0;
}
void draw_boss_type23(void*) {
  note_placeholder("draw_boss_type23");
}
// Returns nullptr for every request, so a caller receives no bullet and must accept null.
enemy_bullet* appear_boss_bullet(int32_t, int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_boss_bullet");
  return nullptr;
}
