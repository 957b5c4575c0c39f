// The player's transfer sheet: the poses, the blade slash, the charge glow,
// the bomb-charge gauge and the shop's cursor and sold sign.
#include "tools/pictures.h"

#include <cmath>
#include <vector>

#include "tools/cells.h"

namespace datagen {

namespace {

// The figure outlined in black, so that it stands out from any background.
void put_pose(Image& sheet, int first, Image fig) {
  fig.outline(kBlack);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) copy_cell(sheet, first + 2 * r + c, fig, c * kCell, r * kCell);
}

}  // namespace

// The player figure, 32 x 48, facing right.
Image player_figure(Pose pose, int frame) {
  Image f(32, 48);
  uint8_t skin = kPink, suit = ramp(0, 8), hair = ramp(2, 3);
  int lean = pose == Pose::Dash ? 4 : 0;
  if (pose == Pose::Down) {
    // Lying on the ground.
    f.fill_rect(2, 38, 22, 8, suit);
    f.disc(26, 41, 5, skin);
    f.fill_rect(24, 35, 6, 3, hair);
    f.frame_rect(2, 38, 22, 8, kBlack);
    if (frame) f.text(8, 20, "Z", kWhite);
    return f;
  }
  int headx = 16 + lean, heady = 10 + (pose == Pose::Swim ? 14 : 0);
  f.disc(headx, heady, 6, skin);
  f.fill_rect(headx - 6, heady - 7, 12, 4, hair);
  f.set(headx + 3, heady, kBlack);
  int body_top = heady + 7;
  f.fill_rect(10 + lean, body_top, 12, 14, suit);
  f.frame_rect(10 + lean, body_top, 12, 14, kBlack);
  if (pose == Pose::Swim) {
    f.fill_rect(0, 26, 32, 22, ramp(9, 6));
    f.line(0, 26, 31, 26, ramp(9, 14));
    f.line(22, body_top + 3, 29, body_top - 2 + frame * 2, skin);
    return f;
  }
  int legs = body_top + 14;
  static const int kStride[4] = {-2, 4, 2, -4};  // the four walking frames
  int step = pose == Pose::Walk ? kStride[frame % 4] : 0;
  f.line(14 + lean, legs, 12 + step, 47, ramp(5, 5));
  f.line(18 + lean, legs, 20 - step, 47, ramp(5, 5));
  f.line(13 + lean, legs, 11 + step, 47, ramp(5, 5));
  f.line(19 + lean, legs, 21 - step, 47, ramp(5, 5));
  // Arms: the sword hand in front.
  if (pose == Pose::Charge) {
    f.line(22, body_top + 4, 28, body_top - 6, skin);
    f.ring(28, body_top - 8, 3 + frame % 2, kYellow);
  } else if (pose == Pose::Damaged) {
    f.line(10, body_top + 2, 3, body_top - 4, skin);
    f.line(22, body_top + 2, 29, body_top - 4, skin);
    f.text(24, 0, "!", kRed);
  } else {
    f.line(22 + lean, body_top + 3, 27 + lean, body_top + 9, skin);
    f.line(27 + lean, body_top + 9, 31, body_top + 1, kLightGrey);
  }
  return f;
}

Image jiki_sheet() {
  Image img(256, 256);
  std::vector<bool> done(256, false);
  auto pose = [&](int first, Pose p, int frame) {
    put_pose(img, first, player_figure(p, frame));
    for (int k = 0; k < 6; ++k) done[first + k] = true;
  };
  pose(0, Pose::Stand, 0);
  for (int k = 0; k < 4; ++k) pose(6 + 6 * k, Pose::Walk, k);
  for (int k = 0; k < 4; ++k) pose(30 + 6 * k, Pose::Charge, k);
  pose(54, Pose::Dash, 0);
  pose(60, Pose::Dash, 1);
  for (int k = 0; k < 3; ++k) pose(66 + 6 * k, Pose::Swim, k);
  // Blade slash: an arc in front of the hand, three patterns wide, its
  // bright edge sweeping down over a fainter trail as the frames go.
  for (int f = 0; f < 4; ++f) {
    Image arc(48, 16);
    const int head = -80 + 25 * f;
    for (int pass = 0; pass < 2; ++pass)
      for (int d = -96; d <= 6; d += 2) {
        const double t = d * 3.14159265 / 180;
        const int x = 3 + int(std::lround(43 * std::cos(t))), y = 15 + int(std::lround(13 * std::sin(t)));
        const bool lit = d > head - 30 && d < head + 12;
        if (pass == 0)
          arc.disc(x, y, lit ? 2 : 1, lit ? ramp(8, 12) : ramp(8, 8));
        else if (lit)
          arc.disc(x, y, d > head - 12 ? 1 : 0, kWhite);
      }
    for (int k = 0; k < 3; ++k) {
      copy_cell(img, 84 + 3 * f + k, arc, k * kCell, 0);
      done[84 + 3 * f + k] = true;
    }
  }
  // Charge glow, two patterns side by side.
  for (int k = 0; k < 2; ++k) {
    int x, y;
    cell_origin(96 + k, x, y);
    img.disc(x + (k ? 0 : 15), y + 6, 7, ramp(11, 12));
    img.disc(x + (k ? 0 : 15), y + 6, 4, kWhite);
    done[96 + k] = true;
  }
  // Bomb-charge gauge: 17 levels (99..115), a bar filling from the left.
  for (int k = 0; k <= 16; ++k) {
    int x, y;
    cell_origin(99 + k, x, y);
    img.disc(x + 8, y + 6, 4, k == 16 ? kRed : kDarkGrey);
    img.fill_rect(x, y + 11, 16, 4, kBlack);
    img.fill_rect(x, y + 12, k, 2, k == 16 ? kYellow : kOrange);
    done[99 + k] = true;
  }
  // Shop cursor (a hand of 2 x 2 patterns, its forefinger's tip on the
  // point the shop tests, 25 pixels right of the figure's left edge and 2
  // down), the blocked cursor (the same hand greyed) and the sold sign (4
  // patterns in a row).
  for (int v = 0; v < 2; ++v) {
    Image hand(32, 32);
    const uint8_t skin = v == 0 ? kWhite : kGrey, shade = v == 0 ? kLightGrey : kDarkGrey;
    hand.fill_rect(24, 3, 4, 12, skin);  // the forefinger
    hand.disc(25, 4, 1, skin), hand.set(26, 3, skin);
    for (int k = 0; k < 3; ++k) hand.fill_rect(12 + 4 * k, 11 + k % 2, 4, 6, shade);  // the folded fingers
    hand.fill_rect(12, 15, 16, 11, skin);                                             // the back of the hand
    hand.fill_rect(8, 16, 5, 4, skin);                                                // the thumb
    hand.fill_rect(14, 26, 12, 4, ramp(1, v == 0 ? 8 : 4));                           // the cuff
    hand.outline(kBlack);
    for (int k = 0; k < 4; ++k) {
      copy_cell(img, 116 + 4 * v + k, hand, (k % 2) * kCell, (k / 2) * kCell);
      done[116 + 4 * v + k] = true;
    }
  }
  word_cells(img, 124, 4, "SOLD OUT", kRed);
  for (int k = 124; k < 128; ++k) done[k] = true;
  pose(128, Pose::Damaged, 0);
  pose(134, Pose::Down, 0);
  pose(140, Pose::Down, 1);
  for (int n = 0; n < 256; ++n)
    if (!done[n]) placeholder(img, n, 0);
  return img;
}

}  // namespace datagen
