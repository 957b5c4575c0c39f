#include "tools/sheets.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/image.h"
#include "tools/stage_layout.h"
#include "tools/tiles.h"

namespace datagen {

namespace {

constexpr int kCell = 16;

void cell_origin(int n, int& x, int& y) {
  x = (n % 16) * kCell;
  y = (n / 16) * kCell;
}

// A cell nothing else defines: a shape picked by its number, in the hue of
// its sheet, with the number drawn small.
void placeholder(Image& img, int n, int hue) {
  int x, y;
  cell_origin(n, x, y);
  uint8_t body = ramp(hue + (n / 64) * 2, 6 + (n % 3) * 2), edge = ramp(hue, 13);
  switch (n % 4) {
    case 0: img.disc(x + 8, y + 9, 6, body); break;
    case 1:
      for (int d = 0; d < 7; ++d) img.line(x + 8 - d, y + 3 + d, x + 8 + d, y + 3 + d, body),
                                  img.line(x + 8 - d, y + 15 - d, x + 8 + d, y + 15 - d, body);
      break;
    case 2: img.fill_rect(x + 2, y + 3, 12, 12, body); break;
    default:
      for (int d = 0; d < 12; ++d) img.line(x + 8 - d / 2, y + 3 + d, x + 8 + d / 2, y + 3 + d, body);
      break;
  }
  img.frame_rect(x, y, kCell, kCell, edge);
  img.fill_rect(x + 1, y + 1, 13, 6, kBlack);
  img.small_number(x + 1, y + 1, n, kWhite);
}

// Copies the 16 x 16 block at (sx, sy) of `src` into cell n.
void copy_cell(Image& img, int n, const Image& src, int sx, int sy) {
  int x, y;
  cell_origin(n, x, y);
  for (int j = 0; j < kCell; ++j)
    for (int i = 0; i < kCell; ++i) img.set(x + i, y + j, src.at(sx + i, sy + j));
}

void clear_cell(Image& img, int n) {
  int x, y;
  cell_origin(n, x, y);
  img.fill_rect(x, y, kCell, kCell, kClear);
}

// A 16 x 16 mark drawn centred in a cell.
void glyph_cell(Image& img, int n, const std::string& s, uint8_t c, int scale = 2) {
  clear_cell(img, n);
  int x, y;
  cell_origin(n, x, y);
  int w = text_width(s, scale) - scale;
  img.text_shadow(x + (kCell - w) / 2 - 1, y, s, c, scale);
}

// Digits 0..9 as sprites: the status display sets them 8 or 9 pixels apart,
// so each is the 5 x 7 font doubled in height only.
void digit_cells(Image& img, int first, uint8_t c) {
  for (int d = 0; d < 10; ++d) {
    Image g(kCell, kCell);
    g.text_shadow(1, 0, std::string(1, char('0' + d)), c);
    clear_cell(img, first + d);
    int x0, y0;
    cell_origin(first + d, x0, y0);
    for (int y = 0; y < kCell / 2; ++y)
      for (int x = 0; x < kCell; ++x) {
        img.set(x0 + x, y0 + 2 * y, g.at(x, y));
        img.set(x0 + x, y0 + 2 * y + 1, g.at(x, y));
      }
  }
}

// A word spread over `cells` consecutive cells.
void word_cells(Image& img, int first, int cells, const std::string& s, uint8_t c, int hue = 10) {
  Image strip(cells * kCell, kCell);
  int w = text_width(s) - 1;
  strip.fill_rect(0, 2, cells * kCell, 12, ramp(hue, 3));
  strip.frame_rect(0, 2, cells * kCell, 12, ramp(hue, 10));
  strip.text((cells * kCell - w) / 2, 4, s, c);
  for (int k = 0; k < cells; ++k) copy_cell(img, first + k, strip, k * kCell, 0);
}

void arrow_cell(Image& img, int n, uint8_t c) {
  clear_cell(img, n);
  int x, y;
  cell_origin(n, x, y);
  for (int d = 0; d < 7; ++d) img.line(x + 3 + d, y + 1 + d, x + 3 + d, y + 15 - d, c);
  img.line(x + 2, y + 1, x + 2, y + 15, kBlack);
}

// ---- background tiles --------------------------------------------------

// One 8 x 8 tile at (x, y); `frame` varies animated copies.
void draw_tile(Image& img, int x, int y, Tile t, int hue, int frame) {
  auto fill = [&](uint8_t c) { img.fill_rect(x, y, 8, 8, c); };
  switch (t) {
    case Tile::Air: break;
    case Tile::Ground:
      fill(ramp(hue + 6, 4));
      img.set(x + 2 + frame % 3, y + 3, ramp(hue + 6, 7));
      img.set(x + 6, y + 6, ramp(hue + 6, 2));
      break;
    case Tile::GroundTop:
      fill(ramp(hue + 6, 4));
      img.fill_rect(x, y, 8, 3, ramp(5, 9));
      break;
    case Tile::Wall:
      fill(ramp(hue + 8, 6));
      img.line(x, y + 3, x + 7, y + 3, kBlack), img.line(x, y + 7, x + 7, y + 7, kBlack);
      img.line(x + 3, y, x + 3, y + 3, kBlack), img.line(x + 7, y + 4, x + 7, y + 7, kBlack);
      break;
    case Tile::Rock: fill(ramp(hue + 7, 2)); img.set(x + 3, y + 4, ramp(hue + 7, 4)); break;
    case Tile::Platform:
    case Tile::SlowPlatform: {
      uint8_t c = t == Tile::Platform ? ramp(1, 10) : ramp(4, 8);
      img.fill_rect(x, y, 8, 3, c);
      img.line(x, y + 3, x + 7, y + 3, kBlack);
      img.set(x + 1, y + 4, c), img.set(x + 6, y + 4, c);
      break;
    }
    case Tile::DoorTop:
    case Tile::DoorBody:
      fill(ramp(2, 5));
      img.line(x, y, x, y + 7, kYellow);
      if (t == Tile::DoorTop) img.line(x, y, x + 7, y, kYellow);
      else img.set(x + 5, y + 4, kYellow);
      break;
    case Tile::WaterSurface:
      fill(ramp(9, 7));
      for (int i = 0; i < 8; ++i) img.set(x + i, y + ((i + frame) % 4 == 0 ? 0 : 1), ramp(9, 14));
      break;
    case Tile::Water: fill(ramp(9, 5)); img.set(x + (frame * 3) % 8, y + 4, ramp(9, 8)); break;
    case Tile::Ice: fill(ramp(8, 13)); img.line(x + 1, y + 6, x + 6, y + 1, kWhite); break;
    case Tile::Spikes:
      fill(ramp(0, 3));
      for (int i = 0; i < 8; i += 4) img.line(x + i, y + 7, x + i + 2, y, kLightGrey), img.line(x + i + 2, y, x + i + 3, y + 7, kLightGrey);
      break;
    case Tile::Mud: fill(ramp(2, 4)); img.fill_rect(x + 1, y + 1, 2, 2, ramp(2, 7)); break;
    case Tile::ConveyorLeft:
    case Tile::ConveyorRight: {
      fill(kDarkGrey);
      int dir = t == Tile::ConveyorLeft ? -1 : 1;
      int cx = x + 4 + dir * ((frame % 2) - 1);
      img.line(cx - dir * 2, y + 1, cx + dir, y + 4, kYellow);
      img.line(cx + dir, y + 4, cx - dir * 2, y + 7, kYellow);
      break;
    }
    case Tile::Count: break;
  }
}

// The tile drawn on background quarter q, if any.
bool tile_of_quarter(int q, Tile& out) {
  for (int k = 0; k < static_cast<int>(Tile::Count); ++k)
    if (tile_info(static_cast<Tile>(k)).quarter == q && (k == 0 || q != 0)) {
      out = static_cast<Tile>(k);
      return true;
    }
  return false;
}

bool pattern_has_tiles(int p) {
  Tile t;
  for (int k = 0; k < 4; ++k)
    if (tile_of_quarter(4 * p + k, t) && t != Tile::Air) return true;
  return false;
}

// Background pattern p (0..63) into cell n: its four quarters in the
// order top-left, bottom-left, top-right, bottom-right.
void bg_pattern_cell(Image& img, int n, int p, int hue, int frame) {
  int x, y;
  cell_origin(n, x, y);
  if (p == 0) return;  // empty sky
  if (!pattern_has_tiles(p)) {
    placeholder(img, n, hue);
    return;
  }
  const int qx[4] = {0, 0, 8, 8}, qy[4] = {0, 8, 0, 8};
  for (int k = 0; k < 4; ++k) {
    Tile t;
    if (tile_of_quarter(4 * p + k, t)) draw_tile(img, x + qx[k], y + qy[k], t, hue, frame);
  }
}

// ---- sprite sets --------------------------------------------------------

void stage_sprite_set(Image& img, int sb) {
  for (int k : {0, 1, 2, 3, 4, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37}) clear_cell(img, sb + k);
  // Arrows towards enemies outside the view (drawn mirrored or flipped for
  // the other sides): +2 up and right, +3 right, +4 up (also the door sign,
  // flipped to point down at the door); +37 marks an enemy inside the view.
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
    cell_origin(sb + 37, x, y);
    img.ring(x + 8, y + 8, 6, kWhite);
    img.line(x + 8, y + 1, x + 8, y + 15, kWhite), img.line(x + 1, y + 8, x + 15, y + 8, kWhite);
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
  arrow_cell(img, sb + 5, kWhite);        // cursor and combo-timer mark
  digit_cells(img, sb + 6, kWhite);
  {
    int x, y;  // bomb sparkle
    cell_origin(sb + 25, x, y);
    img.line(x + 8, y + 1, x + 8, y + 15, kWhite), img.line(x + 1, y + 8, x + 15, y + 8, kWhite);
    img.line(x + 4, y + 4, x + 12, y + 12, kYellow), img.line(x + 12, y + 4, x + 4, y + 12, kYellow);
  }
  {
    int x, y;  // bonus banner piece
    cell_origin(sb + 27, x, y);
    img.fill_rect(x, y + 3, 16, 10, ramp(3, 9));
    img.line(x, y + 3, x + 15, y + 3, kWhite), img.line(x, y + 12, x + 15, y + 12, kWhite);
  }
  for (int k = 0; k < 8; ++k) {  // dash decoration: speed lines
    int x, y;
    cell_origin(sb + 28 + k, x, y);
    for (int i = 0; i < 3; ++i) img.line(x + 1 + (k % 2) * 3, y + 3 + i * 5, x + 14 - (k / 2) * 2, y + 3 + i * 5, ramp(8, 12));
  }
  glyph_cell(img, sb + 67, "!", kRed);  // late-frame marks
  glyph_cell(img, sb + 68, "!", kYellow);
}

// Cursor, digits, level names, version sign, point, button marks and the
// separator of the title and the results screen.
void menu_sprite_set(Image& img) {
  arrow_cell(img, 69, kYellow);
  digit_cells(img, 70, kWhite);
  const char* levels[4] = {"EASY", "NOVICE", "NORMAL", "HARD"};
  for (int l = 0; l < 4; ++l) word_cells(img, 80 + 4 * l, 4, levels[l], kWhite, 4 + 3 * l);
  glyph_cell(img, 96, "V", kCyan);
  glyph_cell(img, 97, ".", kWhite);
  glyph_cell(img, 98, "A", kOrange);
  glyph_cell(img, 99, "B", kSky);
  glyph_cell(img, 100, "-", kWhite);
}

// A definition sheet: 256 patterns, with `defined` cells drawn by the
// caller and the rest numbered placeholders.
using CellPainter = std::function<bool(Image&, int)>;

Image build_sheet(int cells, int hue, const CellPainter& paint) {
  int rows = (cells + 15) / 16;
  Image img(256, rows * kCell);
  for (int n = 0; n < cells; ++n)
    if (!paint(img, n)) placeholder(img, n, hue);
  return img;
}

// ---- the player -----------------------------------------------------------

enum class Pose { Stand, Walk, Charge, Dash, Swim, Damaged, Down };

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

void put_pose(Image& sheet, int first, const Image& fig) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) copy_cell(sheet, first + 2 * r + c, fig, c * kCell, r * kCell);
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
  // Blade slash: arcs of three patterns each, growing with the frame.
  for (int f = 0; f < 4; ++f) {
    Image arc(48, 16);
    for (int a = 0; a <= 12 + f * 6; ++a) {
      int x = 2 + a * 44 / (12 + f * 6), y = 14 - (a * (12 - a / 3)) / 20;
      arc.disc(x, y < 1 ? 1 : y, 1, a % 3 ? kWhite : kCyan);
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
  // Shop cursor (a pointing hand of 2 x 2 patterns), the blocked cursor and
  // the sold sign (4 patterns in a row).
  for (int v = 0; v < 2; ++v) {
    Image hand(32, 32);
    uint8_t c = v == 0 ? kWhite : kRed;
    for (int d = 0; d < 12; ++d) hand.line(4 + d, 2 + d, 4 + d, 26 - d, c);
    hand.fill_rect(14, 12, 14, 5, c);
    if (v == 1) hand.line(2, 2, 29, 29, kBlack), hand.line(29, 2, 2, 29, kBlack);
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

// ---- definition sheets -------------------------------------------------

int stage_hue(int stage) { return stage * 2 + 1; }

Image stage_definition(const StageLayout& s) {
  int hue = stage_hue(s.number);
  Image img(256, 256);
  for (int n = 0; n < 256; ++n) {
    if (n < s.sprite_base) bg_pattern_cell(img, n, n, hue, 0);
    else placeholder(img, n, hue);
  }
  stage_sprite_set(img, s.sprite_base);
  return img;
}

// Which background pattern and frame an animation cell replaces.
bool anim_target(int stage, int n, int& pattern, int& frame) {
  frame = 0;
  switch (stage) {
    case 1:
    case 2:
      if (n < 14) return pattern = (stage == 1 ? 37 : 41) + n % 7, frame = n / 7, true;
      return false;
    case 3:
    case 6:
      if (n < 32) return pattern = 1 + n % 4, frame = (n / 4) % 4, true;
      return false;
    case 4:
      if (n < 144) return pattern = n % 48, frame = n / 48, true;
      if (n < 192) return pattern = (n - 144) % 16, frame = (n - 144) / 16, true;
      return false;
    case 5:
      if (n < 64) return pattern = n, frame = 1, true;
      if (n < 80) return pattern = 28 + n % 4, frame = (n - 64) / 4, true;
      if (n >= 192 && n < 208) return pattern = 28 + n % 4, frame = (n - 192) / 4, true;
      return false;
  }
  return false;
}

Image stage_anim(int stage) {
  int hue = stage_hue(stage);
  Image img(256, 256);
  for (int n = 0; n < 256; ++n) {
    int p, f;
    if (anim_target(stage, n, p, f)) bg_pattern_cell(img, n, p, hue, f);
    else placeholder(img, n, hue + 1);
  }
  return img;
}

Image generic_sheet(int hue) {
  return build_sheet(256, hue, [](Image&, int) { return false; });
}

Image menu_definition(int hue, const char* label) {
  Image img = build_sheet(256, hue, [](Image&, int n) { return n < 64 && n != 1; });
  // Pattern 1 names the sheet, so a wrong sheet is obvious.
  int x, y;
  cell_origin(1, x, y);
  img.fill_rect(x, y, 16, 16, kBlack);
  img.small_number(x + 1, y + 1, 1, kWhite);
  img.text(x, y + 8, label, kYellow);
  menu_sprite_set(img);
  return img;
}

// ---- plane pictures -----------------------------------------------------

void panel(Image& img, int x, int y, int w, int h, int hue) {
  img.fill_rect(x, y, w, h, ramp(hue, 2));
  img.frame_rect(x, y, w, h, ramp(hue, 12));
  img.frame_rect(x + 2, y + 2, w - 4, h - 4, ramp(hue, 7));
}

void centred(Image& img, int cx, int y, const std::string& s, uint8_t c, int scale = 1) {
  img.text_shadow(cx - (text_width(s, scale) - scale) / 2, y, s, c, scale);
}

Image help_picture() {
  Image img(1024, 1024);
  const char* topics[16] = {"CONTROLS", "MOVING", "JUMPING", "BLADE",   "CHARGE",  "MAGIC RING", "DASH",  "BOMB",
                            "HIT POINTS", "LIVES", "SHOP",   "FLOORS",  "WATER",   "SECTIONS",   "SCORE", "GOOD LUCK"};
  const char* lines[16] = {"ARROWS MOVE\nA: BLADE  B: JUMP", "LEFT / RIGHT\nTO WALK", "B JUMPS\nHOLD B: HIGHER\nUP+B: HIGHEST",
                           "A SLASHES\nIN FRONT", "HOLD A TO\nCHARGE MAGIC", "RELEASE WITH B\nFOR THE RING",
                           "RELEASE A WITH\nA DIRECTION", "FILL THE GAUGE\nTO FIRE A BOMB", "5 HEARTS\nA HIT COSTS ONE",
                           "LOSE ALL HEARTS\nAND A LIFE GOES", "STAND AT A DOOR\nDOWN + A TO ENTER",
                           "ICE SLIDES\nSPIKES HURT\nBELTS PUSH", "FLOAT ON WATER\nDOWN+B SINKS",
                           "CLEAR THE ENEMIES\nTO MOVE ON", "TIME AND HEARTS\nGIVE A BONUS", "PRESS A TO\nRETURN"};
  for (int p = 0; p < 16; ++p) {
    int x = (p & 3) * 256, y = ((p >> 2) & 3) * 256;
    panel(img, x, y, 256, 256, 10 + p % 3);
    centred(img, x + 128, y + 16, "HELP " + std::to_string(p + 1) + "/16", kYellow, 2);
    centred(img, x + 128, y + 48, topics[p], kCyan, 2);
    img.text_shadow(x + 24, y + 96, lines[p], kWhite, 1);
    img.text_shadow(x + 24, y + 222, p == 15 ? "< PREV     A: EXIT" : "< PREV       NEXT >", kLightGrey);
  }
  return img;
}

Image title_picture(int which) {
  Image img(512, 512);
  if (which == 0) {
    // (0,0) and (0,256): the title, with and without the prompt.
    for (int half = 0; half < 2; ++half) {
      int y = half * 256;
      centred(img, 128, y + 60, "YELTWIN", kYellow, 4);
      centred(img, 128, y + 100, "2-D ACTION", kWhite, 1);
      if (half == 0) centred(img, 128, y + 180, "PRESS START", kWhite, 2);
    }
    // (256,256): the menu; the cursor is at (162, 182 + 16k).
    centred(img, 384, 256 + 60, "YELTWIN", kYellow, 3);
    const char* menu[4] = {"START", "CONFIG", "HELP", "EXIT"};
    for (int k = 0; k < 4; ++k) img.text_shadow(256 + 180, 256 + 186 + 16 * k, menu[k], kWhite);
    // (256,0): the configuration page; the cursor rows are at y 73 .. 222.
    panel(img, 256, 0, 256, 256, 11);
    centred(img, 384, 16, "CONFIGURATION", kYellow, 2);
    const int rows[6][2] = {{34, 73}, {34, 93}, {34, 137}, {34, 157}, {34, 201}, {96, 222}};
    const char* names[6] = {"LEVEL", "LIVES", "BUTTON", "BUTTON", "MUSIC TEST", "BACK"};
    for (int k = 0; k < 6; ++k) img.text_shadow(256 + rows[k][0] + 18, rows[k][1] + 5, names[k], kWhite);
    img.text_shadow(256 + 112, 93 + 5, "<", kLightGrey);  // the number of lives is a sprite at x 125
    img.text_shadow(256 + 146, 93 + 5, ">", kLightGrey);
    img.text_shadow(256 + 160, 137 + 5, "SLASH", kLightGrey);
    img.text_shadow(256 + 160, 157 + 5, "JUMP", kLightGrey);
  } else {
    // Backdrop behind the title, the menu and the configuration page.
    for (int y = 0; y < 512; ++y) img.fill_rect(0, y, 512, 1, ramp(10, (y % 256) / 24));
    for (int k = 0; k < 90; ++k) img.set((k * 97) % 512, (k * 61) % 512, kWhite);
    img.text_shadow(260, 244, "TITLE1", kDarkGrey);
  }
  return img;
}

Image stage_text_plane(const StageLayout& s) {
  int hue = stage_hue(s.number);
  Image img(1024, 1024);
  for (int y = 0; y < 1024; ++y) img.fill_rect(0, y, 1024, 1, ramp(hue + 9, 3 + (y % 512) / 64));
  // Far hills, so the parallax shows.
  for (int x = 0; x < 1024; ++x) {
    int h = 40 + ((x * 7) % 97) / 3 + ((x / 64) % 2) * 20;
    for (int band = 0; band < 2; ++band) img.fill_rect(x, band * 512 + 256 - h, 1, h, ramp(hue + 7, 4));
  }
  // Every 256 x 256 panel is labelled with its position, in a shade just off
  // the sky: the parallax brings the labels behind the status display and
  // the sprites, which must stay readable over them.
  for (int py = 0; py < 4; ++py)
    for (int px = 0; px < 4; ++px) {
      int x = px * 256, y = py * 256;
      img.frame_rect(x, y, 256, 256, ramp(hue, 9));
      const uint8_t dim = ramp(hue + 9, 8);
      img.text(x + 8, y + 8, "STAGE " + std::to_string(s.number), dim);
      img.text(x + 8, y + 18, std::to_string(x) + "," + std::to_string(y), dim);
    }
  // The shop panel at (0, 512), (0, 0) on stage 4.
  int sy = s.number == 4 ? 0 : 512;
  panel(img, 0, sy, 256, 256, 4);
  centred(img, 128, sy + 10, "SHOP", kYellow, 2);
  // The cursor rectangles of the six boxes; levels and prices are sprites
  // along each box's lower edge.
  const struct {
    int x, y;
    const char* name;
  } boxes[6] = {{13, 53, "BLADE"}, {133, 53, "MAGIC"}, {13, 117, "CHARGE"}, {133, 117, "HEART"}, {13, 181, "LIFE"}, {133, 181, "EXIT"}};
  for (const auto& b : boxes) {
    img.frame_rect(b.x, sy + b.y, 110, 54, kWhite);
    img.text_shadow(b.x + 5, sy + b.y + 5, b.name, kCyan);
    if (b.name[1] != 'X') img.text_shadow(b.x + 5, sy + b.y + 41, "LV", kLightGrey);
  }
  return img;
}

constexpr int kGaugeX = 64;

// Graphic pages of a stage: 1024 x 512 each.
Image frame_picture(int page) {
  Image img(1024, 512);
  auto shutter = [&](int x, int y, int w, int h, const char* label) {
    img.fill_rect(x, y, w, h, ramp(12, 3));
    for (int k = 0; k < h; k += 16) img.line(x, y + k, x + w - 1, y + k, ramp(12, 6));
    if (label) centred(img, x + w / 2, y + h / 2 - 7, label, kLightGrey, 2);
  };
  switch (page) {
    case 0:
      // (0,0): the play view. Graphic pages are drawn in front of the
      // sprites, so the view stays clear where the status sprites go; a
      // band under the status rows holds the window through which the magic
      // gauge of page 3 shows.
      for (int k = 0; k < 12; ++k) {
        img.set(k, 0, kLightGrey), img.set(0, k, kLightGrey), img.set(255 - k, 0, kLightGrey), img.set(255, k, kLightGrey);
        img.set(k, 255, kLightGrey), img.set(0, 255 - k, kLightGrey), img.set(255 - k, 255, kLightGrey),
            img.set(255, 255 - k, kLightGrey);
      }
      // The band spans the view, so no part of page 3 shows beside the window.
      img.fill_rect(0, 32, 256, 8, ramp(12, 2));
      img.frame_rect(0, 32, 256, 8, ramp(12, 9));
      img.fill_rect(kGaugeX, 34, 128, 4, kClear);
      img.text(200, 33, "MP", kLightGrey);
      // The rest: the closed shutter the frame slides to.
      shutter(256, 0, 768, 256, nullptr);
      shutter(0, 256, 1024, 256, nullptr);
      centred(img, 640, 120, "YELTWIN", kLightGrey, 3);
      centred(img, 640, 256 + 120, "YELTWIN", kLightGrey, 3);
      break;
    case 1:
      // Bomb cut-in at (0,256) and (768,0); the stage-1 opening at (256,256).
      for (int k = 0; k < 2; ++k) {
        int x = k ? 768 : 0, y = k ? 0 : 256;
        img.fill_rect(x, y + 80, 256, 96, kRed);
        img.frame_rect(x, y + 80, 256, 96, kYellow);
        centred(img, x + 128, y + 112, "BOMB!", kYellow, 4);
      }
      panel(img, 256, 256, 256, 256, 3);
      centred(img, 384, 256 + 40, "STAGE 1", kYellow, 2);
      centred(img, 384, 256 + 100, "THE JOURNEY", kWhite, 2);
      centred(img, 384, 256 + 140, "BEGINS (1/2)", kWhite, 2);
      break;
    case 2:
      // The pause picture at (0,256); the second opening picture at (256,256).
      img.fill_rect(40, 256 + 80, 176, 96, ramp(10, 2));
      img.frame_rect(40, 256 + 80, 176, 96, kWhite);
      centred(img, 128, 256 + 96, "PAUSE", kYellow, 2);
      img.text_shadow(92, 256 + 140, "QUIT", kWhite);
      img.text_shadow(154, 256 + 140, "PLAY", kWhite);
      // See-through where the pause cursor sprite goes (pages are in front).
      img.fill_rect(74, 256 + 136, 16, 16, kClear);
      img.fill_rect(136, 256 + 136, 16, 16, kClear);
      panel(img, 256, 256, 256, 256, 6);
      centred(img, 384, 256 + 40, "STAGE 1", kYellow, 2);
      centred(img, 384, 256 + 100, "PRESS A", kWhite, 2);
      centred(img, 384, 256 + 140, "TO START (2/2)", kWhite, 2);
      break;
    default:
      // The magic gauge: full over the 128 pixels of page 0's window, empty
      // over the next 128, so the scroll (0 full, 128 empty) empties it.
      img.fill_rect(kGaugeX, 34, 128, 4, kCyan);
      img.line(kGaugeX, 34, kGaugeX + 127, 34, kWhite);
      img.fill_rect(kGaugeX + 128, 34, 128, 4, kDarkGrey);
      // Continue at (0,256); game over at (256,256).
      img.fill_rect(40, 256 + 50, 176, 90, ramp(10, 2));
      img.frame_rect(40, 256 + 50, 176, 90, kWhite);
      centred(img, 128, 256 + 60, "CONTINUE?", kYellow, 2);
      img.text_shadow(92, 256 + 107, "YES", kWhite);
      img.text_shadow(153, 256 + 107, "NO", kWhite);
      // See-through where the countdown digit and the choice cursor go.
      img.fill_rect(124, 256 + 86, 16, 16, kClear);
      img.fill_rect(74, 256 + 103, 16, 16, kClear);
      img.fill_rect(135, 256 + 103, 16, 16, kClear);
      shutter(256, 256, 256, 256, nullptr);
      centred(img, 384, 256 + 110, "GAME OVER", kRed, 3);
      break;
  }
  return img;
}

Image ending_picture() {
  Image img(1024, 1024);
  const int slides[10][2] = {{0, 0},   {0, 256},   {0, 512}, {0, 768},   {256, 0},
                             {256, 256}, {256, 512}, {256, 768}, {512, 0}, {512, 256}};
  const char* captions[10] = {"THE LAST BOSS FALLS", "THE TOWER CRUMBLES", "DAWN AT LAST", "THE LONG WAY HOME",
                              "OLD FRIENDS",         "A QUIET TOWN",       "THE FESTIVAL", "STARS AGAIN",
                              "A NEW MORNING",       "THE END"};
  for (int k = 0; k < 10; ++k) {
    int x = slides[k][0], y = slides[k][1];
    for (int j = 0; j < 256; ++j) img.fill_rect(x, y + j, 256, 1, ramp(k + 2, 2 + j / 40));
    img.disc(x + 128, y + 110, 40 + k * 3, ramp(k + 8, 9));
    img.frame_rect(x, y, 256, 256, kWhite);
    centred(img, x + 128, y + 16, "SLIDE " + std::to_string(k + 1), kYellow, 2);
    centred(img, x + 128, y + 210, captions[k], kWhite);
  }
  // Staff roll: x 512, y 512..1023, scrolled from y 512 to 768.
  img.fill_rect(512, 512, 256, 512, kBlack);
  const char* staff[] = {"STAFF", "", "GAME DESIGN", "THE YELTWIN TEAM", "", "PROGRAM", "THE YELTWIN TEAM", "",
                         "GRAPHICS", "GENERATED", "", "MUSIC", "SYNTHESIZED", "", "THANK YOU", "FOR PLAYING"};
  int y = 512 + 40;
  for (const char* line : staff) {
    centred(img, 640, y, line, line[0] == 'S' && line[1] == 'T' ? kYellow : kWhite, 1);
    y += 26;
  }
  // Results: x 768, y 0..1023, scrolled from y 0 to 768; the numbers are
  // sprites over the last screen.
  for (int j = 0; j < 1024; ++j) img.fill_rect(768, j, 256, 1, ramp(10, 1 + j / 100));
  centred(img, 896, 200, "CONGRATULATIONS", kYellow, 1);
  centred(img, 896, 500, "ALL STAGES CLEAR", kWhite, 1);
  panel(img, 768, 768, 256, 256, 10);
  centred(img, 896, 830, "RESULTS", kYellow, 2);
  // Labels beside the numbers the ending draws as sprites over this screen.
  const struct {
    int y;
    const char* label;
  } rows[6] = {{772, "CLEARED"}, {786, "VER"}, {884, "SCORE"}, {911, "CONTINUES"}, {927, "LEVEL"}, {943, "LIVES"}};
  for (const auto& r : rows) img.text_shadow(r.label[0] == 'V' ? 944 : 776, r.y, r.label, kCyan);
  return img;
}

// Nine transition frames in a grid four wide: frame 0 clear, frame 8 fully
// opaque, the ones between closing in bands.
Image transition_picture() {
  Image img(1024, 768);
  for (int k = 1; k <= 8; ++k) {
    int x = (k % 4) * 256, y = (k / 4) * 256;
    if (k == 8) {
      img.fill_rect(x, y, 256, 256, kBlack);
      continue;
    }
    for (int band = 0; band < 256; band += 32) img.fill_rect(x, y + band, 256, k * 4, kBlack);
  }
  return img;
}

bool write_sheet(Output& out, const std::string& base, const Image& img, bool variants) {
  bool ok = out.write(base + ".bmp", encode_bmp(img, base_palette()));
  if (variants)
    for (int b = 1; b <= 15; ++b) {
      char suffix[24];
      std::snprintf(suffix, sizeof suffix, "_%02d.bmp", b);
      ok = out.write(base + suffix, encode_bmp(img, tinted_palette(b))) && ok;
    }
  return ok;
}

}  // namespace

bool write_pictures(Output& out) {
  const std::string root = "resources/Win/";
  bool ok = true;
  ok = write_sheet(out, root + "title/SPBG_TTL", menu_definition(10, "TTL"), true) && ok;
  ok = write_sheet(out, root + "ed/SPBG_ED", menu_definition(12, "ED"), true) && ok;
  ok = write_sheet(out, root + "common/JIKI", jiki_sheet(), true) && ok;
  for (const StageLayout& s : kStages) {
    std::string n = std::to_string(s.number), dir = root + "st" + n + "/";
    ok = write_sheet(out, dir + "SPBG_ST" + n, stage_definition(s), true) && ok;
    std::string anim = s.number <= 2 ? "BG_ST" + n + "_T" : "SPBG_ST" + n + "_ANIM";
    ok = write_sheet(out, dir + anim, stage_anim(s.number), true) && ok;
    ok = write_sheet(out, dir + "BOSS" + n, generic_sheet(stage_hue(s.number) + 4), true) && ok;
    if (s.number == 3 || s.number == 5)
      ok = write_sheet(out, dir + "SPBG_EN" + n, generic_sheet(stage_hue(s.number) + 2), true) && ok;
    ok = write_sheet(out, dir + "TXT" + n + "_F", stage_text_plane(s), false) && ok;
  }
  for (int p = 0; p < 4; ++p)
    ok = write_sheet(out, root + "common/FRAME" + std::to_string(p) + "_F", frame_picture(p), false) && ok;
  ok = write_sheet(out, root + "title/HELP_F", help_picture(), false) && ok;
  ok = write_sheet(out, root + "title/title0_F", title_picture(0), false) && ok;
  ok = write_sheet(out, root + "title/title1_F", title_picture(1), false) && ok;
  ok = write_sheet(out, root + "ed/ED_F", ending_picture(), false) && ok;
  ok = write_sheet(out, root + "ed/TRANS_F", transition_picture(), false) && ok;
  return ok;
}

}  // namespace datagen
