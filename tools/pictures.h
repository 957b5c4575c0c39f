// Every sheet and plane picture of the data set, by the file that draws it.
#pragma once

#include "core/base/enemy_type_names.h"
#include "tools/image.h"
#include "tools/stage_layout.h"
#include "tools/tiles.h"

namespace datagen {

// The hue a stage's sheets and pictures are drawn in.
inline int stage_hue(int stage) { return stage * 2 + 1; }

// tile_sheets.cpp: one 8 x 8 tile with its top-left at (x, y), background
// pattern p (its four tiles) into cell n, and a stage's animation sheet.
void tile_picture(Image& img, int x, int y, Tile t, int hue);
void bg_pattern_cell(Image& img, int n, int p, int hue, int frame);
Image stage_anim(int stage);

// player_sheet.cpp: the player's figure, 32 x 48 facing right, and the
// player's transfer sheet.
enum class Pose { Stand, Walk, Charge, Dash, Swim, Damaged, Down };
Image player_figure(Pose pose, int frame);
Image jiki_sheet();

// enemy_sheets.cpp: the enemies a stage's definition sheet holds, the
// enemy transfer sheets of stages 3 and 5, and an ordinary enemy type's
// figure whole, outlined, for the pictures that show them (a blank one for
// the other types).
void stage_enemy_set(Image& img, int stage);
Image enemy_bank(int stage, int hue);
Image enemy_figure(enemy_type type);

// boss_sheets.cpp: a stage's boss transfer sheet, and the boss's figure
// whole, outlined.
Image boss_sheet(int stage, int hue);
Image boss_portrait(int stage);
// The hues of the four kinds of orb the stage-5 boss sends.
constexpr int kOrbHue[4] = {0, 8, 3, 11};

// stage_sheets.cpp: a stage's definition sheet, and its sprites of the
// status display, the clear and the prompts (cells sb to sb + 27).
Image stage_definition(const StageLayout& s);
void stage_sprite_set(Image& img, int sb);

// menu_sheet.cpp: the definition sheet of the title and of the ending.
Image menu_definition(int hue, const char* label);

// title_pictures.cpp: the help pages (the title's text plane) and the
// title's two graphic-page pictures.
Image help_picture();
Image title_picture(int which);

// stage_planes.cpp: a stage's name and its text plane (the far background
// of play, the intermission's panels, the shop).
const char* stage_name(int stage);
Image stage_text_plane(const StageLayout& s);

// frame_pictures.cpp: the stages' graphic pages 0 to 3, and the names of
// the status display's values (the power levels' letters, the score's and
// the time limit's), the display's top-left at (x, y).
Image frame_picture(int page);
void status_labels(Image& img, int x, int y);

// ending_pictures.cpp: the ending's text plane and its transition page.
Image ending_picture();
Image transition_picture();

}  // namespace datagen
