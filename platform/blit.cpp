// Blit kernels: the region copy with its key and mirror loops, and the
// nearest and bilinear stretches.
#include "platform/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace blit {

namespace {

#ifdef __SSE2__
// p where it is not the key, else what *dp holds.
__attribute__((always_inline)) inline void store_keyed(__m128i* dp, __m128i p) {
  const __m128i key = _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(int(kRgb))), _mm_setzero_si128());
  // Branch-free select: key patterns are too irregular to predict.
  _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(key, _mm_loadu_si128(dp)), _mm_andnot_si128(key, p)));
}
#endif

// Copies n pixels, leaving the destination where the source is RGB 0, 0, 0.
__attribute__((always_inline)) inline void key_row(uint32_t* d, const uint32_t* s, int64_t n) {
  int64_t k = 0;
#ifdef __SSE2__
  for (; k + 4 <= n; k += 4)
    store_keyed(reinterpret_cast<__m128i*>(d + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k)));
#endif
  for (; k < n; ++k) {
    uint32_t p = s[k];
    if (p & kRgb) d[k] = p;
  }
}

// d[k] = s[-k], k = 0 .. n-1: a mirrored row, with or without the key.
__attribute__((always_inline)) inline void mirror_row(uint32_t* d, const uint32_t* s, int64_t n, bool keyed) {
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
bool clip_axis(int64_t d, int64_t s, int64_t n, int64_t dst_size, int64_t src_size, bool mirror, int64_t* lo,
               int64_t* hi) {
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
void blit_rows(uint32_t* d, int64_t d_stride, const uint32_t* s, int64_t s_stride, int64_t rows, int64_t n, bool same) {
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
void stretch_row(uint32_t* d, const uint32_t* s, int64_t i0, int64_t i1, int64_t factor, const int32_t* cols) {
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

}  // namespace

void region(Surface dst, Picture src, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h, bool keyed,
            bool mx, bool my, Rect* out) {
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

Rect stretch_visible(Surface dst, int64_t x, int64_t y, int64_t w, int64_t h) {
  return Rect{std::max<int64_t>(0, -x), std::max<int64_t>(0, -y), std::min<int64_t>(w, dst.w - x),
              std::min<int64_t>(h, dst.h - y)};
}

void stretch_nearest(Surface dst, Picture src, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed) {
  const Rect r = stretch_visible(dst, x, y, w, h);
  if (r.empty()) return;
  const int64_t sw = src.w, sh = src.h;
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
      stretch_row<true>(d, src.px + srow * sw, r.x0, r.x1, factor, cols);
    } else if (srow == last_row) {
      // Rows from the same source row are the same: copy the one made.
      std::memcpy(d + r.x0, last + r.x0, size_t(r.x1 - r.x0) * 4);
    } else {
      stretch_row<false>(d, src.px + srow * sw, r.x0, r.x1, factor, cols);
      last_row = srow;
      last = d;
    }
  }
}

// The key is black, so the opaque samples alone make the filtered colour.
void stretch_bilinear(Surface dst, Picture src, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed) {
  const Rect r = stretch_visible(dst, x, y, w, h);
  if (r.empty()) return;
  const int64_t sw = src.w, sh = src.h;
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
    const uint32_t* s0 = src.px + y0 * sw;
    const uint32_t* s1 = src.px + y1 * sw;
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

}  // namespace blit
