// State shared by the window calls and the graphs: the SDL window, its
// renderer and the texture the back buffer is shown through. Internal to the
// platform layer; the state is defined in video_state.cpp, the back buffer
// is back_buffer.h's own.
#pragma once

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The window, its renderer and the screen texture, made and dropped by the
// window calls; the full-screen filter the draws and the present read.
struct VideoState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screen = nullptr;  // streaming texture, made at the first present
  int screen_width = 0;
  int screen_height = 0;
  bool smooth_filter = false;  // SelectFullScreenFilter(0)
  bool software = false;       // the renderer is SDL's software one
};

VideoState& platform_video();
