// The stages' four graphic pages: the play frame and its shutter, the bomb
// cut-in, the stage-1 opening, the status display's names, the clear and
// pause pictures, the magic gauge, the continue prompt and the game over.
// Graphic pages are drawn in front of the sprites: wherever a sprite is to
// show through a picture, the picture is clear.
#include "tools/pictures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/picture_layout.h"
#include "core/base/sprite_table.h"
#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// The magic gauge's window in page 0's band, and the band.
constexpr int kGaugeX = 64, kGaugeW = 128, kBandY = 32, kBandH = 8;

// The closed frame: diagonal boards with a bright leading edge at x0.
void shutter(Image& img, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) img.set(x, y, ((x + y) / 6) % 4 == 0 ? ramp(12, 5) : ramp(12, 3));
  for (int y = y0; y < y0 + h; ++y) img.set(x0, y, ramp(12, 12)), img.set(x0 + 1, y, ramp(12, 8));
}

// A box of the pause and continue pictures.
void dialog(Image& img, int x, int y, int w, int h) {
  img.fill_rect(x, y, w, h, ramp(10, 2));
  img.frame_rect(x, y, w, h, kWhite);
  img.frame_rect(x + 2, y + 2, w - 4, h - 4, ramp(10, 8));
}

// The stage sheets' status sprites, for the places they take.
const Image& status_sprites() {
  static const Image sheet = [] {
    Image img(256, 32);
    stage_sprite_set(img, 0);
    return img;
  }();
  return sheet;
}

// The drawn pixels of patterns first to last, for a sprite whose top-left
// corner is at (x, y).
CellBox place_of(int x, int y, int first, int last) {
  CellBox b = drawn_box(status_sprites(), first, last);
  return {x + b.x, y + b.y, b.w, b.h};
}

// A sprite's place left clear, by its sprite coordinates (top-left plus
// 16), with a pixel's margin all round and a thin frame outside it, so the
// sprite stands in the middle of its frame.
void sprite_hole(Image& img, int x, int y, int first, int last) {
  const CellBox b = place_of(x - 16, y - 16, first, last);
  img.frame_rect(b.x - 2, b.y - 2, b.w + 4, b.h + 4, ramp(10, 7));
  img.fill_rect(b.x - 1, b.y - 1, b.w + 2, b.h + 2, kClear);
}

// The status display's rows over the view's top, on an opaque backing so
// that the map and the sprites passing there do not run through its names.
// Each of its numbers and markers shows through a window of the places its
// sprites (the game's) take, framed just outside them.
constexpr int kStatusRows = 32;

void status_backing(Image& img, int x0, int y0) {
  img.fill_rect(x0, y0, 256, kStatusRows, ramp(12, 1));
  img.line(x0, y0 + kStatusRows - 1, x0 + 255, y0 + kStatusRows - 1, ramp(12, 5));
  namespace at = picture_layout;
  std::vector<CellBox> windows;
  // The union of the places of a sprite at the corners (x0 + x + step * j,
  // y0 + y) for j below n.
  auto window = [&](int x, int y, int step, int n, int first, int last) {
    const CellBox a = place_of(x0 + x, y0 + y, first, last);
    const int span = step * (n - 1);
    windows.push_back({a.x + std::min(0, span), a.y, a.w + std::abs(span), a.h});
  };
  const int digits_first = PAT_DIGIT, digits_last = PAT_DIGIT + 9;
  // The power levels' markers.
  for (int k = 0; k < 3; ++k)
    window(at::status_level_corner[0] + at::status_level_spacing * k, at::status_level_corner[1], at::status_level_step,
           POWER_LEVEL_MAX + 1, PAT_LEVEL, PAT_LEVEL);
  // The score's digits; the time limit's; the enemies left, set leftwards
  // from their units; the combo level, with its timer's mark left of it.
  window(at::status_score_corner[0], at::status_score_corner[1], at::status_digit_step,
         int(sizeof(score_status::socre) / sizeof(int32_t)), digits_first, digits_last);
  window(at::status_time_corner[0], at::status_time_corner[1], at::status_digit_step,
         int(sizeof(object_work::timelimit) / sizeof(int32_t)), digits_first, digits_last);
  window(at::status_enemies_left_corner[0], at::status_enemies_left_corner[1], -at::number_digit_step, 3, digits_first,
         digits_last);
  const CellBox mark = place_of(x0 + at::status_combo_mark_corner[0] - (COMBO_TIME >> 4),
                                y0 + at::status_combo_mark_corner[1], PAT_CURSOR, PAT_CURSOR);
  const CellBox digit =
      place_of(x0 + at::status_combo_corner[0], y0 + at::status_combo_corner[1], digits_first, digits_last);
  windows.push_back({mark.x, mark.y, digit.x + digit.w - mark.x, std::max(mark.h, digit.h)});
  for (const CellBox& w : windows) img.frame_rect(w.x - 1, w.y - 1, w.w + 2, w.h + 2, ramp(12, 5));
  for (const CellBox& w : windows) img.fill_rect(w.x, w.y, w.w, w.h, kClear);
}

// The names of the status display's values, on page 2 wherever it shows
// during play, and the power levels' scales under their letters.
void status_names(Image& img, int x, int y) {
  status_backing(img, x, y);
  status_labels(img, x, y);
  namespace at = picture_layout;
  // A marker stands at 12 + 3 * level pixels past its scale's start.
  for (int k = 0; k < 3; ++k)
    for (int lv = 0; lv <= POWER_LEVEL_MAX; ++lv)
      img.set(x + at::status_level_spacing * k + 16 + at::status_level_step * lv, y + 13, ramp(2, 12));
}

// A cut-in band with the word, across a 256-wide picture at y.
void bomb_band(Image& img, int x, int y) {
  img.fill_rect(x, y, 256, 96, ramp(0, 6));
  for (int k = 0; k < 256; k += 12) img.triangle(x + k, y, x + k + 12, y, x + k + 6, y + 10, ramp(1, 12));
  for (int k = 0; k < 256; k += 12) img.triangle(x + k, y + 95, x + k + 12, y + 95, x + k + 6, y + 85, ramp(1, 12));
  img.line(x, y, x + 255, y, kYellow), img.line(x, y + 95, x + 255, y + 95, kYellow);
  centred(img, x + 128, y + 30, "BOMB!", kYellow, 5);
}

// The stage-1 opening's two pictures, laid out around page 0's band: the
// title strip in a frame of its own above it, the rest in one below it.
void opening(Image& img, int x, int y, bool second) {
  const int hue = second ? 6 : 3;
  img.fill_rect(x, y + kBandY, 256, kBandH, ramp(12, 2));
  panel(img, x, y, 256, kBandY, hue);
  panel(img, x, y + kBandY + kBandH, 256, 256 - kBandY - kBandH, hue);
  const int scale = 1 + !second;
  centred(img, x + 128, y + (kBandY - 7 * scale) / 2, "STAGE 1  " + std::string(stage_name(1)), kYellow, scale);
  if (!second) {
    centred(img, x + 128, y + 60, "THE TWIN STARS", kWhite, 2);
    centred(img, x + 128, y + 80, "ARE STOLEN", kWhite, 2);
    for (int k = 0; k < 2; ++k) star(img, x + 104 + 48 * k, y + 136, false);
    centred(img, x + 128, y + 176, "SIX LORDS HOLD THEM IN THE", kLightGrey);
    centred(img, x + 128, y + 188, "SIX LANDS. BRING THEM HOME!", kLightGrey);
  } else {
    centred(img, x + 128, y + 56, "READY?", kWhite, 3);
    const char* keys[5] = {"ARROWS  WALK", "X       SLASH", "Z       JUMP", "X + Z   BOMB", "ESC     PAUSE"};
    for (int k = 0; k < 5; ++k) img.text_shadow(x + 72, y + 100 + 14 * k, keys[k], kLightGrey);
  }
  step_mark(img, x + 222, y + 240);
}

}  // namespace

void status_labels(Image& img, int x, int y) {
  const char* letters[3] = {"B", "M", "C"};
  for (int k = 0; k < 3; ++k)
    img.text_shadow(x + picture_layout::status_level_spacing * k + 3, y + 5, letters[k], kLightGrey);
  img.text_shadow(x + 124, y + 5, "SCORE", kLightGrey);
  img.text_shadow(x + 80, y + 20, "TIME", kLightGrey);
}

// Graphic pages of a stage: 1024 x 512 each.
Image frame_picture(int page) {
  namespace at = picture_layout;
  Image img(1024, 512);
  switch (page) {
    case 0:
      // (0,0): the play view, clear but for a band under the status rows
      // that holds the window through which the magic gauge of page 3
      // shows; the band spans the view, so no other part of page 3 shows.
      img.fill_rect(0, kBandY, 256, kBandH, ramp(12, 2));
      img.frame_rect(0, kBandY, 256, kBandH, ramp(12, 9));
      img.fill_rect(kGaugeX, kBandY + 2, kGaugeW, kBandH - 4, kClear);
      img.text(kGaugeX + kGaugeW + 8, kBandY + 1, "MP", kLightGrey);
      // The rest: the shutter the frame slides to, its edge leading.
      shutter(img, 256, 0, 768, 256);
      shutter(img, 256, 256, 768, 256);
      centred(img, 640, 256 + 118, "YELTWIN", ramp(12, 11), 3);
      break;
    case 1:
      // The bomb cut-in at (0,256), rising through the view, and at
      // (768,0), sliding in; the stage-1 opening's first picture at
      // (256,256).
      bomb_band(img, 0, 256 + 80);
      bomb_band(img, 768, 80);
      opening(img, 256, 256, false);
      break;
    case 2:
      // (0,0) in play: the status display's names. (256,0) at a clear, over
      // the two bonus numbers. (0,256): the pause. (256,256): the stage-1
      // opening's second picture.
      status_names(img, 0, 0);
      status_names(img, 256, 0);
      centred(img, 256 + 128, 64, "CLEAR!", kYellow, 3);
      img.text_shadow(256 + 118, 108, "TIME BONUS", kWhite);
      img.text_shadow(256 + 118, 132, "LIFE BONUS", kWhite);
      status_names(img, 0, 256);
      dialog(img, 40, 256 + 84, 176, 88);
      centred(img, 128, 256 + 98, "PAUSE", kYellow, 2);
      img.text_shadow(at::pause_cursor_x[0] + 2, 256 + at::pause_cursor_y - 12, "QUIT", kWhite);
      img.text_shadow(at::pause_cursor_x[1] + 2, 256 + at::pause_cursor_y - 12, "PLAY", kWhite);
      centred(img, 128, 256 + 156, "LEFT, RIGHT AND X", kLightGrey);
      for (int k = 0; k < 2; ++k)
        sprite_hole(img, at::pause_cursor_x[k], 256 + at::pause_cursor_y, PAT_CURSOR, PAT_CURSOR);
      opening(img, 256, 256, true);
      break;
    default:
      // The magic gauge: full over the 128 pixels of page 0's window, empty
      // over the next 128, so the scroll (0 full, 128 empty) empties it.
      img.fill_rect(kGaugeX, kBandY + 2, kGaugeW, kBandH - 4, kCyan);
      img.line(kGaugeX, kBandY + 2, kGaugeX + kGaugeW - 1, kBandY + 2, kWhite);
      img.fill_rect(kGaugeX + kGaugeW, kBandY + 2, kGaugeW, kBandH - 4, kDarkGrey);
      // The continue prompt at (0,256), the seconds and the cursor through
      // holes; the game over at (256,256), which slides in over it.
      dialog(img, 40, 256 + 50, 176, 100);
      centred(img, 128, 256 + 60, "CONTINUE?", kYellow, 2);
      img.text_shadow(at::continue_cursor_x[0] + 2, 256 + at::continue_cursor_y - 12, "YES", kWhite);
      img.text_shadow(at::continue_cursor_x[1] + 2, 256 + at::continue_cursor_y - 12, "NO", kWhite);
      centred(img, 128, 256 + 130, "LEFT: YES  THEN X", kLightGrey);
      sprite_hole(img, at::continue_seconds[0], 256 + at::continue_seconds[1], PAT_DIGIT, PAT_DIGIT + 9);
      for (int k = 0; k < 2; ++k)
        sprite_hole(img, at::continue_cursor_x[k], 256 + at::continue_cursor_y, PAT_CURSOR, PAT_CURSOR);
      // The status display stays in view above it, as the names of page 2
      // and the band of page 0 do.
      shutter(img, 256, 256 + kBandY + kBandH, 256, 256 - kBandY - kBandH);
      dialog(img, 256 + 28, 256 + 88, 200, 80);
      centred(img, 384, 256 + 104, "GAME OVER", kRed, 3);
      centred(img, 384, 256 + 140, "X: BACK TO THE TITLE", kLightGrey);
      break;
  }
  return img;
}

}  // namespace datagen
