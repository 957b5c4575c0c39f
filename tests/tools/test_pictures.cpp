// The demo pictures where the game lays sprites and planes over them: the
// places the status display, the cursors and the numbers take stay clear
// in the pictures drawn in front of the sprites, no text runs under the
// frame's band, the sprites that stand at the screen's top keep their top
// row, and the intermission panels and help pages carry their marks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/picture_layout.h"
#include "tests/tools/datagen_fixture.h"
#include "tools/image.h"
#include "tools/stage_layout.h"

namespace {

using datagen_fixture::Bmp;
using datagen_fixture::read_bmp;
using datagen_fixture::win;

Bmp picture(const std::string& rel) {
  Bmp b = read_bmp(win(rel));
  EXPECT_TRUE(b.ok) << b.error;
  return b;
}

uint32_t at(const Bmp& b, int x, int y) { return b.rgb[size_t(y) * b.width + x]; }

struct Rect {
  int x, y, w, h;
};

bool clear(const Bmp& b, int x0, int y0, const Rect& r) {
  return datagen_fixture::region_all(b, x0 + r.x, y0 + r.y, r.w, r.h, true);
}

// A text in the generator's font: the places of its dots and of the gaps
// between them, from its top-left corner.
struct Lettering {
  std::vector<std::pair<int, int>> dots, gaps;
  int w, h;
};

Lettering lettering(const std::string& s, int scale) {
  datagen::Image img(datagen::text_width(s, scale), 7 * scale);
  img.text(0, 0, s, datagen::kWhite, scale);
  Lettering l{{}, {}, img.width(), img.height()};
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) (img.at(x, y) != datagen::kClear ? l.dots : l.gaps).push_back({x, y});
  return l;
}

// Whether the text stands somewhere inside the area: all its dots in one
// colour, and nearly all its gaps in others (a shadow or a background).
bool shows(const Bmp& b, const Rect& area, const std::string& s, int scale = 1) {
  const Lettering l = lettering(s, scale);
  for (int y = area.y; y + l.h <= area.y + area.h; ++y)
    for (int x = area.x; x + l.w <= area.x + area.w; ++x) {
      const uint32_t c = at(b, x + l.dots[0].first, y + l.dots[0].second);
      bool dots = true;
      for (const auto& [dx, dy] : l.dots) dots = dots && at(b, x + dx, y + dy) == c;
      if (!dots) continue;
      size_t other = 0;
      for (const auto& [dx, dy] : l.gaps) other += at(b, x + dx, y + dy) != c;
      if (other * 10 >= l.gaps.size() * 9) return true;
    }
  return false;
}

int cell_x(int n) { return (n % 16) * 16; }
int cell_y(int n) { return (n / 16) * 16; }

TEST(Pictures, VersionSignStaysLeftOfTheDigitDrawnSixPixelsAfterIt) {
  for (const char* sheet : {"title/SPBG_TTL.bmp", "ed/SPBG_ED.bmp"}) {
    SCOPED_TRACE(sheet);
    const Bmp b = picture(sheet);
    ASSERT_TRUE(b.ok);
    EXPECT_GT(datagen_fixture::opaque_in(b, cell_x(96), cell_y(96), 6, 16), 0);
    EXPECT_TRUE(clear(b, cell_x(96), cell_y(96), {6, 0, 10, 16}));
  }
}

// The score, the results' date and the version stand at the screen's top
// edge: their digits keep their top row inside the view.
TEST(Pictures, DigitsLeaveTheirCellsTopRowFree) {
  struct Sheet {
    std::string file;
    int first;
  };
  std::vector<Sheet> sheets = {{"title/SPBG_TTL.bmp", 70}, {"ed/SPBG_ED.bmp", 70}};
  for (const datagen::StageLayout& s : datagen::kStages) {
    const std::string n = std::to_string(s.number);
    sheets.push_back({"st" + n + "/SPBG_ST" + n + ".bmp", s.sprite_base + 6});
  }
  for (const Sheet& sh : sheets) {
    const Bmp b = picture(sh.file);
    ASSERT_TRUE(b.ok);
    for (int d = 0; d < 10; ++d) {
      SCOPED_TRACE(sh.file + " digit " + std::to_string(d));
      const int n = sh.first + d;
      EXPECT_TRUE(clear(b, cell_x(n), cell_y(n), {0, 0, 16, 1}));
      EXPECT_GT(datagen_fixture::opaque_in(b, cell_x(n), cell_y(n) + 1, 16, 1), 0);
    }
  }
}

// Graphic pages stand in front of the sprites: where the status display,
// a cursor or a number is drawn, a page's picture must be see-through.
TEST(Pictures, PagesInFrontOfTheSpritesLeaveTheirPlacesClear) {
  namespace at = picture_layout;
  // The status display's digits and the lives' figures (top-left corners).
  const std::vector<Rect> status = {{168, 0, 88, 16},   {108, 16, 34, 16},  {164, 16, 24, 16}, {64, 16, 16, 16},
                                    {152, 240, 56, 16}, {240, 241, 16, 15}, {24, 241, 144, 15}};
  const Bmp frame0 = picture("common/FRAME0_F.bmp"), frame2 = picture("common/FRAME2_F.bmp"),
            frame3 = picture("common/FRAME3_F.bmp");
  ASSERT_TRUE(frame0.ok && frame2.ok && frame3.ok);
  struct Page {
    const char* what;
    const Bmp& b;
    int x, y;
  };
  const Page pages[] = {{"the play frame", frame0, 0, 0},
                        {"the status names", frame2, 0, 0},
                        {"the clear", frame2, 256, 0},
                        {"the pause", frame2, 0, 256}};
  for (const Page& p : pages)
    for (const Rect& r : status) EXPECT_TRUE(clear(p.b, p.x, p.y, r)) << p.what << " over " << r.x << "," << r.y;
  // The bonus numbers of a clear and their bars.
  EXPECT_TRUE(clear(frame2, 256, 0, {185, 104, 71, 40}));
  for (int k = 0; k < 2; ++k)
    EXPECT_TRUE(clear(frame2, 0, 256, {at::pause_cursor_x[k] - 16, at::pause_cursor_y - 16, 16, 16})) << "pause " << k;
  EXPECT_TRUE(clear(frame3, 0, 256, {at::continue_seconds[0] - 16, at::continue_seconds[1] - 16, 16, 16}));
  for (int k = 0; k < 2; ++k)
    EXPECT_TRUE(clear(frame3, 0, 256, {at::continue_cursor_x[k] - 16, at::continue_cursor_y - 16, 16, 16}))
        << "continue " << k;
  // The game over slides in over the continue prompt and leaves the status
  // display's rows in view.
  EXPECT_TRUE(clear(frame3, 256, 256, {0, 0, 256, 40}));
}

// Page 0's band crosses every picture shown behind the frame: the
// intermission's panels, the stage-1 opening and the shop. Under it they
// hold one colour, no text.
TEST(Pictures, PicturesBehindTheFrameKeepTheBandsRowsPlain) {
  auto plain = [](const Bmp& b, int x0, int y0) {
    for (int y = 32; y < 40; ++y)
      for (int x = 0; x < 256; ++x)
        if (at(b, x0 + x, y0 + y) != at(b, x0, y0 + 32)) return false;
    return true;
  };
  for (const datagen::StageLayout& s : datagen::kStages) {
    const std::string n = std::to_string(s.number);
    const Bmp b = picture("st" + n + "/TXT" + n + "_F.bmp");
    ASSERT_TRUE(b.ok);
    const intermission_waypoint* route = picture_layout::intermission_routes[s.number - 1];
    for (int k = 0; route[k].x >= 0; ++k)
      EXPECT_TRUE(plain(b, route[k].x, route[k].y)) << "stage " << n << " panel " << k;
    const scroll_pos shop = picture_layout::shop_panel(s.number);
    EXPECT_TRUE(plain(b, shop.x, shop.y)) << "stage " << n << " shop";
  }
  for (const char* page : {"common/FRAME1_F.bmp", "common/FRAME2_F.bmp"}) {
    const Bmp b = picture(page);
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(plain(b, 256, 256)) << page << ": the opening";
  }
}

TEST(Pictures, IntermissionPanelsNameTheirStageAndMarkTheButtonThatStepsOn) {
  std::string mark = "X ";
  mark += datagen::kStepMark;
  for (const datagen::StageLayout& s : datagen::kStages) {
    const std::string n = std::to_string(s.number);
    const Bmp b = picture("st" + n + "/TXT" + n + "_F.bmp");
    ASSERT_TRUE(b.ok);
    const intermission_waypoint* route = picture_layout::intermission_routes[s.number - 1];
    for (int k = 0; route[k].x >= 0; ++k) {
      SCOPED_TRACE("stage " + n + " panel " + std::to_string(k));
      EXPECT_TRUE(shows(b, {route[k].x, route[k].y, 256, 32}, "STAGE " + n, 2));
      EXPECT_TRUE(shows(b, {route[k].x + 128, route[k].y + 224, 128, 32}, mark));
    }
  }
}

TEST(Pictures, HelpPagesOfferOnlyThePagesThereAre) {
  const Bmp help = picture("title/HELP_F.bmp");
  ASSERT_TRUE(help.ok);
  for (int p = 0; p < 16; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const Rect footer = {(p & 3) * 256, ((p >> 2) & 3) * 256 + 224, 256, 32};
    EXPECT_EQ(shows(help, footer, "< PREV"), p > 0);
    EXPECT_EQ(shows(help, footer, "NEXT >"), p < 15);
  }
}

}  // namespace
