// The core entry and the main loop.
#pragma once
#include <cstdint>

#define RESOURCE_SETTINGS_PATH "resources/Win/RES.cnf"
#define RESOURCE_SETTINGS_XVI_PATH "resources/Win/RES_XVI.cnf"

// 0, or -1 when the start-up failed (failures during play are only logged).
int32_t nimbcore_main();
int32_t game_main_loop();
int32_t exec_stages();

// Zeroes every record but game_settings.
void clear_records_but_settings();
// Fills game_settings from the launch options.
void fill_game_settings();
