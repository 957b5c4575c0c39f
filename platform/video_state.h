// State shared by the window calls and the graphs: the SDL window, its
// renderer and the back buffer. Internal to the platform layer: the state
// is defined in video_state.cpp, the back buffer's making in
// back_buffer.cpp, the two releases in graphics.cpp.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/blit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The back buffer lives on the CPU (0x00RRGGBB, row-major, back_width
// pixels a row); PresentScreen uploads it into `screen` for the window.
// A clear only marks it: `clear_pending` says the whole buffer reads as
// black while the pixels inside the `dirty` rectangle may still hold the
// old picture. Outside `dirty` every pixel is 0 in memory. The high byte of
// a pixel is not part of the picture.
struct VideoState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<uint32_t> back;
  int back_width = 0;
  int back_height = 0;
  bool clear_pending = false;
  blit::Rect dirty{0, 0, 0, 0};
  SDL_Texture* screen = nullptr;  // streaming texture, made at the first present
  int screen_width = 0;
  int screen_height = 0;
  bool smooth_filter = false;  // SelectFullScreenFilter(0)
  bool software = false;       // the renderer is SDL's software one
};

VideoState& platform_video();

// Creates (or re-creates) the back buffer at the given size, cleared to
// black. false without a renderer or when the memory cannot be had.
bool platform_create_back_buffer(int width, int height);
// Destroys the back buffer and the renderer's textures (before the renderer
// goes away); the graphs' pixels stay.
void platform_drop_render_resources();
// Releases every graph; the draw target returns to the back buffer.
void platform_release_all_graphs();
