// State shared by the window calls and the graphs: the SDL window, its
// renderer and the back buffer. Internal to the platform layer.
#pragma once

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct VideoState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* back_buffer = nullptr;  // render target of the graph mode's size
  int back_width = 0;
  int back_height = 0;
  bool smooth_filter = false;  // SelectFullScreenFilter(0)
  bool software = false;       // the renderer is SDL's software one
};

VideoState& platform_video();

// Creates (or re-creates) the back buffer at the given size, cleared to
// black. false when the renderer refuses.
bool platform_create_back_buffer(int width, int height);
// Destroys the back buffer and every graph's texture (before the renderer
// goes away); the graphs' pixels stay.
void platform_drop_render_resources();
// Releases every graph; the draw target returns to the back buffer.
void platform_release_all_graphs();
