// The cells of a pattern sheet: 16 x 16 cells numbered row by row, sixteen
// to a row, and the small cells every sheet shares (placeholders, marks,
// digits, words), and figures cut into cells.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/image.h"

namespace datagen {

constexpr int kCell = 16;

// The top-left pixel of cell n.
void cell_origin(int n, int& x, int& y);
// A cell nothing else defines: a shape in the sheet's hue and its number.
void placeholder(Image& img, int n, int hue);
// The 16 x 16 block at (sx, sy) of `src` into cell n.
void copy_cell(Image& img, int n, const Image& src, int sx, int sy);
void clear_cell(Image& img, int n);
void clear_area(Image& img, int first, int count);
// A mark of text centred in a cell.
void glyph_cell(Image& img, int n, const std::string& s, uint8_t c, int scale = 2);
// One character of the 5 x 7 font doubled in height, its left column at
// dx, with the cell's first row left free: a sprite at the top of the
// screen keeps its top row in view.
void tall_glyph_cell(Image& img, int n, char ch, uint8_t c, int dx);
// The digits 0 to 9 in cells first to first + 9, as tall glyphs.
void digit_cells(Image& img, int first, uint8_t c);
// A word on a bar spread over `cells` consecutive cells.
void word_cells(Image& img, int first, int cells, const std::string& s, uint8_t c, int hue = 10);
// A cursor pointing right.
void arrow_cell(Image& img, int n, uint8_t c);

// The smallest rectangle around the drawn pixels of cells first to last
// (their union, from a cell's top-left); empty (w 0) when none is drawn.
struct CellBox {
  int x, y, w, h;
};
CellBox drawn_box(const Image& sheet, int first, int last);

// A sheet of `cells` cells: the painter draws cell n and says whether it
// did; the others become placeholders.
using CellPainter = std::function<bool(Image&, int)>;
Image build_sheet(int cells, int hue, const CellPainter& paint);

// Cell (c, r) of `fig` into cell cells[r * cols + c] of the sheet; negative
// numbers are skipped.
void place(Image& sheet, const Image& fig, const std::vector<int>& cells, int cols);
// The cells first + stride * r + c of a cols x rows figure.
void place_grid(Image& sheet, const Image& fig, int first, int cols, int rows, int stride);
// The other way: the sheet's cells put together again as a figure of
// `cols` cells a row, drawn with its top-left at (x, y) (negative numbers
// leave their place empty).
void stamp_cells(Image& img, int x, int y, const Image& sheet, const std::vector<int>& cells, int cols, int scale = 1);

}  // namespace datagen
