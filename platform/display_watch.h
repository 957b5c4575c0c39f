// The X display under SDL's window, watched for a lost connection (the X
// server gone, killed or restarted). Xlib's default answer is a line of its
// own and `exit` from inside whatever call saw it; here the connection's
// loss is one line of the game's on standard error, and the game goes on
// to its orderly end, the next pump counting the window as closed (Xlib's
// calls on a lost connection do nothing, and the protocol errors made up
// of them are let go). Other video drivers are not watched.
#pragma once
#include <SDL.h>

// Watches the display of `window` when SDL runs it on X11; calls after the
// first do nothing.
void platform_watch_display(SDL_Window* window);

// True once the watched display's connection was lost.
bool platform_display_lost();
