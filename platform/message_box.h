// Message boxes shown by a child process: the program started again as
// the box alone, which a termination signal ends (SDL's box blocks its
// caller, and on X11 waits for a child of its own that no signal reaches).
// The box and that child end with the game however it ends (killed,
// crashed): the box is told its game's pid and asks the kernel for a signal
// when its parent goes.
#pragma once
#include <SDL.h>

#include <string>

// Called first by the program's main with its arguments. When they mark
// this process as a box child, it shows the box and ends here. Otherwise it
// notes that this program can show its boxes in a child, and returns.
void platform_message_box_entry(int argc, char** argv);

// A modal box with SDL's box `flags` and the UTF-8 title and text; returns
// once the box is closed, by its button or by a termination signal
// (platform/termination.h). After such a signal no box is shown. A program
// whose main does not call platform_message_box_entry shows the box itself,
// owned by `window`, and holds against signals until it is closed.
void platform_show_message_box(Uint32 flags, const std::string& title, const std::string& text, SDL_Window* window);
