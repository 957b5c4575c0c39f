// The pattern sheets: definition and transfer sheets, their variants and refusals.
#include <algorithm>

#include "host/patterns.h"
#include "tests/host/res_fixtures.h"

namespace {

// Written into every pattern and quarter entry before each test, so a test can tell the entries a
// load set from the ones it left alone.
const int32_t kUnset = -7;

// Builds on DeviceFolderTest, whose dev_, dir_, dg_ and take_log the tests use, and presets every
// pattern table to kUnset after that setup.
class PatternSheets : public resfix::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    fill_unset();
  }
  // Covers 16 blocks of 256 sprite and 256 background entries, and in each tbg_buff block its 256
  // patterns and 1024 quarters. Tests that load several times into one block call it again between
  // loads.
  void fill_unset() {
    std::fill(&dev_->sp_pattern[0][0], &dev_->sp_pattern[0][0] + 16 * 256, kUnset);
    std::fill(&dev_->bg_pattern[0][0], &dev_->bg_pattern[0][0] + 16 * 256, kUnset);
    for (auto& bank : dev_->tbg_buff)
      for (tbg_block& b : bank) {
        std::fill(b.pattern, b.pattern + 256, kUnset);
        std::fill(b.quarter, b.quarter + 1024, kUnset);
      }
  }
  // A failed write only fails the expectation, and the path is still returned, so the later load
  // shows the failure.
  std::string sheet(const std::string& name, int w, int h) {
    std::string path = dir_ + "/" + name;
    EXPECT_TRUE(resfix::write_sheet(path, w, h));
    return path;
  }
  // Inclusive pixel corners of the 16x16 cell in column k and row r. For example, cell(2, 1) is
  // {32, 16, 47, 31}.
  static std::vector<int32_t> cell(int k, int r) { return {16 * k, 16 * r, 16 * k + 15, 16 * r + 15}; }
  // Quarter `part` (top-left, bottom-left, top-right, bottom-right) of a cell.
  static std::vector<int32_t> quarter(int k, int r, int part) {
    // Parts 2 and 3 take the right half and odd parts the bottom half, so quarter(1, 0, 3) is {24,
    // 8, 31, 15}.
    int left = 16 * k + (part >= 2 ? 8 : 0), top = 16 * r + (part % 2 ? 8 : 0);
    return {left, top, left + 7, top + 7};
  }
};

TEST_F(PatternSheets, BlockFileNamesReplaceTheExtension) {
  struct Case {
    const char* path;
    int block;
    const char* expected;
  } cases[] = {
      {"x.BMP", 3, "x_03.bmp"},
      {"x.png", 3, "x.png_03.bmp"},
      {"resources\\Win\\st1\\SPBG_ST1.bmp", 15, "resources\\Win\\st1\\SPBG_ST1_15.bmp"},
      {"y.Bmp", 1, "y_01.bmp"},
      {"a.BMP.bmp", 2, "a_02.bmp"},  // each form is cut once, in order
      {"a.bmp.BMP", 2, "a.bmp_02.bmp"},
  };
  char out[PAL_FILE_NAME_SIZE];
  for (const auto& k : cases) {
    EXPECT_TRUE(make_pal_block_path(out, k.path, k.block)) << k.path;
    EXPECT_STREQ(out, k.expected) << k.path;
  }
  // These lengths show that 255 bytes is the longest result accepted in the PAL_FILE_NAME_SIZE
  // buffer.
  std::string fits(248, 'p'), too_long(249, 'p');  // 248 + "_01.bmp" is 255 bytes
  EXPECT_TRUE(make_pal_block_path(out, (fits + ".bmp").c_str(), 1));
  EXPECT_EQ(std::string(out), fits + "_01.bmp");
  EXPECT_FALSE(make_pal_block_path(out, (too_long + ".bmp").c_str(), 1));
}

// A 256x256 sheet is 16 rows of 16 cells. Pattern p is cell p % 16 of row p / 16, with centre {16,
// 16}. Background entries hold four quarters per cell with centre {0, 0}, so their 256 slots cover
// only cells 0 to 63.
TEST_F(PatternSheets, FullDefinitionSheetGivesPatternsAndQuarters) {
  std::string path = sheet("d.bmp", 256, 256);
  ASSERT_EQ(load_sp_pal(path.c_str(), 4), 0);
  EXPECT_EQ(dev_->pal_block_present[4], 1);
  for (int p = 0; p < 256; ++p) {
    EXPECT_EQ(rect_of(dev_->sp_pattern[4][p]), cell(p % 16, p / 16)) << p;
    EXPECT_EQ(center_of(dev_->sp_pattern[4][p]), (std::vector<int32_t>{16, 16})) << p;
  }
  for (int q = 0; q < 256; ++q) {
    int p = q / 4;
    EXPECT_EQ(rect_of(dev_->bg_pattern[4][q]), quarter(p % 16, p / 16, q % 4)) << q;
    EXPECT_EQ(center_of(dev_->bg_pattern[4][q]), (std::vector<int32_t>{0, 0})) << q;
  }
  // Entry 4 * 17 + 2 is part 2 of cell 17, which is column 1 of row 1, so it spans x 24-31 and y
  // 16-23.
  EXPECT_EQ(rect_of(dev_->bg_pattern[4][4 * 17 + 2]), (std::vector<int32_t>{24, 16, 31, 23}));  // top-right of 17
  EXPECT_EQ(dev_->sp_pattern[3][0], kUnset);
  EXPECT_EQ(dev_->sp_pattern[5][0], kUnset);
  EXPECT_EQ(take_log(), "");
}

// Only whole 16-pixel cells count. A width of 250 gives 15 cells, and a height of 40 gives 2 rows.
// Each pattern gives 4 quarters, and every entry past the count stays kUnset.
TEST_F(PatternSheets, OddSheetShapesLeaveTheOtherEntries) {
  struct Case {
    const char* what;
    int w, h;
    int patterns, quarters;  // entries set from 0
  } cases[] = {
      {"two rows", 256, 32, 32, 128},
      {"250 pixels wide", 250, 16, 15, 60},
      {"partial bottom row", 256, 40, 32, 128},
  };
  int round = 0;
  for (const auto& k : cases) {
    fill_unset();
    std::string path = sheet("odd" + std::to_string(round++) + ".bmp", k.w, k.h);
    ASSERT_EQ(load_sp_pal(path.c_str(), 0), 0) << k.what;
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(dev_->sp_pattern[0][i] != kUnset, i < k.patterns) << k.what << " pattern " << i;
      EXPECT_EQ(dev_->bg_pattern[0][i] != kUnset, i < k.quarters) << k.what << " quarter " << i;
    }
  }
}

// Pattern indices are row * 16 + column, so row 0's columns 16-31 land in 16-31 and row 1 then
// overwrites 16-47. Entry 48 is never reached.
TEST_F(PatternSheets, WideSheetCellsFoldOntoTheNextRow) {
  std::string path = sheet("wide.bmp", 512, 32);  // 32 cells x 2 rows
  ASSERT_EQ(load_sp_pal(path.c_str(), 0), 0);
  EXPECT_EQ(rect_of(dev_->sp_pattern[0][16]), cell(0, 1));   // row 0 col 16, overwritten by row 1 col 0
  EXPECT_EQ(rect_of(dev_->sp_pattern[0][40]), cell(24, 1));  // last row: stays
  EXPECT_EQ(dev_->sp_pattern[0][48], kUnset);
  // 512 quarters would come from these cells: the first 256 are cut.
  EXPECT_EQ(rect_of(dev_->bg_pattern[0][255]), quarter(31, 1, 3));
}

// Only rows 0 to 15 of the 70 fit in 256 entries, each in columns 0-3 of its group of 16. The next
// block is not spilled into, and the quarters stop after 64 entries.
TEST_F(PatternSheets, NarrowTallSheetStaysInsideItsBlock) {
  std::string path = sheet("narrow.bmp", 64, 16 * 70);  // 4 cells x 70 rows
  ASSERT_EQ(load_sp_pal(path.c_str(), 0), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dev_->sp_pattern[0][i] != kUnset, i % 16 < 4) << i;
  EXPECT_EQ(rect_of(dev_->sp_pattern[0][16 * 15 + 3]), cell(3, 15));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dev_->sp_pattern[1][i], kUnset) << i;
  EXPECT_EQ(rect_of(dev_->bg_pattern[0][63]), quarter(3, 3, 3));  // 4 rows of 4 cells
  EXPECT_EQ(dev_->bg_pattern[0][64], kUnset);
}

// Blocks outside 0-15 are refused with one line each. A missing sheet returns -1, leaves block 2
// absent with its entries unset, and makes no texture.
TEST_F(PatternSheets, DefinitionSheetRefusalsAndFailures) {
  std::string path = sheet("d.bmp", 32, 32);
  EXPECT_EQ(load_sp_pal(path.c_str(), 16), -1);
  EXPECT_EQ(load_sp_pal(path.c_str(), -1), -1);
  EXPECT_EQ(take_log(),
            "[ERROR] palBlockに不正な値が指定されました。palBLock = 16\n"
            "[ERROR] palBlockに不正な値が指定されました。palBLock = -1\n");
  EXPECT_EQ(load_sp_pal((dir_ + "/none.bmp").c_str(), 2), -1);
  EXPECT_EQ(take_log(), "");  // the device's lines only
  EXPECT_EQ(dev_->pal_block_present[2], 0);
  EXPECT_EQ(dev_->sp_pattern[2][0], kUnset);
  EXPECT_EQ(dg_->GetTextureCount(), 0);
}

// The base sheet goes into block 0. Then each of blocks 1-15 tries its own _NN file. Each missing
// one adds a line and stays absent, yet the call returns 0. Only a missing base sheet gives -1.
// Block 3's 16x16 sheet has one cell, so its pattern 1 stays unset.
TEST_F(PatternSheets, AllBlocksUseTheirOwnFilesWhereTheyExist) {
  std::string path = sheet("x.BMP", 32, 16);
  sheet("x_03.bmp", 16, 16);
  ASSERT_EQ(load_sp_allpal(path.c_str()), 0);
  std::string expected;
  for (int n = 1; n < 16; ++n) {
    EXPECT_EQ(dev_->pal_block_present[n], n == 3 ? 1 : 0) << n;
    if (n == 3) continue;
    char name[32];
    std::snprintf(name, sizeof name, "/x_%02d.bmp", n);
    expected += "[ERROR] load_sp_allpal : ファイル[" + dir_ + name + "]の読み込みに失敗しました。\n";
  }
  EXPECT_EQ(take_log(), expected);
  EXPECT_EQ(dev_->pal_block_present[0], 1);
  EXPECT_EQ(file_of(dev_->sp_pattern[0][1]), path);
  EXPECT_EQ(file_of(dev_->sp_pattern[3][0]), dir_ + "/x_03.bmp");
  EXPECT_EQ(dev_->sp_pattern[3][1], kUnset);

  EXPECT_EQ(load_sp_allpal((dir_ + "/none.bmp").c_str()), -1);
  EXPECT_EQ(take_log(), "[ERROR] load_sp_allpal : ファイル[" + dir_ + "/none.bmp]の読み込みに失敗しました。\n");
}

TEST_F(PatternSheets, VariantNamesThatDoNotFitFailOnlyTheVariant) {
  // A folder chain that makes the sheet path 254 bytes long: its variant
  // names would take 257.
  std::string folder = dir_;
  ASSERT_LT(folder.size(), 200u);
  while (folder.size() + 1 + 100 + 6 < 254) folder += "/" + std::string(100, 'f');
  folder += "/" + std::string(254 - folder.size() - 1 - 6, 'g');
  make_dirs(folder);
  std::string path = folder + "/s.bmp";
  ASSERT_EQ(path.size(), 254u);
  ASSERT_TRUE(resfix::write_sheet(path, 16, 16));
  ASSERT_EQ(load_sp_allpal(path.c_str()), 0);
  ASSERT_EQ(load_transsp_all(path.c_str(), 0, 0), 0);
  std::string log = take_log();
  // Both loaders report the variant failures with the base path, and still return 0 after loading
  // the base sheet into block 0.
  EXPECT_NE(log.find("[ERROR] load_sp_allpal : ファイル[" + path + "]の読み込みに失敗しました。\n"), std::string::npos);
  EXPECT_NE(log.find("[ERROR] load_transsp_all : ファイル[" + path + "]の読み込みに失敗しました。\n"),
            std::string::npos);
  EXPECT_EQ(dev_->tbg_buff[0][1].pattern[0], kUnset);
  EXPECT_EQ(file_of(dev_->tbg_buff[0][0].pattern[0]), path);
}

// Cells are numbered row by row across the sheet's own width, so on this 8-wide sheet pattern 9 is
// cell(1, 1). Quarter 4n + part belongs to pattern n. Bank 31 and block 15 are the highest values
// accepted.
TEST_F(PatternSheets, TransferSheetNumbersCellsRowByRow) {
  std::string path = sheet("t.bmp", 128, 32);  // 8 cells x 2 rows
  ASSERT_EQ(load_transsp(path.c_str(), 31, 15, 1), 0);
  const tbg_block& b = dev_->tbg_buff[31][15];
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(rect_of(b.pattern[n]), cell(n % 8, n / 8)) << n;
    EXPECT_EQ(center_of(b.pattern[n]), (std::vector<int32_t>{16, 16})) << n;
    for (int part = 0; part < 4; ++part) EXPECT_EQ(rect_of(b.quarter[4 * n + part]), quarter(n % 8, n / 8, part)) << n;
  }
  EXPECT_EQ(b.pattern[16], kUnset);
  EXPECT_EQ(b.quarter[64], kUnset);
  ASSERT_EQ(load_transsp(path.c_str(), 0, 0, 0), 0);  // without quarters
  EXPECT_EQ(rect_of(dev_->tbg_buff[0][0].pattern[9]), cell(1, 1));
  EXPECT_EQ(dev_->tbg_buff[0][0].quarter[0], kUnset);
  EXPECT_EQ(take_log(), "");
}

// Seventeen rows give 272 cells. The first 256 are stored and then -1 comes back with one line,
// without spilling into block 1. load_transsp_all adds its own line for the failed sheet.
TEST_F(PatternSheets, TransferSheetOfSeventeenRowsStopsAt256) {
  std::string path = sheet("big.bmp", 256, 272);
  EXPECT_EQ(load_transsp(path.c_str(), 2, 0, 1), -1);
  EXPECT_EQ(take_log(), "[ERROR] load_transsp : 転送用キャラクタデータのパターン数が最大値256を超えました。\n");
  EXPECT_EQ(rect_of(dev_->tbg_buff[2][0].pattern[255]), cell(15, 15));
  EXPECT_EQ(rect_of(dev_->tbg_buff[2][0].quarter[1023]), quarter(15, 15, 3));
  EXPECT_EQ(dev_->tbg_buff[2][1].pattern[0], kUnset);
  EXPECT_EQ(load_transsp_all(path.c_str(), 3, 0), -1);
  EXPECT_EQ(take_log(),
            "[ERROR] load_transsp : 転送用キャラクタデータのパターン数が最大値256を超えました。\n"
            "[ERROR] load_transsp : ファイル[" +
                path + "]の読み込み中にエラーが発生しました。\n");
}

// Bank must be 0-31 and block 0-15, checked before any texture is made. A bad block gets the same
// line as in load_sp_pal.
TEST_F(PatternSheets, TransferRefusalsAndMissingSheets) {
  std::string path = sheet("t.bmp", 16, 16);
  EXPECT_EQ(load_transsp(path.c_str(), 32, 0, 0), -1);
  EXPECT_EQ(load_transsp(path.c_str(), -1, 0, 0), -1);
  EXPECT_EQ(load_transsp(path.c_str(), 0, 16, 0), -1);
  EXPECT_EQ(take_log(),
            "[ERROR] load_transsp : bankに不正な値が指定されました。bank = 32\n"
            "[ERROR] load_transsp : bankに不正な値が指定されました。bank = -1\n"
            "[ERROR] palBlockに不正な値が指定されました。palBLock = 16\n");
  EXPECT_EQ(dg_->GetTextureCount(), 0);
  std::string none = dir_ + "/none.bmp";
  EXPECT_EQ(load_transsp_all(none.c_str(), 0, 0), -1);
  EXPECT_EQ(take_log(), "[ERROR] load_transsp : PCG転送処理用のパターンデータの読み込みに失敗しました。[" + none +
                            "]\n[ERROR] load_transsp : ファイル[" + none + "]の読み込み中にエラーが発生しました。\n");
}

// With the last argument 1, every block of bank 5 without its own _NN sheet silently takes block
// zero's sheet. Block 2's one-cell sheet leaves pattern 1 unset, but its quarter 7 reads as the
// {-1, -1, -1, -1} rectangle, not kUnset.
TEST_F(PatternSheets, MissingTransferVariantsUseBlockZerosSheet) {
  std::string path = sheet("j.bmp", 32, 16);  // 2 cells
  sheet("j_02.bmp", 16, 16);                  // 1 cell
  ASSERT_EQ(load_transsp_all(path.c_str(), 5, 1), 0);
  EXPECT_EQ(take_log(), "");
  for (int n = 0; n < 16; ++n) {
    const tbg_block& b = dev_->tbg_buff[5][n];
    EXPECT_EQ(file_of(b.pattern[0]), n == 2 ? dir_ + "/j_02.bmp" : path) << n;
    EXPECT_EQ(b.pattern[1] != kUnset, n != 2) << n;
    const std::vector<int32_t> no_sprite = {-1, -1, -1, -1};
    EXPECT_EQ(rect_of(b.quarter[7]), n == 2 ? no_sprite : quarter(1, 0, 3)) << n;
  }
}

// picture_bomb builds a 56-byte file for 8192 x 8192 pixels. Both loaders fail on it just as on a
// missing file, and no texture, pattern or transfer count results.
TEST_F(PatternSheets, PictureBombFailsLikeAMissingSheet) {
  const std::string bomb = dir_ + "/bomb.bmp";
  const std::string data = resfix::picture_bomb(8192, 8192);  // only an end mark
  ASSERT_EQ(data.size(), 56u);
  fixtures::WriteFile(bomb, data);
  EXPECT_EQ(load_sp_allpal(bomb.c_str()), -1);
  EXPECT_EQ(take_log(), "[ERROR] load_sp_allpal : ファイル[" + bomb + "]の読み込みに失敗しました。\n");
  EXPECT_EQ(load_transsp_all(bomb.c_str(), 0, 1), -1);
  EXPECT_EQ(take_log(), "[ERROR] load_transsp : PCG転送処理用のパターンデータの読み込みに失敗しました。[" + bomb +
                            "]\n[ERROR] load_transsp : ファイル[" + bomb + "]の読み込み中にエラーが発生しました。\n");
  EXPECT_EQ(dg_->GetTextureCount(), 0);
  EXPECT_EQ(dev_->pal_block_present[0], 1);  // as created: block 0 present, nothing loaded
  EXPECT_EQ(dev_->sp_pattern[0][0], kUnset);
  EXPECT_EQ(dev_->tbg_count, 0);
}

}  // namespace
