// The continue prompt of MAIN_CONTINUE: its opening, its countdown, the
// choice and the YES that restores the player.
#pragma once
#include <cstdint>

// The prompt's countdown (`timer`) as it opens, and its first frames, in
// which a YES is refused.
enum { CONTINUE_FRAMES = 720, CONTINUE_REFUSED_FRAMES = 120 };

// The prompt's choice: 1 YES, 0 NO; YES at program start and each time the
// prompt opens.
extern int32_t continue_choice;

// Opens the prompt once the player's last life is lost (the player has set
// main_state MAIN_CONTINUE): step 0, the whole countdown, the choice on YES.
void continue_open();

void exec_continue();
// The prompt's display (before build_frame_sprites).
void draw_continue();
// The graphic-page scroll of the continue picture. build_frame_sprites sets
// page 3 to the magic gauge, so the stage loop calls this after it in
// MAIN_CONTINUE (draw_continue already calls it once).
void continue_after_sprites();
