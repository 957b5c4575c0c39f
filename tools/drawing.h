// The pieces the generator's figures and plane pictures are drawn with:
// shaded bodies, eyes, glows and bursts, outlines, panels and centred text.
#pragma once
#include <cstdint>
#include <string>

#include "tools/image.h"

namespace datagen {

// Three shades of one hue.
struct Tone {
  uint8_t dark, mid, light;
};
Tone tone(int hue, int mid = 8);

// An eye of radius r with its pupil towards (dx, dy).
void eye(Image& f, int x, int y, int r, int dx = -1, int dy = 0, uint8_t white = kWhite, uint8_t pupil = kBlack);
// A shaded ellipse.
void body(Image& f, int cx, int cy, int rx, int ry, const Tone& t);
// The figure outlined in black.
Image outlined(Image f);
// The figure thinned out by a dither: level 0 to 4.
void dissolve(Image& f, int level);
void glow(Image& f, int cx, int cy, int r, const Tone& t);
void burst(Image& f, int cx, int cy, int core, int len, int n, int turn, uint8_t spike, uint8_t mid, uint8_t hot);

// A framed panel of one hue.
void panel(Image& img, int x, int y, int w, int h, int hue);
// Shadowed text centred on cx.
void centred(Image& img, int cx, int y, const std::string& s, uint8_t c, int scale = 1);
// Hills rising from the row `base` over w columns from x0, at most amp
// high; `seed` picks their shape.
void hills(Image& img, int x0, int w, int base, int amp, int seed, uint8_t c);
// n single-pixel stars scattered over a w x h area.
void stars(Image& img, int x0, int y0, int w, int h, int n, uint8_t c);
// A five-pointed star of radius 13, lit or dark.
void star(Image& img, int cx, int cy, bool lit);
// The figure with its bottom centre at (cx, foot), its clear pixels left
// out.
void stand_figure(Image& img, const Image& f, int cx, int foot);
// A key of the keyboard, 11 pixels high, with its name on it; its width.
int key_cap(Image& img, int x, int y, const std::string& name);
// "X" and the step mark, shadowed, in yellow: the button that steps on.
void step_mark(Image& img, int x, int y);

}  // namespace datagen
