// The bosses' transfer sheets: each boss's poses, its shots and pieces,
// its hit-point gauge and the big coins it scatters.
#include "tools/pictures.h"

#include <cmath>
#include <vector>

#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// The hit-point gauge of a boss: the end cap, segments filled by 0..15
// sixteenths and a full segment (18 cells from `first`).
void gauge_cells(Image& img, int first) {
  for (int k = 0; k < 18; ++k) {
    Image f(16, 16);
    if (k == 0) {
      f.fill_rect(0, 4, 16, 8, kBlack);
      f.disc(6, 8, 4, ramp(0, 10));
      f.set(5, 7, kWhite), f.set(7, 7, kWhite);
      f.fill_rect(12, 5, 4, 6, kDarkGrey);
    } else {
      int fill = k == 17 ? 16 : k - 1;
      f.fill_rect(0, 4, 16, 8, kBlack);
      f.fill_rect(0, 6, 16, 4, kDarkGrey);
      if (fill > 0) f.fill_rect(0, 6, fill, 4, ramp(0, 10)), f.fill_rect(0, 6, fill, 1, ramp(2, 13));
    }
    place(img, f, {first + k}, 1);
  }
}

// The big coins a beaten boss scatters: 16 x 16, face on and turning.
void big_coin_cells(Image& img, int first) {
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    const Tone gold = tone(2, 10);
    f.ellipse(8, 8, k ? 4 : 7, 7, gold.dark);
    f.ellipse(8, 8, k ? 3 : 6, 6, gold.mid);
    if (!k) {
      f.triangle(8, 3, 5, 11, 11, 11, gold.light);
      f.triangle(8, 13, 5, 5, 11, 5, gold.light);
    }
    f.set(k ? 7 : 4, 4, kWhite), f.set(k ? 7 : 5, 3, kWhite);
    place(img, outlined(f), {first + k}, 1);
  }
}

// Stage 1: a frog king seen from the front, 64 x 128, squashed (1) or not.
Image frog_king(int k) {
  Image f(64, 128);
  const Tone skin = tone(5, 7), gold = tone(2, 10);
  const int cy = 84 + 4 * k, rx = 28 + 3 * k, ry = 34 - 4 * k;
  f.ellipse(12, 122, 11, 5, skin.dark), f.ellipse(51, 122, 11, 5, skin.dark);
  body(f, 32, cy, rx, ry, skin);
  f.ellipse(32, cy + 10, rx - 10, ry - 12, ramp(4, 13));
  eye(f, 16, cy - ry + 4, 9, 0, 1), eye(f, 47, cy - ry + 4, 9, 0, 1);
  f.stroke(14, cy + 2, 50, cy + 2, 0, skin.dark);
  f.stroke(14, cy + 2, 10, cy - 2, 0, skin.dark), f.stroke(50, cy + 2, 54, cy - 2, 0, skin.dark);
  f.stroke(6, cy + 10, 2, cy + 24, 2, skin.mid), f.stroke(57, cy + 10, 61, cy + 24, 2, skin.mid);
  // The crown on top of the head.
  const int top = cy - ry - 22;
  f.fill_rect(20, top + 12, 24, 8, gold.mid);
  for (int i = 0; i < 3; ++i) f.triangle(20 + 10 * i, top + 12, 24 + 8 * i, top, 28 + 8 * i, top + 12, gold.mid);
  f.fill_rect(20, top + 17, 24, 3, gold.dark);
  f.disc(32, top + 15, 2, kRed), f.disc(24, top + 15, 1, ramp(9, 12)), f.disc(40, top + 15, 1, ramp(9, 12));
  return outlined(f);
}

// Stage 2: a winged dragon, 96 x 128 facing left, wings up (0), level (1),
// down (2); and the same seen from the front with its wings spread, whose
// left half (48 x 128) the draw mirrors.
void dragon_head(Image& f, int hx, int hy, const Tone& skin, bool front) {
  f.disc(hx, hy, 12, skin.mid);
  f.triangle(hx - 6, hy - 8, hx - 2, hy - 22, hx + 2, hy - 9, kLightGrey);
  if (front) {
    f.triangle(hx + 6, hy - 8, hx + 2, hy - 22, hx - 2, hy - 9, kLightGrey);
    eye(f, hx - 6, hy - 1, 3, 0, 1, kYellow), eye(f, hx + 6, hy - 1, 3, 0, 1, kYellow);
    f.ellipse(hx, hy + 9, 6, 5, skin.dark);
    f.set(hx - 2, hy + 9, kBlack), f.set(hx + 2, hy + 9, kBlack);
  } else {
    f.ellipse(hx - 14, hy + 4, 9, 5, skin.mid);
    f.line(hx - 22, hy + 6, hx - 8, hy + 7, kBlack);
    f.set(hx - 20, hy + 2, kBlack);
    eye(f, hx - 4, hy - 2, 3, -1, 0, kYellow);
  }
}

Image dragon_side(int k) {
  Image f(96, 128);
  const Tone skin = tone(9, 7), wing = tone(10, 5), belly = tone(3, 11);
  // Tail, legs, body, wing, neck and head.
  f.stroke(74, 84, 94, 100, 4, skin.dark);
  f.triangle(90, 94, 95, 110, 84, 104, kLightGrey);
  for (int i = 0; i < 2; ++i) {
    int x = 46 + 16 * i;
    f.stroke(x, 90, x - 4, 116, 3, skin.dark);
    for (int t = -1; t <= 1; ++t) f.line(x - 4, 116, x - 8 + 4 * t + 4, 122, kLightGrey);
  }
  body(f, 56, 80, 26, 18, skin);
  f.ellipse(50, 88, 16, 8, belly.mid);
  const int tip_y = k == 0 ? 2 : (k == 1 ? 44 : 96);
  f.triangle(44, 70, 80, 66, 70 - 8 * k, tip_y, wing.mid);
  f.triangle(60, 68, 80, 66, 92, tip_y + 10, wing.dark);
  f.line(44, 70, 70 - 8 * k, tip_y, wing.light), f.line(70 - 8 * k, tip_y, 92, tip_y + 10, wing.light);
  f.stroke(38, 74, 24, 52, 7, skin.mid);
  dragon_head(f, 22, 46, skin, false);
  return outlined(f);
}

Image dragon_front(int k) {
  Image f(96, 128);
  const Tone skin = tone(9, 7), wing = tone(10, 5), belly = tone(3, 11);
  const int tip_y = k == 0 ? 4 : (k == 1 ? 30 : 60);
  for (int side = 0; side < 2; ++side) {
    int d = side ? 1 : -1;
    f.triangle(48 + d * 14, 56, 48 + d * 18, 96, 48 + d * 46, tip_y, wing.mid);
    f.line(48 + d * 14, 56, 48 + d * 46, tip_y, wing.light);
    f.line(48 + d * 18, 96, 48 + d * 46, tip_y, wing.dark);
    f.stroke(48 + d * 10, 96, 48 + d * 12, 120, 3, skin.dark);
  }
  body(f, 48, 78, 18, 26, skin);
  f.ellipse(48, 84, 10, 18, belly.mid);
  dragon_head(f, 48, 32, skin, true);
  return outlined(f);
}

// Stage 3: a knight, 48 x 64 facing right, in twelve poses: 0 and 1 stand,
// 2 crouches, 3 and 4 dash, 5 and 6 are in the air, 7 and 8 throw, 9 to 11
// walk.
Image knight(int pose) {
  Image f(48, 64);
  const Tone armour = tone(0, 7), steel = Tone{kDarkGrey, kGrey, kLightGrey}, cape = tone(11, 5);
  int lean = 0, drop = 0, stride = 0, arm = 0;  // arm: 0 sword down, 1 forward, 2 raised back, 3 thrown forward
  bool tuck = false;
  switch (pose) {
    case 1: drop = 1; break;
    case 2: drop = 8, stride = 4; break;
    case 3: lean = 6, stride = 9, arm = 1; break;
    case 4: lean = 7, stride = 6, arm = 1; break;
    case 5: tuck = true, arm = 2; break;
    case 6: tuck = true, drop = 2, arm = 2; break;
    case 7: arm = 2; break;
    case 8: arm = 3; break;
    case 9: stride = 5; break;
    case 10: stride = 0; break;
    case 11: stride = -5; break;
    default: break;
  }
  const int hx = 24 + lean, hy = 12 + drop;
  // Cape behind, legs, body, head.
  f.triangle(hx - 6, hy + 8, hx - 14 - lean, 52, hx + 2, 50, cape.mid);
  if (tuck) {
    f.stroke(20, 42 + drop, 16, 50, 2, steel.mid), f.stroke(28, 42 + drop, 32, 50, 2, steel.mid);
  } else {
    f.stroke(21 + lean / 2, 40 + drop, 21 - stride, 61, 2, steel.mid);
    f.stroke(27 + lean / 2, 40 + drop, 27 + stride, 61, 2, steel.dark);
    f.fill_rect(18 - stride, 60, 6, 4, steel.dark), f.fill_rect(25 + stride, 60, 7, 4, steel.dark);
  }
  f.fill_rect(hx - 8, hy + 8, 16, 22 - drop / 2, armour.mid);
  f.fill_rect(hx - 8, hy + 8, 5, 22 - drop / 2, armour.light);
  f.fill_rect(hx - 8, hy + 24 - drop / 2, 16, 3, ramp(2, 10));
  f.disc(hx, hy, 8, steel.mid);
  f.fill_rect(hx, hy - 1, 8, 3, kBlack);
  f.set(hx + 4, hy, kRed), f.set(hx + 5, hy, kRed);
  f.triangle(hx - 2, hy - 8, hx - 10, hy - 13, hx + 2, hy - 11, kRed);
  // The sword arm.
  const int sx = hx + 6, sy = hy + 12;
  int ex, ey;
  switch (arm) {
    case 1: ex = sx + 10, ey = sy + 1; break;
    case 2: ex = sx - 6, ey = sy - 12; break;
    case 3: ex = sx + 9, ey = sy - 8; break;
    default: ex = sx + 4, ey = sy + 8; break;
  }
  f.stroke(sx, sy, ex, ey, 1, armour.dark);
  if (arm == 1)
    f.stroke(ex, ey, 47, ey, 0, kWhite), f.stroke(ex, ey + 1, 46, ey + 1, 0, steel.light);
  else if (arm == 0)
    f.stroke(ex, ey, ex + 6, ey + 16, 0, kWhite);
  else if (arm == 2)
    f.disc(ex, ey - 2, 4, kBlack), f.set(ex + 1, ey - 7, kYellow);
  return outlined(f);
}

// Stage 3: the knight's challenge, a speech balloon of six cells and the
// tail under its first one.
void balloon_cells(Image& img, int first, int tail) {
  Image f(96, 16), t(16, 16);
  f.fill_rect(1, 1, 94, 14, kWhite);
  f.frame_rect(0, 0, 96, 16, kBlack);
  f.text((96 - (text_width("EN GARDE!") - 1)) / 2, 4, "EN GARDE!", kBlack);
  t.triangle(3, 0, 12, 0, 2, 12, kWhite);
  t.line(3, 0, 2, 12, kBlack), t.line(12, 0, 2, 12, kBlack);
  std::vector<int> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(first + i);
  place(img, f, cells, 6);
  place(img, t, {tail}, 1);
}

// Stage 3: the knight's bomb, 16 x 32: fuse and spark over the bomb.
void bomb_cells(Image& img, int first) {
  for (int k = 0; k < 2; ++k) {
    Image f(16, 32);
    f.disc(8, 23, 7, ramp(10, 3));
    f.disc(6, 21, 2, kGrey);
    f.fill_rect(6, 14, 5, 3, kDarkGrey);
    f.line(8, 13, 10 + k, 6, ramp(2, 8));
    burst(f, 10 + k, 5, 1, 3 + k, 6, k, kYellow, ramp(1, 12), kWhite);
    place(img, outlined(f), {first + 2 * k, first + 2 * k + 1}, 1);
  }
}

// Stage 4: a great ghost, 96 x 128 facing left, its tail waving.
Image great_ghost(int k) {
  Image f(96, 128);
  const Tone sheet = Tone{ramp(8, 9), ramp(8, 12), ramp(8, 14)};
  f.disc(50, 48, 40, sheet.mid);
  f.fill_rect(10, 48, 81, 40, sheet.mid);
  for (int y = 88; y < 126; ++y) {
    int w = 80 - (y - 88) * 2;
    int x0 = 10 + (y - 88) + int(std::lround(std::sin((y + 10 * k) * 0.25) * 4));
    if (w > 0) f.fill_rect(x0, y, w, 1, sheet.mid);
  }
  f.disc(38, 28, 16, sheet.light);
  f.ellipse(26, 46, 9, 12, kBlack), f.ellipse(56, 46, 9, 12, kBlack);
  f.disc(24, 44, 3, ramp(0, 12)), f.disc(54, 44, 3, ramp(0, 12));
  f.ellipse(38, 72, 12, 7 + k, ramp(9, 3));
  for (int i = 0; i < 4; ++i) f.triangle(28 + 6 * i, 66, 34 + 6 * i, 66, 31 + 6 * i, 71, kWhite);
  f.stroke(12, 64, 2, 76 - 6 * k, 5, sheet.mid);
  f.stroke(86, 64, 94, 56 + 6 * k, 5, sheet.dark);
  return outlined(f);
}

// Stage 4: the ghost's homing wisp, 32 x 32.
void wisp_cells(Image& img, int first) {
  Image f(32, 32);
  f.triangle(16, 2, 6, 20, 26, 20, ramp(8, 10));
  f.disc(16, 19, 10, ramp(8, 10));
  f.disc(16, 20, 7, ramp(8, 13));
  f.disc(16, 21, 4, kWhite);
  f.set(13, 20, kBlack), f.set(19, 20, kBlack);
  place_grid(img, outlined(f), first, 2, 2, 2);
}

// Stage 5: a sorcerer seen from the front (left half, 48 x 128, mirrored by
// the draw), fading in over poses 3 to 0; the robe's hem with the other
// foot forward; and the staff of six cells he holds at his left.
Image sorcerer(int pose, bool other_hem) {
  Image f(96, 128);
  const Tone robe = tone(12, 5), trim = tone(2, 10), skin = tone(1, 11);
  f.triangle(48, 30, 6, 127, 90, 127, robe.mid);
  f.fill_rect(8, 118, 80, 10, robe.dark);
  f.fill_rect(38, 40, 20, 88, robe.light);
  f.fill_rect(42, 40, 12, 88, trim.mid);
  f.fill_rect(20, 74, 56, 5, trim.dark);
  if (other_hem)
    f.ellipse(64, 124, 8, 4, kDarkGrey);
  else
    f.ellipse(32, 124, 8, 4, kDarkGrey);
  f.stroke(30, 50, 12, 70, 5, robe.mid), f.stroke(66, 50, 84, 70, 5, robe.mid);
  f.disc(12, 72, 4, skin.mid), f.disc(84, 72, 4, skin.mid);
  f.disc(48, 24, 18, robe.dark);
  f.triangle(30, 20, 48, -6, 66, 20, robe.dark);
  f.disc(48, 27, 11, ramp(12, 1));
  eye(f, 43, 26, 2, 0, 0, kYellow, kYellow), eye(f, 53, 26, 2, 0, 0, kYellow, kYellow);
  f.ellipse(48, 38, 6, 3, kLightGrey);
  f.outline(kBlack);
  dissolve(f, pose);
  return f;
}

Image sorcerer_staff() {
  Image f(16, 96);
  f.stroke(8, 14, 8, 95, 1, ramp(2, 5));
  f.ring(8, 8, 7, ramp(2, 10));
  f.disc(8, 8, 5, ramp(8, 11));
  f.disc(6, 6, 2, kWhite);
  return outlined(f);
}

// Stage 5: the four kinds of orb the sorcerer sends, four frames each, 2 x 2.
Image satellite(int kind, int frame) {
  Image f(32, 32);
  const Tone t = tone(kOrbHue[kind], 9);
  for (int p = 0; p < 4; ++p) {
    double a = (p + frame / 4.0) * 3.14159265 / 2;
    int x = 16 + int(std::lround(std::cos(a) * 12)), y = 16 + int(std::lround(std::sin(a) * 12));
    f.disc(x, y, 2, t.light);
  }
  glow(f, 16, 16, 9, t);
  switch (kind) {
    case 0: f.triangle(16, 8, 11, 20, 21, 20, ramp(2, 14)); break;
    case 1: f.line(16, 9, 16, 23, kWhite), f.line(10, 12, 22, 20, kWhite), f.line(22, 12, 10, 20, kWhite); break;
    case 2: f.line(18, 8, 13, 16, kWhite), f.line(13, 16, 19, 16, kWhite), f.line(19, 16, 14, 24, kWhite); break;
    default: f.disc(16, 16, 4, kBlack), f.set(15, 15, ramp(11, 12)); break;
  }
  return outlined(f);
}

// Stage 6: a horned beast in its shell. The shell (48 x 64, behind) rocks
// in two frames and cracks in two more; the beast (in front) looks out, and
// over five frames opens its jaws and shuts them.
Image shell_layer(int k) {
  Image f(48, 64);
  const Tone shell = tone(2, 6);
  const int rock = k == 1 ? 1 : 0;
  f.ellipse(24 + rock, 34, 23, 28, shell.dark);
  f.ellipse(24 + rock, 33, 21, 26, shell.mid);
  for (int r = 18; r >= 6; r -= 6) f.ring(24 + rock, 33, r, shell.dark);
  for (int i = 0; i < 5; ++i) {
    const int x = 6 + 9 * i + rock, lift = (i % 2) * 2;
    f.triangle(x, 10 + lift, x + 4, lift, x + 8, 10, kLightGrey);
  }
  if (k >= 2) {
    f.stroke(24, 8, 18, 30, 0, kBlack), f.stroke(18, 30, 28, 46, 0, kBlack), f.stroke(28, 46, 20, 62, 0, kBlack);
    if (k == 3) f.triangle(26, 10, 46, 20, 40, 44, kClear), f.triangle(4, 40, 18, 32, 14, 62, kClear);
  }
  return outlined(f);
}

Image beast_layer(int m) {
  Image f(48, 64);
  const Tone skin = tone(6, 7);
  const int open = m <= 4 ? 0 : (m <= 7 ? 2 * (m - 4) : 2 * (10 - m));
  f.stroke(10, 50, 4, 60, 3, skin.mid), f.stroke(38, 50, 44, 60, 3, skin.mid);
  for (int t = -1; t <= 1; ++t) f.line(4, 60, 2 + 2 * t, 63, kWhite), f.line(44, 60, 46 + 2 * t, 63, kWhite);
  f.disc(24, 28, 14, skin.mid);
  f.disc(20, 22, 5, skin.light);
  f.triangle(12, 20, 2, 2, 16, 15, kLightGrey), f.triangle(36, 20, 46, 2, 32, 15, kLightGrey);
  const uint8_t glowc = m >= 6 && m <= 8 ? kRed : kYellow;
  eye(f, 18, 24, 3, 0, 1, glowc), eye(f, 30, 24, 3, 0, 1, glowc);
  f.ellipse(24, 35 + open / 2, 8, 2 + open, kBlack);
  if (open) f.ellipse(24, 36 + open, 4, open / 2, ramp(0, 9));
  f.triangle(17, 33, 20, 33, 18, 36, kWhite), f.triangle(28, 33, 31, 33, 30, 36, kWhite);
  return outlined(f);
}

// Stage 6: four shell splinters.
void splinter_cells(Image& img, int first) {
  for (int k = 0; k < 4; ++k) {
    Image f(16, 16);
    const Tone shell = tone(2, 6);
    f.triangle(2 + k, 3, 13, 2 + 2 * k, 6, 13 - k, shell.mid);
    f.line(2 + k, 3, 13, 2 + 2 * k, kLightGrey);
    place(img, outlined(f), {first + k}, 1);
  }
}

// Stage 2: the dragon's homing fire ball, two frames.
void fireball_cells(Image& img, int first) {
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    glow(f, 8, 8, 5 + k, tone(13, 9));
    f.set(2, 8, ramp(13, 12)), f.set(14, 8, ramp(13, 12)), f.set(8, 2, ramp(13, 12)), f.set(8, 14, ramp(13, 12));
    place(img, outlined(f), {first + k}, 1);
  }
}

// The gauge's 18 cells from `first`, the big coins right after them.
void gauge_and_coins(Image& img, int first) {
  gauge_cells(img, first);
  big_coin_cells(img, first + 18);
}

}  // namespace

Image boss_sheet(int stage, int hue) {
  Image img = build_sheet(256, hue, [](Image&, int) { return false; });
  switch (stage) {
    case 1:
      for (int k = 0; k < 2; ++k) place_grid(img, frog_king(k), 32 * k, 4, 8, 4);
      gauge_and_coins(img, 64);
      break;
    case 2:
      for (int k = 0; k < 3; ++k) {
        place_grid(img, dragon_side(k), 48 * k, 6, 8, 6);
        place_grid(img, dragon_front(k), 144 + 24 * k, 3, 8, 3);
      }
      fireball_cells(img, 224);
      gauge_and_coins(img, 232);
      break;
    case 3:
      for (int n = 0; n < 12; ++n) place_grid(img, knight(n), 12 * n, 3, 4, 3);
      balloon_cells(img, 144, 150);
      bomb_cells(img, 152);
      gauge_and_coins(img, 160);
      break;
    case 4:
      for (int k = 0; k < 3; ++k) place_grid(img, great_ghost(k), 48 * k, 6, 8, 6);
      wisp_cells(img, 144);
      gauge_and_coins(img, 152);
      break;
    case 5: {
      for (int n = 0; n < 4; ++n) place_grid(img, sorcerer(n, false), 24 * n, 3, 8, 3);
      // The other hem: the bottom row of the full figure with the other foot.
      Image hem = sorcerer(0, true);
      for (int c = 0; c < 3; ++c) copy_cell(img, 96 + c, hem, c * kCell, 7 * kCell);
      place_grid(img, sorcerer_staff(), 99, 1, 6, 1);
      for (int kind = 0; kind < 4; ++kind)
        for (int fr = 0; fr < 4; ++fr) place_grid(img, satellite(kind, fr), 128 + 16 * kind + 4 * fr, 2, 2, 2);
      gauge_and_coins(img, 192);
      break;
    }
    case 6:
      for (int k = 0; k < 4; ++k) place_grid(img, shell_layer(k), 12 * k, 3, 4, 3);
      for (int m = 4; m <= 9; ++m) place_grid(img, beast_layer(m), 12 * m, 3, 4, 3);
      splinter_cells(img, 120);
      gauge_and_coins(img, 128);
      break;
    default: break;
  }
  return img;
}

Image boss_portrait(int stage) {
  switch (stage) {
    case 1: return frog_king(0);
    case 2: return dragon_side(0);
    case 3: return knight(7);
    case 4: return great_ghost(0);
    case 5: return sorcerer(0, false);
    default: {
      // The beast looking out of its shell, jaws open.
      Image f = shell_layer(0);
      const Image beast = beast_layer(6);
      f.stamp(0, 0, beast, 0, 0, beast.width(), beast.height());
      return f;
    }
  }
}

}  // namespace datagen
