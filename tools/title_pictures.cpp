// The title's pictures: the help pages of its text plane and the two
// pictures of its graphic pages (title, menu, configuration, backdrop).
#include "tools/pictures.h"

#include <string>

#include "core/base/picture_layout.h"
#include "tools/drawing.h"

namespace datagen {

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
    // (256,256): the menu, each entry beside the cursor's place.
    namespace at = picture_layout;
    centred(img, 384, 256 + 60, "YELTWIN", kYellow, 3);
    const char* menu[4] = {"START", "CONFIG", "HELP", "EXIT"};
    for (int k = 0; k < 4; ++k)
      img.text_shadow(256 + at::menu_cursor_corner[0] + 18, 256 + at::menu_cursor_corner[1] + 4 + at::menu_row_height * k,
                      menu[k], kWhite);
    // (256,0): the configuration page; the cursor rows are at y 73 .. 222.
    panel(img, 256, 0, 256, 256, 11);
    centred(img, 384, 16, "CONFIGURATION", kYellow, 2);
    const auto& rows = at::config_row_corners;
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

}  // namespace datagen
