// The enemies' pictures: each type's figure, where each stage's definition
// sheet holds them, and the enemy transfer sheets of stages 3 and 5.
#include "tools/pictures.h"

#include <cmath>
#include <vector>

#include "core/base/picture_layout.h"
#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// Figures are drawn on canvases of whole cells, outlined, and cut into the
// cells their draw code puts side by side. Creatures face left, as the
// enemy draws show their cells unmirrored when the enemy faces left.

// ENEMY_HOPPER and ENEMY_SHOOTING_HOPPER: a frog seen from the front,
// 16 x 32, crouched (0) or stretched in its hop (1).
Image hopper_figure(int k) {
  Image f(16, 32);
  const Tone skin = tone(5, 8);
  const int cy = k ? 17 : 22, ry = k ? 8 : 6;
  if (k) {
    f.stroke(4, 24, 2, 31, 1, skin.dark), f.stroke(11, 24, 13, 31, 1, skin.dark);
  } else {
    f.ellipse(3, 29, 3, 2, skin.dark), f.ellipse(12, 29, 3, 2, skin.dark);
  }
  body(f, 8, cy, 7, ry, skin);
  f.ellipse(8, cy + 2, 4, ry - 3, ramp(4, 13));
  eye(f, 4, cy - ry, 3, 0, 1), eye(f, 11, cy - ry, 3, 0, 1);
  f.line(5, cy + 1, 10, cy + 1, skin.dark);
  return outlined(f);
}

// ENEMY_WALKER: a horned beetle walking, 32 x 32.
Image walker_figure(int k) {
  Image f(32, 32);
  const Tone shell = tone(1, 7), head = tone(1, 4);
  for (int leg = 0; leg < 3; ++leg) {
    int x = 11 + 7 * leg, dx = ((leg + k) % 2) ? 3 : -3;
    f.stroke(x, 22, x + dx, 30, 0, kDarkGrey);
  }
  body(f, 19, 18, 12, 8, shell);
  f.line(19, 11, 19, 25, shell.dark);
  f.disc(7, 20, 6, head.mid);
  f.stroke(5, 16, 1, 8 + k, 1, head.dark);
  eye(f, 5, 19, 2, -1, 0, kYellow);
  return outlined(f);
}

// ENEMY_TALL_WALKER: an armoured spearman, 32 x 64, striding.
Image tall_walker_figure(int k) {
  Image f(32, 64);
  const Tone armour = tone(9, 7), steel = Tone{kDarkGrey, kGrey, kLightGrey};
  int s = k ? 3 : -3;
  f.stroke(14, 40, 12 + s, 61, 2, armour.dark), f.stroke(20, 40, 22 - s, 61, 2, armour.dark);
  f.fill_rect(9 + s, 60, 6, 4, steel.dark), f.fill_rect(19 - s, 60, 6, 4, steel.dark);
  f.fill_rect(9, 18, 15, 23, armour.mid);
  f.fill_rect(9, 18, 4, 23, armour.light);
  f.fill_rect(9, 36, 15, 4, ramp(2, 9));
  f.disc(16, 10, 7, steel.mid);
  f.fill_rect(9, 9, 8, 3, kBlack);
  f.set(11, 10, kRed), f.set(12, 10, kRed);
  f.triangle(16, 0, 20, 4, 22, 2, kRed);
  f.stroke(5, 2, 7, 60, 0, ramp(2, 5));
  f.triangle(5, 0, 2, 6, 8, 6, steel.light);
  f.stroke(10, 24, 6, 30 + k, 1, armour.dark);
  return outlined(f);
}

// ENEMY_PATROLLER: a wasp, 32 x 32, wings up (0), level (1), down (2).
Image patroller_figure(int k) {
  Image f(32, 32);
  const Tone wing = Tone{ramp(8, 11), ramp(8, 13), kWhite};
  const int wy = k == 0 ? 5 : (k == 1 ? 9 : 13);
  f.ellipse(17, wy, 8, 4, wing.mid);
  f.ellipse(15, wy, 4, 2, wing.light);
  body(f, 19, 19, 9, 6, tone(3, 9));
  for (int x = 15; x <= 25; x += 4) f.stroke(x, 14, x, 24, 0, kBlack);
  f.triangle(27, 17, 27, 22, 31, 20, kDarkGrey);
  f.disc(8, 17, 5, ramp(3, 6));
  eye(f, 6, 16, 2, -1, 0, kRed);
  f.line(6, 12, 3, 8, kBlack), f.line(9, 12, 8, 7, kBlack);
  f.line(10, 22, 8, 27 + (k & 1), kBlack), f.line(14, 24, 13, 28, kBlack);
  return outlined(f);
}

// ENEMY_DRIFTER (and ENEMY_STALKER where the two share their cells): a
// bat, 32 x 32, wings up (0) or down (1).
Image drifter_figure(int k) {
  Image f(32, 32);
  const Tone fur = tone(11, 6), wing = tone(12, 4);
  if (k == 0) {
    f.triangle(14, 14, 1, 1, 5, 18, wing.mid), f.triangle(18, 14, 31, 1, 27, 18, wing.mid);
    f.line(1, 1, 5, 18, wing.light), f.line(31, 1, 27, 18, wing.light);
  } else {
    f.triangle(13, 13, 0, 24, 9, 27, wing.mid), f.triangle(19, 13, 31, 24, 23, 27, wing.mid);
    f.line(0, 24, 9, 27, wing.light), f.line(31, 24, 23, 27, wing.light);
  }
  body(f, 16, 17, 7, 7, fur);
  f.triangle(10, 12, 11, 5, 14, 11, fur.mid), f.triangle(18, 11, 21, 5, 22, 12, fur.mid);
  eye(f, 12, 15, 2, -1, 0, kYellow, kRed), eye(f, 19, 15, 2, -1, 0, kYellow, kRed);
  f.set(14, 20, kWhite), f.set(17, 20, kWhite);
  return outlined(f);
}

// ENEMY_CHASER: a red imp running, 32 x 48.
Image chaser_figure(int k) {
  Image f(32, 48);
  const Tone skin = tone(0, 8);
  int s = k ? 5 : -5;
  f.stroke(14, 32, 12 + s, 46, 1, skin.dark), f.stroke(19, 32, 21 - s, 46, 1, skin.dark);
  f.stroke(22, 28, 30, 22 - 3 * k, 0, skin.dark);
  f.triangle(30, 22 - 3 * k, 27, 20 - 3 * k, 31, 18 - 3 * k, skin.dark);
  body(f, 17, 26, 7, 9, skin);
  f.stroke(12, 22, 4, 26 - 4 * k, 1, skin.mid);
  f.disc(14, 11, 7, skin.mid);
  f.triangle(9, 6, 8, 0, 12, 5, kLightGrey), f.triangle(17, 5, 20, 0, 20, 6, kLightGrey);
  eye(f, 10, 10, 2, -1, 0, kYellow);
  f.line(8, 15, 13, 15, kBlack), f.set(9, 16, kWhite), f.set(12, 16, kWhite);
  return outlined(f);
}

// ENEMY_STALKER: a one-eyed ghost.
Image stalker_figure(int k) {
  Image f(32, 32);
  const Tone sheet = Tone{ramp(8, 9), ramp(8, 13), kWhite};
  f.disc(16, 13, 11, sheet.mid);
  f.fill_rect(5, 13, 23, 12, sheet.mid);
  for (int i = 0; i < 4; ++i) f.disc(7 + 6 * i + (k ? 3 : 0), 25, 3, sheet.mid);
  f.disc(12, 9, 4, sheet.light);
  eye(f, 12, 14, 5, -1, 0, kWhite, ramp(9, 5));
  f.disc(11, 14, 1, kBlack);
  f.ellipse(21, 21, 3, 2, ramp(9, 4));
  return outlined(f);
}

// ENEMY_CHARGER: a crab. The body, 32 x 32, in two breaths; a claw held up
// (16 x 32) and a claw stretched flat (32 x 16); two legs (16 x 16).
Image charger_body(int k) {
  Image f(32, 32);
  const Tone shell = tone(0, 7);
  f.stroke(9, 8, 8, 2, 0, shell.dark), f.stroke(15, 8, 15, 2, 0, shell.dark);
  eye(f, 8, 2, 2, -1, 0), eye(f, 15, 2, 2, -1, 0);
  body(f, 16, 17 + k, 14, 10 - k, shell);
  for (int x = 8; x <= 24; x += 8) f.disc(x, 14 + k, 1, shell.light);
  f.line(6, 22 + k, 12, 22 + k, kBlack);
  for (int i = 0; i < 3; ++i) f.stroke(8 + 8 * i, 26, 6 + 8 * i + 4 * k, 31, 0, shell.dark);
  return outlined(f);
}

Image charger_claw(bool flat) {
  Image f(flat ? 32 : 16, flat ? 16 : 32);
  const Tone shell = tone(0, 9);
  if (flat) {
    f.stroke(14, 8, 31, 10, 2, shell.dark);
    f.ellipse(8, 8, 7, 6, shell.mid);
    f.triangle(0, 6, 0, 10, 6, 8, kClear);
    f.disc(9, 6, 2, shell.light);
  } else {
    f.stroke(9, 16, 11, 31, 2, shell.dark);
    f.ellipse(8, 9, 6, 8, shell.mid);
    f.triangle(6, 0, 10, 0, 8, 6, kClear);
    f.disc(6, 7, 2, shell.light);
  }
  return outlined(f);
}

Image charger_leg(int k) {
  Image f(16, 16);
  const Tone shell = tone(0, 6);
  f.stroke(2, 3, 8 + 2 * k, 9, 1, shell.mid);
  f.stroke(8 + 2 * k, 9, 6 + 4 * k, 15, 0, shell.dark);
  return outlined(f);
}

// ENEMY_CROSS_FLYER: a one-eyed slime; its four cells squeeze apart in play.
Image cross_flyer_figure() {
  Image f(32, 32);
  const Tone goo = tone(7, 8);
  f.ellipse(16, 20, 14, 11, goo.dark);
  f.ellipse(16, 19, 13, 10, goo.mid);
  f.fill_rect(2, 29, 29, 3, kClear);
  f.fill_rect(3, 27, 27, 2, goo.dark);
  f.ellipse(9, 12, 4, 3, goo.light);
  eye(f, 11, 19, 5, -1, 0);
  f.line(6, 26, 14, 26, ramp(7, 2));
  return outlined(f);
}

// ENEMY_FOLLOWER: a rabbit, sitting (0) or leaping (1).
Image follower_figure(int k) {
  Image f(32, 32);
  const Tone fur = Tone{ramp(14, 9), ramp(14, 13), kWhite};
  if (k)
    f.stroke(22, 24, 31, 28, 1, fur.mid), f.stroke(10, 24, 4, 29, 0, fur.dark);
  else
    f.ellipse(21, 28, 6, 2, fur.mid), f.line(9, 27, 12, 29, fur.dark);
  body(f, 18, 20 - 2 * k, 9, 7, fur);
  f.disc(26, 17 - 2 * k, 2, kWhite);
  f.disc(9, 15 - 2 * k, 6, fur.mid);
  f.stroke(7, 10 - 2 * k, 5, 0, 1, fur.mid), f.stroke(11, 10 - 2 * k, 13, 1, 1, fur.mid);
  f.line(5, 1, 6, 8 - 2 * k, ramp(0, 12)), f.line(13, 2, 12, 8 - 2 * k, ramp(0, 12));
  eye(f, 6, 14 - 2 * k, 1, -1, 0, kRed, kRed);
  f.set(3, 17 - 2 * k, ramp(0, 10));
  return outlined(f);
}

// ENEMY_JUMPER: a spiny urchin walking.
Image jumper_figure(int k) {
  Image f(32, 32);
  const Tone hide = tone(10, 6);
  for (int i = 0; i < 7; ++i) {
    double a = 3.14159265 * (0.1 + 0.8 * i / 6.0);
    int bx = 17 - int(std::lround(std::cos(a) * 10)), by = 20 - int(std::lround(std::sin(a) * 8));
    int tx = 17 - int(std::lround(std::cos(a) * 16)), ty = 20 - int(std::lround(std::sin(a) * 15));
    f.triangle(bx - 2, by, bx + 2, by, tx + (k ? 1 : -1), ty, kLightGrey);
  }
  f.stroke(10, 26, 8 + 3 * k, 31, 1, hide.dark), f.stroke(22, 26, 24 - 3 * k, 31, 1, hide.dark);
  body(f, 17, 21, 12, 8, hide);
  f.disc(5, 22, 3, ramp(2, 11));
  f.set(2, 22, kBlack);
  eye(f, 7, 19, 2, -1, 0, kYellow);
  return outlined(f);
}

// ENEMY_CIRCLER, ENEMY_BOBBER and ENEMY_HOVERER: an octopus seen from the
// front, 48 x 48, its tentacles in two positions (only the outer bottom
// cells change).
Image circler_figure(int k) {
  Image f(48, 48);
  const Tone skin = tone(12, 8);
  for (int side = 0; side < 2; ++side) {
    int sx = side ? 47 : 0, dir = side ? -1 : 1;
    f.stroke(sx + dir * 14, 32, sx + dir * (k ? 4 : 8), 46, 2, skin.dark);
    f.stroke(sx + dir * 9, 30, sx + dir * (k ? 1 : 3), 40 + 3 * k, 1, skin.dark);
  }
  f.stroke(20, 34, 19, 46, 2, skin.dark), f.stroke(27, 34, 28, 46, 2, skin.dark);
  body(f, 24, 20, 18, 16, skin);
  for (int x : {14, 24, 34}) f.disc(x, 9, 1, skin.light);
  eye(f, 16, 21, 5, 0, 1), eye(f, 31, 21, 5, 0, 1);
  f.ellipse(24, 30, 3, 2, ramp(12, 2));
  return outlined(f);
}

// ENEMY_TURRET: an armoured cannon on treads, 48 x 48, its barrel to the left.
Image turret_figure() {
  Image f(48, 48);
  const Tone hull = tone(6, 6), steel = Tone{kDarkGrey, kGrey, kLightGrey};
  f.fill_rect(4, 36, 42, 11, steel.dark);
  for (int x = 9; x <= 41; x += 8) f.disc(x, 41, 3, steel.mid), f.set(x, 41, kBlack);
  f.ellipse(26, 26, 19, 14, hull.dark);
  f.ellipse(26, 25, 18, 13, hull.mid);
  f.ellipse(20, 19, 7, 4, hull.light);
  f.fill_rect(0, 19, 16, 8, steel.mid);
  f.fill_rect(0, 19, 16, 2, steel.light);
  f.fill_rect(0, 18, 3, 10, steel.dark);
  f.fill_rect(20, 24, 14, 4, kBlack);
  f.fill_rect(22, 25, 3, 2, kRed), f.fill_rect(28, 25, 3, 2, kRed);
  for (int x = 14; x <= 38; x += 8) f.set(x, 33, hull.light);
  return outlined(f);
}

// The pictures of the types, placed at the first cell of each.
void put_quad(Image& sheet, int first, Image (*fig)(int), int frames) {
  for (int k = 0; k < frames; ++k) place_grid(sheet, fig(k), first + 4 * k, 2, 2, 2);
}

void put_hopper(Image& s, int first) {
  for (int k = 0; k < 2; ++k) place(s, hopper_figure(k), {first + 2 * k, first + 2 * k + 1}, 1);
}

void put_walker(Image& s, int first) { put_quad(s, first, walker_figure, 2); }

void put_tall_walker(Image& s, int first) {
  for (int k = 0; k < 2; ++k) place_grid(s, tall_walker_figure(k), first + 8 * k, 2, 4, 2);
}

void put_patroller(Image& s, int first) { put_quad(s, first, patroller_figure, 3); }

void put_drifter(Image& s, int first) { put_quad(s, first, drifter_figure, 2); }

void put_chaser(Image& s, int first) {
  for (int k = 0; k < 2; ++k) place_grid(s, chaser_figure(k), first + 6 * k, 2, 3, 2);
}

void put_stalker(Image& s, int first) { put_quad(s, first, stalker_figure, 2); }

void put_charger(Image& s, int first) {
  place(s, charger_claw(false), {first, first + 1}, 1);
  place(s, charger_claw(true), {first + 2, first + 3}, 2);
  place_grid(s, charger_body(0), first + 4, 2, 2, 2);
  Image b1 = charger_body(1);
  place(s, b1, {-1, -1, first + 8, first + 9}, 2);
  place(s, charger_leg(0), {first + 10}, 1);
  place(s, charger_leg(1), {first + 11}, 1);
}

void put_cross_flyer(Image& s, int first) { place_grid(s, cross_flyer_figure(), first, 2, 2, 2); }

void put_follower(Image& s, int first) { put_quad(s, first, follower_figure, 2); }

void put_jumper(Image& s, int first) { put_quad(s, first, jumper_figure, 2); }

void put_circler(Image& s, int first) {
  for (int k = 0; k < 2; ++k) {
    Image f = circler_figure(k);
    if (k == 0)
      place(s, f, {first, first + 1, -1, first + 2, first + 3, -1, first + 4, first + 5, -1}, 3);
    else
      place(s, f, {-1, -1, -1, -1, -1, -1, first + 6, -1, -1}, 3);
  }
}

void put_turret(Image& s, int first) { place_grid(s, turret_figure(), first, 3, 3, 3); }

// The first pattern of a type's picture on a stage (1 to 6); `param` picks
// the second picture of ENEMY_WALKER and ENEMY_CHASER.
int slot(const int32_t (&patterns)[6], int stage) { return patterns[stage - 1]; }
int slot(const int32_t (&patterns)[12], int stage, int param) { return patterns[stage - 1 + 6 * param]; }
// ENEMY_PATROLLER draws from a fixed offset of the stage's second sprite area.
int patroller_slot(int stage) { return kStages[stage - 1].alt_sprite_base + picture_layout::type5_offset; }

// The enemy banks are copied into the patterns from 144 on (the stages'
// section hooks): stage 3 by sets of 48 (its bank's 0 to 47 and 48 to 95),
// stage 5 from its bank's 0, 16 and 32.
constexpr int kBankTarget = 144;

}  // namespace

Image enemy_figure(enemy_type type) {
  switch (type) {
    case ENEMY_HOPPER:
    case ENEMY_SHOOTING_HOPPER: return hopper_figure(1);
    case ENEMY_WALKER: return walker_figure(0);
    case ENEMY_TALL_WALKER: return tall_walker_figure(0);
    case ENEMY_PATROLLER: return patroller_figure(1);
    case ENEMY_DRIFTER: return drifter_figure(0);
    case ENEMY_CHASER: return chaser_figure(0);
    case ENEMY_STALKER: return stalker_figure(0);
    case ENEMY_CHARGER: {
      // The body with a claw held up on either side.
      Image f(64, 40);
      const Image body = charger_body(0), claw = charger_claw(false);
      f.stamp(16, 8, body, 0, 0, 32, 32);
      f.stamp(2, 0, claw, 0, 0, 16, 32);
      f.stamp(46, 0, claw, 0, 0, 16, 32);
      return f;
    }
    case ENEMY_CROSS_FLYER: return cross_flyer_figure();
    case ENEMY_FOLLOWER: return follower_figure(0);
    case ENEMY_JUMPER: return jumper_figure(0);
    case ENEMY_CIRCLER:
    case ENEMY_BOBBER:
    case ENEMY_HOVERER: return circler_figure(0);
    case ENEMY_TURRET: return turret_figure();
    default: return Image(16, 16);
  }
}

// The enemies each stage sheet shows before any transfer replaces them, at
// the patterns the types draw from on that stage.
void stage_enemy_set(Image& img, int stage) {
  using namespace picture_layout;
  switch (stage) {
    case 1: put_hopper(img, slot(hopper_patterns, 1)); break;
    case 2:
      put_hopper(img, slot(hopper_patterns, 2));
      put_patroller(img, patroller_slot(2));
      put_walker(img, slot(type3_patterns, 2, 0));
      break;
    case 4:
      put_cross_flyer(img, slot(type10_patterns, 4));
      put_charger(img, slot(type9_patterns, 4));
      put_walker(img, slot(type3_patterns, 4, 0));
      put_drifter(img, slot(type6_patterns, 4));
      put_circler(img, slot(type13_patterns, 4));
      break;
    case 5:
      put_charger(img, slot(type9_patterns, 5));
      put_follower(img, slot(type11_patterns, 5));
      put_stalker(img, slot(type8_patterns, 5));
      put_jumper(img, slot(type12_patterns, 5));
      put_circler(img, slot(type13_patterns, 5));
      break;
    case 6:
      put_chaser(img, slot(type7_patterns, 6, 0));
      put_drifter(img, slot(type6_patterns, 6));
      put_charger(img, slot(type9_patterns, 6));
      put_turret(img, slot(type16_patterns, 6));
      put_circler(img, slot(type13_patterns, 6));
      break;
    default: break;
  }
}

// The enemy transfer sheets: stage 3 swaps two sets of 48 cells into the
// patterns from 144 by section; stage 5 brings its late enemies in.
Image enemy_bank(int stage, int hue) {
  using namespace picture_layout;
  Image img = build_sheet(256, hue, [](Image&, int) { return false; });
  if (stage == 3) {
    for (int set = 0; set < 2; ++set) clear_area(img, 48 * set, 48);
    const int first = -kBankTarget, second = 48 - kBankTarget;
    put_walker(img, first + slot(type3_patterns, 3, 0));
    put_circler(img, first + slot(type13_patterns, 3));
    put_tall_walker(img, first + slot(type4_patterns, 3));
    put_chaser(img, first + slot(type7_patterns, 3, 0));
    put_cross_flyer(img, first + slot(type10_patterns, 3));
    put_patroller(img, second + patroller_slot(3));
    put_walker(img, second + slot(type3_patterns, 3, 1));
    put_drifter(img, second + slot(type6_patterns, 3));
    put_chaser(img, second + slot(type7_patterns, 3, 1));
    put_cross_flyer(img, second + slot(type10_patterns, 3));
  } else {
    // 0..15 go to 144..159 before 32..40 replace 144..152: the crab's
    // cells stay where stage 5 keeps them.
    clear_area(img, 0, 41);
    put_charger(img, slot(type9_patterns, 5) - kBankTarget);
    put_tall_walker(img, 16 + slot(type4_patterns, 5) - kBankTarget);
    put_turret(img, 32 + slot(type16_patterns, 5) - kBankTarget);
  }
  return img;
}

}  // namespace datagen
