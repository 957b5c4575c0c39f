// The generator's pictures: the palettes, the drawing primitives, the
// glyphs, and writing an image as a BMP file.
#include "tools/image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/bmp_writer.h"

namespace datagen {

namespace {

// One character of the 5 x 7 font: the character it draws and its seven dot rows, top row first,
// using the low five bits of each row.
struct Glyph {
  char ch;
  uint8_t rows[7];
};

// 5 x 7 dots, bit 4 is the leftmost column.
const Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},       {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},       {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},       {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},       {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},       {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},       {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},       {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},       {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},       {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},       {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},       {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},       {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},       {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},       {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},       {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},       {'V', {0x11, 0x11, 0x11, 0x11, 0x0A, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},       {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},       {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},       {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},       {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},       {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},       {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},       {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},       {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}},
    {'\'', {0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},      {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},       {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},       {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},       {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {kStepMark, {0x10, 0x18, 0x1C, 0x1E, 0x1C, 0x18, 0x10}},
};

// Finds the dot rows by a linear scan of kFont after folding lowercase to uppercase, so "a" and
// "A" draw alike; a character not in the table yields null, which text() draws as a blank cell
// that still advances.
const uint8_t* glyph_rows(char ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  for (const Glyph& g : kFont)
    if (g.ch == ch) return g.rows;
  return nullptr;  // blank
}

// 3 x 5 digits, bit 2 is the leftmost column.
const uint8_t kSmallDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// HSV to RGB with h in degrees and s, v in 0..1. The fmod and the negative fix bring any hue into
// [0, 360): -30 becomes 330 and 360 becomes 0. So seg is 0..5, and the default case covers 300 up
// to 360.
Rgb hsv(double h, double s, double v) {
  h = std::fmod(h, 360.0);
  if (h < 0) h += 360.0;
  // c is the chroma, x the middle component and m the lift that brings the largest component up to
  // v; for h = 90, s = 1, v = 1 this gives c = 1, x = 0.5, seg 1, and RGB 128, 255, 0.
  double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  int seg = static_cast<int>(h / 60.0);
  switch (seg) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto to8 = [](double u) { return static_cast<uint8_t>(std::lround(u * 255.0)); };
  return {to8(r + m), to8(g + m), to8(b + m)};
}

// Fills all 256 entries: 16 fixed colours, then kHueCount ramps of 16 shades (16 + 15 * 16 = 256),
// at the same indices ramp() in image.h computes.
Palette make_base() {
  Palette p{};
  // Entry 1 is 1, 1, 1 rather than 0, 0, 0, so opaque black never equals the transparent key at
  // entry 0.
  const Rgb fixed[16] = {{0, 0, 0},      {1, 1, 1},       {255, 255, 255}, {224, 40, 40},
                         {40, 200, 60},  {50, 80, 230},   {250, 220, 40},  {60, 220, 230},
                         {220, 60, 220}, {128, 128, 128}, {64, 64, 64},    {250, 140, 30},
                         {140, 90, 40},  {250, 150, 190}, {110, 170, 250}, {192, 192, 192}};
  for (int i = 0; i < 16; ++i) p[i] = fixed[i];
  for (int h = 0; h < kHueCount; ++h)
    for (int s = 0; s < 16; ++s) {
      // Dark, saturated shades up to light, pale ones.
      double v = 0.18 + 0.82 * s / 15.0;
      // Saturation stays 0.85 through shade 10, then drops 0.12 per shade, reaching 0.25 at shade
      // 15, so the brightest shades turn pale.
      double sat = s < 11 ? 0.85 : 0.85 - (s - 10) * 0.12;
      // Hues are 24 degrees apart, from 0 to 336 over the 15 ramps.
      p[16 + h * 16 + s] = hsv(h * 24.0, sat, v);
    }
  return p;
}

}  // namespace

// Built once on first call and then shared; every tinted palette starts from a copy of it.
const Palette& base_palette() {
  static const Palette p = make_base();
  return p;
}

Palette tinted_palette(int block) {
  Palette p = base_palette();
  // Block 0 or below gets the base palette unchanged.
  if (block <= 0) return p;
  // Starting at 1 leaves entry 0, the key, untouched.
  for (int i = 1; i < 256; ++i) {
    Rgb c = p[i];
    int r = c.r, g = c.g, b = c.b;
    if (block == 15) {
      // Hit flash: almost white, a trace of the original shade kept.
      r = 215 + r * 40 / 255, g = 215 + g * 40 / 255, b = 215 + b * 40 / 255;
    } else {
      // Blocks 1..14 blend towards a tint colour. The blocks the stages draw
      // objects with keep most of the drawn colours (the player, effects and
      // items, the enemies' own block 12); the enemy blocks 10, 11, 13 and 14
      // tint strongly, so that types sharing a picture stay apart.
      double hue = (block - 1) * (360.0 / 14.0);
      // Blocks without a case below take an evenly spaced hue and a weight of 96, 120 or 144
      // chosen by block % 3, e.g. block 1 gets 120 and block 3 gets 96; the cases override both.
      int k = 96 + (block % 3) * 24;  // blend weight out of 256
      switch (block) {
        case 5: hue = 60, k = 24; break;
        case 6: hue = 45, k = 40; break;
        case 7: hue = 50, k = 32; break;
        case 8: hue = 180, k = 64; break;
        case 10: hue = 35, k = 120; break;
        case 11: hue = 220, k = 120; break;
        case 12: hue = 0, k = 16; break;
        case 13: hue = 330, k = 110; break;
        case 14: hue = 110, k = 110; break;
        default: break;
      }
      Rgb t = hsv(hue, 0.9, 1.0);
      // Luminance with weights 77, 151 and 28, which sum to 256, so the shift by 8 keeps it within
      // 0..255.
      int lum = (r * 77 + g * 151 + b * 28) >> 8;
      // Mixes the tint, scaled by luminance, with the original channel at k parts in 256; block
      // 12's k of 16 keeps 240/256 of the original colour.
      r = (lum * t.r / 255 * k + r * (256 - k)) >> 8;
      g = (lum * t.g / 255 * k + g * (256 - k)) >> 8;
      b = (lum * t.b / 255 * k + b * (256 - k)) >> 8;
    }
    // Blending can round a dark entry down to 0, 0, 0, which would match the key, so such a result
    // is lifted to 1, 1, 1.
    if (r == 0 && g == 0 && b == 0) r = g = b = 1;
    p[i] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  }
  return p;
}

// Each pixel goes through set(), which drops pixels off the image, so a rectangle may overhang the
// edges; a zero or negative w or h draws nothing.
void Image::fill_rect(int x, int y, int w, int h, uint8_t c) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set(x + i, y + j, c);
}

// A one-pixel border; the corner pixels are each set twice.
void Image::frame_rect(int x, int y, int w, int h, uint8_t c) {
  for (int i = 0; i < w; ++i) set(x + i, y, c), set(x + i, y + h - 1, c);
  for (int j = 0; j < h; ++j) set(x, y + j, c), set(x + w - 1, y + j, c);
}

// Integer Bresenham for any slope and direction, drawing both endpoints; err tracks the distance
// from the true line, and each step moves x, y or both.
void Image::line(int x0, int y0, int x1, int y1, uint8_t c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

// Takes pixels with x*x + y*y <= r*r + r, close to a radius of r + 0.5, which rounds small discs;
// r = 0 gives one pixel.
void Image::disc(int cx, int cy, int r, uint8_t c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) set(cx + x, cy + y, c);
}

void Image::ring(int cx, int cy, int r, uint8_t c) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      int d = x * x + y * y;
      // Keeps the band between the disc bound for r and the same bound for r - 1, about one pixel
      // wide; for r = 1 the inner bound is 0, so the whole 3 x 3 block fills.
      if (d <= r * r + r && d >= (r - 1) * (r - 1) - (r - 1)) set(cx + x, cy + y, c);
    }
}

void Image::ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
  if (rx < 0 || ry < 0) return;
  // Integer test (x/rx)^2 + (y/ry)^2 <= 1, widened by half a pixel.
  const long a = 2L * rx + 1, b = 2L * ry + 1;
  // The test is (x / (rx + 0.5))^2 + (y / (ry + 0.5))^2 <= 1 scaled to integers; with rx = 0 only
  // x = 0 passes, giving a column of 2 * ry + 1 pixels.
  for (int y = -ry; y <= ry; ++y)
    for (int x = -rx; x <= rx; ++x)
      if ((2L * x) * (2L * x) * b * b + (2L * y) * (2L * y) * a * a <= a * a * b * b) set(cx + x, cy + y, c);
}

void Image::triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t c) {
  int minx = std::min({x0, x1, x2}), maxx = std::max({x0, x1, x2});
  int miny = std::min({y0, y1, y2}), maxy = std::max({y0, y1, y2});
  // Twice the signed area of a, b and p: positive on one side of edge ab and negative on the
  // other.
  auto edge = [](long ax, long ay, long bx, long by, long px, long py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  for (int y = miny; y <= maxy; ++y)
    for (int x = minx; x <= maxx; ++x) {
      long e0 = edge(x0, y0, x1, y1, x, y), e1 = edge(x1, y1, x2, y2, x, y), e2 = edge(x2, y2, x0, y0, x, y);
      // Accepting all-non-negative or all-non-positive fills the triangle whatever the winding of
      // its corners, and counts pixels on an edge as inside.
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) set(x, y, c);
    }
  // The edges are also traced with line(), so each one shows as a connected run even where the
  // triangle is thinner than a pixel.
  line(x0, y0, x1, y1, c), line(x1, y1, x2, y2, c), line(x2, y2, x0, y0, c);
}

void Image::stroke(int x0, int y0, int x1, int y1, int r, uint8_t c) {
  // Takes n steps along the longer axis and places each point by integer division; equal endpoints
  // give n = 0 and one point.
  int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int k = 0; k <= n; ++k) {
    int x = n ? x0 + (x1 - x0) * k / n : x0, y = n ? y0 + (y1 - y0) * k / n : y0;
    if (r <= 0)
      set(x, y, c);
    else
      disc(x, y, r, c);
  }
}

void Image::outline(uint8_t c) {
  // Tests against a copy, so pixels coloured in this pass do not count as drawn; the result is a
  // one-pixel border, not a fill of the clear area.
  std::vector<uint8_t> src = px_;
  auto drawn = [&](int x, int y) { return x >= 0 && y >= 0 && x < w_ && y < h_ && src[size_t(y) * w_ + x] != kClear; };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (src[size_t(y) * w_ + x] == kClear &&
          (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
        px_[size_t(y) * w_ + x] = c;
}

// Each character advances 6 * scale from cx; a newline returns to x and moves down line (or 9)
// dots times scale.
void Image::text(int x, int y, const std::string& s, uint8_t c, int scale, int line) {
  int cx = x;
  for (char ch : s) {
    if (ch == '\n') {
      cx = x, y += (line > 0 ? line : 9) * scale;
      continue;
    }
    if (const uint8_t* rows = glyph_rows(ch))
      for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
          if (rows[r] & (0x10 >> k)) fill_rect(cx + k * scale, y + r * scale, scale, scale, c);
    cx += 6 * scale;
  }
}

void Image::text_shadow(int x, int y, const std::string& s, uint8_t c, int scale, int line) {
  // The shadow is drawn first, one font dot down and right, so the coloured text drawn after it
  // covers it where they overlap.
  text(x + scale, y + scale, s, kBlack, scale, line);
  text(x, y, s, c, scale, line);
}

// Reads src through at(), which has no bounds check, so the source block must lie inside src;
// destination pixels still clip through set().
void Image::stamp(int x, int y, const Image& src, int sx, int sy, int w, int h, int scale) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint8_t c = src.at(sx + i, sy + j);
      if (c != kClear) fill_rect(x + i * scale, y + j * scale, scale, scale, c);
    }
}

void Image::small_number(int x, int y, int value, uint8_t c) {
  // Draws only the magnitude, so a negative value shows without a sign.
  std::string digits = std::to_string(value < 0 ? -value : value);
  for (char d : digits) {
    const uint8_t* rows = kSmallDigits[d - '0'];
    for (int r = 0; r < 5; ++r)
      for (int k = 0; k < 3; ++k)
        if (rows[r] & (4 >> k)) set(x + k, y + r, c);
    // Three dot columns plus a one-pixel gap.
    x += 4;
  }
}

// Counts every character, a newline included, at 6 * scale, matching how far text() advances along
// a single line.
int text_width(const std::string& s, int scale) { return static_cast<int>(s.size()) * 6 * scale; }

std::vector<uint8_t> encode_bmp(const Image& img, const Palette& pal) {
  bmp::Layout s;
  s.width = img.width();
  s.height = img.height();
  s.bpp = 8;
  // Each colour is packed as 0x00RRGGBB.
  for (const Rgb& c : pal) s.colours.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
  const size_t stride = bmp::row_bytes(s.width, 8);
  s.bits.reserve(stride * size_t(s.height));
  // BMP rows run bottom-up, so the image's last row is written first; each row is zero-padded out
  // to the stride, e.g. a width of 250 gets 2 pad bytes.
  for (int y = s.height - 1; y >= 0; --y) {
    const uint8_t* row = img.pixels().data() + size_t(y) * s.width;
    s.bits.insert(s.bits.end(), row, row + s.width);
    s.bits.resize(s.bits.size() + stride - size_t(s.width), 0);
  }
  return bmp::file_bytes(s);
}

}  // namespace datagen
