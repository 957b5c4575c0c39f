// The game-over fade of MAIN_GAME_OVER: the picture slides in, waits for A,
// and the frame closes on the end of the game.
#pragma once
#include <cstdint>

// The fade's steps (`step`).
enum { FADE_IN = 0, FADE_WAIT = 1, FADE_CLOSE = 2 };

// One frame of the fade.
void game_over_fade_step();
// The graphic-page scrolls of the fade. build_frame_sprites sets page 3 to
// the magic gauge, so the stage loop calls this after it in MAIN_GAME_OVER
// (game_over_fade_step already calls it once).
void game_over_after_sprites();
