// Presenting a frame: the full-screen switch, the renderer's frame and
// screenshots.
#pragma once
#include <cstdint>

class CGStr;

// Serves a full-screen request (request 1 -> toggle, request := 2), runs
// video() and saves a screenshot on the screenshot press edge, once per
// captured frame of input (CDevsContextWin::InputCaptured). The result of
// video().
int32_t present_frame();

// Switches between window and full screen.
void toggle_fullscreen();
// "ScreenShot\SSnnnnn.png" with the first free number (the folder made when
// missing); empty when the folder cannot be made.
CGStr screenshot_path();
