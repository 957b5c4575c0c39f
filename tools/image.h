// 8-bit indexed pictures, the generator's drawing primitives and BMP output.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Rgb {
  uint8_t r, g, b;
};

using Palette = std::array<Rgb, 256>;

// Index 0 is the transparent key (RGB 0, 0, 0); index 1 is opaque black
// (RGB 1, 1, 1). Other indices: 2..15 fixed colours, then 15 hue ramps of
// 16 shades from index 16 on.
enum : uint8_t {
  kClear = 0,
  kBlack = 1,
  kWhite = 2,
  kRed = 3,
  kGreen = 4,
  kBlue = 5,
  kYellow = 6,
  kCyan = 7,
  kMagenta = 8,
  kGrey = 9,
  kDarkGrey = 10,
  kOrange = 11,
  kBrown = 12,
  kPink = 13,
  kSky = 14,
  kLightGrey = 15,
};

constexpr int kHueCount = 15;
// Shade 0 is darkest, 15 lightest.
inline uint8_t ramp(int hue, int shade) {
  hue = ((hue % kHueCount) + kHueCount) % kHueCount;
  shade = shade < 0 ? 0 : shade > 15 ? 15 : shade;
  return static_cast<uint8_t>(16 + hue * 16 + shade);
}

const Palette& base_palette();
// The palette of palette block 1..15: a tinted copy of the base; block 15 is
// the near-white hit flash. Entry 0 stays the key and no other entry becomes it.
Palette tinted_palette(int block);

class Image {
 public:
  Image(int w, int h, uint8_t fill = kClear) : w_(w), h_(h), px_(size_t(w) * h, fill) {}
  int width() const { return w_; }
  int height() const { return h_; }
  uint8_t at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  void set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[size_t(y) * w_ + x] = c;
  }
  void fill_rect(int x, int y, int w, int h, uint8_t c);
  void frame_rect(int x, int y, int w, int h, uint8_t c);
  void line(int x0, int y0, int x1, int y1, uint8_t c);
  void disc(int cx, int cy, int r, uint8_t c);
  void ring(int cx, int cy, int r, uint8_t c);
  // Filled ellipse with radii rx, ry (either may be 0).
  void ellipse(int cx, int cy, int rx, int ry, uint8_t c);
  // Filled triangle.
  void triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t c);
  // A line r pixels thick on each side of its centre.
  void stroke(int x0, int y0, int x1, int y1, int r, uint8_t c);
  // Gives every clear pixel next to a drawn one (4-neighbours) colour c.
  void outline(uint8_t c);
  // Text in the 5 x 7 font, `scale` pixels per font dot, 6 * scale per char;
  // a new line every `line` dots (9 when 0).
  void text(int x, int y, const std::string& s, uint8_t c, int scale = 1, int line = 0);
  // Same, with a 1-dot opaque-black shadow for legibility over pictures.
  void text_shadow(int x, int y, const std::string& s, uint8_t c, int scale = 1, int line = 0);
  // The w x h block at (sx, sy) of `src`, its clear pixels left out, drawn
  // with its top-left at (x, y), `scale` pixels per source pixel.
  void stamp(int x, int y, const Image& src, int sx, int sy, int w, int h, int scale = 1);
  // Digits in the 3 x 5 font, 4 pixels per digit.
  void small_number(int x, int y, int value, uint8_t c);
  const std::vector<uint8_t>& pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

int text_width(const std::string& s, int scale = 1);

// The font's right-pointing triangle: the mark of the button that steps on.
constexpr char kStepMark = '\x10';

// Uncompressed 8-bit BMP file bytes (bottom-up rows padded to 4 bytes).
std::vector<uint8_t> encode_bmp(const Image& img, const Palette& pal);

}  // namespace datagen
