// The ending's pictures: the ten slides, the staff roll and the results on
// its text plane, and the transition of its graphic page.
#include "tools/pictures.h"

#include <string>

#include "tools/drawing.h"

namespace datagen {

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

}  // namespace datagen
