// The cells of a pattern sheet and the small cells every sheet shares.
#include "tools/cells.h"

#include <algorithm>

namespace datagen {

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
      for (int d = 0; d < 7; ++d)
        img.line(x + 8 - d, y + 3 + d, x + 8 + d, y + 3 + d, body),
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
void glyph_cell(Image& img, int n, const std::string& s, uint8_t c, int scale) {
  clear_cell(img, n);
  int x, y;
  cell_origin(n, x, y);
  int w = text_width(s, scale) - scale;
  img.text_shadow(x + (kCell - w) / 2 - 1, y, s, c, scale);
}

void tall_glyph_cell(Image& img, int n, char ch, uint8_t c, int dx) {
  Image g(kCell, kCell / 2);
  g.text_shadow(dx, 0, std::string(1, ch), c);
  clear_cell(img, n);
  int x0, y0;
  cell_origin(n, x0, y0);
  // Doubled rows from the cell's second row: the shadow's lower half falls
  // off the cell's bottom.
  for (int y = 0; y < kCell / 2; ++y)
    for (int x = 0; x < kCell; ++x)
      for (int k = 1; k <= 2 && 2 * y + k < kCell; ++k) img.set(x0 + x, y0 + 2 * y + k, g.at(x, y));
}

// The status display and the menus set the digits 8 or 9 pixels apart.
void digit_cells(Image& img, int first, uint8_t c) {
  for (int d = 0; d < 10; ++d) tall_glyph_cell(img, first + d, char('0' + d), c, 1);
}

// A word spread over `cells` consecutive cells.
void word_cells(Image& img, int first, int cells, const std::string& s, uint8_t c, int hue) {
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

CellBox drawn_box(const Image& sheet, int first, int last) {
  int x0 = kCell, y0 = kCell, x1 = -1, y1 = -1;
  for (int n = first; n <= last; ++n) {
    int cx, cy;
    cell_origin(n, cx, cy);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x)
        if (sheet.at(cx + x, cy + y) != kClear)
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image build_sheet(int cells, int hue, const CellPainter& paint) {
  int rows = (cells + 15) / 16;
  Image img(256, rows * kCell);
  for (int n = 0; n < cells; ++n)
    if (!paint(img, n)) placeholder(img, n, hue);
  return img;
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

void stamp_cells(Image& img, int x, int y, const Image& sheet, const std::vector<int>& cells, int cols, int scale) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] < 0) continue;
    int sx, sy;
    cell_origin(cells[i], sx, sy);
    img.stamp(x + int(i % cols) * kCell * scale, y + int(i / cols) * kCell * scale, sheet, sx, sy, kCell, kCell, scale);
  }
}

}  // namespace datagen
