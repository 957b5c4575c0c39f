// Blit kernels: region copies and stretches between pixel buffers, with the
// colour key, the mirrors and the clipping. Pure functions of their
// arguments: no handles, no library, no state. Internal to the platform
// layer.
#pragma once
#include <cstdint>

namespace blit {

// The picture's bits of a pixel (0x00RRGGBB); the high byte is not part of
// it. A pixel whose picture bits are 0 is the colour key.
constexpr uint32_t kRgb = 0x00FFFFFFu;

// A pixel buffer to draw into: w * h pixels, row-major, w a row.
struct Surface {
  uint32_t* px;
  int64_t w, h;
};

// A pixel buffer to draw from.
struct Picture {
  const uint32_t* px;
  int64_t w, h;
};

// Half-open rectangle (x0, y0)-(x1, y1).
struct Rect {
  int64_t x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Copies the w x h region at (sx, sy) of src to (x, y) of dst, clipped to
// both. keyed leaves the destination where the source is the key; mx flips
// the region horizontally, my vertically, in place. src may be dst (rows
// side by side are moved, not copied). The destination rectangle written
// goes to *out (empty when nothing is visible).
void region(Surface dst, Picture src, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h, bool keyed,
            bool mx, bool my, Rect* out);

// Where a stretch of a whole picture to the w x h rectangle at (x, y) shows
// on dst, in the rectangle's own coordinates.
Rect stretch_visible(Surface dst, int64_t x, int64_t y, int64_t w, int64_t h);

// Nearest-neighbour stretch of the whole of src into the w x h rectangle at
// (x, y) of dst: each destination pixel takes the source pixel under its
// centre. keyed leaves the destination where the source is the key;
// callers that know the rectangle is black pass keyed false, since a key
// pixel then writes what is there already.
void stretch_nearest(Surface dst, Picture src, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed);

// Bilinear stretch, sampling at the destination pixels' centres with the
// edges held. With the key, key pixels weigh as transparent: the filtered
// colour goes over the destination by the covered share.
void stretch_bilinear(Surface dst, Picture src, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed);

}  // namespace blit
