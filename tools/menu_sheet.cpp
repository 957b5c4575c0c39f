// The definition sheet of the title and of the ending: the cursor, the
// digits, the level names and the marks of the menus and the results.
#include "tools/pictures.h"

#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// Cursor, digits, level names, version sign, point, button marks and the
// separator of the title and the results screen.
void menu_sprite_set(Image& img) {
  arrow_cell(img, 69, kYellow);
  digit_cells(img, 70, kWhite);
  const char* levels[4] = {"EASY", "NOVICE", "NORMAL", "HARD"};
  for (int l = 0; l < 4; ++l) word_cells(img, 80 + 4 * l, 4, levels[l], kWhite, 4 + 3 * l);
  // The version's sign stands 6 pixels before the units digit's cell: it
  // keeps to the cell's first six columns, clear of that digit.
  tall_glyph_cell(img, 96, 'V', kCyan, 0);
  tall_glyph_cell(img, 97, '.', kWhite, 1);
  // Button marks: the configuration page puts 99 on the slash row and 98 on
  // the jump row while A and B are not swapped. They name the physical
  // buttons by their default keys.
  for (int k = 0; k < 2; ++k) {
    clear_cell(img, 98 + k);
    int x, y;
    cell_origin(98 + k, x, y);
    key_cap(img, x + 2, y + 2, k ? "X" : "Z");
  }
  tall_glyph_cell(img, 100, ':', kWhite, 3);
}

}  // namespace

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

}  // namespace datagen
