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

void stand_figure(Image& img, const Image& f, int cx, int foot) {
  img.stamp(cx - f.width() / 2, foot - f.height(), f, 0, 0, f.width(), f.height());
}

int key_cap(Image& img, int x, int y, const std::string& name) {
  const int w = text_width(name) + 5;
  img.fill_rect(x + 1, y, w - 2, 11, kLightGrey);
  img.fill_rect(x, y + 1, w, 9, kLightGrey);
  img.fill_rect(x + 1, y + 9, w - 2, 2, kGrey);
  img.line(x + 1, y + 11, x + w - 2, y + 11, kBlack);
  img.text(x + 3, y + 2, name, kBlack);
  return w;
}

void step_mark(Image& img, int x, int y) { img.text_shadow(x, y, std::string("X ") + kStepMark, kYellow); }

// Hills of height h(x) rising from the row `base`.
void hills(Image& img, int x0, int w, int base, int amp, int seed, uint8_t c) {
  for (int x = x0; x < x0 + w; ++x) {
    const double t = x * 0.0245 + seed;
    const int h = amp / 2 + int(std::lround(amp / 2.0 * (0.6 * std::sin(t) + 0.4 * std::sin(t * 2.3 + seed))));
    img.fill_rect(x, base - h, 1, h, c);
  }
}

void stars(Image& img, int x0, int y0, int w, int h, int n, uint8_t c) {
  for (int k = 1; k <= n; ++k) img.set(x0 + (k * 137) % w, y0 + (k * 71) % h, c);
}

// A five-pointed star, lit or dark.
void star(Image& img, int cx, int cy, bool lit) {
  const uint8_t rim = lit ? ramp(2, 10) : ramp(10, 4), core = lit ? ramp(2, 15) : ramp(10, 6);
  for (int p = 0; p < 5; ++p) {
    const double a = -3.14159265 / 2 + p * 2 * 3.14159265 / 5;
    img.triangle(cx + int(std::lround(std::cos(a) * 13)), cy + int(std::lround(std::sin(a) * 13)),
                 cx + int(std::lround(std::cos(a + 0.6) * 5)), cy + int(std::lround(std::sin(a + 0.6) * 5)),
                 cx + int(std::lround(std::cos(a - 0.6) * 5)), cy + int(std::lround(std::sin(a - 0.6) * 5)), rim);
  }
  img.disc(cx, cy, 5, core);
  if (lit) img.disc(cx - 1, cy - 1, 2, kWhite);
}

}  // namespace datagen
