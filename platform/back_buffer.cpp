// The back buffer: making it, the lazy clear with its dirty rectangle, the
// region and stretch draws into it and reading it. Its state is this file's
// own.
#include "platform/back_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/video_state.h"

using blit::Picture;
using blit::Rect;
using blit::Surface;

namespace {

// The pixels (0x00RRGGBB, row-major, `width` pixels a row; the high byte
// is not part of the picture). A clear only marks them: `clear_pending`
// says the whole buffer reads as black while the pixels inside `dirty` may
// still hold the old picture. Outside `dirty` every pixel is 0 in memory,
// so the pixels are read only through back_buffer_pixels, which settles a
// pending clear first.
struct BackBuffer {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  bool clear_pending = false;
  Rect dirty{0, 0, 0, 0};
};

// Made at the first call and kept to the end, as platform_video is.
BackBuffer& bb() {
  static BackBuffer* b = new BackBuffer;
  return *b;
}

Surface back_surface() {
  BackBuffer& b = bb();
  return Surface{b.pixels.data(), b.width, b.height};
}

void add_dirty(Rect r) {
  if (r.empty()) return;
  Rect& d = bb().dirty;
  d = d.empty() ? r : Rect{std::min(d.x0, r.x0), std::min(d.y0, r.y0), std::max(d.x1, r.x1), std::max(d.y1, r.y1)};
}

void zero_span(uint32_t* row, int64_t a, int64_t b) {
  if (a < b) std::memset(row + a, 0, size_t(b - a) * 4);
}

// Carries out a pending clear, except inside keep (which the caller is about
// to write whole).
void settle_clear(Rect keep = Rect{0, 0, 0, 0}) {
  BackBuffer& b = bb();
  if (!b.clear_pending) return;
  b.clear_pending = false;
  const Rect d = b.dirty;
  b.dirty = Rect{0, 0, 0, 0};
  if (d.empty()) return;
  const int64_t bw = b.width;
  if (keep.empty() && d.x0 == 0 && d.x1 == bw) {
    std::memset(b.pixels.data() + d.y0 * bw, 0, size_t((d.y1 - d.y0) * bw) * 4);
    return;
  }
  for (int64_t y = d.y0; y < d.y1; ++y) {
    uint32_t* row = b.pixels.data() + y * bw;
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

}  // namespace

bool platform_create_back_buffer(int width, int height) {
  if (!platform_video().renderer || width < 1 || height < 1) return false;
  std::vector<uint32_t> pixels;
  try {
    pixels.assign(size_t(width) * size_t(height), 0u);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "platform: back buffer %dx%d: out of memory\n", width, height);
    return false;
  }
  bb() = BackBuffer{std::move(pixels), width, height};
  return true;
}

// The move frees the old pixels.
void back_buffer_drop() { bb() = BackBuffer{}; }

bool back_buffer_ready() { return platform_video().renderer && bb().width > 0; }

void back_buffer_clear() {
  // Done when the pixels are next needed, and then only where drawn.
  BackBuffer& b = bb();
  if (!b.dirty.empty()) b.clear_pending = true;
}

void back_buffer_region(Picture src, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h, bool keyed,
                        bool mx, bool my) {
  settle_clear();
  Rect drawn;
  blit::region(back_surface(), src, x, y, sx, sy, w, h, keyed, mx, my, &drawn);
  add_dirty(drawn);
}

void back_buffer_stretch(Picture src, int64_t x, int64_t y, int64_t w, int64_t h, bool keyed) {
  const BackBuffer& b = bb();
  const Surface dst = back_surface();
  Rect r = blit::stretch_visible(dst, x, y, w, h);
  if (r.empty()) return;
  r = Rect{x + r.x0, y + r.y0, x + r.x1, y + r.y1};
  if (platform_video().smooth_filter) {
    settle_clear();
    blit::stretch_bilinear(dst, src, x, y, w, h, keyed);
  } else {
    // Over black the key changes nothing, and rows repeat.
    const bool black = b.clear_pending || !overlaps(r, b.dirty);
    settle_clear(r);
    blit::stretch_nearest(dst, src, x, y, w, h, keyed && !black);
  }
  add_dirty(r);
}

Surface back_buffer_pixels() {
  settle_clear();
  return back_surface();
}
