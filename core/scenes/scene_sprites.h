// The sprites that the title and the ending draw from their sheets, all with
// palette block 5.
#pragma once
#include <cstdint>

// Patterns of the title's and the ending's sprite sheets.
enum {
  PAT_MENU_CURSOR = 69,
  PAT_RESULT_DIGITS = 70,  // the digits 0 to 9
  PAT_LEVEL_NAMES = 80,    // four patterns per game level
  PAT_VERSION_SIGN = 96,
  PAT_POINT = 97,  // the version's point and the date separator
  PAT_TIME_SEPARATOR = 100,
};

// One sprite at sprite coordinates (its top-left corner plus 16), taken
// while sprite_cursor is below 256.
void put_scene_sprite(int32_t x, int32_t y, int32_t pattern);
// The game level's name as four sprites 16 apart at sprite coordinates, all
// or none; false when they could not be taken (the cursor is then 256).
bool draw_level_name(int32_t x, int32_t y);
// The version number 1.06 with its sign, its units digit at sprite
// coordinates (x, y).
void draw_version(int32_t x, int32_t y);
