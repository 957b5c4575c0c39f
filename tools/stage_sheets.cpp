// A stage's definition sheet: the background tiles, the status display's
// sprites, the small objects (waves, shots, bursts, coins) and the enemies
// the sheet holds before any transfer.
#include "tools/pictures.h"

#include <cmath>

#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

// ---- sprite sets --------------------------------------------------------

void stage_sprite_set(Image& img, int sb) {
  for (int k : {0, 1, 2, 3, 4, 27}) clear_cell(img, sb + k);
  // Arrows towards enemies outside the view (drawn mirrored or flipped for
  // the other sides): +2 up and right, +3 right, +4 up (also the door sign,
  // flipped to point down at the door).
  {
    int x, y;
    cell_origin(sb + 2, x, y);
    for (int d = 0; d < 3; ++d) img.line(x + 2 + d, y + 13, x + 12, y + 3 + d, kWhite);
    img.fill_rect(x + 7, y + 2, 7, 2, kWhite), img.fill_rect(x + 12, y + 2, 2, 7, kWhite);
    cell_origin(sb + 3, x, y);
    img.fill_rect(x + 1, y + 6, 9, 4, kWhite);
    for (int d = 0; d < 6; ++d) img.line(x + 9 + d, y + 2 + d, x + 9 + d, y + 13 - d, kWhite);
    cell_origin(sb + 4, x, y);
    img.fill_rect(x + 6, y + 6, 4, 9, kWhite);
    for (int d = 0; d < 6; ++d) img.line(x + 2 + d, y + 9 - d, x + 13 - d, y + 9 - d, kWhite);
  }
  // Life icon: a small head and body.
  {
    int x, y;
    cell_origin(sb + 0, x, y);
    img.disc(x + 8, y + 5, 3, kPink);
    img.fill_rect(x + 5, y + 9, 7, 6, kRed);
    img.frame_rect(x + 5, y + 9, 7, 6, kBlack);
  }
  {
    int x, y;  // power-level marker: a small upward triangle
    cell_origin(sb + 1, x, y);
    for (int d = 0; d < 5; ++d) img.line(x + 8 - d, y + 4 + d, x + 8 + d, y + 4 + d, kYellow);
  }
  arrow_cell(img, sb + 5, kWhite);  // cursor and combo-timer mark
  digit_cells(img, sb + 6, kWhite);
  {
    // Bonus banner piece, behind the bonus digits: one colour over every
    // row the digits take (1 to 15), its lit edge on the row above them.
    int x, y;
    cell_origin(sb + 27, x, y);
    img.fill_rect(x, y, 16, 16, ramp(3, 6));
    img.line(x, y, x + 15, y, ramp(3, 11));
  }
}

namespace {

// ---- small sprites of every stage sheet

// A crescent of the blade wave, 32 x 16, bulging to the right; frames 0..3
// grow and fade.
Image wave_figure(int frame) {
  Image f(32, 16);
  const int r = 9 + frame;
  const uint8_t edge = frame < 3 ? uint8_t(kWhite) : ramp(8, 12), fill = frame < 2 ? ramp(8, 13) : ramp(8, 9);
  for (int y = -7; y <= 7; ++y)
    for (int x = -r; x <= r; ++x) {
      int d = x * x + y * y * (r * r) / 49;
      int inner = (x + 5) * (x + 5) + y * y * (r * r) / 49;
      if (d <= r * r && inner > r * r && x > -2) f.set(8 + x, 8 + y, inner <= (r + 3) * (r + 3) ? edge : fill);
    }
  for (int k = 0; k < 3 + frame; ++k) f.set(4 + 3 * k, (k * 5) % 14 + 1, ramp(8, 14));
  return f;
}

void stage_object_set(Image& img, int sb) {
  int x, y;
  // +16..+24 and +26 take the player's, the blade's and the bomb gauge's
  // patterns by transfer; until the first one they show the standing pose,
  // the blade's first frame and the empty gauge.
  {
    const Image jiki = jiki_sheet();
    auto copy = [&](int to, int from) {
      cell_origin(from, x, y);
      copy_cell(img, sb + to, jiki, x, y);
    };
    for (int k = 0; k < 6; ++k) copy(16 + k, k);
    for (int k = 0; k < 3; ++k) copy(22 + k, 84 + k);
    copy(26, 99);
  }
  // +25: the sparkle of a full bomb charge and of collected points.
  clear_cell(img, sb + 25);
  cell_origin(sb + 25, x, y);
  img.stroke(x + 8, y + 1, x + 8, y + 15, 0, kWhite), img.stroke(x + 1, y + 8, x + 15, y + 8, 0, kWhite);
  img.line(x + 4, y + 4, x + 12, y + 12, kYellow), img.line(x + 12, y + 4, x + 4, y + 12, kYellow);
  img.disc(x + 8, y + 8, 2, kWhite);
  // +28..+35: the blade wave in four frames of two cells (also the dash's
  // after-image and the muzzle flash).
  for (int k = 0; k < 4; ++k) place(img, outlined(wave_figure(k)), {sb + 28 + 2 * k, sb + 29 + 2 * k}, 2);
  // +36, +37: a small blue orb (ring piece, small bullet), unlike a coin;
  // its ticks let +37 also serve as the mark of an enemy inside the view.
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    glow(f, 8, 8, 4 + k, tone(8, 9));
    f.set(8, 1 + k, kWhite), f.set(8, 14 - k, kWhite), f.set(1 + k, 8, kWhite), f.set(14 - k, 8, kWhite);
    place(img, outlined(f), {sb + 36 + k}, 1);
  }
  // +38..+41: a tall flame, tip cell over core cell, in two frames.
  for (int k = 0; k < 2; ++k) {
    Image f(16, 32);
    const Tone fire = tone(1, 9);
    f.ellipse(8, 22, 6, 7, fire.mid);
    f.triangle(2, 21, 14, 21, 8 + (k ? 2 : -2), 2, fire.mid);
    f.triangle(4, 22, 12, 22, 8 + (k ? -1 : 1), 8, ramp(3, 12));
    f.ellipse(8, 23, 3, 4, ramp(3, 14));
    f.disc(8, 24, 2, kWhite);
    place(img, outlined(f), {sb + 38 + 2 * k, sb + 39 + 2 * k}, 1);
  }
  // +42..+46: a small burst growing over five frames, the last one fading.
  for (int k = 0; k < 5; ++k) {
    Image f(16, 16);
    if (k < 4)
      burst(f, 8, 8, 1 + k, 3 + k + (k > 1), 8, k, ramp(2, 13), ramp(1, 11), kWhite);
    else
      f.ring(8, 8, 7, ramp(2, 10)), f.ring(8, 8, 5, ramp(1, 7));
    place(img, k < 4 ? outlined(f) : f, {sb + 42 + k}, 1);
  }
  // +47..+62: a large burst of 2 x 2 cells in four frames: flash, fire
  // ball, smoke, fading smoke ring.
  for (int k = 0; k < 4; ++k) {
    Image f(32, 32);
    switch (k) {
      case 0: burst(f, 16, 16, 6, 11, 12, 0, kWhite, ramp(3, 13), kWhite); break;
      case 1:
        burst(f, 16, 16, 11, 15, 10, 1, ramp(2, 13), ramp(1, 10), ramp(3, 14));
        f.disc(16, 16, 5, kWhite);
        break;
      case 2:
        for (int j = 0; j < 7; ++j)
          f.disc(16 + int(std::lround(std::cos(j * 0.9) * 8)), 16 + int(std::lround(std::sin(j * 0.9) * 8)), 6,
                 j % 2 ? ramp(1, 8) : uint8_t(kGrey));
        f.disc(16, 16, 7, ramp(1, 11));
        f.disc(15, 15, 3, ramp(3, 14));
        break;
      default:
        for (int j = 0; j < 8; ++j)
          f.disc(16 + int(std::lround(std::cos(j * 0.8) * 12)), 16 + int(std::lround(std::sin(j * 0.8) * 12)), 3,
                 j % 2 ? kGrey : kDarkGrey);
        break;
    }
    place_grid(img, k < 3 ? outlined(f) : f, sb + 47 + 4 * k, 2, 2, 2);
  }
  // +63, +64: the coin, face on and turning.
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    const Tone gold = tone(2, 9);
    f.ellipse(8, 8, k ? 3 : 6, 6, gold.dark);
    f.ellipse(8, 8, k ? 2 : 5, 5, gold.mid);
    if (!k) f.ring(8, 8, 3, ramp(1, 8)), f.line(8, 6, 8, 10, ramp(1, 6));
    f.set(k ? 7 : 5, 4, kWhite), f.set(k ? 7 : 4, 5, gold.light);
    place(img, outlined(f), {sb + 63 + k}, 1);
  }
  // +65, +66: a little freed critter hopping, facing left.
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    const Tone fur = tone(9, 10);
    body(f, 9, 10 - k, 5, 4, fur);
    f.disc(4, 7 - k, 3, fur.mid);
    f.line(3, 3 - k, 4, 5 - k, fur.dark), f.line(6, 3 - k, 6, 5 - k, fur.dark);
    eye(f, 3, 7 - k, 1);
    f.line(14, 9 - k, 15, 6 - k, fur.dark);
    if (k)
      f.line(6, 13, 4, 15, fur.dark), f.line(11, 13, 13, 15, fur.dark);
    else
      f.line(6, 14, 6, 15, fur.dark), f.line(11, 14, 11, 15, fur.dark);
    place(img, outlined(f), {sb + 65 + k}, 1);
  }
  // +67, +68: a small twinkling spark (also the late-frame mark).
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    int r = k ? 4 : 6;
    f.line(8, 8 - r, 8, 8 + r, ramp(3, 14)), f.line(8 - r, 8, 8 + r, 8, ramp(3, 14));
    const int d = r / 2;
    f.line(8 - d, 8 - d, 8 + d, 8 + d, ramp(2, 12)), f.line(8 + d, 8 - d, 8 - d, 8 + d, ramp(2, 12));
    f.disc(8, 8, 1, kWhite);
    place(img, outlined(f), {sb + 67 + k}, 1);
  }
  // +69..+71: pieces of a needle shot: upright, rising to the right, flat.
  {
    const uint8_t hot = ramp(0, 13), core = kWhite;
    Image v(16, 16), d(16, 16), h(16, 16);
    v.stroke(8, 2, 8, 13, 1, hot), v.line(8, 3, 8, 12, core);
    d.stroke(12, 3, 3, 12, 1, hot), d.line(11, 4, 4, 11, core);
    h.stroke(2, 8, 13, 8, 1, hot), h.line(3, 8, 12, 8, core);
    place(img, outlined(v), {sb + 69}, 1);
    place(img, outlined(d), {sb + 70}, 1);
    place(img, outlined(h), {sb + 71}, 1);
  }
  // +72, +73: the upper half of a tall lance (the draw flips it for the
  // lower half), in two glows.
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    f.triangle(8, 0, 4 - k, 15, 12 + k, 15, ramp(13, 10 + k));
    f.triangle(8, 3, 7, 15, 9, 15, kWhite);
    place(img, outlined(f), {sb + 72 + k}, 1);
  }
  // +74..+77: a spinning four-pointed star in four turns.
  for (int k = 0; k < 4; ++k) {
    Image f(16, 16);
    for (int p = 0; p < 4; ++p) {
      double a = p * 3.14159265 / 2 + k * 3.14159265 / 8;
      int tx = 8 + int(std::lround(std::cos(a) * 7)), ty = 8 + int(std::lround(std::sin(a) * 7));
      int lx = 8 + int(std::lround(std::cos(a + 0.8) * 3)), ly = 8 + int(std::lround(std::sin(a + 0.8) * 3));
      int rx = 8 + int(std::lround(std::cos(a - 0.8) * 3)), ry = 8 + int(std::lround(std::sin(a - 0.8) * 3));
      f.triangle(tx, ty, lx, ly, rx, ry, ramp(12, 12));
    }
    f.disc(8, 8, 2, kWhite);
    place(img, outlined(f), {sb + 74 + k}, 1);
  }
  // +78, +79: a round bullet, pulsing.
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    f.disc(8, 8, 4 + k, ramp(0, 11));
    f.disc(8, 8, 3 + k, ramp(1, 13));
    f.disc(7, 7, 1 + k, kWhite);
    place(img, outlined(f), {sb + 78 + k}, 1);
  }
}

// The "x" in front of a combo multiplier.
void times_cell(Image& img, int n) {
  Image f(16, 16);
  f.stroke(5, 6, 12, 13, 1, kYellow), f.stroke(12, 6, 5, 13, 1, kYellow);
  place(img, outlined(f), {n}, 1);
}

}  // namespace

Image stage_definition(const StageLayout& s) {
  const int hue = stage_hue(s.number);
  Image img = build_sheet(256, hue, [&](Image& sheet, int n) {
    if (n >= s.sprite_base) return false;
    bg_pattern_cell(sheet, n, n, hue, 0);
    return true;
  });
  stage_sprite_set(img, s.sprite_base);
  stage_object_set(img, s.sprite_base);
  stage_enemy_set(img, s.number);
  // The lead cell of the combo multiplier, where the stage has one of its
  // own (elsewhere the multiplier leads with the coin).
  if (s.number == 1 || s.number == 4) times_cell(img, 224);
  if (s.number == 5) times_cell(img, 248);
  return img;
}

}  // namespace datagen
