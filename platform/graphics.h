// Graphs: pixel pictures addressed by handles, and the draw target.
//
// A graph is a CPU pixel buffer (0x00RRGGBB per pixel). The back buffer
// (handle -2) is one too, of the graph mode's size: every drawing call works
// on the CPU, screenshots and read-backs see exactly what was drawn, and
// only PresentScreen hands the picture to the renderer (headless, not even
// that).
//
// Colour key: with transparency asked for, source pixels of RGB 0, 0, 0 are
// not drawn. Handles are positive (graphs take 0x10000 to 0x3FFFFFFF, below
// the sound handles); an unknown or released handle is refused with -1.
#pragma once
#include <cstdint>

#define DRAW_TARGET_BACK_BUFFER (-2)

// Loads a BMP file (1, 4, 8, 24 or 32 bits, uncompressed or RLE) into a new
// graph. The path is a CP932 byte string with "\" or "/" separators
// (see files.h). Handle, or -1.
int LoadImageAsGraph(const char* path, int flag);
// Width and height of a graph. 0, or -1 for an unknown handle.
int QueryGraphSize(int handle, int* width, int* height);
// A new graph that can be drawn into, filled with RGB 0, 0, 0. The
// transparency flag is stored. Handle, or -1.
int CreateOffscreenGraph(int width, int height, int transparent);
// Releases a graph, an off-screen graph or a sound handle. 0; an unknown
// handle, an already released one, and any call after TerminateLibrary are
// harmless no-ops that return -1.
int ReleaseHandle(int handle);

// Selects the draw target: an off-screen graph's handle, or
// DRAW_TARGET_BACK_BUFFER. 0, or -1.
int SelectDrawTarget(int handle);
// Fills the whole draw target with RGB 0, 0, 0. 0, or -1.
int ClearDrawTarget();
// Draws the region (src_x, src_y, width, height) of a graph at (x, y) of the
// draw target, clipped to the target and to the graph. transparent uses the
// colour key; mirror_x flips the region horizontally, mirror_y vertically,
// in place. 0, or -1 (unknown handle, or the back buffer as target without a
// window).
int DrawGraphRegion(int x, int y, int src_x, int src_y, int width, int height, int handle, int transparent,
                    int mirror_x, int mirror_y);
// Draws a whole graph stretched into the rectangle (x1, y1)-(x2, y2), x2 and
// y2 exclusive, of the draw target. Nearest neighbour, or bilinear when the
// full-screen filter asks for it and the target is the back buffer. 0 or -1.
int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
// Shows the back buffer in the window. 0 or -1.
int PresentScreen();
// Saves the region (x1, y1)-(x2, y2), exclusive, of the back buffer as a PNG
// file: 8-bit RGB, compressed. flag 1 makes a new file (a name that
// exists is left alone), 0 replaces one. 0, or -1 with errno telling why.
int SaveScreenRegionAsPng(int x1, int y1, int x2, int y2, const char* path, int flag);

// Platform extensions for the renderer's fast paths and for tests.
// Pixels of a graph, row-major, width * height entries; null for an unknown
// handle. Writable for off-screen graphs.
uint32_t* platform_graph_pixels(int handle, int* width, int* height);
// Reads the top-left width x height pixels of the back buffer (0x00RRGGBB).
// 0, or -1 without a window or when the size exceeds the back buffer.
int platform_read_back_buffer(uint32_t* out, int width, int height);
// The current draw target's handle (DRAW_TARGET_BACK_BUFFER or a graph).
int platform_draw_target();

// For the window calls, inside the platform layer.
// Destroys the back buffer and the renderer's textures (before the renderer
// goes away); the graphs' pixels stay.
void platform_drop_render_resources();
// Releases every graph; the draw target returns to the back buffer.
void platform_release_all_graphs();
