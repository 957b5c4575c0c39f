// The demo pictures where the game lays sprites and planes over them: the
// places the status display, the cursors and the numbers take stay clear
// in the pictures drawn in front of the sprites and clear of drawn
// outlines, the status display has a backing, no text runs under the
// frame's band and the panels are laid out around it, the sprites that
// stand at the screen's top keep their top row, and the intermission
// panels and help pages carry their marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/picture_layout.h"
#include "core/base/sprite_table.h"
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

bool inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// The smallest rectangle around the pixels of the cells that are drawn
// (dots: also not the shadows' black), from a cell's top-left corner.
Rect drawn_box(const Bmp& sheet, const std::vector<int>& cells, bool dots) {
  int x0 = 16, y0 = 16, x1 = -1, y1 = -1;
  for (int n : cells)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint32_t c = at(sheet, cell_x(n) + x, cell_y(n) + y);
        if (c == 0 || (dots && c == 0x010101)) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<int> cell_run(int first, int count) {
  std::vector<int> v;
  for (int k = 0; k < count; ++k) v.push_back(first + k);
  return v;
}

// Whether every pixel of the area has one colour: no outline, edge or text
// runs through it.
bool plain(const Bmp& b, const Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (at(b, x, y) != at(b, r.x, r.y)) return false;
  return true;
}

// The places the status display's sprites take in the view (top-left,
// size): the drawn pixels of their patterns (from stage 1's sheet, whose
// status sprites every stage shares) at the corners the game puts them.
const std::vector<Rect>& status_places() {
  struct Row {
    int x, y, step, count, first, patterns;  // corners x + step * k, k < count
  };
  // The score's nine digits; the time limit's three; up to three digits of
  // the enemies left, leftwards from their units; the combo level and its
  // timer's mark (a pixel further left per 16 frames of the timer); the
  // power levels' markers (levels 0 to 5); the points' six digits, the
  // lives' digit and up to nine figures of the lives.
  namespace at = picture_layout;
  const int mark_run = COMBO_TIME >> 4, enemies_run = 2 * at::number_digit_step;
  const int lx = at::status_level_corner[0], ly = at::status_level_corner[1], ls = at::status_level_spacing;
  static const Row rows[] = {
      {at::status_score_corner[0], at::status_score_corner[1], at::status_digit_step, 9, PAT_DIGIT, 10},
      {at::status_time_corner[0], at::status_time_corner[1], at::status_digit_step, 3, PAT_DIGIT, 10},
      {at::status_enemies_left_corner[0] - enemies_run, at::status_enemies_left_corner[1], at::number_digit_step, 3,
       PAT_DIGIT, 10},
      {at::status_combo_corner[0], at::status_combo_corner[1], 0, 1, PAT_DIGIT, 10},
      {at::status_combo_mark_corner[0] - mark_run, at::status_combo_mark_corner[1], 1, mark_run + 1, PAT_CURSOR, 1},
      {lx, ly, at::status_level_step, 6, PAT_LEVEL, 1},
      {lx + ls, ly, at::status_level_step, 6, PAT_LEVEL, 1},
      {lx + 2 * ls, ly, at::status_level_step, 6, PAT_LEVEL, 1},
      {at::status_points_corner[0], at::status_points_corner[1], at::status_points_step, 6, PAT_DIGIT, 10},
      {at::status_lives_digit_corner[0], at::status_lives_digit_corner[1], 0, 1, PAT_DIGIT, 10},
      {at::status_lives_corner[0], at::status_lives_corner[1], at::status_lives_step, 9, PAT_LIFE, 1}};
  static const std::vector<Rect> places = [] {
    const datagen::StageLayout& s = datagen::kStages[0];
    const Bmp sheet = picture("st1/SPBG_ST1.bmp");
    std::vector<Rect> v;
    if (!sheet.ok) return v;
    for (const Row& r : rows) {
      const Rect box = drawn_box(sheet, cell_run(s.sprite_base + r.first, r.patterns), false);
      // Cut at the view's bottom edge.
      const int y = r.y + box.y;
      v.push_back({r.x + box.x, y, r.step * (r.count - 1) + box.w, std::min(box.h, 256 - y)});
    }
    return v;
  }();
  return places;
}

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
    sheets.push_back({"st" + n + "/SPBG_ST" + n + ".bmp", s.sprite_base + PAT_DIGIT});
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
  const std::vector<Rect>& status = status_places();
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
  // The prompts' places: PromptsFrameTheirSpritesInTheMiddle.
  // The game over slides in over the continue prompt and leaves the status
  // display's rows in view.
  EXPECT_TRUE(clear(frame3, 256, 256, {0, 0, 256, 40}));
}

// The status display's names stand on a backing: over its rows the page
// is opaque but for the places of its sprites, so neither the map nor a
// sprite passing there (an off-screen marker at the top edge) runs through
// them or beside its numbers.
TEST(Pictures, StatusDisplayHasABackingOpenOnlyAtItsSpritesPlaces) {
  const Bmp frame2 = picture("common/FRAME2_F.bmp");
  ASSERT_TRUE(frame2.ok);
  for (const auto& [what, x0, y0] :
       {std::tuple<const char*, int, int>{"play", 0, 0}, {"clear", 256, 0}, {"pause", 0, 256}}) {
    int open = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 256; ++x) {
        bool place = false;
        for (const Rect& r : status_places()) place = place || inside(r, x, y);
        if (!place && frame2.transparent(x0 + x, y0 + y)) ++open;
      }
    EXPECT_EQ(open, 0) << what << ": clear pixels outside the sprites' places";
    EXPECT_TRUE(shows(frame2, {x0 + 100, y0, 70, 16}, "SCORE")) << what;
  }
}

// A prompt's sprite stands in the middle of the frame drawn round its place,
// clear of it: the countdown's digits and the cursors of the continue and
// pause prompts.
TEST(Pictures, PromptsFrameTheirSpritesInTheMiddle) {
  namespace at = picture_layout;
  const datagen::StageLayout& s = datagen::kStages[0];
  const Bmp sheet = picture("st1/SPBG_ST1.bmp"), frame2 = picture("common/FRAME2_F.bmp"),
            frame3 = picture("common/FRAME3_F.bmp");
  ASSERT_TRUE(sheet.ok && frame2.ok && frame3.ok);
  const Rect digit = drawn_box(sheet, cell_run(s.sprite_base + PAT_DIGIT, 10), false);
  const Rect cursor = drawn_box(sheet, {s.sprite_base + PAT_CURSOR}, false);
  struct Place {
    const char* what;
    const Bmp& page;
    int x, y;  // sprite coordinates on the page
    Rect box;
  };
  const Place places[] = {
      {"countdown", frame3, at::continue_seconds[0], 256 + at::continue_seconds[1], digit},
      {"continue YES", frame3, at::continue_cursor_x[0], 256 + at::continue_cursor_y, cursor},
      {"continue NO", frame3, at::continue_cursor_x[1], 256 + at::continue_cursor_y, cursor},
      {"pause QUIT", frame2, at::pause_cursor_x[0], 256 + at::pause_cursor_y, cursor},
      {"pause PLAY", frame2, at::pause_cursor_x[1], 256 + at::pause_cursor_y, cursor},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    const Rect r = {p.x - 16 + p.box.x, p.y - 16 + p.box.y, p.box.w, p.box.h};
    ASSERT_TRUE(clear(p.page, 0, 0, r));
    // The clear pixels from the place's edges to the frame, along its middle
    // row and column.
    auto run = [&](int x, int y, int dx, int dy) {
      int n = 0;
      while (p.page.transparent(x + dx * (n + 1), y + dy * (n + 1)) && n < 64) ++n;
      return n;
    };
    const int my = r.y + r.h / 2, mx = r.x + r.w / 2;
    const int left = run(r.x, my, -1, 0), right = run(r.x + r.w - 1, my, 1, 0);
    const int up = run(mx, r.y, 0, -1), down = run(mx, r.y + r.h - 1, 0, 1);
    EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right";
    EXPECT_LE(std::abs(up - down), 1) << up << " above, " << down << " below";
    EXPECT_LT(std::max({left, right, up, down}), 64) << "no frame round it";
  }
}

// The section clear's bonus digits stand on the banner pieces: over the rows
// the digits take the pieces are of one colour, so no outline of the bar
// runs through them.
TEST(Pictures, BonusBannerIsPlainUnderTheDigits) {
  for (const datagen::StageLayout& s : datagen::kStages) {
    const std::string n = std::to_string(s.number);
    SCOPED_TRACE("stage " + n);
    const Bmp sheet = picture("st" + n + "/SPBG_ST" + n + ".bmp");
    ASSERT_TRUE(sheet.ok);
    const Rect digits = drawn_box(sheet, cell_run(s.sprite_base + PAT_DIGIT, 10), false);
    const int banner = s.sprite_base + PAT_BANNER;
    const Rect under = {cell_x(banner), cell_y(banner) + digits.y, 16, digits.h};
    EXPECT_TRUE(plain(sheet, under));
    EXPECT_TRUE(datagen_fixture::region_all(sheet, under.x, under.y, under.w, under.h, false));
  }
}

// The results' date and version stand at the screen's top edge, one line
// over the other: each on a plain strip, no frame running through them.
TEST(Pictures, ResultsDateAndVersionStandClearOfTheFrame) {
  namespace at = picture_layout;
  const Bmp ending = picture("ed/ED_F.bmp"), sheet = picture("ed/SPBG_ED.bmp");
  ASSERT_TRUE(ending.ok && sheet.ok);
  std::vector<int> date_cells = cell_run(70, 10), version_cells = date_cells;
  date_cells.insert(date_cells.end(), {97, 100});
  version_cells.insert(version_cells.end(), {96, 97});
  const Rect date_dots = drawn_box(sheet, date_cells, true), version_dots = drawn_box(sheet, version_cells, true);
  // The date: the year's four digits up to its last at results_time, the
  // seconds' cell ending 116 pixels after that; the version: its sign 6
  // pixels before the major digit, the patch 24 after it.
  const int tx = at::results_time[0] - 16, ty = at::results_time[1] - 16;
  const int vx = at::results_version[0] - 16, vy = at::results_version[1] - 16;
  const Rect date = {tx - 24, ty + date_dots.y, 24 + 116, date_dots.h};
  const Rect version = {vx - 6, vy + version_dots.y, 6 + 40, version_dots.h};
  ASSERT_LE(date.x + date.w, 1024);
  EXPECT_TRUE(plain(ending, date));
  EXPECT_TRUE(plain(ending, version));
}

// The shop's cursor is a hand whose tip is the point the shop tests (its
// sprites stand 25 pixels left and 2 up of it); the blocked cursor is the
// same hand in other colours, no mark across it.
TEST(Pictures, ShopCursorPointsAtTheTestedPointAndTheBlockedOneIsTheSameHand) {
  const Bmp jiki = picture("common/JIKI.bmp");
  ASSERT_TRUE(jiki.ok);
  auto mask = [&](int first) {
    std::vector<bool> m(32 * 32);
    for (int k = 0; k < 4; ++k)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          m[size_t((k / 2) * 16 + y) * 32 + (k % 2) * 16 + x] =
              !jiki.transparent(cell_x(first + k) + x, cell_y(first + k) + y);
    return m;
  };
  const std::vector<bool> hand = mask(116), blocked = mask(120);
  EXPECT_EQ(hand, blocked);
  int top = 32;
  for (int y = 31; y >= 0; --y)
    for (int x = 0; x < 32; ++x)
      if (hand[size_t(y) * 32 + x]) top = y;
  ASSERT_LT(top, 32);
  EXPECT_LE(std::abs(top - 2), 1);
  bool tip = false;
  for (int x = 24; x <= 26; ++x) tip = tip || hand[size_t(top) * 32 + x];
  EXPECT_TRUE(tip) << "the topmost row does not reach x = 25";
}

// Page 0's band crosses every picture shown behind the frame: the
// intermission's panels, the stage-1 opening and the shop. Under it they
// hold one colour, no text; the panels are laid out around it, each part
// closed by an edge of its own on the rows just above and below it.
TEST(Pictures, PicturesBehindTheFrameKeepTheBandsRowsPlain) {
  auto closed_round_band = [](const Bmp& b, int x0, int y0) {
    for (const auto& [edge, inner] : {std::pair<int, int>{31, 30}, {40, 41}}) {
      if (!plain(b, {x0, y0 + edge, 256, 1})) return false;
      if (at(b, x0 + 128, y0 + edge) == at(b, x0 + 128, y0 + inner)) return false;
    }
    return true;
  };
  for (const datagen::StageLayout& s : datagen::kStages) {
    const std::string n = std::to_string(s.number);
    const Bmp b = picture("st" + n + "/TXT" + n + "_F.bmp");
    ASSERT_TRUE(b.ok);
    const intermission_waypoint* route = picture_layout::intermission_routes[s.number - 1];
    for (int k = 0; route[k].x >= 0; ++k) {
      EXPECT_TRUE(plain(b, {route[k].x, route[k].y + 32, 256, 8})) << "stage " << n << " panel " << k;
      EXPECT_TRUE(closed_round_band(b, route[k].x, route[k].y)) << "stage " << n << " panel " << k;
    }
    const scroll_pos shop = picture_layout::shop_panel(s.number);
    EXPECT_TRUE(plain(b, {shop.x, shop.y + 32, 256, 8})) << "stage " << n << " shop";
  }
  for (const char* page : {"common/FRAME1_F.bmp", "common/FRAME2_F.bmp"}) {
    const Bmp b = picture(page);
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(plain(b, {256, 256 + 32, 256, 8})) << page << ": the opening";
    EXPECT_TRUE(closed_round_band(b, 256, 256)) << page << ": the opening";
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
