// The pattern sheets and plane pictures of every scene, in all palette
// blocks.
#include "tools/sheets.h"

#include <cmath>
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
  arrow_cell(img, sb + 5, kWhite);        // cursor and combo-timer mark
  digit_cells(img, sb + 6, kWhite);
  {
    int x, y;  // bonus banner piece
    cell_origin(sb + 27, x, y);
    img.fill_rect(x, y + 3, 16, 10, ramp(3, 9));
    img.line(x, y + 3, x + 15, y + 3, kWhite), img.line(x, y + 12, x + 15, y + 12, kWhite);
  }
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
  // Button marks: the configuration page puts 99 on the slash row and 98 on
  // the jump row while A and B are not swapped.
  glyph_cell(img, 98, "B", kSky);
  glyph_cell(img, 99, "A", kOrange);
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

// The figure outlined in black, so that it stands out from any background.
void put_pose(Image& sheet, int first, Image fig) {
  fig.outline(kBlack);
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
        if (pass == 0) arc.disc(x, y, lit ? 2 : 1, lit ? ramp(8, 12) : ramp(8, 8));
        else if (lit) arc.disc(x, y, d > head - 12 ? 1 : 0, kWhite);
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

// ---- object pictures ------------------------------------------------------
//
// Figures are drawn on canvases of whole cells, outlined, and cut into the
// cells their draw code puts side by side. Creatures face left, as the
// enemy draws show their cells unmirrored when the enemy faces left.

struct Tone {
  uint8_t dark, mid, light;
};

Tone tone(int hue, int mid = 8) { return Tone{ramp(hue, mid - 5), ramp(hue, mid), ramp(hue, mid + 5)}; }

// An eye of radius r with its pupil towards (dx, dy).
void eye(Image& f, int x, int y, int r, int dx = -1, int dy = 0, uint8_t white = kWhite, uint8_t pupil = kBlack) {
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

// Cell (c, r) of `fig` into cell cells[r * cols + c] of the sheet; negative
// numbers are skipped.
void place(Image& sheet, const Image& fig, const std::vector<int>& cells, int cols) {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i] >= 0) copy_cell(sheet, cells[i], fig, int(i % cols) * kCell, int(i / cols) * kCell);
}

// The cells first + stride * r + c of a cols x rows figure.
void place_grid(Image& sheet, const Image& fig, int first, int cols, int rows, int stride) {
  std::vector<int> cells;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) cells.push_back(first + stride * r + c);
  place(sheet, fig, cells, cols);
}

void clear_area(Image& img, int first, int count) {
  for (int n = first; n < first + count; ++n) clear_cell(img, n);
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

void stage_object_set(Image& img, int sb) {
  auto cell = [&](int off, int& x, int& y) {
    clear_cell(img, sb + off);
    cell_origin(sb + off, x, y);
  };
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
  cell(25, x, y);
  img.stroke(x + 8, y + 1, x + 8, y + 15, 0, kWhite), img.stroke(x + 1, y + 8, x + 15, y + 8, 0, kWhite);
  img.line(x + 4, y + 4, x + 12, y + 12, kYellow), img.line(x + 12, y + 4, x + 4, y + 12, kYellow);
  img.disc(x + 8, y + 8, 2, kWhite);
  // +28..+35: the blade wave in four frames of two cells (also the dash's
  // after-image and the muzzle flash).
  for (int k = 0; k < 4; ++k) place(img, outlined(wave_figure(k)), {sb + 28 + 2 * k, sb + 29 + 2 * k}, 2);
  // +36, +37: a small blue orb (ring piece, small bullet), unlike a coin;
  // its ticks let +37 also serve as the mark of an enemy inside the view.
  for (int k = 0; k < 2; ++k) {
    cell(36 + k, x, y);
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
    if (k < 4) burst(f, 8, 8, 1 + k, 3 + k + (k > 1), 8, k, ramp(2, 13), ramp(1, 11), kWhite);
    else f.ring(8, 8, 7, ramp(2, 10)), f.ring(8, 8, 5, ramp(1, 7));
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
    if (k) f.line(6, 13, 4, 15, fur.dark), f.line(11, 13, 13, 15, fur.dark);
    else f.line(6, 14, 6, 15, fur.dark), f.line(11, 14, 11, 15, fur.dark);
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
  clear_cell(img, n);
  Image f(16, 16);
  f.stroke(5, 6, 12, 13, 1, kYellow), f.stroke(12, 6, 5, 13, 1, kYellow);
  place(img, outlined(f), {n}, 1);
}

// ---- enemies

// Types 1 and 2: a frog seen from the front, 16 x 32, crouched (0) or
// stretched in its hop (1).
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

// Type 3: a horned beetle walking, 32 x 32.
Image beetle_figure(int k) {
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

// Type 4: an armoured spearman, 32 x 64, striding.
Image spearman_figure(int k) {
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

// Type 5: a wasp patrolling, 32 x 32, wings up (0), level (1), down (2).
Image wasp_figure(int k) {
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

// Type 6 (and type 8 where the two share their cells): a bat, wings up (0)
// or down (1).
Image bat_figure(int k) {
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

// Type 7: a red imp running, 32 x 48.
Image imp_figure(int k) {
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

// Type 8: a one-eyed ghost flying at the player.
Image ghost_figure(int k) {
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

// Type 9: a crab. The body, 32 x 32, in two breaths; a claw held up
// (16 x 32) and a claw stretched flat (32 x 16); two legs (16 x 16).
Image crab_body(int k) {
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

Image crab_claw(bool flat) {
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

Image crab_leg(int k) {
  Image f(16, 16);
  const Tone shell = tone(0, 6);
  f.stroke(2, 3, 8 + 2 * k, 9, 1, shell.mid);
  f.stroke(8 + 2 * k, 9, 6 + 4 * k, 15, 0, shell.dark);
  return outlined(f);
}

// Type 10: a one-eyed slime; its four cells squeeze apart in play.
Image slime_figure() {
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

// Type 11: a rabbit, sitting (0) or leaping (1).
Image rabbit_figure(int k) {
  Image f(32, 32);
  const Tone fur = Tone{ramp(14, 9), ramp(14, 13), kWhite};
  if (k) f.stroke(22, 24, 31, 28, 1, fur.mid), f.stroke(10, 24, 4, 29, 0, fur.dark);
  else f.ellipse(21, 28, 6, 2, fur.mid), f.line(9, 27, 12, 29, fur.dark);
  body(f, 18, 20 - 2 * k, 9, 7, fur);
  f.disc(26, 17 - 2 * k, 2, kWhite);
  f.disc(9, 15 - 2 * k, 6, fur.mid);
  f.stroke(7, 10 - 2 * k, 5, 0, 1, fur.mid), f.stroke(11, 10 - 2 * k, 13, 1, 1, fur.mid);
  f.line(5, 1, 6, 8 - 2 * k, ramp(0, 12)), f.line(13, 2, 12, 8 - 2 * k, ramp(0, 12));
  eye(f, 6, 14 - 2 * k, 1, -1, 0, kRed, kRed);
  f.set(3, 17 - 2 * k, ramp(0, 10));
  return outlined(f);
}

// Type 12: a spiny urchin walking.
Image urchin_figure(int k) {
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

// Types 13, 14 and 15: an octopus seen from the front, 48 x 48, its
// tentacles in two positions (only the outer bottom cells change).
Image octopus_figure(int k) {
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

// Type 16: an armoured cannon on treads, 48 x 48, its barrel to the left.
Image cannon_figure() {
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
void put_beetle(Image& s, int first) { put_quad(s, first, beetle_figure, 2); }
void put_spearman(Image& s, int first) {
  for (int k = 0; k < 2; ++k) place_grid(s, spearman_figure(k), first + 8 * k, 2, 4, 2);
}
void put_wasp(Image& s, int first) { put_quad(s, first, wasp_figure, 3); }
void put_bat(Image& s, int first) { put_quad(s, first, bat_figure, 2); }
void put_imp(Image& s, int first) {
  for (int k = 0; k < 2; ++k) place_grid(s, imp_figure(k), first + 6 * k, 2, 3, 2);
}
void put_ghost(Image& s, int first) { put_quad(s, first, ghost_figure, 2); }
void put_crab(Image& s, int first) {
  place(s, crab_claw(false), {first, first + 1}, 1);
  place(s, crab_claw(true), {first + 2, first + 3}, 2);
  place_grid(s, crab_body(0), first + 4, 2, 2, 2);
  Image b1 = crab_body(1);
  place(s, b1, {-1, -1, first + 8, first + 9}, 2);
  place(s, crab_leg(0), {first + 10}, 1);
  place(s, crab_leg(1), {first + 11}, 1);
}
void put_slime(Image& s, int first) { place_grid(s, slime_figure(), first, 2, 2, 2); }
void put_rabbit(Image& s, int first) { put_quad(s, first, rabbit_figure, 2); }
void put_urchin(Image& s, int first) { put_quad(s, first, urchin_figure, 2); }
void put_octopus(Image& s, int first) {
  for (int k = 0; k < 2; ++k) {
    Image f = octopus_figure(k);
    if (k == 0) place(s, f, {first, first + 1, -1, first + 2, first + 3, -1, first + 4, first + 5, -1}, 3);
    else place(s, f, {-1, -1, -1, -1, -1, -1, first + 6, -1, -1}, 3);
  }
}
void put_cannon(Image& s, int first) { place_grid(s, cannon_figure(), first, 3, 3, 3); }

// The enemies each stage sheet shows before any transfer replaces them.
void stage_enemy_set(Image& img, int stage) {
  switch (stage) {
    case 1:
      put_hopper(img, 144);
      break;
    case 2:
      put_hopper(img, 144);
      put_wasp(img, 148);
      put_beetle(img, 160);
      break;
    case 4:
      put_slime(img, 128);
      put_crab(img, 132);
      put_beetle(img, 144);
      put_bat(img, 152);
      put_octopus(img, 185);
      break;
    case 5:
      put_crab(img, 148);
      put_rabbit(img, 160);
      put_ghost(img, 168);
      put_urchin(img, 176);
      put_octopus(img, 185);
      break;
    case 6:
      put_imp(img, 144);
      put_bat(img, 156);
      put_crab(img, 164);
      put_cannon(img, 176);
      put_octopus(img, 185);
      break;
    default:
      break;
  }
}

// The enemy transfer sheets: stage 3 swaps two sets of 48 cells into
// patterns 144 to 191 by section; stage 5 brings its late enemies in.
Image enemy_bank(int stage, int hue) {
  Image img = build_sheet(256, hue, [](Image&, int) { return false; });
  if (stage == 3) {
    for (int set = 0; set < 2; ++set) clear_area(img, 48 * set, 48);
    put_beetle(img, 0);
    put_octopus(img, 9);
    put_spearman(img, 16);
    put_imp(img, 32);
    put_slime(img, 44);
    put_wasp(img, 52);
    put_beetle(img, 64);
    put_bat(img, 72);
    put_imp(img, 80);
    put_slime(img, 92);
  } else {
    // 0..15 go to 144..159 before 32..40 replace 144..152: the crab's
    // cells stay where stage 5 keeps them.
    clear_area(img, 0, 41);
    put_crab(img, 4);
    put_spearman(img, 16);
    put_cannon(img, 32);
  }
  return img;
}

// ---- bosses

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
    clear_cell(img, first + k);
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
    clear_cell(img, first + k);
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
  if (arm == 1) f.stroke(ex, ey, 47, ey, 0, kWhite), f.stroke(ex, ey + 1, 46, ey + 1, 0, steel.light);
  else if (arm == 0) f.stroke(ex, ey, ex + 6, ey + 16, 0, kWhite);
  else if (arm == 2) f.disc(ex, ey - 2, 4, kBlack), f.set(ex + 1, ey - 7, kYellow);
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
  for (int i = 0; i < 6; ++i) clear_cell(img, first + i), cells.push_back(first + i);
  place(img, f, cells, 6);
  clear_cell(img, tail);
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
    clear_area(img, first + 2 * k, 2);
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
  clear_area(img, first, 4);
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
  if (other_hem) f.ellipse(64, 124, 8, 4, kDarkGrey);
  else f.ellipse(32, 124, 8, 4, kDarkGrey);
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
  static const int kHue[4] = {0, 8, 3, 11};
  const Tone t = tone(kHue[kind], 9);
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
    clear_cell(img, first + k);
    place(img, outlined(f), {first + k}, 1);
  }
}

// Stage 2: the dragon's homing fire ball, two frames.
void fireball_cells(Image& img, int first) {
  for (int k = 0; k < 2; ++k) {
    Image f(16, 16);
    glow(f, 8, 8, 5 + k, tone(13, 9));
    f.set(2, 8, ramp(13, 12)), f.set(14, 8, ramp(13, 12)), f.set(8, 2, ramp(13, 12)), f.set(8, 14, ramp(13, 12));
    clear_cell(img, first + k);
    place(img, outlined(f), {first + k}, 1);
  }
}

Image boss_sheet(int stage, int hue) {
  Image img = build_sheet(256, hue, [](Image&, int) { return false; });
  switch (stage) {
    case 1:
      for (int k = 0; k < 2; ++k) clear_area(img, 32 * k, 32), place_grid(img, frog_king(k), 32 * k, 4, 8, 4);
      gauge_cells(img, 64);
      big_coin_cells(img, 82);
      break;
    case 2:
      for (int k = 0; k < 3; ++k) {
        clear_area(img, 48 * k, 48);
        place_grid(img, dragon_side(k), 48 * k, 6, 8, 6);
        clear_area(img, 144 + 24 * k, 24);
        place_grid(img, dragon_front(k), 144 + 24 * k, 3, 8, 3);
      }
      fireball_cells(img, 224);
      gauge_cells(img, 232);
      big_coin_cells(img, 250);
      break;
    case 3:
      for (int n = 0; n < 12; ++n) clear_area(img, 12 * n, 12), place_grid(img, knight(n), 12 * n, 3, 4, 3);
      balloon_cells(img, 144, 150);
      bomb_cells(img, 152);
      gauge_cells(img, 160);
      big_coin_cells(img, 178);
      break;
    case 4:
      for (int k = 0; k < 3; ++k) clear_area(img, 48 * k, 48), place_grid(img, great_ghost(k), 48 * k, 6, 8, 6);
      wisp_cells(img, 144);
      gauge_cells(img, 152);
      big_coin_cells(img, 170);
      break;
    case 5: {
      for (int n = 0; n < 4; ++n) clear_area(img, 24 * n, 24), place_grid(img, sorcerer(n, false), 24 * n, 3, 8, 3);
      // The other hem: the bottom row of the full figure with the other foot.
      Image hem = sorcerer(0, true);
      clear_area(img, 96, 3);
      for (int c = 0; c < 3; ++c) copy_cell(img, 96 + c, hem, c * kCell, 7 * kCell);
      clear_area(img, 99, 6);
      place_grid(img, sorcerer_staff(), 99, 1, 6, 1);
      for (int kind = 0; kind < 4; ++kind)
        for (int fr = 0; fr < 4; ++fr) {
          int first = 128 + 16 * kind + 4 * fr;
          clear_area(img, first, 4);
          place_grid(img, satellite(kind, fr), first, 2, 2, 2);
        }
      gauge_cells(img, 192);
      big_coin_cells(img, 210);
      break;
    }
    case 6:
      for (int k = 0; k < 4; ++k) clear_area(img, 12 * k, 12), place_grid(img, shell_layer(k), 12 * k, 3, 4, 3);
      for (int m = 4; m <= 9; ++m) clear_area(img, 12 * m, 12), place_grid(img, beast_layer(m), 12 * m, 3, 4, 3);
      splinter_cells(img, 120);
      gauge_cells(img, 128);
      big_coin_cells(img, 146);
      break;
    default:
      break;
  }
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
  stage_object_set(img, s.sprite_base);
  stage_enemy_set(img, s.number);
  // The lead cell of the combo multiplier, where the stage has one of its
  // own (elsewhere the multiplier leads with the coin).
  if (s.number == 1 || s.number == 4) times_cell(img, 224);
  if (s.number == 5) times_cell(img, 248);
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
  // A dim sky, darker at the top of each half: the objects in front of it
  // must stand out.
  auto sky = [&](int y) { return 1 + (y % 512) / 128; };
  for (int y = 0; y < 1024; ++y) img.fill_rect(0, y, 1024, 1, ramp(hue + 9, sky(y)));
  // Every 256 x 256 panel is edged and labelled with its position, one
  // shade off the sky: the parallax brings edges and labels behind the
  // status display and the sprites, which must stay readable over them.
  for (int py = 0; py < 4; ++py)
    for (int px = 0; px < 4; ++px) {
      int x = px * 256, y = py * 256;
      for (int k = 0; k < 256; ++k) {
        img.set(x + k, y, ramp(hue + 9, sky(y) + 1));
        img.set(x, y + k, ramp(hue + 9, sky(y + k) + 1));
      }
      const uint8_t dim = ramp(hue + 9, sky(y + 8) + 1);
      img.text(x + 8, y + 8, "STAGE " + std::to_string(s.number), dim);
      img.text(x + 8, y + 18, std::to_string(x) + "," + std::to_string(y), dim);
    }
  // Far hills, so the parallax shows.
  for (int x = 0; x < 1024; ++x) {
    int h = 40 + ((x * 7) % 97) / 3 + ((x / 64) % 2) * 20;
    for (int band = 0; band < 2; ++band) img.fill_rect(x, band * 512 + 256 - h, 1, h, ramp(hue + 7, 3));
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
    ok = write_sheet(out, dir + "BOSS" + n, boss_sheet(s.number, stage_hue(s.number) + 4), true) && ok;
    if (s.number == 3 || s.number == 5)
      ok = write_sheet(out, dir + "SPBG_EN" + n, enemy_bank(s.number, stage_hue(s.number) + 2), true) && ok;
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
