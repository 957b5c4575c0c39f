// The title's and the ending's shared sprites: one sheet sprite, the game
// level's name and the version digits.
#include "core/scenes/scene_sprites.h"

#include "core/base/sprite_table.h"
#include "core/flow/sprite_build.h"
#include "host/texts.h"
#include "records/records.h"

void put_scene_sprite(int32_t x, int32_t y, int32_t pattern) {
  if (sprite_entry* e = sprite_take(1)) sprite_put(e, x, y, pattern, 5, 0, 0);
}

bool draw_level_name(int32_t x, int32_t y) {
  sprite_entry* e = sprite_take(4);
  if (!e) return false;
  const int32_t level = wa_settings()->game_level;
  for (int32_t i = 0; i < 4; ++i) sprite_put(e + i, x + 16 * i, y, PAT_LEVEL_NAMES + 4 * level + i, 5, 0, 0);
  return true;
}

void draw_version(int32_t x, int32_t y) {
  put_scene_sprite(x - 6, y, PAT_VERSION_SIGN);
  draw_number(VERSION_MAJOR, x, y);
  put_scene_sprite(x + 8, y, PAT_POINT);
  draw_number(VERSION_MINOR, x + 16, y);
  draw_number(VERSION_PATCH, x + 24, y);
}
