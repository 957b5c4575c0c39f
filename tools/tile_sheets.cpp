// The background tiles of the stage maps, in the stages' definition
// sheets and in the animation sheets that redraw them frame by frame.
#include "tools/pictures.h"

#include "tools/cells.h"
#include "tools/tiles.h"

namespace datagen {

namespace {

// One 8 x 8 tile at (x, y); `frame` varies animated copies.
void draw_tile(Image& img, int x, int y, Tile t, int hue, int frame) {
  auto fill = [&](uint8_t c) { img.fill_rect(x, y, 8, 8, c); };
  switch (t) {
    case Tile::Air: break;
    case Tile::Ground:
      fill(ramp(hue + 6, 4));
      // The speck's column follows frame % 3, so animated copies move it across x + 2, x + 3 and x
      // + 4 and then repeat.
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
    case Tile::Rock:
      fill(ramp(hue + 7, 2));
      img.set(x + 3, y + 4, ramp(hue + 7, 4));
      break;
    case Tile::Platform:
    case Tile::SlowPlatform: {
      // Both platform kinds share one shape and differ only in colour.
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
      if (t == Tile::DoorTop)
        img.line(x, y, x + 7, y, kYellow);
      else
        img.set(x + 5, y + 4, kYellow);
      break;
    case Tile::WaterSurface:
      fill(ramp(9, 7));
      // Each column sits on row 0 where (i + frame) % 4 is 0 and on row 1 elsewhere. At frame 0
      // the crests are at columns 0 and 4, and each later frame moves them one column left.
      for (int i = 0; i < 8; ++i) img.set(x + i, y + ((i + frame) % 4 == 0 ? 0 : 1), ramp(9, 14));
      break;
    case Tile::Water:
      fill(ramp(9, 5));
      // The glint's column steps by three per frame, wrapping at 8: frames 0, 1, 2, 3 give columns
      // 0, 3, 6, 1.
      img.set(x + (frame * 3) % 8, y + 4, ramp(9, 8));
      break;
    case Tile::Ice:
      fill(ramp(8, 13));
      img.line(x + 1, y + 6, x + 6, y + 1, kWhite);
      break;
    case Tile::Spikes:
      fill(ramp(0, 3));
      for (int i = 0; i < 8; i += 4)
        img.line(x + i, y + 7, x + i + 2, y, kLightGrey), img.line(x + i + 2, y, x + i + 3, y + 7, kLightGrey);
      break;
    case Tile::Mud:
      fill(ramp(2, 4));
      img.fill_rect(x + 1, y + 1, 2, 2, ramp(2, 7));
      break;
    case Tile::ConveyorLeft:
    case Tile::ConveyorRight: {
      fill(kDarkGrey);
      int dir = t == Tile::ConveyorLeft ? -1 : 1;
      // (frame % 2) - 1 is -1 or 0, so the chevron shifts by one pixel between two frames.
      // ConveyorRight puts cx at x + 3 then x + 4, and ConveyorLeft at x + 5 then x + 4.
      int cx = x + 4 + dir * ((frame % 2) - 1);
      img.line(cx - dir * 2, y + 1, cx + dir, y + 4, kYellow);
      img.line(cx + dir, y + 4, cx - dir * 2, y + 7, kYellow);
      break;
    }
    // Count only ends the enum and draws nothing.
    case Tile::Count: break;
  }
}

// The tile drawn on background quarter q, if any.
bool tile_of_quarter(int q, Tile& out) {
  // This is a linear search of the tile table that returns the first tile whose quarter is q. The
  // (k == 0 || q != 0) test lets quarter 0 match only Air.
  for (int k = 0; k < static_cast<int>(Tile::Count); ++k)
    if (tile_info(static_cast<Tile>(k)).quarter == q && (k == 0 || q != 0)) {
      out = static_cast<Tile>(k);
      return true;
    }
  return false;
}

// Pattern p covers quarters 4p to 4p + 3. For example, p = 5 gives quarters 20 to 23, which are
// Ground, GroundTop, Wall and Rock.
bool pattern_has_tiles(int p) {
  Tile t;
  for (int k = 0; k < 4; ++k)
    if (tile_of_quarter(4 * p + k, t) && t != Tile::Air) return true;
  return false;
}

// This maps sheet cell n of a stage to the pattern and frame redrawn there. For example, stage 4
// with n = 150 gives pattern 6 and frame 0, and stage 1 with n = 9 gives pattern 39 and frame 1. A
// false result means the cell is left alone.
bool anim_target(int stage, int n, int& pattern, int& frame) {
  frame = 0;
  switch (stage) {
    case 1:
    case 2:
      if (n < 14) return pattern = (stage == 1 ? 37 : 41) + n % 7, frame = n / 7, true;
      return false;
    case 3:
    case 6:
      // Cells 16 to 31 repeat the frames 0 to 3 of cells 0 to 15.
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

}  // namespace

// Still pictures always use frame 0.
void tile_picture(Image& img, int x, int y, Tile t, int hue) { draw_tile(img, x, y, t, hue, 0); }

// Background pattern p (0..63) into cell n: its four quarters in the
// order top-left, bottom-left, top-right, bottom-right.
void bg_pattern_cell(Image& img, int n, int p, int hue, int frame) {
  int x, y;
  cell_origin(n, x, y);
  // Pattern 0 leaves the cell untouched, with no placeholder.
  if (p == 0) return;  // empty sky
  if (!pattern_has_tiles(p)) {
    placeholder(img, n, hue);
    return;
  }
  // These offsets give each quarter's position in the cell, indexed by k in the same order as the
  // quarters.
  const int qx[4] = {0, 0, 8, 8}, qy[4] = {0, 8, 0, 8};
  for (int k = 0; k < 4; ++k) {
    Tile t;
    if (tile_of_quarter(4 * p + k, t)) draw_tile(img, x + qx[k], y + qy[k], t, hue, frame);
  }
}

Image stage_anim(int stage) {
  const int hue = stage_hue(stage);
  return build_sheet(256, hue + 1, [&](Image& sheet, int n) {
    int p, f;
    // The lambda reports false for every cell that the stage does not animate.
    if (!anim_target(stage, n, p, f)) return false;
    bg_pattern_cell(sheet, n, p, hue, f);
    return true;
  });
}

}  // namespace datagen
