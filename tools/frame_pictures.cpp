// The stages' four graphic pages: the play frame and its shutter, the bomb
// cut-in, the stage-1 opening, the pause, the magic gauge, the continue
// prompt and the game over.
#include "tools/pictures.h"

#include "tools/drawing.h"

namespace datagen {

namespace {

constexpr int kGaugeX = 64;

}  // namespace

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

}  // namespace datagen
