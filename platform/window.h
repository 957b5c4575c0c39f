// The game library's start, end, window and screen-mode calls.
//
// Results follow the library's rule: 0 for success, -1 for failure, unless a
// call says otherwise. Every call may be made before InitializeLibrary; the
// settings it makes are then applied when the library starts.
#pragma once
#include "platform/types.h"

// Caption of the window (CP932 text). 0.
int SetWindowCaption(const char* caption);
// 1 waits for the vertical blank at PresentScreen, 0 does not. 0.
int EnableVSyncWait(int flag);
// 1 window, 0 full screen. Before start-up only the choice is stored.
// After start-up the window switches; -1 when it cannot.
int ChangeWindowMode(int windowed);
// Size of the window (or of the full screen) and of the back buffer.
// 0 when the exact size is given, 1 when the library had to fall back to
// another size, -1 on failure. Colour bits other than 16 and 32 and sizes
// below 1 fail.
int SetGraphMode(int width, int height, int colour_bits, int refresh_rate);
// Starts the library: the window, the renderer and the sound device.
// 0, or -1 when the window cannot be had; outside headless runs also when
// SDL found no display and fell back to a video driver that shows nothing
// (offscreen, dummy) that SDL_VIDEODRIVER did not name (one line on
// standard error says so). Sound failing to start is not an error: sounds
// then load and play silently. From here to TerminateLibrary the
// termination signals are caught (platform/termination.h).
int InitializeLibrary();
// Ends the library: every graph, screen and sound is released and the
// window closes (after a lost display SDL's video is left up: its end would
// talk to the server that is gone). Safe to call more than once. 0.
int TerminateLibrary();
// Full-screen scaling: mode 0 smooth (bilinear), any other value nearest.
// The second argument is reserved. 0.
int SelectFullScreenFilter(int mode, int param);
// Full-screen resolution: 0 virtual (desktop-sized, scaled), 1 native
// desktop mode, 2 the size given to SetGraphMode. 0.
int SelectFullScreenResolution(int mode);
// Display used by the next switch to full screen; -1 when the display does
// not exist. 0 otherwise.
int SetUseDirectDrawDeviceIndex(int display_index);
// Handles the window's pending events (keyboard state, close requests).
// 0 while the window is open, -1 once it has been closed (or a termination
// signal has come, or the display's connection was lost:
// platform/display_watch.h, or YELTWIN_QUIT_AFTER has been reached).
int PumpWindowMessages();

// Message box: "caption: text" on standard error in UTF-8, then, unless
// headless, a modal box with the texts (platform/message_box.h), until its
// button or a termination signal closes it; without a display there is no
// box and the call returns at once. Returns 1 (the OK button).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define MB_ICONINFORMATION 0x00000040u

// Platform extensions (not part of the game library's calls).
// 1 while the library runs.
int platform_library_running();
// Current state as the library sees it.
int platform_window_mode();  // 1 window, 0 full screen
void platform_graph_mode(int* width, int* height);
