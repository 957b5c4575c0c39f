// The pieces the generator's figures and plane pictures are drawn with.
#include "tools/drawing.h"

#include <cmath>

namespace datagen {

Tone tone(int hue, int mid) { return Tone{ramp(hue, mid - 5), ramp(hue, mid), ramp(hue, mid + 5)}; }

// An eye of radius r with its pupil towards (dx, dy).
void eye(Image& f, int x, int y, int r, int dx, int dy, uint8_t white, uint8_t pupil) {
  f.disc(x, y, r, white);
  if (r <= 1) {
    f.set(x + dx, y + dy, pupil);
    return;
  }
  f.disc(x + dx * (r / 2), y + dy * (r / 2), r / 2, pupil);
}

// A shaded body: the ellipse in the mid tone with a light spot up and left
// and a dark band along the bottom.
void body(Image& f, int cx, int cy, int rx, int ry, const Tone& t) {
  f.ellipse(cx, cy, rx, ry, t.dark);
  f.ellipse(cx, cy - 1, rx - 1 > 0 ? rx - 1 : 0, ry - 2 > 0 ? ry - 2 : 0, t.mid);
  f.ellipse(cx - rx / 3, cy - ry / 3, rx / 3, ry / 3, t.light);
}

Image outlined(Image f) {
  f.outline(kBlack);
  return f;
}

// Clears every pixel whose dither rank is below `level` of 4: a figure
// fading out in steps.
void dissolve(Image& f, int level) {
  static const int kRank[4][4] = {{0, 2, 0, 3}, {3, 1, 2, 1}, {0, 2, 0, 3}, {2, 1, 3, 1}};
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x)
      if (kRank[y & 3][x & 3] < level) f.set(x, y, kClear);
}

// A round glow of radius r: white core, light then mid tone outside.
void glow(Image& f, int cx, int cy, int r, const Tone& t) {
  f.disc(cx, cy, r, t.mid);
  if (r > 1) f.disc(cx, cy, r - 1 - r / 4, t.light);
  if (r > 2) f.disc(cx - r / 4, cy - r / 4, r / 3, kWhite);
}

// A burst of n spikes of length len around a core of radius core.
void burst(Image& f, int cx, int cy, int core, int len, int n, int turn, uint8_t spike, uint8_t mid, uint8_t hot) {
  for (int k = 0; k < n; ++k) {
    double a = (k * 2.0 * 3.14159265 / n) + turn * 0.2;
    int x1 = cx + int(std::lround(std::cos(a) * len)), y1 = cy + int(std::lround(std::sin(a) * len));
    f.stroke(cx, cy, x1, y1, k % 2 ? 0 : 1, spike);
  }
  f.disc(cx, cy, core, mid);
  if (core > 2) f.disc(cx, cy, core - 2, hot);
}

void panel(Image& img, int x, int y, int w, int h, int hue) {
  img.fill_rect(x, y, w, h, ramp(hue, 2));
  img.frame_rect(x, y, w, h, ramp(hue, 12));
  img.frame_rect(x + 2, y + 2, w - 4, h - 4, ramp(hue, 7));
}

void centred(Image& img, int cx, int y, const std::string& s, uint8_t c, int scale) {
  img.text_shadow(cx - (text_width(s, scale) - scale) / 2, y, s, c, scale);
}

}  // namespace datagen
