// The title scene: press start, the menu, the configuration page and the
// help pages.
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
