// Graphs: loading pictures, the back buffer and the draw target, the
// stretched and clipped draws, and saving the screen as a PNG.
#include "platform/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
  return (g.generation << kSlotBits) | int(slot);
}

void free_graph(Graph& g) {
  g.used = false;
  g.pixels = std::vector<uint32_t>();
  g.width = g.height = 0;
}

// A pixel buffer to draw into or from: a graph or the back buffer.
struct Surface {
  uint32_t* px;
  int64_t w, h;
};

Surface surface(Graph& g) { return Surface{g.pixels.data(), g.width, g.height}; }

// Half-open rectangle of a surface.
struct Rect {
  int64_t x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// --- CPU blits ---------------------------------------------------------

#ifdef __SSE2__
// p where it is not the key, else what *dp holds.
__attribute__((always_inline)) inline void store_keyed(__m128i* dp, __m128i p) {
  const __m128i key = _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(int(kRgb))),
                                      _mm_setzero_si128());
  // Branch-free select: key patterns are too irregular to predict.
  _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(key, _mm_loadu_si128(dp)),
                                    _mm_andnot_si128(key, p)));
}
#endif

// Copies n pixels, leaving the destination where the source is RGB 0, 0, 0.
__attribute__((always_inline)) inline void key_row(uint32_t* d, const uint32_t* s, int64_t n) {
  int64_t k = 0;
#ifdef __SSE2__
  for (; k + 4 <= n; k += 4)
    store_keyed(reinterpret_cast<__m128i*>(d + k),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)));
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
  for (; k + 4 <= n; k += 4) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - k - 3));
    p = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 1, 2, 3));
    __m128i* dp = reinterpret_cast<__m128i*>(d + k);
    if (keyed)
      store_keyed(dp, p);
    else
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

// The region blit; the destination rectangle written goes to *out (empty
// when nothing is visible).
void blit_cpu(Surface dst, Surface src, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w,
              int64_t h, bool keyed, bool mx, bool my, Rect* out) {
  *out = Rect{0, 0, 0, 0};
  int64_t i0, i1, j0, j1;
  if (!clip_axis(x, sx, w, dst.w, src.w, mx, &i0, &i1)) return;
  if (!clip_axis(y, sy, h, dst.h, src.h, my, &j0, &j1)) return;
  *out = Rect{x + i0, y + j0, x + i1, y + j1};
  const int64_t n = i1 - i0;
  const int64_t scol = mx ? sx + w - 1 - i0 : sx + i0;
  const int64_t srow = my ? sy + h - 1 - j0 : sy + j0;
  const uint32_t* s = src.px + srow * src.w + scol;
  uint32_t* d = dst.px + (y + j0) * dst.w + x + i0;
  const int64_t s_stride = my ? -src.w : src.w;
  const int64_t rows = j1 - j0;
  const bool same = dst.px == src.px;
  if (keyed) {
    if (mx)
      blit_rows<true, true>(d, dst.w, s, s_stride, rows, n, same);
    else
      blit_rows<true, false>(d, dst.w, s, s_stride, rows, n, same);
  } else {
    if (mx)
      blit_rows<false, true>(d, dst.w, s, s_stride, rows, n, same);
    else
      blit_rows<false, false>(d, dst.w, s, s_stride, rows, n, same);
  }
}

// --- Stretches -----------------------------------------------------------

// Where a stretch of a whole graph to the w x h rectangle at (x, y) shows
// on the destination, in the rectangle's own coordinates.
Rect stretch_visible(Surface dst, int64_t x, int64_t y, int64_t w, int64_t h) {
  return Rect{std::max<int64_t>(0, -x), std::max<int64_t>(0, -y), std::min<int64_t>(w, dst.w - x),
              std::min<int64_t>(h, dst.h - y)};
}

// Nearest neighbour: destination column i of n takes source column
// floor((2i + 1) * size / 2n), the one under its centre.
int64_t nearest(int64_t i, int64_t n, int64_t size) { return ((2 * i + 1) * size) / (2 * n); }

// Scratch for the column tables, kept between calls.
std::vector<int32_t>& column_scratch() {
  static std::vector<int32_t>* v = new std::vector<int32_t>;
  return *v;
}

// One destination row of a nearest stretch, columns i0 .. i1 of the
// rectangle (d points at column 0). `factor` is the exact integer
// magnification when there is one (1, 2 and 3 have their own loops), else 0 and
// cols holds the source column of each i - i0.
template <bool kKeyed>
void stretch_row(uint32_t* d, const uint32_t* s, int64_t i0, int64_t i1, int64_t factor,
                 const int32_t* cols) {
  int64_t i = i0;
  if (factor == 1) {
    if (kKeyed)
      key_row(d + i0, s + i0, i1 - i0);
    else
      std::memcpy(d + i0, s + i0, size_t(i1 - i0) * 4);
    return;
  }
  if (factor == 2) {
    if (i & 1) {
      if (!kKeyed || (s[i >> 1] & kRgb)) d[i] = s[i >> 1];
      ++i;
    }
#ifdef __SSE2__
    for (; i + 8 <= i1; i += 8) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + (i >> 1)));
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      const __m128i lo = _mm_unpacklo_epi32(p, p), hi = _mm_unpackhi_epi32(p, p);
      if (kKeyed) {
        store_keyed(dp, lo);
        store_keyed(dp + 1, hi);
      } else {
        _mm_storeu_si128(dp, lo);
        _mm_storeu_si128(dp + 1, hi);
      }
    }
#endif
    for (; i < i1; ++i)
      if (!kKeyed || (s[i >> 1] & kRgb)) d[i] = s[i >> 1];
    return;
  }
  if (factor == 3) {
    while (i < i1 && i % 3) {
      if (!kKeyed || (s[i / 3] & kRgb)) d[i] = s[i / 3];
      ++i;
    }
#ifdef __SSE2__
    for (; i + 12 <= i1; i += 12) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i / 3));
      __m128i* dp = reinterpret_cast<__m128i*>(d + i);
      const __m128i a = _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 0, 0));
      const __m128i b = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 1, 1));
      const __m128i c = _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 2));
      if (kKeyed) {
        store_keyed(dp, a);
        store_keyed(dp + 1, b);
        store_keyed(dp + 2, c);
      } else {
        _mm_storeu_si128(dp, a);
        _mm_storeu_si128(dp + 1, b);
        _mm_storeu_si128(dp + 2, c);
      }
    }
#endif
    for (; i < i1; ++i)
      if (!kKeyed || (s[i / 3] & kRgb)) d[i] = s[i / 3];
    return;
  }
  const int32_t* c = cols - i0;
  for (; i < i1; ++i) {
    const uint32_t p = s[c[i]];
    if (!kKeyed || (p & kRgb)) d[i] = p;
  }
}

// Nearest-neighbour stretch of a whole graph into the w x h rectangle at
// (x, y) of dst. keyed leaves the destination where the source is the key;
// callers that know the rectangle is black pass keyed false, since a key
// pixel then writes what is there already.
void stretch_nearest(Surface dst, const Graph& src, int64_t x, int64_t y, int64_t w, int64_t h,
                     bool keyed) {
  const Rect r = stretch_visible(dst, x, y, w, h);
  if (r.empty()) return;
  const int64_t sw = src.width, sh = src.height;
  int64_t factor = 0;
  if (w == sw)
    factor = 1;
  else if (w == 2 * sw)
    factor = 2;
  else if (w == 3 * sw)
    factor = 3;
  const int32_t* cols = nullptr;
  if (factor == 0) {
    std::vector<int32_t>& c = column_scratch();
    c.resize(size_t(r.x1 - r.x0));
    for (int64_t i = r.x0; i < r.x1; ++i) c[size_t(i - r.x0)] = int32_t(nearest(i, w, sw));
    cols = c.data();
  }
  int64_t last_row = -1;
  const uint32_t* last = nullptr;
  for (int64_t j = r.y0; j < r.y1; ++j) {
    const int64_t srow = nearest(j, h, sh);
    uint32_t* d = dst.px + (y + j) * dst.w + x;
    if (keyed) {
      stretch_row<true>(d, src.pixels.data() + srow * sw, r.x0, r.x1, factor, cols);
    } else if (srow == last_row) {
      // Rows from the same source row are the same: copy the one made.
      std::memcpy(d + r.x0, last + r.x0, size_t(r.x1 - r.x0) * 4);
    } else {
      stretch_row<false>(d, src.pixels.data() + srow * sw, r.x0, r.x1, factor, cols);
      last_row = srow;
      last = d;
    }
  }
}

// Bilinear stretch for the smooth full-screen filter, sampling at the
// destination pixels' centres with the edges held. With the key, key pixels
// weigh as transparent: the filtered colour goes over the destination by the
// covered share (the key is black, so opaque samples alone make the
// colour).
void stretch_bilinear(Surface dst, const Graph& src, int64_t x, int64_t y, int64_t w, int64_t h,
                      bool keyed) {
  const Rect r = stretch_visible(dst, x, y, w, h);
  if (r.empty()) return;
  const int64_t sw = src.width, sh = src.height;
  // Source position of destination i in 1/256 pixel: (i + 0.5) * size / n - 0.5.
  auto place = [](int64_t i, int64_t n, int64_t size, int64_t* p0, int64_t* p1, uint32_t* f) {
    int64_t v = ((2 * i + 1) * size * 256) / (2 * n) - 128;
    if (v < 0) v = 0;
    *p0 = v >> 8;
    *f = uint32_t(v & 255);
    if (*p0 >= size - 1) {
      *p0 = size - 1;
      *f = 0;
    }
    *p1 = std::min<int64_t>(*p0 + 1, size - 1);
  };
  for (int64_t j = r.y0; j < r.y1; ++j) {
    int64_t y0, y1;
    uint32_t fy;
    place(j, h, sh, &y0, &y1, &fy);
    const uint32_t* s0 = src.pixels.data() + y0 * sw;
    const uint32_t* s1 = src.pixels.data() + y1 * sw;
    uint32_t* d = dst.px + (y + j) * dst.w + x;
    for (int64_t i = r.x0; i < r.x1; ++i) {
      int64_t x0, x1;
      uint32_t fx;
      place(i, w, sw, &x0, &x1, &fx);
      const uint32_t p[4] = {s0[x0] & kRgb, s0[x1] & kRgb, s1[x0] & kRgb, s1[x1] & kRgb};
      const uint32_t wt[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
      uint32_t c[3] = {0, 0, 0}, cover = 0;
      for (int k = 0; k < 4; ++k) {
        c[0] += (p[k] >> 16) * wt[k];
        c[1] += ((p[k] >> 8) & 255) * wt[k];
        c[2] += (p[k] & 255) * wt[k];
        if (p[k]) cover += wt[k];
      }
      const uint32_t under = keyed ? 65536 - cover : 0;
      const uint32_t o = d[i];
      const uint32_t rr = (c[0] + ((o >> 16) & 255) * under + 32768) >> 16;
      const uint32_t gg = (c[1] + ((o >> 8) & 255) * under + 32768) >> 16;
      const uint32_t bb = (c[2] + (o & 255) * under + 32768) >> 16;
      if (!keyed || cover) d[i] = rr << 16 | gg << 8 | bb;
    }
  }
}

// --- Back buffer ---------------------------------------------------------

bool have_back_buffer() {
  const VideoState& v = platform_video();
  return v.renderer && v.back_width > 0;
}

Surface back_surface() {
  VideoState& v = platform_video();
  return Surface{v.back.data(), v.back_width, v.back_height};
}

Rect dirty_rect() {
  const VideoState& v = platform_video();
  return Rect{v.dirty_x0, v.dirty_y0, v.dirty_x1, v.dirty_y1};
}

void set_dirty(Rect r) {
  VideoState& v = platform_video();
  if (r.empty()) r = Rect{0, 0, 0, 0};
  v.dirty_x0 = int(r.x0);
  v.dirty_y0 = int(r.y0);
  v.dirty_x1 = int(r.x1);
  v.dirty_y1 = int(r.y1);
}

void add_dirty(Rect r) {
  if (r.empty()) return;
  const Rect d = dirty_rect();
  if (d.empty()) {
    set_dirty(r);
    return;
  }
  set_dirty(Rect{std::min(d.x0, r.x0), std::min(d.y0, r.y0), std::max(d.x1, r.x1),
                 std::max(d.y1, r.y1)});
}

void zero_span(uint32_t* row, int64_t a, int64_t b) {
  if (a < b) std::memset(row + a, 0, size_t(b - a) * 4);
}

// Carries out a pending clear, except inside keep (which the caller is about
// to write whole).
void settle_clear(Rect keep = Rect{0, 0, 0, 0}) {
  VideoState& v = platform_video();
  if (!v.clear_pending) return;
  v.clear_pending = false;
  const Rect d = dirty_rect();
  set_dirty(Rect{0, 0, 0, 0});
  if (d.empty()) return;
  const int64_t bw = v.back_width;
  if (keep.empty() && d.x0 == 0 && d.x1 == bw) {
    std::memset(v.back.data() + d.y0 * bw, 0, size_t((d.y1 - d.y0) * bw) * 4);
    return;
  }
  for (int64_t y = d.y0; y < d.y1; ++y) {
    uint32_t* row = v.back.data() + y * bw;
    if (y >= keep.y0 && y < keep.y1) {
      zero_span(row, d.x0, std::min(d.x1, keep.x0));
      zero_span(row, std::max(d.x0, keep.x1), d.x1);
    } else {
      zero_span(row, d.x0, d.x1);
    }
  }
}

bool overlaps(Rect a, Rect b) {
  return !a.empty() && !b.empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

int stretch_into_back_buffer(const Graph& src, int64_t x, int64_t y, int64_t w, int64_t h,
                             bool keyed) {
  VideoState& v = platform_video();
  const Surface dst = back_surface();
  Rect r = stretch_visible(dst, x, y, w, h);
  if (r.empty()) return 0;
  r = Rect{x + r.x0, y + r.y0, x + r.x1, y + r.y1};
  if (v.smooth_filter) {
    settle_clear();
    stretch_bilinear(dst, src, x, y, w, h, keyed);
  } else {
    // Over black the key changes nothing, and rows repeat.
    const bool black = v.clear_pending || !overlaps(r, dirty_rect());
    settle_clear(r);
    stretch_nearest(dst, src, x, y, w, h, keyed && !black);
  }
  add_dirty(r);
  return 0;
}

// Brings the back buffer into the window: one upload and one copy, scaled
// to the output with its proportions kept.
int present() {
  VideoState& v = platform_video();
  settle_clear();
  if (!v.screen || v.screen_width != v.back_width || v.screen_height != v.back_height) {
    if (v.screen) SDL_DestroyTexture(v.screen);
    v.screen = SDL_CreateTexture(v.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 v.back_width, v.back_height);
    v.screen_width = v.screen ? v.back_width : 0;
    v.screen_height = v.screen ? v.back_height : 0;
    if (!v.screen) {
      std::fprintf(stderr, "platform: screen texture %dx%d: %s\n", v.back_width, v.back_height,
                   SDL_GetError());
      return -1;
    }
    SDL_SetTextureBlendMode(v.screen, SDL_BLENDMODE_NONE);
  }
  if (SDL_UpdateTexture(v.screen, nullptr, v.back.data(), v.back_width * 4) != 0) return -1;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(v.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
    ow = v.back_width;
    oh = v.back_height;
  }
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
  if (d.w != ow || d.h != oh) {
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
  }
  SDL_SetTextureScaleMode(v.screen, v.smooth_filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const int rc = SDL_RenderCopy(v.renderer, v.screen, nullptr, &d);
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

VideoState& platform_video() {
  static VideoState* v = new VideoState;
  return *v;
}

bool platform_create_back_buffer(int width, int height) {
  VideoState& v = platform_video();
  if (!v.renderer || width < 1 || height < 1) return false;
  std::vector<uint32_t> pixels;
  try {
    pixels.assign(size_t(width) * size_t(height), 0u);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "platform: back buffer %dx%d: out of memory\n", width, height);
    return false;
  }
  v.back.swap(pixels);
  v.back_width = width;
  v.back_height = height;
  v.clear_pending = false;
  set_dirty(Rect{0, 0, 0, 0});
  return true;
}

void platform_drop_render_resources() {
  VideoState& v = platform_video();
  if (v.screen && v.renderer) SDL_DestroyTexture(v.screen);
  v.screen = nullptr;
  v.screen_width = v.screen_height = 0;
  std::vector<uint32_t>().swap(v.back);
  v.back_width = v.back_height = 0;
  v.clear_pending = false;
  set_dirty(Rect{0, 0, 0, 0});
}

void platform_release_all_graphs() {
  Registry& r = reg();
  for (Graph& g : r.slots)
    if (g.used) free_graph(g);
  r.target = DRAW_TARGET_BACK_BUFFER;
}

int LoadImageAsGraph(const char* path, int /*flag*/) {
  std::string data;
  if (!path || !plat_read_file(path, &data, size_t(BMP_MAX_FILE_BYTES))) return -1;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (!bmp_decode(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &w, &h, &pixels))
    return -1;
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
  if (!have_back_buffer()) return -1;
  // Done when the pixels are next needed, and then only where drawn.
  if (!dirty_rect().empty()) platform_video().clear_pending = true;
  return 0;
}

int DrawGraphRegion(int x, int y, int src_x, int src_y, int width, int height, int handle,
                    int transparent, int mirror_x, int mirror_y) {
  Graph* src = find(handle);
  Graph* dst;
  if (!src || !current_target(&dst)) return -1;
  if (!dst && !have_back_buffer()) return -1;
  if (width <= 0 || height <= 0) return 0;
  if (!dst) settle_clear();
  Rect drawn;
  blit_cpu(dst ? surface(*dst) : back_surface(), surface(*src), x, y, src_x, src_y, width, height,
           transparent != 0, mirror_x != 0, mirror_y != 0, &drawn);
  if (!dst) add_dirty(drawn);
  return 0;
}

int DrawGraphStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
  Graph* src = find(handle);
  Graph* dst;
  if (!src || !current_target(&dst)) return -1;
  if (!dst && !have_back_buffer()) return -1;
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1;
  if (w <= 0 || h <= 0) return 0;
  if (dst) {
    stretch_nearest(surface(*dst), *src, x1, y1, w, h, transparent != 0);
    return 0;
  }
  return stretch_into_back_buffer(*src, x1, y1, w, h, transparent != 0);
}

int PresentScreen() {
  if (!have_back_buffer()) return -1;
  // Headless, nobody looks at the window: the back buffer is the picture.
  if (platform_headless()) {
    SDL_RenderPresent(platform_video().renderer);
    return 0;
  }
  return present();
}

int SaveScreenRegionAsPng(int x1, int y1, int x2, int y2, const char* path, int flag) {
  VideoState& v = platform_video();
  if (!path || !have_back_buffer()) {
    errno = EINVAL;
    return -1;
  }
  const int left = std::max(0, std::min(x1, x2)), top = std::max(0, std::min(y1, y2));
  const int right = std::min(v.back_width, std::max(x1, x2));
  const int bottom = std::min(v.back_height, std::max(y1, y2));
  if (left >= right || top >= bottom) {
    errno = EINVAL;
    return -1;
  }
  settle_clear();
  const uint32_t* first = v.back.data() + size_t(top) * size_t(v.back_width) + size_t(left);
  return png_write_rgb(path, first, right - left, bottom - top, v.back_width, flag == 1) ? 0 : -1;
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
  if (!out || !have_back_buffer() || width < 1 || height < 1 || width > v.back_width ||
      height > v.back_height)
    return -1;
  settle_clear();
  for (int y = 0; y < height; ++y) {
    const uint32_t* s = v.back.data() + size_t(y) * size_t(v.back_width);
    uint32_t* d = out + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) d[x] = s[x] & kRgb;
  }
  return 0;
}

int platform_draw_target() { return reg().target; }
