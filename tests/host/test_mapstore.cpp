// The map store: loading maps and the view copies.
#include <set>
#include <utility>

#include "host/mapstore.h"
#include "records/units.h"
#include "tests/host/res_fixtures.h"

namespace {

// Sentinel that refresh output is compared against: any table entry still equal to it was not
// written, so written() can tell copied cells from untouched ones, including cells written as 0.
const bg_cell kUntouched = 0xDEADBEEFu;

// A loaded map whose cell (r, c) holds a value naming its coordinates, and
// plane 1's name table filled with kUntouched.
class MapStore : public resfix::WorkFolderTest {
 protected:
  // The base fixture must set up first; the vector then stands in for plane 1's 64 x 64 name
  // table, so every refresh in these tests writes into table_ where the checks can read it.
  void SetUp() override {
    WorkFolderTest::SetUp();
    table_.assign(64 * 64, kUntouched);
    wa_video()->bg_name_table[1] = table_.data();
  }
  void TearDown() override {
    // Clearing the failure setting before releasing keeps a pending allocation failure from
    // reaching the next test.
    bgmap_fail_allocation(0);
    release_bgmap();
    WorkFolderTest::TearDown();
  }
  // Packs the row into bits 16 and up and the column into the low 16 bits, with bit 24 set so a
  // named cell is never 0 and can't be mistaken for a cell outside the map; named(2, 5) is
  // 0x1020005.
  static bg_cell named(int32_t r, int32_t c) { return (bg_cell)((r << 16) | c | 0x1000000); }
  // Sizes the map through initialize_bgmap, then writes page 0 through its row pointers without
  // going through load_bgmap.
  void fill_named(int32_t w, int32_t h) {
    ASSERT_EQ(initialize_bgmap(w, h), 0);
    for (int32_t r = 0; r < h; ++r)
      for (int32_t c = 0; c < w; ++c) wa_stage()->map_rows[0][r][c] = named(r, c);
  }
  void reset_table() { table_.assign(64 * 64, kUntouched); }
  void camera(int32_t px, int32_t py) {
    wa_stage()->camera_x = px_to_fixed(px);
    wa_stage()->camera_y = px_to_fixed(py);
  }
  // Setting the previous camera as well as the current one gives refresh_bgmap a scroll from (ox,
  // oy) to (nx, ny) to work from.
  void move(int32_t ox, int32_t oy, int32_t nx, int32_t ny) {
    wa_stage()->prev_camera_x = px_to_fixed(ox);
    wa_stage()->prev_camera_y = px_to_fixed(oy);
    camera(nx, ny);
  }
  // The map cells written into the table since the last reset, checking
  // that each sits at its ring position.
  std::set<std::pair<int, int>> written() {
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < 64 * 64; ++i) {
      if (table_[i] == kUntouched) continue;
      // The row mask drops the bit 24 marker that named() adds.
      int r = (int)((table_[i] >> 16) & 0xFF), c = (int)(table_[i] & 0xFFFF);
      // The table is a 64 x 64 ring, so map cell (44, 69) belongs at ring row 44, column 5: index
      // 44 * 64 + 5 = 2821.
      EXPECT_EQ(i, (r & 63) * 64 + (c & 63)) << "cell " << r << "," << c;
      out.insert({r, c});
    }
    return out;
  }
  // Bounds are inclusive and given column first, then row.
  static std::set<std::pair<int, int>> rect(int c0, int r0, int c1, int r1) {
    std::set<std::pair<int, int>> out;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) out.insert({r, c});
    return out;
  }
  // Serializes each 16-bit word high byte first: 0xC123 becomes the bytes C1 23.
  static std::string words(const std::vector<uint16_t>& w) {
    std::string s;
    for (uint16_t v : w) {
      s.push_back((char)(v >> 8));
      s.push_back((char)(v & 0xFF));
    }
    return s;
  }
  static void expect_released() {
    const stage_context* sc = wa_stage();
    EXPECT_EQ(sc->map_pages, nullptr);
    EXPECT_EQ(sc->map_rows, nullptr);
    EXPECT_EQ(sc->attr_pages, nullptr);
    EXPECT_EQ(sc->attr_rows, nullptr);
  }
  std::vector<bg_cell> table_;
};

TEST_F(MapStore, WordBitsMapOntoTheCell) {
  struct Case {
    uint16_t word;
    uint32_t pattern, block, hmirror, vmirror;
  } cases[] = {
      {0xC123, 0x23, 1, 1, 1},
      {0x3F80, 0x80, 15, 0, 0},  // bits 13 and 12 are not used
      {0x4000, 0, 0, 1, 0},
      {0x8AFF, 0xFF, 10, 0, 1},
  };
  for (const Case& k : cases) {
    // Word 0xC123 gives pattern 0x23 from its low byte, block 1 from bits 8 to 11, and the
    // horizontal and vertical mirrors from bits 14 and 15, so the cell is 0x2313.
    uint32_t cell = bgmap_cell_of_word(k.word);
    EXPECT_EQ((cell >> 8) & 0xFF, k.pattern) << std::hex << k.word;
    EXPECT_EQ((cell >> 4) & 0xF, k.block) << std::hex << k.word;
    EXPECT_EQ((cell >> 1) & 1, k.hmirror) << std::hex << k.word;
    EXPECT_EQ(cell & 1, k.vmirror) << std::hex << k.word;
    // Only the bits of 0xFFF3 may be set: bits 2 and 3 and everything above bit 15 stay clear.
    EXPECT_EQ(cell & ~0xFFF3u, 0u) << std::hex << k.word;
  }
}

TEST_F(MapStore, LoadsBigEndianCellsAndAttributesRowByRow) {
  ASSERT_EQ(initialize_bgmap(3, 2), 0);
  // A byte after the last whole word is ignored; the attribute file is
  // shorter than W x H, so the rest of its page stays 0.
  fixtures::WriteFile("m.mdt", words({0xC123, 0x3F80, 0x0001, 0x0102, 0x0203, 0x0304}) + "\x7F");
  fixtures::WriteFile("m.pwm", std::string("\x01\x02\x04\x07", 4));
  // The two cells the four-byte attribute file doesn't reach are expected to read 0 after the
  // load, so these 9s must not survive it.
  std::memset(wa_stage()->attr_pages[0], 9, 6);  // left from an earlier load
  ASSERT_EQ(load_bgmap("m.mdt", "m.pwm", 3, 2), 0);
  bg_cell** rows = wa_stage()->map_rows[0];
  // Words fill the page row-major, so the fourth word, 0x0102, lands in row 1, column 0 as 0x0210.
  EXPECT_EQ(rows[0][0], 0x2313u);
  EXPECT_EQ(rows[0][1], 0x80F0u);
  EXPECT_EQ(rows[0][2], 0x0100u);
  EXPECT_EQ(rows[1][0], 0x0210u);
  EXPECT_EQ(rows[1][2], 0x0430u);
  uint8_t** attr = wa_stage()->attr_rows[0];
  EXPECT_EQ(attr[0][0], 1);
  EXPECT_EQ(attr[0][2], 4);
  EXPECT_EQ(attr[1][0], 7);
  EXPECT_EQ(attr[1][1], 0);
  EXPECT_EQ(attr[1][2], 0);
  EXPECT_EQ(take_log(), "");
}

TEST_F(MapStore, AttributeFileIsUsedUpToTheMapSize) {
  ASSERT_EQ(initialize_bgmap(2, 2), 0);
  fixtures::WriteFile("m.mdt", words({1, 2, 3, 4}));
  fixtures::WriteFile("m.pwm", std::string(100, '\x05'));
  ASSERT_EQ(load_bgmap("m.mdt", "m.pwm", 2, 2), 0);
  // Only the first W x H = 4 bytes are checked; the other 96 must not make the load fail.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(wa_stage()->attr_pages[0][i], 5);
}

TEST_F(MapStore, BadFilesFailTheLoadWithTheirLine) {
  fixtures::WriteFile("ok.mdt", words({0x0101, 0x0202, 0x0303, 0x0404}));
  fixtures::WriteFile("short.mdt", words({0x0101, 0x0202, 0x0303}) + "\x01");
  fixtures::WriteFile("empty.mdt", "");
  fixtures::WriteFile("ok.pwm", "\x01\x01\x01\x01");
  fixtures::WriteFile("empty.pwm", "");
  // Directories named like the files can't be read as files; their cases fail without a size line.
  resfix::WorkFolderTest::make_dirs(dir_ + "/dir.mdt");
  resfix::WorkFolderTest::make_dirs(dir_ + "/dir.pwm");
  struct Case {
    const char* mdt;
    const char* pwm;
    const char* line;
    // True where the map file was read before the attribute file failed, so the cells stay loaded
    // while the attributes stay 0.
    bool cells_loaded;
  } cases[] = {
      {"none.mdt", "ok.pwm",
       "load_bgmap : BGマップ定義のファイルサイズを取得できませんでした。size = -1\n"
       "load_bgmap : BGマップ定義のファイルを読み込めませんでした。[none.mdt]\n",
       false},
      {"empty.mdt", "ok.pwm",
       "load_bgmap : BGマップ定義のファイルサイズを取得できませんでした。size = 0\n"
       "load_bgmap : BGマップ定義のファイルを読み込めませんでした。[empty.mdt]\n",
       false},
      {"short.mdt", "ok.pwm",
       "load_bgmap : BGマップ定義のファイルサイズが不足しています。size = 7, 必要なサイズ = 8\n"
       "load_bgmap : BGマップ定義のファイルを読み込めませんでした。[short.mdt]\n",
       false},
      {"dir.mdt", "ok.pwm", "load_bgmap : BGマップ定義のファイルを読み込めませんでした。[dir.mdt]\n", false},
      {"ok.mdt", "none.pwm",
       "load_bgmap : パラレルワールドマップのファイルサイズを取得できませんでした。size = -1\n"
       "load_bgmap : パラレルワールドマップのファイルを読み込めませんでした。[none.pwm]\n",
       true},
      {"ok.mdt", "empty.pwm",
       "load_bgmap : パラレルワールドマップのファイルサイズを取得できませんでした。size = 0\n"
       "load_bgmap : パラレルワールドマップのファイルを読み込めませんでした。[empty.pwm]\n",
       true},
      {"ok.mdt", "dir.pwm", "load_bgmap : パラレルワールドマップのファイルを読み込めませんでした。[dir.pwm]\n", true},
  };
  for (const Case& k : cases) {
    // Each case starts from a fresh allocation so cells loaded by an earlier case can't show
    // through.
    ASSERT_EQ(initialize_bgmap(2, 2), 0);
    EXPECT_EQ(load_bgmap(k.mdt, k.pwm, 2, 2), -1) << k.mdt << " " << k.pwm;
    EXPECT_EQ(take_log(), k.line) << k.mdt << " " << k.pwm;
    // 0x0404, the fourth word, converts to 0x0440.
    EXPECT_EQ(wa_stage()->map_pages[0][3], k.cells_loaded ? 0x0440u : 0u) << k.mdt;
    EXPECT_EQ(wa_stage()->attr_pages[0][0], 0) << k.pwm;
  }
}

TEST_F(MapStore, FailedReadBufferFailsTheLoadAndKeepsThePage) {
  ASSERT_EQ(initialize_bgmap(2, 2), 0);
  fixtures::WriteFile("m.mdt", words({0x0101, 0x0202, 0x0303, 0x0404}));
  fixtures::WriteFile("m.pwm", "\x01\x01\x01\x01");
  // Makes the next allocation, the read buffer, fail.
  bgmap_fail_allocation(1);
  EXPECT_EQ(load_bgmap("m.mdt", "m.pwm", 2, 2), -1);
  EXPECT_EQ(take_log(), "load_bgmap : BGマップ定義読み込み用バッファを確保できませんでした。\n");
  EXPECT_EQ(wa_stage()->map_pages[0][3], 0u);
  EXPECT_EQ(wa_stage()->attr_pages[0][0], 0);
  // The failure setting covers a single failure: the same load, with no reset, now succeeds.
  EXPECT_EQ(load_bgmap("m.mdt", "m.pwm", 2, 2), 0);
  EXPECT_EQ(wa_stage()->map_pages[0][3], 0x0440u);
}

TEST_F(MapStore, LoadRefusesMissingOrMismatchedPages) {
  fixtures::WriteFile("m.mdt", words({1, 2, 3, 4, 5, 6}));
  fixtures::WriteFile("m.pwm", "\x01\x01\x01\x01\x01\x01");
  const char* line = "load_bgmap : BGマップの領域が確保されていないか、大きさが一致しません。size=(3, 2)\n";
  EXPECT_EQ(load_bgmap("m.mdt", "m.pwm", 3, 2), -1);  // never allocated
  EXPECT_EQ(take_log(), line);
  ASSERT_EQ(initialize_bgmap(2, 3), 0);
  // 2 x 3 holds six cells like 3 x 2, yet the load is refused because the widths differ.
  EXPECT_EQ(load_bgmap("m.mdt", "m.pwm", 3, 2), -1);  // same cell count, other shape
  EXPECT_EQ(take_log(), line);
  release_bgmap();
  EXPECT_EQ(load_bgmap("m.mdt", "m.pwm", 3, 2), -1);
  EXPECT_EQ(take_log(), line);
}

TEST_F(MapStore, EveryAllocationFailureLeavesNothingAllocated) {
  const char* lines[] = {
      "initialize_bgmap : BGマップのページ領域を確保できませんでした。pages=1\n",
      "initialize_bgmap : BGマップのYインデックス領域を確保できませんでした。pages=1\n",
      "initialize_bgmap : BGの領域を確保できませんでした。page=0, size=(40, 30)\n",
      "initialize_bgmap : BGのインデックス領域を確保できませんでした。\n",
      "initialize_bgmap : パラレルワールドマップのページ領域を確保できませんでした。pages=1\n",
      "initialize_bgmap : パラレルワールドマップYインデックス領域を確保できませんでした。pages=1\n",
      "initialize_bgmap : パラレルワールドマップの領域を確保できませんでした。page=0, size=(40, 30)\n",
      "initialize_bgmap : パラレルワールドマップYインデックス領域を確保できませんでした。\n",
  };
  // Fails the n-th of initialize_bgmap's eight allocations in turn; each failure must log its own
  // line and also release the 8 x 8 map allocated before it.
  for (int n = 1; n <= 8; ++n) {
    ASSERT_EQ(initialize_bgmap(8, 8), 0);  // something to release first
    bgmap_fail_allocation(n);
    EXPECT_EQ(initialize_bgmap(40, 30), -1) << n;
    EXPECT_EQ(take_log(), lines[n - 1]) << n;
    expect_released();  // leaks show under the leak checker
  }
  // With only eight allocations, failing the ninth lets the whole initialization succeed.
  bgmap_fail_allocation(9);
  ASSERT_EQ(initialize_bgmap(40, 30), 0);
  EXPECT_EQ(wa_stage()->map_page_count, 1);
  EXPECT_EQ(wa_stage()->map_width, 40);
  EXPECT_EQ(wa_stage()->map_height, 30);
  // Rows point into one contiguous page: row 29 starts 29 * 40 cells in.
  EXPECT_EQ(wa_stage()->map_rows[0][29], wa_stage()->map_pages[0] + 29 * 40);
  EXPECT_EQ(wa_stage()->attr_rows[0][29], wa_stage()->attr_pages[0] + 29 * 40);
  EXPECT_EQ(take_log(), "");
}

TEST_F(MapStore, ReleaseIsSafeTwiceAndKeepsThePageCount) {
  ASSERT_EQ(initialize_bgmap(16, 16), 0);
  EXPECT_EQ(release_bgmap(), 0);
  expect_released();
  EXPECT_EQ(release_bgmap(), 0);
  expect_released();
  // Release drops the width to 0 but leaves the page count at 1.
  EXPECT_EQ(wa_stage()->map_page_count, 1);
  EXPECT_EQ(wa_stage()->map_width, 0);
}

// The view spans 32 cells of 8 px, plus one more when the camera is off a cell boundary: x = 300
// starts at column 300 / 8 = 37 and ends at 37 + 32 = 69, which the ring stores at column 5.
TEST_F(MapStore, FullRefreshCopiesTheViewIntoTheRing) {
  fill_named(200, 100);
  struct Case {
    int px, py;
    int c0, r0, c1, r1;
  } cases[] = {
      {0, 0, 0, 0, 31, 31}, {7, 0, 0, 0, 32, 31}, {300, 100, 37, 12, 69, 44},  // wraps the ring in both directions
  };
  for (const Case& k : cases) {
    reset_table();
    camera(k.px, k.py);
    EXPECT_EQ(refresh_bgmap_all(), 0);
    EXPECT_EQ(written(), rect(k.c0, k.r0, k.c1, k.r1)) << k.px << "," << k.py;
    // The window's first four values are the copied columns and rows; the last four stay 0 on a
    // full refresh.
    const int32_t* win = wa_stage()->refresh_window;
    EXPECT_EQ(std::vector<int32_t>(win, win + 8), (std::vector<int32_t>{k.c0, k.r0, k.c1, k.r1, 0, 0, 0, 0}));
  }
}

// A scroll copies only cells of the new view the old view did not cover: right 255 px moves the
// view from columns 0 to 31 to columns 31 to 63, and column 31 was already shown, so only 32 to 63
// are copied.
TEST_F(MapStore, ScrollCopiesOnlyTheExposedStrips) {
  fill_named(200, 100);
  using S = std::set<std::pair<int, int>>;
  auto join = [](S a, const S& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    int ox, oy, nx, ny;
    S expected;
  } cases[] = {
      {"right 1 px", 0, 0, 1, 0, rect(32, 0, 32, 31)},
      {"right within a cell", 1, 0, 7, 0, S{}},
      {"left 8 px", 16, 0, 8, 0, rect(1, 0, 1, 31)},
      {"right 255 px", 0, 0, 255, 0, rect(32, 0, 63, 31)},
      {"right 256 px: whole view", 0, 0, 256, 0, rect(32, 0, 63, 31)},
      {"down 1 px", 0, 0, 0, 1, rect(0, 32, 31, 32)},
      {"up 8 px", 0, 24, 0, 16, rect(0, 2, 31, 2)},
      {"down 256 px: whole view", 0, 0, 3, 256, rect(0, 32, 32, 63)},
      {"diagonal", 0, 0, 8, 8, join(rect(32, 1, 32, 32), rect(1, 32, 32, 32))},
      {"still", 40, 40, 40, 40, S{}},
  };
  for (const Case& k : cases) {
    // Resetting the table per case limits each check to the cells that case's scroll wrote.
    reset_table();
    move(k.ox, k.oy, k.nx, k.ny);
    EXPECT_EQ(refresh_bgmap(), 0);
    EXPECT_EQ(written(), k.expected) << k.what;
  }
}

TEST_F(MapStore, CellsOutsideTheMapReadAsZero) {
  fill_named(40, 20);
  camera(100, 0);  // columns 12 to 44, rows 0 to 31 of a 40 x 20 map
  // Cells past column 39 or row 19 must be written as 0, not left untouched.
  refresh_bgmap_all();
  for (int r = 0; r <= 31; ++r)
    for (int c = 12; c <= 44; ++c)
      EXPECT_EQ(table_[(r & 63) * 64 + (c & 63)], (r < 20 && c < 40) ? named(r, c) : 0u) << r << "," << c;
  release_bgmap();
  reset_table();
  // table_[12] is ring row 0, column 12, and 31 * 64 + 30 is row 31, column 30, both inside the
  // view.
  refresh_bgmap_all();  // no pages: a blank view
  EXPECT_EQ(table_[12], 0u);
  EXPECT_EQ(table_[31 * 64 + 30], 0u);
}

}  // namespace
