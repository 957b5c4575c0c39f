// The title scene: press start, the menu, the configuration page with its
// music test, and the help pages.
#pragma once
#include <cstdint>

int32_t title_init();
int32_t title_loop();
void title_menu_update();
void title_menu_draw();
void title_config_update();
void title_config_draw();
void title_help_update();
void title_draw_version();
// 0, or -1 when the chosen track cannot be loaded.
int32_t config_move_sound();
// 1 when a playable entry was found (row and column moved there), else 0.
int32_t sound_test_next(int32_t depth);
int32_t sound_test_prev(int32_t depth);

// The music test's selection and loaded track (-1 none); they live through
// the whole run.
extern int32_t sound_test_row;
extern int32_t sound_test_column;
extern int32_t sound_test_track;
