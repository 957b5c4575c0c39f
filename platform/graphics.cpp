// Graphs: the handles and the library calls over them. Loading pictures,
// the draw target, the draws (the kernels of blit.cpp, the back buffer of
// back_buffer.cpp), presenting the back buffer through SDL and saving it as
// a PNG.
#include "platform/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/back_buffer.h"
#include "platform/blit.h"
#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/png_writer.h"
#include "platform/sound.h"
#include "platform/video_state.h"

namespace {

// Graph handles: generation << 16 | slot, generation 1 to 0x3FFF, so they
// stay below the sound handles (0x40000000 and up) and a released handle
// is not taken again by its slot's next graph.
constexpr int kSlotBits = 16;
// A handle's slot is its low 16 bits, so at most 65536 graphs exist at once; add_graph returns -1
// once every one of them is in use.
constexpr int kMaxSlots = 1 << kSlotBits;
constexpr int kMaxGeneration = 0x3FFF;
// CreateOffscreenGraph caps an off-screen graph at 1 << 26 pixels (256 MiB at four bytes each) and
// 16384 on a side. For example, 8192 x 8192 is exactly 1 << 26 and is allowed, while 16384 x 8192
// passes the side check but fails the pixel count.
constexpr int64_t kMaxGraphPixels = int64_t(1) << 26;
constexpr int kMaxGraphSide = 16384;

// One slot's picture, width * height pixels row-major. generation outlives free_graph, so the
// slot's next graph gets a different handle. Only graphs with offscreen set are accepted by
// SelectDrawTarget.
struct Graph {
  bool used = false;
  int generation = 0;
  int width = 0;
  int height = 0;
  bool transparent = false;
  bool offscreen = false;
  std::vector<uint32_t> pixels;
};

// slots only ever grow, and a freed slot is reused in place. target holds DRAW_TARGET_BACK_BUFFER
// or a graph handle.
struct Registry {
  std::vector<Graph> slots;
  int target = DRAW_TARGET_BACK_BUFFER;
};

// Never destroyed: ReleaseHandle is still called from static destructors.
Registry& reg() {
  static Registry* r = new Registry;
  return *r;
}

Graph* find(int handle) {
  // Anything below 0x10000 (generation 0, negatives, -2) or above 0x3FFFFFFF (the sound handles)
  // is not a graph. For example, 0x20003 names slot 3 and is found only while slot 3 is used with
  // generation 2.
  if (handle < (1 << kSlotBits) || handle > ((kMaxGeneration << kSlotBits) | (kMaxSlots - 1))) return nullptr;
  Registry& r = reg();
  size_t slot = size_t(handle & (kMaxSlots - 1));
  if (slot >= r.slots.size()) return nullptr;
  Graph& g = r.slots[slot];
  if (!g.used || g.generation != (handle >> kSlotBits)) return nullptr;
  return &g;
}

int add_graph(int width, int height, std::vector<uint32_t>&& pixels, bool transparent, bool offscreen) {
  Registry& r = reg();
  size_t slot = 0;
  while (slot < r.slots.size() && r.slots[slot].used) ++slot;
  if (slot >= size_t(kMaxSlots)) return -1;
  if (slot == r.slots.size()) r.slots.emplace_back();
  Graph& g = r.slots[slot];
  g.used = true;
  // Generations count 1 to 0x3FFF and then start at 1 again. For example, slot 0's first graph is
  // 0x10000; once released, the next one there is 0x20000, and 0x10000 is refused.
  g.generation = g.generation >= kMaxGeneration ? 1 : g.generation + 1;
  g.width = width;
  g.height = height;
  g.transparent = transparent;
  g.offscreen = offscreen;
  g.pixels = std::move(pixels);
  return (g.generation << kSlotBits) | int(slot);
}

void free_graph(Graph& g) {
  g.used = false;
  // Assigning an empty vector gives the pixel memory back rather than only clearing the size.
  g.pixels = std::vector<uint32_t>();
  g.width = g.height = 0;
}

// These point into the graph's vector, so they must not be kept past a free_graph or a
// reassignment of its pixels.
blit::Surface surface(Graph& g) { return blit::Surface{g.pixels.data(), g.width, g.height}; }
blit::Picture picture(const Graph& g) { return blit::Picture{g.pixels.data(), g.width, g.height}; }

// Brings the back buffer into the window: one upload and one copy, scaled
// to the output with its proportions kept.
int present() {
  VideoState& v = platform_video();
  const blit::Surface back = back_buffer_pixels();
  const int bw = int(back.w), bh = int(back.h);
  // The streaming texture is remade whenever it is missing or the back buffer's size has changed
  // since it was made.
  if (!v.screen || v.screen_width != bw || v.screen_height != bh) {
    if (v.screen) SDL_DestroyTexture(v.screen);
    v.screen = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, bw, bh);
    // After a failed creation the sizes stay 0, so the next present tries again.
    v.screen_width = v.screen ? bw : 0;
    v.screen_height = v.screen ? bh : 0;
    if (!v.screen) {
      std::fprintf(stderr, "platform: screen texture %dx%d: %s\n", bw, bh, SDL_GetError());
      return -1;
    }
    // With no blending, the copy replaces the window's pixels outright.
    SDL_SetTextureBlendMode(v.screen, SDL_BLENDMODE_NONE);
  }
  // The pitch is bw * 4 bytes, one row of 32-bit pixels with no padding.
  if (SDL_UpdateTexture(v.screen, nullptr, back.px, bw * 4) != 0) return -1;
  int ow = 0, oh = 0;
  // When the output size cannot be had, the picture is drawn at the back buffer's own size.
  if (SDL_GetRendererOutputSize(v.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
    ow = bw;
    oh = bh;
  }
  SDL_Rect d{0, 0, ow, oh};
  if (ow != bw || oh != bh) {
    // The side with room to spare gets centred bars. For example, an output of 1920x1080 and a
    // back buffer of 640x480: 1920*480 > 1080*640, so d.w = 1080*640/480 = 1440 and d.x = 240. The
    // products are 64-bit so large sizes do not overflow.
    if (int64_t(ow) * bh > int64_t(oh) * bw) {
      d.w = int(int64_t(oh) * bw / bh);
      d.x = (ow - d.w) / 2;
    } else {
      d.h = int(int64_t(ow) * bh / bw);
      d.y = (oh - d.h) / 2;
    }
  }
  // The renderer is cleared to black only when bars show; a full-size copy covers every pixel
  // anyway.
  if (d.w != ow || d.h != oh) {
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
  }
  // The filter is set on every present, so a change to smooth_filter takes effect on the next
  // frame.
  SDL_SetTextureScaleMode(v.screen, v.smooth_filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const int rc = SDL_RenderCopy(v.renderer, v.screen, nullptr, &d);
  // The frame is presented even when the copy failed; only the result tells of it.
  SDL_RenderPresent(v.renderer);
  return rc == 0 ? 0 : -1;
}

// The target graph, or null for the back buffer; false when the target is
// a graph that no longer exists.
bool current_target(Graph** out) {
  Registry& r = reg();
  if (r.target == DRAW_TARGET_BACK_BUFFER) {
    *out = nullptr;
    return true;
  }
  *out = find(r.target);
  return *out != nullptr;
}

}  // namespace

void platform_drop_render_resources() {
  VideoState& v = platform_video();
  // The texture is destroyed only while the renderer still exists. The sizes are zeroed so present
  // makes a new texture.
  if (v.screen && v.renderer) SDL_DestroyTexture(v.screen);
  v.screen = nullptr;
  v.screen_width = v.screen_height = 0;
  back_buffer_drop();
}

void platform_release_all_graphs() {
  Registry& r = reg();
  // Slots and their generations stay, so every handle given out before stays refused afterwards.
  for (Graph& g : r.slots)
    if (g.used) free_graph(g);
  r.target = DRAW_TARGET_BACK_BUFFER;
}

int LoadImageAsGraph(const char* path, int /*flag*/) {
  std::string data;
  // The flag is ignored. The file is read only up to BMP_MAX_FILE_BYTES. The new graph is neither
  // transparent nor off-screen, so it cannot become the draw target.
  if (!path || !plat_read_file(path, &data, size_t(BMP_MAX_FILE_BYTES))) return -1;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (!bmp_decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &w, &h, &pixels)) return -1;
  return add_graph(w, h, std::move(pixels), false, false);
}

int QueryGraphSize(int handle, int* width, int* height) {
  Graph* g = find(handle);
  if (!g) return -1;
  if (width) *width = g->width;
  if (height) *height = g->height;
  return 0;
}

int CreateOffscreenGraph(int width, int height, int transparent) {
  // The size is checked before any allocation. The product is taken in 64 bits so that 16384 x
  // 16384 cannot overflow int.
  if (width < 1 || height < 1 || width > kMaxGraphSide || height > kMaxGraphSide ||
      int64_t(width) * height > kMaxGraphPixels)
    return -1;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
  return add_graph(width, height, std::move(pixels), transparent != 0, true);
}

int ReleaseHandle(int handle) {
  if (Graph* g = find(handle)) {
    // Releasing the current target sends drawing back to the back buffer, so the target never
    // names a freed graph.
    if (reg().target == handle) reg().target = DRAW_TARGET_BACK_BUFFER;
    free_graph(*g);
    return 0;
  }
  // A handle that is not a live graph is passed on to the sound side, whose own handle range it is
  // checked against.
  if (platform_is_sound_handle(handle)) return platform_release_sound(handle);
  return -1;
}

int SelectDrawTarget(int handle) {
  if (handle == DRAW_TARGET_BACK_BUFFER) {
    reg().target = handle;
    return 0;
  }
  Graph* g = find(handle);
  // Graphs loaded from files are refused as targets; only CreateOffscreenGraph's graphs can be
  // drawn into.
  if (!g || !g->offscreen) return -1;
  reg().target = handle;
  return 0;
}

int ClearDrawTarget() {
  Graph* t;
  if (!current_target(&t)) return -1;
  if (t) {
    std::fill(t->pixels.begin(), t->pixels.end(), 0u);
    return 0;
  }
  if (!back_buffer_ready()) return -1;
  back_buffer_clear();
  return 0;
}

int DrawGraphRegion(int x, int y, int src_x, int src_y, int width, int height, int handle, int transparent,
                    int mirror_x, int mirror_y) {
  Graph* src = find(handle);
  Graph* dst;
  if (!src || !current_target(&dst)) return -1;
  if (!dst && !back_buffer_ready()) return -1;
  // An unknown handle or a missing back buffer gives -1 before an empty size gives 0 with nothing
  // drawn.
  if (width <= 0 || height <= 0) return 0;
  if (!dst) {
    back_buffer_region(picture(*src), x, y, src_x, src_y, width, height, transparent != 0, mirror_x != 0,
                       mirror_y != 0);
    return 0;
  }
  blit::Rect drawn;
  // The clipped rectangle that blit::region reports in drawn is not used here.
  blit::region(surface(*dst), picture(*src), x, y, src_x, src_y, width, height, transparent != 0, mirror_x != 0,
               mirror_y != 0, &drawn);
  return 0;
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  Graph* src = find(handle);
  Graph* dst;
  if (!src || !current_target(&dst)) return -1;
  if (!dst && !back_buffer_ready()) return -1;
  // The extents are 64-bit, so a corner pair such as x1 = INT_MIN, x2 = INT_MAX does not overflow.
  // An empty or inverted rectangle draws nothing and still returns 0.
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1;
  if (w <= 0 || h <= 0) return 0;
  if (dst)
    blit::stretch_nearest(surface(*dst), picture(*src), x1, y1, w, h, transparent != 0);
  else
    back_buffer_stretch(picture(*src), x1, y1, w, h, transparent != 0);
  return 0;
}

int PresentScreen() {
  if (!back_buffer_ready()) return -1;
  // Headless, nobody looks at the window: the back buffer is the picture.
  if (platform_headless()) {
    // The renderer is presented without uploading the back buffer into a texture.
    SDL_RenderPresent(platform_video().renderer);
    return 0;
  }
  return present();
}

int SaveScreenRegionAsPng(int x1, int y1, int x2, int y2, const char* path, int flag) {
  if (!path || !back_buffer_ready()) {
    errno = EINVAL;
    return -1;
  }
  const blit::Surface back = back_buffer_pixels();
  const int bw = int(back.w), bh = int(back.h);
  // The corners may come in any order and are clipped to the back buffer. For example, on 640x480,
  // (700, -10)-(600, 50) gives left 600, top 0, right 640, bottom 50: a 40 x 50 region.
  const int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  const int right = std::min(bw, std::max(x1, x2));
  const int bottom = std::min(bh, std::max(y1, y2));
  if (left >= right || top >= bottom) {
    errno = EINVAL;
    return -1;
  }
  const uint32_t* first = back.px + size_t(top) * size_t(bw) + size_t(left);
  // The row stride bw lets the writer step through full back-buffer rows. Only flag 1 asks for a
  // new file; any other value replaces one.
  return png_write_rgb(path, first, right - left, bottom - top, bw, flag == 1) ? 0 : -1;
}

uint32_t* platform_graph_pixels(int handle, int* width, int* height) {
  Graph* g = find(handle);
  if (!g) return nullptr;
  if (width) *width = g->width;
  if (height) *height = g->height;
  // The pointer stays valid until the graph is released.
  return g->pixels.data();
}

int platform_read_back_buffer(uint32_t* out, int width, int height) {
  if (!out || !back_buffer_ready()) return -1;
  const blit::Surface back = back_buffer_pixels();
  // Only sizes that fit in the back buffer are read; the copy starts at its top-left corner.
  if (width < 1 || height < 1 || width > back.w || height > back.h) return -1;
  for (int y = 0; y < height; ++y) {
    const uint32_t* s = back.px + size_t(y) * size_t(back.w);
    uint32_t* d = out + size_t(y) * size_t(width);
    // Rows in out are packed width pixels apart. The mask keeps only the RGB bits of each pixel.
    for (int x = 0; x < width; ++x) d[x] = s[x] & blit::kRgb;
  }
  return 0;
}

int platform_draw_target() { return reg().target; }
