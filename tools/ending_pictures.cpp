// The ending's pictures: the ten slides, the staff roll and the results on
// its text plane, and the transition of its graphic page.
#include "tools/pictures.h"

#include "core/base/picture_layout.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// One still slide: a sky, the land, its figures and its caption.
void slide(Image& img, int x, int y, int k) {
  static const int kSky[10] = {0, 12, 10, 9, 12, 5, 2, 12, 10, 10};
  const int sky = kSky[k];
  for (int j = 0; j < 256; ++j) img.fill_rect(x, y + j, 256, 1, ramp(sky, 2 + j / 40));
  hills(img, x, 256, y + 200, 50, k, ramp(5, 2 + (k > 4)));
  img.fill_rect(x, y + 200, 256, 56, ramp(5, 2 + (k > 4)));
  auto figure = [&](const Image& f, int cx, int foot) { stand_figure(img, f, x + cx, y + foot); };
  const Image hero = outlined(player_figure(Pose::Stand, 0));
  switch (k) {
    case 0:  // the beast falls
      figure(boss_portrait(6), 150, 200);
      figure(hero, 70, 200);
      break;
    case 1:  // the stars are free
      star(img, x + 104, y + 90, true), star(img, x + 152, y + 90, true);
      figure(hero, 128, 200);
      break;
    case 2:  // they rise over the valley
      star(img, x + 100, y + 50, true), star(img, x + 156, y + 44, true);
      break;
    case 3:  // the way home
      figure(outlined(player_figure(Pose::Walk, 1)), 90, 200);
      for (int i = 0; i < 256; i += 16) img.fill_rect(x + i, y + 214, 8, 2, ramp(2, 8));
      break;
    case 4:  // past the tower
      img.fill_rect(x + 170, y + 70, 34, 130, ramp(12, 3));
      img.triangle(x + 162, y + 70, x + 212, y + 70, x + 187, y + 36, ramp(12, 3));
      figure(outlined(player_figure(Pose::Walk, 2)), 90, 200);
      break;
    case 5:  // the marsh green again
      figure(enemy_figure(ENEMY_HOPPER), 100, 200);
      figure(enemy_figure(ENEMY_FOLLOWER), 160, 200);
      break;
    case 6:  // the valley of Yel
      for (int h = 0; h < 4; ++h) {
        const int hx = x + 30 + 56 * h;
        img.fill_rect(hx, y + 160, 36, 40, ramp(1, 6));
        img.triangle(hx - 4, y + 160, hx + 40, y + 160, hx + 18, y + 136, ramp(0, 5));
        img.fill_rect(hx + 14, y + 178, 8, 22, ramp(1, 2));
      }
      break;
    case 7:  // the festival
      for (int l = 0; l < 9; ++l) img.disc(x + 20 + 27 * l, y + 80 + (l % 2) * 10, 5, ramp(1 + l % 3, 12));
      img.line(x, y + 78, x + 255, y + 86, ramp(2, 6));
      figure(hero, 128, 200);
      break;
    case 8:  // the twin stars over Yel
      for (int s = 1; s <= 60; ++s) img.set(x + (s * 97) % 256, y + (s * 41) % 140, kLightGrey);
      star(img, x + 104, y + 70, true), star(img, x + 152, y + 70, true);
      break;
    default:  // the end
      centred(img, x + 128, y + 90, "THE END", kYellow, 4);
      break;
  }
  img.frame_rect(x, y, 256, 256, ramp(sky, 10));
}

}  // namespace

Image ending_picture() {
  Image img(1024, 1024);
  const char* captions[10] = {"THE HORNED BEAST FALLS", "THE TWIN STARS ARE FREE",   "THEY RISE OVER THE VALLEY",
                              "THE LONG WAY HOME",      "PAST THE SORCERER'S TOWER", "THE MARSH IS GREEN AGAIN",
                              "THE VALLEY OF YEL",      "A FESTIVAL OF LIGHTS",      "TWIN STARS OVER YEL",
                              "THANK YOU FOR PLAYING"};
  for (int k = 0; k < 10; ++k) {
    const scroll_pos at = picture_layout::ending_slides[k + 1];
    slide(img, at.x, at.y, k);
    img.fill_rect(at.x + 8, at.y + 222, 240, 24, ramp(10, 1));
    centred(img, at.x + 128, at.y + 230, captions[k], kWhite);
    if (k < 9) step_mark(img, at.x + 226, at.y + 8);
  }
  // The staff roll, scrolled down by 256 from where it starts.
  const scroll_pos roll = picture_layout::ending_slides[11];
  img.fill_rect(roll.x, roll.y, 256, 512, ramp(10, 1));
  // The headings in yellow, the names under them in white.
  struct Line {
    const char* text;
    bool heading;
  };
  // clang-format off
  const Line staff[] = {{"STAFF", true}, {"", false},
                        {"GAME DESIGN", true}, {"THE YELTWIN TEAM", false}, {"", false},
                        {"PROGRAM", true}, {"THE YELTWIN TEAM", false}, {"", false},
                        {"PICTURES", true}, {"DRAWN BY THE DATA GENERATOR", false}, {"", false},
                        {"MUSIC AND SOUND", true}, {"SYNTHESIZED BY IT TOO", false}, {"", false}, {"", false},
                        {"THANK YOU", false}, {"FOR PLAYING", false}};
  // clang-format on
  int y = roll.y + 48;
  for (const Line& line : staff) {
    centred(img, roll.x + 128, y, line.text, line.heading ? kYellow : kWhite, 1);
    y += 24;
  }
  star(img, roll.x + 108, roll.y + 480, true), star(img, roll.x + 148, roll.y + 480, true);
  // The results: a tall picture scrolled down by 768, the numbers sprites
  // over its last screen.
  const scroll_pos res = picture_layout::ending_slides[12];
  for (int j = 0; j < 1024; ++j) img.fill_rect(res.x, res.y + j, 256, 1, ramp(10, 1 + j / 128));
  stars(img, res.x, res.y, 256, 760, 80, kLightGrey);
  centred(img, res.x + 128, res.y + 200, "CONGRATULATIONS!", kYellow, 2);
  centred(img, res.x + 128, res.y + 500, "ALL SIX STAGES CLEARED", kWhite);
  star(img, res.x + 108, res.y + 380, true), star(img, res.x + 148, res.y + 380, true);
  const int top = res.y + 768;
  namespace at = picture_layout;
  // The clear's date and the version stand at the screen's top, one line
  // over the other: each on a strip of its own, the results' frame below
  // them.
  const int date_top = at::results_time[1] - 16, version_top = at::results_version[1] - 16;
  const int frame_top = version_top + 16 + 2;
  img.fill_rect(res.x, top, 256, frame_top - top, ramp(10, 1));
  img.fill_rect(res.x, date_top, 256, version_top + 1 - date_top, ramp(10, 2));
  img.fill_rect(res.x, version_top + 1, 256, 16, ramp(10, 0));
  panel(img, res.x, frame_top, 256, top + 256 - frame_top, 10);
  // A number's label stands 12 rows above its sprite coordinate, which is
  // its top-left corner plus 16; the leaders run up to the numbers.
  auto row = [&](const int32_t(&pos)[2], const char* label, int number_left) {
    const int ly = pos[1] - 12;
    img.text_shadow(res.x + 20, ly, label, kCyan);
    for (int lx = res.x + 26 + text_width(label); lx < res.x + number_left - 4; lx += 4)
      img.set(lx, ly + 6, ramp(10, 9));
  };
  centred(img, res.x + 128, top + 56, "RESULTS", kYellow, 2);
  row(at::results_score, "SCORE", at::results_score[0] - res.x - 16 - 9 * 8);
  row(at::results_continues, "CONTINUES", at::results_continues[0] - res.x - 16 - 8);
  row(at::results_level, "LEVEL", at::results_level[0] - res.x - 16);
  row(at::results_lives, "LIVES", at::results_lives[0] - res.x - 16);
  img.text_shadow(res.x + 8, date_top + 4, "CLEARED", kCyan);
  img.text_shadow(res.x + 8, version_top + 5, "VERSION", kCyan);
  centred(img, res.x + 128, top + 214, "X: WRITE THE ALL-CLEAR LOG", kLightGrey);
  centred(img, res.x + 128, top + 226, "AND BACK TO THE TITLE", kLightGrey);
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
