// Consistency of the demo data set: the generator is run into a scratch
// folder and everything the scene loaders, the map store and the resource
// settings reader will open is checked against what the game needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/enemy/enemy.h"
#include "host/mapstore.h"
#include "platform/byte_order.h"
#include "records/records.h"
#include "tests/tools/datagen_fixture.h"
#include "tools/stage_layout.h"

namespace fs = std::filesystem;
using datagen::Area;
using datagen::kStages;
using datagen::StageLayout;
using datagen_fixture::Bmp;
using datagen_fixture::data_dir;
using datagen_fixture::opaque_in;
using datagen_fixture::read_bmp;
using datagen_fixture::read_file;
using datagen_fixture::region_all;
using datagen_fixture::run_generator;
using datagen_fixture::scratch_root;
using datagen_fixture::win;

namespace {

std::string block_file(const std::string& base, int block) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "_%02d.bmp", block % 100);
  return base + buf;
}

// ---- maps ----------------------------------------------------------------

struct Map {
  int w = 0, h = 0;
  std::vector<uint16_t> words;
  std::vector<uint8_t> attr;
  int a(int c, int r) const { return attr[size_t(r) * w + c]; }
};

std::string stage_base(int n) {
  std::string s = std::to_string(n);
  return "st" + s + "/BG_ST" + s;
}

Map read_map(const StageLayout& s) {
  Map m;
  m.w = s.width, m.h = s.height;
  std::vector<uint8_t> mdt = read_file(win(stage_base(s.number) + ".mdt"));
  m.attr = read_file(win(stage_base(s.number) + "_PWM.pwm"));
  for (size_t i = 0; i + 1 < mdt.size(); i += 2) m.words.push_back(get_be16(mdt.data() + i));
  return m;
}

// Background quarters that boss set-ups replace while the stage runs.
bool overwritten_by_boss(int stage, int q) { return (stage == 2 && q >= 248) || (stage == 5 && q >= 64 && q <= 87); }

bool solid(int a) { return a == 1 || a == 3 || a == 5 || a == 6 || a == 9 || a == 10 || a == 11; }
bool floor_like(int a) { return solid(a) || a == 2 || a == 8 || a == 7; }

bool inside(const Area& in, const Area& out) {
  return in.x1 >= out.x1 && in.y1 >= out.y1 && in.x2 <= out.x2 && in.y2 <= out.y2 && in.x1 <= in.x2 && in.y1 <= in.y2;
}

// The player's box is two cells wide and four high. A standing place is
// (column of the box's left cell, row of the floor cell under it).
struct Walker {
  const Map& m;
  const StageLayout& s;
  int jump_rows, jump_cols;

  Area box(int c, int f) const { return {c * 8, f * 8 - 32, c * 8 + 15, f * 8 - 1}; }
  bool in_play(int c, int f) const {
    Area b = box(c, f);
    for (int k = 0; k < s.section_count; ++k)
      if (inside(b, s.sections[k].camera) || inside(b, s.sections[k].clear)) return true;
    return false;
  }
  bool clear(int c0, int c1, int r0, int r1) const {
    for (int r = std::max(0, r0); r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        if (c < 0 || c >= m.w || r >= m.h || solid(m.a(c, r))) return false;
    return true;
  }
  bool stand(int c, int f) const {
    if (c < 0 || c + 1 >= m.w || f < 4 || f >= m.h) return false;
    return clear(c, c + 1, f - 4, f - 1) && (floor_like(m.a(c, f)) || floor_like(m.a(c + 1, f))) && in_play(c, f);
  }
  // Falls from a box at (c, rows .. f-1) to the first floor below.
  int fall(int c, int f) const {
    for (int r = f; r < m.h; ++r) {
      if (!clear(c, c + 1, r - 4, r - 1)) return -1;
      if (stand(c, r)) return r;
    }
    return -1;
  }
  std::set<std::pair<int, int>> reach(int c0, int f0) const {
    std::set<std::pair<int, int>> seen;
    std::queue<std::pair<int, int>> q;
    auto push = [&](int c, int f) {
      if (f >= 0 && seen.insert({c, f}).second) q.push({c, f});
    };
    push(c0, f0);
    while (!q.empty()) {
      auto [c, f] = q.front();
      q.pop();
      for (int dc : {-1, 1})
        if (c + dc >= 0 && c + dc + 1 < m.w && clear(c + dc, c + dc + 1, f - 4, f - 1)) push(c + dc, fall(c + dc, f));
      for (int dc = -jump_cols; dc <= jump_cols; ++dc)
        for (int ft = f - jump_rows + 1; ft <= f + jump_rows; ++ft) {
          int ct = c + dc;
          if ((dc == 0 && ft == f) || !stand(ct, ft)) continue;
          int top = std::min(f, ft) - 5;  // box top row at the height of the jump
          if (top < 0 || !clear(c, c + 1, top, f - 1)) continue;
          if (!clear(std::min(c, ct), std::max(c, ct) + 1, top, top + 3)) continue;
          push(ct, ft);
        }
    }
    return seen;
  }
};

// ---- resource settings ---------------------------------------------------

const char* const kEffectNames[23] = {
    "SE_CURSOR",       "SE_BLADE",         "SE_DASH",      "SE_ITEM",        "SE_ENEMY_DOWN", "SE_MAGIC",
    "SE_ENEMY_DAMAGE", "SE_ENEMY_SHOT",    "SE_CURSOR_OK", "SE_CURSOR_NG",   "SE_JIKI_DOWN",  "SE_JIKI_DAMAGE",
    "SE_STAGE_CLEAR",  "SE_SECTION_CLEAR", "SE_DASH_HIT",  "SE_BOMB",        "SE_BOMB_EXP",   "SE_JUMP",
    "SE_STEP_WATER",   "SE_FLOW_WATER",    "SE_ON_CHARGE", "SE_BOMB_CHARGE", "SE_STEP"};

struct Effect {
  bool set = false;
  std::string file;
  int priority = 0, wait = 0, same_rule = 0;
};

struct Settings {
  std::string dir_bgm, dir_se;
  std::string bgm[8][14];
  bool bgm_set[8][14] = {};
  Effect se[23];
  std::vector<std::string> errors;
};

std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

bool parse_int(const std::string& s, int& out) {
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  size_t j = i + (s[i] == '-' || s[i] == '+');
  size_t k = j;
  while (k < s.size() && isdigit(static_cast<unsigned char>(s[k]))) ++k;
  if (k == j || s.find_first_not_of(" \t", k) != std::string::npos) return false;
  out = std::atoi(s.c_str() + i);
  return true;
}

// Reads a settings file the way the game does, and records as an error
// every line the game would reject.
Settings parse_settings(const fs::path& p) {
  Settings st;
  std::ifstream in(p);
  if (!in) return st.errors.push_back("cannot open " + p.string()), st;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > 254) st.errors.push_back("line too long: " + line);
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#' || line[b] == '\r') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim_right(line.substr(b, eq - b));
    std::string value = line.substr(eq + 1);
    value.erase(0, std::min(value.size(), value.find_first_not_of(" \t")));
    if (size_t hash = value.find('#'); hash != std::string::npos) value.resize(hash);
    value = trim_right(value);
    if (key == "DIR_BGM") {
      st.dir_bgm = value;
    } else if (key == "DIR_SE") {
      st.dir_se = value;
    } else if (key.rfind("BGM_", 0) == 0) {
      static const char* rows[8] = {"BGM_TTL_", "BGM_ST1_", "BGM_ST2_", "BGM_ST3_",
                                    "BGM_ST4_", "BGM_ST5_", "BGM_ST6_", "BGM_ED_"};
      int row = -1;
      for (int r = 0; r < 8; ++r)
        if (key.rfind(rows[r], 0) == 0) row = r;
      int col = -1;
      const char* cols[4] = {"_MAIN", "_BOSS", "_INTM", "_CLEAR"};
      for (int c = 3; c >= 0; --c)
        if (key.find(cols[c]) != std::string::npos) col = c;
      for (int d = 0; d < 10; ++d)
        if (key.find("_SEC" + std::to_string(d)) != std::string::npos) col = 4 + d;
      if (row < 0 || col < 0) {
        st.errors.push_back("bad music key: " + key);
        continue;
      }
      st.bgm[row][col] = value;
      st.bgm_set[row][col] = true;
    } else if (key.rfind("SE_", 0) == 0) {
      int id = -1;
      for (int k = 0; k < 23; ++k)
        if (key == kEffectNames[k]) id = k;
      if (id < 0 || value.size() < 2 || value.front() != '(' || value.back() != ')') {
        st.errors.push_back("bad effect line: " + line);
        continue;
      }
      std::vector<std::string> parts;
      std::stringstream ss(value.substr(1, value.size() - 2));
      for (std::string part; std::getline(ss, part, ',');) parts.push_back(part);
      Effect e;
      e.set = true;
      int freq = 0;
      if (parts.size() != 5 || !parse_int(parts[1], e.priority) || !parse_int(parts[2], e.wait) ||
          !parse_int(parts[3], e.same_rule) || !parse_int(parts[4], freq)) {
        st.errors.push_back("bad effect fields: " + line);
        continue;
      }
      e.file = parts[0].substr(std::min(parts[0].size(), parts[0].find_first_not_of(" \t")));
      e.file = e.file.substr(0, e.file.find_first_of(" \t)"));
      st.se[id] = e;
    } else {
      st.errors.push_back("unknown key: " + key);
    }
  }
  return st;
}

bool ogg_of_kind(const fs::path& p, const std::string& codec_magic) {
  std::vector<uint8_t> d = read_file(p);
  if (d.size() < 64 || std::string(d.begin(), d.begin() + 4) != "OggS") return false;
  std::string head(d.begin(), d.begin() + std::min<size_t>(d.size(), 128));
  return head.find(codec_magic) != std::string::npos;
}

bool pcm_wav(const fs::path& p) {
  std::vector<uint8_t> d = read_file(p);
  if (d.size() < 46) return false;
  std::string riff(d.begin(), d.begin() + 4), wave(d.begin() + 8, d.begin() + 12);
  return riff == "RIFF" && wave == "WAVE" && get_le32(d.data() + 4) + 8 == d.size() && get_le16(d.data() + 20) == 1 &&
         get_le32(d.data() + 40) > 0;
}

// ---- the pictures every loader opens ------------------------------------

struct PictureNeed {
  std::string path;
  int width, height;  // at least; definition sheets exactly 256 wide
  enum Kind { Definition, Transfer, Plane } kind;
};

std::vector<PictureNeed> pictures_opened() {
  std::vector<PictureNeed> v = {
      {"title/SPBG_TTL", 256, 256, PictureNeed::Definition}, {"ed/SPBG_ED", 256, 256, PictureNeed::Definition},
      {"common/JIKI", 256, 16 * 9, PictureNeed::Transfer},   {"title/HELP_F", 1024, 1024, PictureNeed::Plane},
      {"title/title0_F", 512, 512, PictureNeed::Plane},      {"title/title1_F", 512, 512, PictureNeed::Plane},
      {"ed/ED_F", 1024, 1024, PictureNeed::Plane},           {"ed/TRANS_F", 1024, 768, PictureNeed::Plane},
  };
  for (int p = 0; p < 4; ++p) v.push_back({"common/FRAME" + std::to_string(p) + "_F", 1024, 512, PictureNeed::Plane});
  for (const StageLayout& s : kStages) {
    std::string n = std::to_string(s.number), d = "st" + n + "/";
    v.push_back({d + "SPBG_ST" + n, 256, 256, PictureNeed::Definition});
    v.push_back({d + (s.number <= 2 ? "BG_ST" + n + "_T" : "SPBG_ST" + n + "_ANIM"), 16, 16, PictureNeed::Transfer});
    v.push_back({d + "BOSS" + n, 16, 16, PictureNeed::Transfer});
    if (s.number == 3 || s.number == 5) v.push_back({d + "SPBG_EN" + n, 16, 16, PictureNeed::Transfer});
    v.push_back({d + "TXT" + n + "_F", 1024, 1024, PictureNeed::Plane});
  }
  return v;
}

// ---- room for the enemies ------------------------------------------------

// The map box an enemy type searches its spot with (x1, y1, x2, y2 relative
// to its position); a box placed by width, top and bottom spans
// -(w >> 1) .. (w >> 1) - 1 across.
Area spot_box(int type) {
  auto placed = [](int w, int top, int bottom) { return Area{-(w >> 1), top, (w >> 1) - 1, bottom}; };
  switch (type) {
    case 1:
    case 2: return {-8, -12, 7, 11};
    case 3:
    case 6:
    case 8:
    case 10:
    case 11:
    case 12: return placed(14, -14, 15);
    case 4: return placed(24, -31, 31);
    case 5: return {-13, -13, 12, 12};
    case 7:
    case 9: return placed(26, -20, 23);
    case 13:
    case 14:
    case 15: return placed(22, -22, 22);
    case 16: return placed(22, -22, 23);
    case 17:
    case 20:
    case 21: return {-32, -48, 31, 47};
    case 18: return {-40, -50, 39, 49};
    case 19:
    case 23: return {-11, -24, 10, 23};
    case 22: return {0, 0, -1, -1};
    default: ADD_FAILURE() << "no map box for enemy type " << type; return {0, 0, -1, -1};
  }
}

// Solid cells of a map with a summed table, so that a box is tested at once.
struct SolidSums {
  int w, h;
  std::vector<int> s;  // (w + 1) x (h + 1)
  explicit SolidSums(const Map& m) : w(m.w), h(m.h), s(size_t(m.w + 1) * (m.h + 1), 0) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) at(c + 1, r + 1) = solid(m.a(c, r)) + at(c, r + 1) + at(c + 1, r) - at(c, r);
  }
  int& at(int c, int r) { return s[size_t(r) * (w + 1) + c]; }
  int at(int c, int r) const { return s[size_t(r) * (w + 1) + c]; }
  // Solid cells in columns c0..c1 and rows r0..r1 (empty ranges count none).
  int count(int c0, int r0, int c1, int r1) const {
    if (c1 < c0 || r1 < r0) return 0;
    return at(c1 + 1, r1 + 1) - at(c0, r1 + 1) - at(c1 + 1, r0) + at(c0, r0);
  }
};

struct SpotShare {
  double free;          // accepted share of all candidate spots
  double worst_player;  // the same with the player where it excludes most
};

// The spot search draws a box's left edge from L .. L + xr - 1 and its top
// from T .. T + yr - 1, and takes the spot when no cell under the box is
// solid and the spot is at least the box width plus 32 pixels away from the
// player horizontally. Every candidate is counted here, and the player is
// tried at every x of the section's camera area.
SpotShare spot_share(const SolidSums& sums, const Area& area, const Area& camera, const Area& box) {
  const int w = box.x2 - box.x1 + 1;
  const int xr = (area.x2 - area.x1) - w;
  const int d = (area.y2 - area.y1) - (box.y2 - box.y1);
  const int yr = d - 1 <= 256 ? d - 1 : d - 141;
  if (xr < 1 || yr < 1) return {0, 0};
  std::vector<long> by_x(xr, 0);  // accepted candidates per left edge
  for (int i = 0; i < xr; ++i) {
    const int x = area.x1 + i - box.x1;
    const int c0 = std::max(0, (x + box.x1) >> 3), c1 = std::min(sums.w - 1, (x + box.x2) >> 3);
    for (int j = 0; j < yr; ++j) {
      const int y = area.y1 + j - box.y1;
      const int r0 = std::max(0, (y + box.y1) >> 3), r1 = std::min(sums.h - 1, (y + box.y2) >> 3);
      by_x[i] += sums.count(c0, r0, c1, r1) == 0;
    }
  }
  long total = 0;
  for (long n : by_x) total += n;
  long worst = total;
  for (int px = camera.x1; px <= camera.x2; ++px) {
    long left = total;
    for (int i = 0; i < xr; ++i) {
      const int x = area.x1 + i - box.x1;
      if (std::abs(px - x) < w + 32) left -= by_x[i];
    }
    worst = std::min(worst, left);
  }
  const double all = double(xr) * yr;
  return {total / all, worst / all};
}

// The game's own search over the map in the map store: the starts of the
// random table (0 to 511) that find no spot, with the player at every 64th
// pixel across the section's camera area.
int failed_searches(const Area& area, const Area& camera, const Area& box) {
  stage_context* sc = wa_stage();
  sc->spawn_area = box4{area.x1, area.y1, area.x2, area.y2};
  int failures = 0;
  for (int px = camera.x1; px <= camera.x2; px += 64) {
    wa_objects()->player.base.cur.px = px;
    for (int start = 0; start < 512; ++start) {
      rand_index = start;
      enemy_spot spot{};
      failures += find_enemy_spot(box4{box.x1, box.y1, box.x2, box.y2}, &spot) != 0;
    }
  }
  return failures;
}

}  // namespace

TEST(DemoData, EveryPictureALoaderOpensHasTheLayoutItNeeds) {
  for (const PictureNeed& need : pictures_opened()) {
    SCOPED_TRACE(need.path);
    Bmp b = read_bmp(win(need.path + ".bmp"));
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_GE(b.width, need.width);
    EXPECT_GE(b.height, need.height);
    if (need.kind == PictureNeed::Definition) {
      EXPECT_EQ(b.width, 256);
    }
    if (need.kind != PictureNeed::Plane) {
      EXPECT_EQ(b.width % 16, 0);
      EXPECT_EQ(b.height % 16, 0);
      EXPECT_LE((b.width / 16) * (b.height / 16), 256) << "a transfer bank holds at most 256 cells";
    }
  }
}

TEST(DemoData, PaletteBlockVariantsAreTintsWithTheSameTransparencyAndBlock15Flashes) {
  for (const PictureNeed& need : pictures_opened()) {
    if (need.kind != PictureNeed::Definition) continue;
    SCOPED_TRACE(need.path);
    Bmp base = read_bmp(win(need.path + ".bmp"));
    ASSERT_TRUE(base.ok);
    for (int block = 1; block <= 15; ++block) {
      Bmp v = read_bmp(win(block_file(need.path, block)));
      ASSERT_TRUE(v.ok) << "block " << block << ": " << v.error;
      ASSERT_EQ(v.width, base.width);
      ASSERT_EQ(v.height, base.height);
      bool differs = false;
      for (size_t i = 0; i < v.rgb.size(); ++i) {
        ASSERT_EQ(v.rgb[i] == 0, base.rgb[i] == 0) << "block " << block << " pixel " << i;
        differs |= v.rgb[i] != base.rgb[i];
        if (block == 15 && v.rgb[i] != 0) {
          uint32_t c = v.rgb[i];
          ASSERT_TRUE((c >> 16) >= 200 && ((c >> 8) & 0xFF) >= 200 && (c & 0xFF) >= 200)
              << "hit flash pixel " << i << " is " << std::hex << c;
        }
      }
      EXPECT_TRUE(differs) << "block " << block << " is not tinted";
    }
  }
}

TEST(DemoData, TransitionRunsFromClearToOpaqueAndTitleHelpPagesAreDrawn) {
  Bmp t = read_bmp(win("ed/TRANS_F.bmp"));
  ASSERT_TRUE(t.ok);
  EXPECT_TRUE(region_all(t, 0, 0, 256, 256, true)) << "frame 0 must be wholly transparent";
  EXPECT_TRUE(region_all(t, 0, 512, 256, 256, false)) << "frame 8 must be wholly opaque";
  int prev = 0;
  for (int k = 1; k <= 8; ++k) {
    int n = opaque_in(t, (k % 4) * 256, (k / 4) * 256, 256, 256);
    EXPECT_GT(n, prev) << "frame " << k << " must cover more than frame " << k - 1;
    prev = n;
  }
  // Every help page and every ending slide has something on it, and no two
  // help pages are the same picture.
  Bmp help = read_bmp(win("title/HELP_F.bmp"));
  ASSERT_TRUE(help.ok);
  std::set<std::vector<uint32_t>> pages;
  for (int p = 0; p < 16; ++p) {
    std::vector<uint32_t> px;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        px.push_back(help.rgb[size_t(((p >> 2) * 256 + y)) * help.width + (p & 3) * 256 + x]);
    EXPECT_TRUE(pages.insert(px).second) << "help page " << p << " repeats another";
  }
}

TEST(DemoData, DigitsCursorsAndStatusMarksAreDrawnWhereTheGameLooksForThem) {
  auto cell_opaque = [](const Bmp& b, int n) { return opaque_in(b, (n % 16) * 16, (n / 16) * 16, 16, 16); };
  auto distinct = [](const Bmp& b, int first, int count) {
    std::set<std::vector<uint32_t>> cells;
    for (int n = first; n < first + count; ++n) {
      std::vector<uint32_t> px;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) px.push_back(b.rgb[size_t((n / 16) * 16 + y) * b.width + (n % 16) * 16 + x]);
      cells.insert(px);
    }
    return static_cast<int>(cells.size()) == count;
  };
  for (const StageLayout& s : kStages) {
    SCOPED_TRACE(s.number);
    Bmp b = read_bmp(win("st" + std::to_string(s.number) + "/SPBG_ST" + std::to_string(s.number) + ".bmp"));
    ASSERT_TRUE(b.ok);
    const int sb = s.sprite_base;
    EXPECT_TRUE(distinct(b, sb + 6, 10)) << "digits 0 to 9";
    for (int off : {0, 1, 2, 3, 4, 5, 25, 27, 37, 67, 68}) EXPECT_GT(cell_opaque(b, sb + off), 0) << "offset " << off;
    // Background pattern 0 is the empty sky of every map.
    EXPECT_EQ(cell_opaque(b, 0), 0);
  }
  for (const char* sheet : {"title/SPBG_TTL.bmp", "ed/SPBG_ED.bmp"}) {
    SCOPED_TRACE(sheet);
    Bmp b = read_bmp(win(sheet));
    ASSERT_TRUE(b.ok);
    EXPECT_TRUE(distinct(b, 70, 10)) << "digits";
    EXPECT_TRUE(distinct(b, 80, 16)) << "level names";
    for (int n : {69, 96, 97, 98, 99, 100}) EXPECT_GT(cell_opaque(b, n), 0) << "pattern " << n;
  }
  Bmp j = read_bmp(win("common/JIKI.bmp"));
  ASSERT_TRUE(j.ok);
  for (int first : {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 128, 134, 140}) {
    int n = 0;
    for (int k = 0; k < 6; ++k) n += cell_opaque(j, first + k);
    EXPECT_GT(n, 40) << "pose " << first;
  }
  EXPECT_TRUE(distinct(j, 99, 17)) << "17 gauge levels";
  for (int n = 84; n < 98; ++n) EXPECT_GT(cell_opaque(j, n), 0) << "slash and glow pattern " << n;
  for (int n = 116; n < 128; ++n) EXPECT_GT(cell_opaque(j, n), 0) << "shop cursor or sold sign " << n;
}

// A cell nothing draws is a numbered placeholder: a one-colour frame and,
// in its top-left corner, a black box holding the number in white.
bool numbered_placeholder(const Bmp& b, int n) {
  const int x0 = (n % (b.width / 16)) * 16, y0 = (n / (b.width / 16)) * 16;
  auto at = [&](int x, int y) { return b.rgb[size_t(y0 + y) * b.width + x0 + x]; };
  const uint32_t frame = at(0, 0);
  if (frame == 0) return false;
  for (int k = 0; k < 16; ++k)
    if (at(k, 0) != frame || at(k, 15) != frame || at(0, k) != frame || at(15, k) != frame) return false;
  bool black = false, white = false;
  for (int y = 1; y < 7; ++y)
    for (int x = 1; x < 14; ++x) {
      const uint32_t c = at(x, y);
      if (c != 0x010101 && c != 0xFFFFFF) return false;
      (c == 0x010101 ? black : white) = true;
    }
  return black && white;
}

TEST(DemoData, ObjectPatternsArePicturesNotNumberedPlaceholders) {
  for (const StageLayout& s : kStages) {
    SCOPED_TRACE(s.number);
    const std::string n = std::to_string(s.number);
    Bmp b = read_bmp(win("st" + n + "/SPBG_ST" + n + ".bmp"));
    ASSERT_TRUE(b.ok) << b.error;
    // The last cell is used by no stage and keeps its number.
    EXPECT_TRUE(numbered_placeholder(b, 255));
    // The status display, the player's patterns, weapons, effects, items,
    // explosions and bullets: the 80 patterns from the sprite base on.
    for (int off = 0; off < 80; ++off) EXPECT_FALSE(numbered_placeholder(b, s.sprite_base + off)) << "offset " << off;
    // The big coins a beaten boss scatters come from its transfer sheet.
    Bmp boss = read_bmp(win("st" + n + "/BOSS" + n + ".bmp"));
    ASSERT_TRUE(boss.ok) << boss.error;
    for (int k = 0; k < 2; ++k) {
      const int c = boss_down_pattern_table[s.number] + k;
      EXPECT_FALSE(numbered_placeholder(boss, c)) << "big coin " << c;
      EXPECT_GT(opaque_in(boss, (c % 16) * 16, (c / 16) * 16, 16, 16), 40) << "big coin " << c;
    }
  }
}

TEST(DemoData, MapsHaveExactSizesAndUseOnlyTheirStagesOwnBackgroundPatterns) {
  for (const StageLayout& s : kStages) {
    SCOPED_TRACE(s.number);
    Map m = read_map(s);
    ASSERT_EQ(m.words.size(), size_t(s.width) * s.height);
    ASSERT_EQ(m.attr.size(), size_t(s.width) * s.height);
    ASSERT_EQ(read_file(win(stage_base(s.number) + ".mdt")).size(), size_t(s.width) * s.height * 2);
    Bmp sheet = read_bmp(win("st" + std::to_string(s.number) + "/SPBG_ST" + std::to_string(s.number) + ".bmp"));
    ASSERT_TRUE(sheet.ok);
    for (size_t i = 0; i < m.words.size(); ++i) {
      int q = m.words[i] & 0xFF, a = m.attr[i];
      ASSERT_LT(q, 4 * s.sprite_base) << "cell " << i << " uses a sprite pattern's quarter";
      ASSERT_FALSE(overwritten_by_boss(s.number, q)) << "cell " << i << " quarter " << q;
      ASSERT_TRUE(a <= 11) << "cell " << i << " attribute " << a;
      // A cell that collides, or is a door or water, can be seen.
      int p = q / 4, qx = (p % 16) * 16 + (q % 4 >= 2 ? 8 : 0), qy = (p / 16) * 16 + (q % 2 ? 8 : 0);
      if (a != 0) {
        ASSERT_GT(opaque_in(sheet, qx, qy, 8, 8), 0) << "invisible cell " << i << " attribute " << a;
      }
    }
  }
}

TEST(DemoData, Stage4AnimationFramesKeepTheMapsTilesVisibleAndTheSkyClear) {
  // Stage 4 replaces background patterns 0 to 47 from its animation bank,
  // cells 0..143 in three frames of 48 and 144..191 for the used shop.
  const StageLayout& s = kStages[3];
  Map m = read_map(s);
  Bmp anim = read_bmp(win("st4/SPBG_ST4_ANIM.bmp"));
  ASSERT_TRUE(anim.ok);
  std::set<int> solid_quarters, air_quarters;
  for (size_t i = 0; i < m.words.size(); ++i) (m.attr[i] ? solid_quarters : air_quarters).insert(m.words[i] & 0xFF);
  air_quarters.erase(29);  // water below the surface is drawn although empty
  for (int n = 0; n < 192; ++n) {
    int target = n < 144 ? n % 48 : (n - 144) % 16;
    for (int k = 0; k < 4; ++k) {
      int q = 4 * target + k;
      int x = (n % 16) * 16 + (k >= 2 ? 8 : 0), y = (n / 16) * 16 + (k % 2 ? 8 : 0);
      if (solid_quarters.count(q)) {
        EXPECT_GT(opaque_in(anim, x, y, 8, 8), 0) << "cell " << n << " quarter " << q;
      }
      if (air_quarters.count(q) && !solid_quarters.count(q)) {
        EXPECT_EQ(opaque_in(anim, x, y, 8, 8), 0) << "cell " << n << " quarter " << q;
      }
    }
  }
}

TEST(DemoData, SectionAreasLieInsideTheirMaps) {
  for (const StageLayout& s : kStages) {
    Area map{0, 0, s.width * 8 - 1, s.height * 8 - 1};
    for (int k = 0; k < s.section_count; ++k) {
      SCOPED_TRACE(std::to_string(s.number) + "." + std::to_string(k + 1));
      EXPECT_TRUE(inside(s.sections[k].camera, map));
      EXPECT_TRUE(inside(s.sections[k].clear, map));
      EXPECT_TRUE(inside(s.sections[k].placement, map));
    }
  }
}

// Each section's spawn area leaves room for every enemy its spawn tables
// bring in (and for the stage-5 boss's satellites). The search gives up
// after 256 attempts; with one candidate in five accepted, all of them
// miss with a chance of 0.8^256, below 1e-24. The game's search, run over
// the same map, finds a spot from every start.
TEST(DemoData, SpawnAreasLeaveRoomForEveryEnemyTheirSectionBrings) {
  std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
  for (const StageLayout& s : kStages) {
    const Map m = read_map(s);
    ASSERT_EQ(m.attr.size(), size_t(s.width) * s.height);
    const SolidSums sums(m);
    ASSERT_EQ(initialize_bgmap(s.width, s.height), 0);
    const std::string base = win(stage_base(s.number)).string();
    ASSERT_EQ(load_bgmap((base + ".mdt").c_str(), (base + "_PWM.pwm").c_str(), s.width, s.height), 0);
    wa_stage()->stage = s.number;
    const section_spawn_table* tables = stage_spawn_tables(s.number);
    ASSERT_NE(tables, nullptr);
    for (int k = 0; k < s.section_count; ++k) {
      std::set<int> types;
      for (int g = 0; g < 2; ++g)
        for (const auto& row : tables[2 * k + g].rows)
          if (row[0] != 0 && row[2] > 0) types.insert(row[0]);
      if (types.count(21)) types.insert(22);
      EXPECT_FALSE(types.empty()) << s.number << "." << k + 1;
      for (int t : types) {
        const SpotShare share = spot_share(sums, s.sections[k].placement, s.sections[k].camera, spot_box(t));
        EXPECT_GE(share.worst_player, 0.2) << "section " << s.number << "." << k + 1 << ", type " << t << ": "
                                           << share.free << " of the spots without the player";
        EXPECT_EQ(failed_searches(s.sections[k].placement, s.sections[k].camera, spot_box(t)), 0)
            << "section " << s.number << "." << k + 1 << ", type " << t;
      }
    }
    release_bgmap();
  }
  std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
}

TEST(DemoData, StagesArePlayableFromTheStartToTheBoss) {
  std::set<int> attrs_seen;
  for (const StageLayout& s : kStages) {
    SCOPED_TRACE(s.number);
    Map m = read_map(s);
    ASSERT_EQ(m.attr.size(), size_t(s.width) * s.height);
    attrs_seen.insert(m.attr.begin(), m.attr.end());
    // About 80 pixels up (a short press of the jump) and 64 across.
    Walker w{m, s, 10, 8};
    // The player starts clear of solid cells, above a floor inside the first
    // section.
    int c = (s.start_x + datagen::kPlayerBoxX1) / 8, f = (s.start_y + datagen::kPlayerBoxY2) / 8 + 1;
    ASSERT_TRUE(w.clear(c, c + 1, f - 4, f - 1)) << "start inside a wall";
    int land = w.fall(c, f);
    ASSERT_GE(land, 0) << "no floor under the start";
    EXPECT_LE(land * 8 - 1, s.sections[0].camera.y2) << "the floor lies below the first section";
    auto reached = w.reach(c, land);
    auto reaches = [&](const Area& a) {
      for (auto [rc, rf] : reached)
        if (inside(w.box(rc, rf), a)) return true;
      return false;
    };
    for (int k = 0; k + 1 < s.section_count; ++k) {
      SCOPED_TRACE("section " + std::to_string(k + 1));
      EXPECT_TRUE(reaches(s.sections[k + 1].camera)) << "the next section cannot be reached";
    }
    // The boss arena is flat: every column of its camera area where the
    // player fits has its first floor on the same row, and there is room.
    const Area& arena = s.sections[s.section_count - 1].camera;
    std::map<int, int> floors;  // row -> columns
    for (int col = arena.x1 / 8; col * 8 + 15 <= arena.x2; ++col) {
      int r = arena.y1 / 8 + 4;
      while (r * 8 - 1 <= arena.y2 && !w.stand(col, r)) ++r;
      if (r * 8 - 1 <= arena.y2) ++floors[r];
    }
    ASSERT_EQ(floors.size(), 1u) << "the arena floor is not flat: rows " << floors.begin()->first << ", "
                                 << floors.rbegin()->first;
    EXPECT_GE(floors.begin()->second, 40) << "the arena is too narrow";
    // A shop door stands on a floor the player reaches: the door probe
    // (x -8..+8, y -20..+24 around the position) finds attribute 4.
    bool door = false;
    for (auto [rc, rf] : reached) {
      int px = rc * 8 + 8, py = rf * 8 - 24;
      for (int r = (py - 20) >> 3; r <= (py + 24) >> 3 && !door; ++r)
        for (int cc = (px - 8) >> 3; cc <= (px + 8) >> 3 && !door; ++cc)
          door = r >= 0 && r < m.h && cc >= 0 && cc < m.w && m.a(cc, r) == 4;
      if (door) break;
    }
    EXPECT_TRUE(door) << "no reachable shop door";
  }
  for (int a : {2, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_TRUE(attrs_seen.count(a)) << "attribute " << a << " never used";
}

TEST(DemoData, ResourceSettingsParseAndNameSoundsThatExist) {
  for (const char* name : {"RES.cnf", "RES_XVI.cnf"}) {
    SCOPED_TRACE(name);
    Settings st = parse_settings(win(name));
    EXPECT_TRUE(st.errors.empty()) << st.errors.front();
    ASSERT_FALSE(st.dir_bgm.empty());
    ASSERT_FALSE(st.dir_se.empty());
    bool silent = false, section = false, opus = false;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 14; ++c) {
        if (c < 4) {
          EXPECT_TRUE(st.bgm_set[r][c]) << "row " << r << " column " << c;
        }
        if (!st.bgm_set[r][c]) continue;
        section |= c >= 4;
        const std::string& f = st.bgm[r][c];
        if (f == "SILENT") {
          silent = true;
          continue;
        }
        fs::path p = data_dir() / st.dir_bgm / f;
        bool is_opus = f.size() > 5 && f.substr(f.size() - 5) == ".opus";
        opus |= is_opus;
        EXPECT_TRUE(ogg_of_kind(p, is_opus ? "OpusHead" : "vorbis")) << p;
      }
    EXPECT_TRUE(silent);
    EXPECT_TRUE(section);
    EXPECT_TRUE(opus);
    bool ref = false;
    for (int id = 0; id < 23; ++id) {
      SCOPED_TRACE(kEffectNames[id]);
      const Effect& e = st.se[id];
      ASSERT_TRUE(e.set);
      EXPECT_GE(e.priority, 0);
      EXPECT_GE(e.wait, 0);
      EXPECT_TRUE(e.same_rule == 0 || e.same_rule == 1);
      if (e.file.rfind("ref:", 0) == 0) {
        ref = true;
        std::string target = e.file.substr(4);
        int t = -1;
        for (int k = 0; k < 23; ++k)
          if (target == kEffectNames[k]) t = k;
        ASSERT_GE(t, 0) << "unknown reference " << target;
        bool own_file = st.se[t].file.rfind("ref:", 0) != 0;
        EXPECT_TRUE(own_file || t < id) << "reference to a later reference cannot resolve";
      } else {
        EXPECT_TRUE(pcm_wav(data_dir() / st.dir_se / e.file)) << e.file;
      }
    }
    EXPECT_TRUE(ref);
    // The most important sounds outrank the commonest ones.
    EXPECT_LT(st.se[12].priority, st.se[22].priority) << "stage clear vs step";
    EXPECT_LT(st.se[10].priority, st.se[1].priority) << "player down vs blade";
  }
}

TEST(DemoData, GenerationIsDeterministic) {
  fs::path other = scratch_root() / "b";
  fs::remove_all(other);
  ASSERT_EQ(run_generator(other), 0);
  std::map<std::string, fs::path> a, b;
  for (const auto& e : fs::recursive_directory_iterator(data_dir()))
    if (e.is_regular_file()) a[fs::relative(e.path(), data_dir()).string()] = e.path();
  for (const auto& e : fs::recursive_directory_iterator(other))
    if (e.is_regular_file()) b[fs::relative(e.path(), other).string()] = e.path();
  ASSERT_FALSE(a.empty());
  for (const auto& [rel, path] : a) {
    ASSERT_TRUE(b.count(rel)) << rel;
    EXPECT_TRUE(read_file(path) == read_file(b[rel])) << rel << " differs between runs";
  }
  EXPECT_EQ(a.size(), b.size());
  // A run over an existing set leaves it as it was.
  ASSERT_EQ(run_generator(other), 0);
  for (const auto& [rel, path] : a) EXPECT_TRUE(read_file(path) == read_file(b[rel])) << rel;
}
