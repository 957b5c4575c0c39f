// The pause menu, the continue prompt and the game-over fade.
#pragma once
#include <cstdint>

int32_t pause_menu();
void exec_continue();
// The continue display of main state 2 (before build_frame_sprites).
void draw_continue();
// One frame of the game-over fade of main state 3.
void game_over_fade_step();

// The graphic-page scrolls of the continue picture and of the game-over
// fade. build_frame_sprites sets page 3 to the magic gauge, so the stage
// loop calls these after it in main states 2 and 3 (draw_continue and
// game_over_fade_step already call them once).
void continue_after_sprites();
void game_over_after_sprites();
