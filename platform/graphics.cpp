#include "platform/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/bmp.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "platform/sound.h"
#include "platform/video_state.h"

namespace {

// Graph handles: generation << 16 | slot, generation 1 to 0x3FFF, so they
// stay below the sound handles (0x40000000 and up) and a released handle
// is not taken again by its slot's next graph.
constexpr int kSlotBits = 16;
constexpr int kMaxSlots = 1 << kSlotBits;
constexpr int kMaxGeneration = 0x3FFF;
constexpr int64_t kMaxGraphPixels = int64_t(1) << 26;
constexpr int kMaxGraphSide = 16384;
constexpr uint32_t kRgb = 0x00FFFFFFu;

struct Graph {
  bool used = false;
  int generation = 0;
  int width = 0;
  int height = 0;
  bool transparent = false;
  bool offscreen = false;
  std::vector<uint32_t> pixels;
  SDL_Texture* texture = nullptr;
  int uploaded = -1;  // colour key of the texture's contents: -1 none, 0 off, 1 on
  SDL_Texture* scaled = nullptr;  // software renderer: pre-stretched copy
  int scaled_w = 0;
  int scaled_h = 0;
};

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
  if (handle < (1 << kSlotBits) || handle > ((kMaxGeneration << kSlotBits) | (kMaxSlots - 1)))
    return nullptr;
  Registry& r = reg();
  size_t slot = size_t(handle & (kMaxSlots - 1));
  if (slot >= r.slots.size()) return nullptr;
  Graph& g = r.slots[slot];
  if (!g.used || g.generation != (handle >> kSlotBits)) return nullptr;
  return &g;
}

int add_graph(int width, int height, std::vector<uint32_t>&& pixels, bool transparent,
              bool offscreen) {
  Registry& r = reg();
  size_t slot = 0;
  while (slot < r.slots.size() && r.slots[slot].used) ++slot;
  if (slot >= size_t(kMaxSlots)) return -1;
  if (slot == r.slots.size()) r.slots.emplace_back();
  Graph& g = r.slots[slot];
  g.used = true;
  g.generation = g.generation >= kMaxGeneration ? 1 : g.generation + 1;
  g.width = width;
  g.height = height;
  g.transparent = transparent;
  g.offscreen = offscreen;
  g.pixels = std::move(pixels);
  g.texture = nullptr;
  g.uploaded = -1;
  return (g.generation << kSlotBits) | int(slot);
}

void drop_texture(Graph& g) {
  if (platform_video().renderer) {
    if (g.texture) SDL_DestroyTexture(g.texture);
    if (g.scaled) SDL_DestroyTexture(g.scaled);
  }
  g.texture = g.scaled = nullptr;
  g.uploaded = -1;
  g.scaled_w = g.scaled_h = 0;
}

void free_graph(Graph& g) {
  drop_texture(g);
  g.used = false;
  g.pixels = std::vector<uint32_t>();
  g.width = g.height = 0;
}

// --- CPU blits ---------------------------------------------------------

// Copies n pixels, leaving the destination where the source is RGB 0, 0, 0.
__attribute__((always_inline)) inline void key_row(uint32_t* d, const uint32_t* s, int64_t n) {
  int64_t k = 0;
#ifdef __SSE2__
  const __m128i mask = _mm_set1_epi32(int(kRgb));
  const __m128i zero = _mm_setzero_si128();
  for (; k + 4 <= n; k += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
    __m128i key = _mm_cmpeq_epi32(_mm_and_si128(p, mask), zero);
    __m128i* dp = reinterpret_cast<__m128i*>(d + k);
    // Branch-free select: key patterns are too irregular to predict.
    p = _mm_or_si128(_mm_and_si128(key, _mm_loadu_si128(dp)), _mm_andnot_si128(key, p));
    _mm_storeu_si128(dp, p);
  }
#endif
  for (; k < n; ++k) {
    uint32_t p = s[k];
    if (p & kRgb) d[k] = p;
  }
}

// d[k] = s[-k], k = 0 .. n-1: a mirrored row, with or without the key.
__attribute__((always_inline)) inline void mirror_row(uint32_t* d, const uint32_t* s, int64_t n,
                                                      bool keyed) {
  int64_t k = 0;
#ifdef __SSE2__
  const __m128i mask = _mm_set1_epi32(int(kRgb));
  const __m128i zero = _mm_setzero_si128();
  for (; k + 4 <= n; k += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - k - 3));
    p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
    __m128i* dp = reinterpret_cast<__m128i*>(d + k);
    if (keyed) {
      __m128i key = _mm_cmpeq_epi32(_mm_and_si128(p, mask), zero);
      p = _mm_or_si128(_mm_and_si128(key, _mm_loadu_si128(dp)), _mm_andnot_si128(key, p));
    }
    _mm_storeu_si128(dp, p);
  }
#endif
  for (; k < n; ++k) {
    uint32_t p = s[-k];
    if (!keyed || (p & kRgb)) d[k] = p;
  }
}

// The part [lo, hi) of a run of n pixels at dest d from source s that lies
// inside both the destination (0 .. dst_size) and the source (0 .. src_size);
// mirrored runs read the source from its far end.
bool clip_axis(int64_t d, int64_t s, int64_t n, int64_t dst_size, int64_t src_size, bool mirror,
               int64_t* lo, int64_t* hi) {
  int64_t a = std::max<int64_t>(0, -d);
  int64_t b = std::min<int64_t>(n, dst_size - d);
  if (!mirror) {
    a = std::max<int64_t>(a, -s);
    b = std::min<int64_t>(b, src_size - s);
  } else {
    a = std::max<int64_t>(a, s + n - src_size);
    b = std::min<int64_t>(b, s + n);
  }
  *lo = a;
  *hi = b;
  return a < b;
}

// One loop per combination of key and mirror, so that the rows carry no
// tests of their own.
template <bool kKeyed, bool kMirror>
void blit_rows(uint32_t* d, int64_t d_stride, const uint32_t* s, int64_t s_stride, int64_t rows,
               int64_t n, bool same) {
  for (int64_t j = 0; j < rows; ++j) {
    uint32_t* dr = d + j * d_stride;
    const uint32_t* sr = s + j * s_stride;
    if (kMirror)
      mirror_row(dr, sr, n, kKeyed);
    else if (kKeyed)
      key_row(dr, sr, n);
    else if (same)
      std::memmove(dr, sr, size_t(n) * 4);
    else
      std::memcpy(dr, sr, size_t(n) * 4);
  }
}

void blit_cpu(Graph& dst, const Graph& src, int64_t x, int64_t y, int64_t sx, int64_t sy,
              int64_t w, int64_t h, bool keyed, bool mx, bool my) {
  int64_t i0, i1, j0, j1;
  if (!clip_axis(x, sx, w, dst.width, src.width, mx, &i0, &i1)) return;
  if (!clip_axis(y, sy, h, dst.height, src.height, my, &j0, &j1)) return;
  const int64_t n = i1 - i0;
  const int64_t sw = src.width, dw = dst.width;
  const int64_t scol = mx ? sx + w - 1 - i0 : sx + i0;
  const int64_t srow = my ? sy + h - 1 - j0 : sy + j0;
  const uint32_t* s = src.pixels.data() + srow * sw + scol;
  uint32_t* d = dst.pixels.data() + (y + j0) * dw + x + i0;
  const int64_t s_stride = my ? -sw : sw;
  const int64_t rows = j1 - j0;
  const bool same = &dst == &src;
  if (keyed) {
    if (mx)
      blit_rows<true, true>(d, dw, s, s_stride, rows, n, same);
    else
      blit_rows<true, false>(d, dw, s, s_stride, rows, n, same);
  } else {
    if (mx)
      blit_rows<false, true>(d, dw, s, s_stride, rows, n, same);
    else
      blit_rows<false, false>(d, dw, s, s_stride, rows, n, same);
  }
}

// Nearest-neighbour stretch of a whole graph to a w x h rectangle, rows
// j0 .. j1 and columns i0 .. i1 of it written to out (row j0 first, `pitch`
// pixels apart). kArgb writes texture pixels: alpha 0 for the key, else
// 255; otherwise key pixels leave out untouched.
template <bool kArgb>
void stretch_rows(uint32_t* out, int64_t pitch, const Graph& src, int64_t w, int64_t h,
                  int64_t i0, int64_t i1, int64_t j0, int64_t j1, bool keyed) {
  const int64_t sw = src.width, sh = src.height;
  // Source column of column i: floor((2i + 1) * sw / 2w), stepped without a
  // division per pixel.
  const int64_t den = 2 * w, step = 2 * sw;
  const int64_t step_q = step / den, step_r = step % den;
  const int64_t start = (2 * i0 + 1) * sw;
  const int64_t start_q = start / den, start_r = start % den;
  for (int64_t j = j0; j < j1; ++j) {
    const int64_t srow = ((2 * j + 1) * sh) / (2 * h);
    const uint32_t* s = src.pixels.data() + srow * sw;
    uint32_t* d = out + (j - j0) * pitch - i0;
    int64_t q = start_q, r = start_r;
    for (int64_t i = i0; i < i1; ++i) {
      const uint32_t p = s[q];
      if (kArgb)
        d[i] = (p & kRgb) ? p | 0xFF000000u : keyed ? 0u : 0xFF000000u;
      else if (!keyed || (p & kRgb))
        d[i] = p;
      q += step_q;
      r += step_r;
      if (r >= den) {
        r -= den;
        ++q;
      }
    }
  }
}

void stretch_cpu(Graph& dst, const Graph& src, int64_t x, int64_t y, int64_t w, int64_t h,
                 bool keyed) {
  int64_t i0 = std::max<int64_t>(0, -x), i1 = std::min<int64_t>(w, dst.width - x);
  int64_t j0 = std::max<int64_t>(0, -y), j1 = std::min<int64_t>(h, dst.height - y);
  if (i0 >= i1 || j0 >= j1) return;
  uint32_t* out = dst.pixels.data() + (y + j0) * int64_t(dst.width) + x + i0;
  stretch_rows<false>(out, dst.width, src, w, h, i0, i1, j0, j1, keyed);
}

// --- Renderer side -----------------------------------------------------

bool use_back_buffer() {
  VideoState& v = platform_video();
  if (!v.renderer || !v.back_buffer) return false;
  return SDL_GetRenderTarget(v.renderer) == v.back_buffer ||
         SDL_SetRenderTarget(v.renderer, v.back_buffer) == 0;
}

// Brings the graph's pixels into its streaming texture: key pixels get
// alpha 0 when the colour key is asked for, every other pixel alpha 255.
SDL_Texture* upload(Graph& g, bool keyed) {
  VideoState& v = platform_video();
  if (!g.texture) {
    g.texture = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STREAMING, g.width, g.height);
    if (!g.texture) return nullptr;
    g.uploaded = -1;
  }
  const int want = keyed ? 1 : 0;
  // Loaded pictures do not change; off-screen graphs are drawn into.
  if (g.offscreen || g.uploaded != want) {
    void* mem = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(g.texture, nullptr, &mem, &pitch) != 0) return nullptr;
    for (int y = 0; y < g.height; ++y) {
      const uint32_t* s = g.pixels.data() + size_t(y) * size_t(g.width);
      uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mem) + size_t(y) * size_t(pitch));
      if (keyed) {
        for (int x = 0; x < g.width; ++x) {
          uint32_t p = s[x] & kRgb;
          d[x] = p ? p | 0xFF000000u : 0;
        }
      } else {
        for (int x = 0; x < g.width; ++x) d[x] = s[x] | 0xFF000000u;
      }
    }
    SDL_UnlockTexture(g.texture);
    g.uploaded = want;
  }
  SDL_SetTextureBlendMode(g.texture, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(g.texture, v.smooth_filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return g.texture;
}

// SDL's software renderer scales and blends in two slow passes; stretch on
// the CPU instead into a texture of the visible part's size, which is then
// copied one to one. Fills *d with where it goes; null with d->w 0 when
// nothing is visible, null otherwise on failure.
SDL_Texture* upload_stretched(Graph& g, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed,
                              SDL_Rect* d) {
  VideoState& v = platform_video();
  const int64_t i0 = std::max<int64_t>(0, -x), i1 = std::min<int64_t>(w, v.back_width - x);
  const int64_t j0 = std::max<int64_t>(0, -y), j1 = std::min<int64_t>(h, v.back_height - y);
  if (i0 >= i1 || j0 >= j1) {
    d->w = 0;  // nothing visible
    return nullptr;
  }
  const int tw = int(i1 - i0), th = int(j1 - j0);
  if (!g.scaled || g.scaled_w != tw || g.scaled_h != th) {
    if (g.scaled) SDL_DestroyTexture(g.scaled);
    g.scaled = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 tw, th);
    g.scaled_w = g.scaled ? tw : 0;
    g.scaled_h = g.scaled ? th : 0;
    if (!g.scaled) return nullptr;
  }
  void* mem = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(g.scaled, nullptr, &mem, &pitch) != 0) return nullptr;
  stretch_rows<true>(static_cast<uint32_t*>(mem), pitch / 4, g, w, h, i0, i1, j0, j1, keyed);
  SDL_UnlockTexture(g.scaled);
  SDL_SetTextureBlendMode(g.scaled, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  *d = SDL_Rect{int(x + i0), int(y + j0), tw, th};
  return g.scaled;
}

int clamp_int(int64_t v) {
  return int(std::max<int64_t>(INT32_MIN / 2, std::min<int64_t>(INT32_MAX / 2, v)));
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

VideoState& platform_video() {
  static VideoState* v = new VideoState;
  return *v;
}

bool platform_create_back_buffer(int width, int height) {
  VideoState& v = platform_video();
  if (!v.renderer) return false;
  if (v.back_buffer) {
    SDL_DestroyTexture(v.back_buffer);
    v.back_buffer = nullptr;
    v.back_width = v.back_height = 0;
  }
  SDL_Texture* t = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    std::fprintf(stderr, "platform: back buffer %dx%d: %s\n", width, height, SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  v.back_buffer = t;
  v.back_width = width;
  v.back_height = height;
  if (SDL_SetRenderTarget(v.renderer, t) == 0) {
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
  }
  return true;
}

void platform_drop_render_resources() {
  VideoState& v = platform_video();
  for (Graph& g : reg().slots) drop_texture(g);
  if (v.back_buffer && v.renderer) {
    SDL_SetRenderTarget(v.renderer, nullptr);
    SDL_DestroyTexture(v.back_buffer);
  }
  v.back_buffer = nullptr;
  v.back_width = v.back_height = 0;
}

void platform_release_all_graphs() {
  Registry& r = reg();
  for (Graph& g : r.slots)
    if (g.used) free_graph(g);
  r.target = DRAW_TARGET_BACK_BUFFER;
}

int LoadImageAsGraph(const char* path, int /*flag*/) {
  if (!path) return -1;
  FILE* f = plat_fopen(path, "rb");
  if (!f) return -1;
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  size_t n;
  bool too_big = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (data.size() + n > (size_t(1) << 30)) {
      too_big = true;
      break;
    }
    data.insert(data.end(), buf, buf + n);
  }
  std::fclose(f);
  if (too_big) return -1;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (!bmp_decode(data.data(), data.size(), &w, &h, &pixels)) return -1;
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
  if (width < 1 || height < 1 || width > kMaxGraphSide || height > kMaxGraphSide ||
      int64_t(width) * height > kMaxGraphPixels)
    return -1;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0);
  return add_graph(width, height, std::move(pixels), transparent != 0, true);
}

int ReleaseHandle(int handle) {
  if (Graph* g = find(handle)) {
    if (reg().target == handle) reg().target = DRAW_TARGET_BACK_BUFFER;
    free_graph(*g);
    return 0;
  }
  if (platform_is_sound_handle(handle)) return platform_release_sound(handle);
  return -1;
}

int SelectDrawTarget(int handle) {
  if (handle == DRAW_TARGET_BACK_BUFFER) {
    reg().target = handle;
    return 0;
  }
  Graph* g = find(handle);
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
  if (!use_back_buffer()) return -1;
  SDL_Renderer* r = platform_video().renderer;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  return SDL_RenderClear(r) == 0 ? 0 : -1;
}

int DrawGraphRegion(int x, int y, int src_x, int src_y, int width, int height, int handle,
                    int transparent, int mirror_x, int mirror_y) {
  Graph* src = find(handle);
  Graph* dst;
  if (!src || !current_target(&dst)) return -1;
  const bool mx = mirror_x != 0, my = mirror_y != 0;
  if (dst) {
    if (width > 0 && height > 0)
      blit_cpu(*dst, *src, x, y, src_x, src_y, width, height, transparent != 0, mx, my);
    return 0;
  }
  VideoState& v = platform_video();
  if (!v.renderer || !v.back_buffer) return -1;
  if (width <= 0 || height <= 0) return 0;
  int64_t i0, i1, j0, j1;
  if (!clip_axis(x, src_x, width, v.back_width, src->width, mx, &i0, &i1) ||
      !clip_axis(y, src_y, height, v.back_height, src->height, my, &j0, &j1))
    return 0;
  SDL_Rect s, d;
  s.x = int(mx ? int64_t(src_x) + width - i1 : int64_t(src_x) + i0);
  s.y = int(my ? int64_t(src_y) + height - j1 : int64_t(src_y) + j0);
  s.w = d.w = int(i1 - i0);
  s.h = d.h = int(j1 - j0);
  d.x = int(x + i0);
  d.y = int(y + j0);
  SDL_Texture* tex = upload(*src, transparent != 0);
  if (!tex || !use_back_buffer()) return -1;
  int flip = (mx ? SDL_FLIP_HORIZONTAL : 0) | (my ? SDL_FLIP_VERTICAL : 0);
  return SDL_RenderCopyEx(v.renderer, tex, &s, &d, 0.0, nullptr, SDL_RendererFlip(flip)) == 0 ? 0
                                                                                               : -1;
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  Graph* src = find(handle);
  Graph* dst;
  if (!src || !current_target(&dst)) return -1;
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1;
  if (dst) {
    if (w > 0 && h > 0) stretch_cpu(*dst, *src, x1, y1, w, h, transparent != 0);
    return 0;
  }
  VideoState& v = platform_video();
  if (!v.renderer || !v.back_buffer) return -1;
  if (w <= 0 || h <= 0) return 0;
  if (transparent && v.software && !v.smooth_filter && (w != src->width || h != src->height)) {
    SDL_Rect d{0, 0, -1, 0};
    SDL_Texture* tex = upload_stretched(*src, x1, y1, w, h, transparent != 0, &d);
    if (!tex) return d.w == 0 ? 0 : -1;
    if (!use_back_buffer()) return -1;
    return SDL_RenderCopy(v.renderer, tex, nullptr, &d) == 0 ? 0 : -1;
  }
  SDL_Texture* tex = upload(*src, transparent != 0);
  if (!tex || !use_back_buffer()) return -1;
  SDL_Rect d{x1, y1, clamp_int(w), clamp_int(h)};
  return SDL_RenderCopy(v.renderer, tex, nullptr, &d) == 0 ? 0 : -1;
}

int PresentScreen() {
  VideoState& v = platform_video();
  if (!v.renderer || !v.back_buffer) return -1;
  if (SDL_SetRenderTarget(v.renderer, nullptr) != 0) return -1;
  SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
  SDL_RenderClear(v.renderer);
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(v.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
    ow = v.back_width;
    oh = v.back_height;
  }
  // Scaled to the output, keeping the back buffer's proportions.
  SDL_Rect d{0, 0, ow, oh};
  if (ow != v.back_width || oh != v.back_height) {
    if (int64_t(ow) * v.back_height > int64_t(oh) * v.back_width) {
      d.w = int(int64_t(oh) * v.back_width / v.back_height);
      d.x = (ow - d.w) / 2;
    } else {
      d.h = int(int64_t(ow) * v.back_height / v.back_width);
      d.y = (oh - d.h) / 2;
    }
  }
  SDL_SetTextureScaleMode(v.back_buffer,
                          v.smooth_filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  int rc = SDL_RenderCopy(v.renderer, v.back_buffer, nullptr, &d);
  SDL_RenderPresent(v.renderer);
  SDL_SetRenderTarget(v.renderer, v.back_buffer);
  return rc == 0 ? 0 : -1;
}

namespace {

bool read_back(int x, int y, int w, int h, uint32_t* out) {
  if (!use_back_buffer()) return false;
  SDL_Rect r{x, y, w, h};
  if (SDL_RenderReadPixels(platform_video().renderer, &r, SDL_PIXELFORMAT_ARGB8888, out,
                           w * 4) != 0)
    return false;
  for (size_t k = 0, n = size_t(w) * size_t(h); k < n; ++k) out[k] &= kRgb;
  return true;
}

}  // namespace

int SaveScreenRegionAsPng(int x1, int y1, int x2, int y2, const char* path, int /*flag*/) {
  VideoState& v = platform_video();
  if (!path || !v.renderer || !v.back_buffer) return -1;
  const int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  const int right = std::min(v.back_width, std::max(x1, x2));
  const int bottom = std::min(v.back_height, std::max(y1, y2));
  if (left >= right || top >= bottom) return -1;
  const int w = right - left, h = bottom - top;
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  if (!read_back(left, top, w, h, px.data())) return -1;
  return png_write_rgb(path, px.data(), w, h, w) ? 0 : -1;
}

uint32_t* platform_graph_pixels(int handle, int* width, int* height) {
  Graph* g = find(handle);
  if (!g) return nullptr;
  if (width) *width = g->width;
  if (height) *height = g->height;
  return g->pixels.data();
}

int platform_read_back_buffer(uint32_t* out, int width, int height) {
  VideoState& v = platform_video();
  if (!out || !v.renderer || !v.back_buffer || width < 1 || height < 1 ||
      width > v.back_width || height > v.back_height)
    return -1;
  return read_back(0, 0, width, height, out) ? 0 : -1;
}

int platform_draw_target() { return reg().target; }
