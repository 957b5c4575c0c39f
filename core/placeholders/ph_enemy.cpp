// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/fx/explosion.h"
#include "core/fx/effect.h"
#include "core/fx/item.h"

// Spawns nothing, whatever its arguments.
void appear_enemy(int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_enemy");
}
// Returns -1 and never writes the enemy_spot output, so a caller must not read it after this
// result.
int32_t find_enemy_spot(const box4&, enemy_spot*) {
  note_placeholder("find_enemy_spot");
  return -1;
}
// Returns -1 for every enemy and leaves it where it was.
int32_t place_enemy_random(enemy*, int32_t, int32_t, int32_t) {
  note_placeholder("place_enemy_random");
  return -1;
}
// The damage handlers for enemies, guards and bosses take no health and play no sound.
void on_damage_enemy(int32_t, void*, void*, int32_t) {
  note_placeholder("on_damage_enemy");
}
void on_damage_enemy_guard_slash(int32_t, void*, void*, int32_t) {
  note_placeholder("on_damage_enemy_guard_slash");
}
void on_damage_enemy_guard_most(int32_t, void*, void*, int32_t) {
  note_placeholder("on_damage_enemy_guard_most");
}
void on_damage_enemy_guard_front(int32_t, void*, void*, int32_t) {
  note_placeholder("on_damage_enemy_guard_front");
}
void on_damage_boss(int32_t, void*, void*, int32_t) {
  note_placeholder("on_damage_boss");
}
// Shot scheduling and countdown leave the enemy's fields unchanged.
void enemy_schedule_shot(enemy*, int32_t, int32_t) {
  note_placeholder("enemy_schedule_shot");
}
void enemy_shot_countdown(enemy*) {
  note_placeholder("enemy_shot_countdown");
}
// The boss gauge and parts draw no sprites.
void draw_boss_gauge(enemy*, int32_t, int32_t) {
  note_placeholder("draw_boss_gauge");
}
void draw_boss_parts(enemy*, int32_t, int32_t) {
  note_placeholder("draw_boss_parts");
}
// Returns nullptr, so callers get no bullet.
enemy_bullet* appear_enemy_bullet(int32_t, int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_enemy_bullet");
  return nullptr;
}
// Returns 0 for any motion, so no bullet is ever reported against the map.
int32_t bullet_hit_map(const motion*) {
  note_placeholder("bullet_hit_map");
  return 0;
}
void ebullet_on_hit(int32_t, void*, void*, int32_t) {
  note_placeholder("ebullet_on_hit");
}
// No explosion appears, and appear_esp_vec returns nullptr.
void appear_exp(int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_exp");
}
effect* appear_esp_vec(int32_t, int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_esp_vec");
  return nullptr;
}
// The item functions here only log: no pool slot is taken, no score is added and no sound plays.
void appear_item(int32_t, int32_t, int32_t, int32_t, int32_t) {
  note_placeholder("appear_item");
}
int32_t item_update(void*) {
  note_placeholder("item_update");
  return 0;
}
void item_draw(void*) {
  note_placeholder("item_draw");
}
void on_hit_item(int32_t, void*, void*, int32_t) {
  note_placeholder("on_hit_item");
}
void big_coin_hit(int32_t, void*, void*, int32_t) {
  note_placeholder("big_coin_hit");
}
