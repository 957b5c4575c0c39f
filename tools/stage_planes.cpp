// A stage's text plane: the far background of play and the shop's panel.
#include "tools/pictures.h"

#include <string>

#include "core/base/picture_layout.h"
#include "tools/drawing.h"

namespace datagen {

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
  const char* names[SHOP_BOXES] = {"BLADE", "MAGIC", "CHARGE", "HEART", "LIFE", "EXIT"};
  for (int k = 0; k < SHOP_BOXES; ++k) {
    const picture_layout::shop_box& b = picture_layout::shop_boxes[k];
    img.frame_rect(b.x1, sy + b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1, kWhite);
    img.text_shadow(b.x1 + 5, sy + b.y1 + 5, names[k], kCyan);
    if (k != SHOP_BOX_LEAVE) img.text_shadow(b.x1 + 5, sy + b.y1 + 41, "LV", kLightGrey);
  }
  return img;
}

}  // namespace datagen
