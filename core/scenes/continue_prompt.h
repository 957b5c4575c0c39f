// The continue prompt of main state 2: its countdown, the choice and the
// YES that restores the player.
#pragma once
#include <cstdint>

void exec_continue();
// The prompt's display (before build_frame_sprites).
void draw_continue();
// The graphic-page scroll of the continue picture. build_frame_sprites sets
// page 3 to the magic gauge, so the stage loop calls this after it in main
// state 2 (draw_continue already calls it once).
void continue_after_sprites();
