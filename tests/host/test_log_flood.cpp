// A stage whose pattern sheet is missing fails every sprite draw of every
// frame: the error log keeps the first lines and stays bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

const std::string kSheet = "resources\\Win\\st1\\SPBG_ST1.bmp";
const std::vector<std::string> kLoadLines = {
    "[error] CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[" + kSheet + "]",
    "[error] CDGTexture::Load : テクスチャの読み込みに失敗しました。[" + kSheet + "]",
    "[error] CDGControlBody::AddTextureForSprite : 画像を読み込めませんでした。",
};
const std::string kGetSprite = "CDGControlBody::GetSprite : 指定されたインデックス番号が大きすぎます。";
const std::string kDrawSprite = "CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。";
const std::string kGetGraphic = "CDGControlBody::GetGraphic : 指定されたインデックス番号が大きすぎます。";
const std::string kDrawGraphic =
    "CDGControlBody::DrawGraphicStretch : グラフィックオブジェクトを取得できませんでした。";
// The scene load stops at the sheet, before the stage's music.
const std::string kPlayMedia = "[error] CDShowControl::PlayMedia : 指定されたインデックス番号が不正です。";
const std::string kNoteHead = "[error] CLogFile::Write : 同じ行が1000回書かれたため、これ以降は書きません。[";
const std::string kCountHead = "[error] CLogFile::Close : 書かなかった行は合わせて";
const std::string kCountTail = "行です。";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The demo data set with its resource settings, but without the sheet of
// stage 1.
std::string FolderWithoutTheSheet(const std::string& name) {
  const std::string dir = e2e::scratch_dir(name);
  const std::string data = std::string(YELTWIN_BINARY_DIR) + "/game/resources/Win";
  const std::string st1 = data + "/st1";
  const std::string cmd = "mkdir -p '" + dir + "/resources/Win/st1' && cp '" + data + "/RES.cnf' '" + data +
                          "/RES_XVI.cnf' '" + dir + "/resources/Win/' && cd '" + dir +
                          "/resources/Win/st1' && for f in '" + st1 +
                          "'/*; do [ \"$(basename \"$f\")\" = SPBG_ST1.bmp ] || ln -s \"$f\" .; done";
  if (std::system(cmd.c_str()) != 0) return "";
  return dir;
}

struct FloodRun {
  std::vector<std::string> lines;
  long long left_out = -1;  // from the closing line
};

FloodRun RunFlood(const std::string& name, long frames) {
  FloodRun run;
  const std::string dir = FolderWithoutTheSheet(name);
  EXPECT_FALSE(dir.empty());
  e2e::run_result r = e2e::run(dir, "-s 1 -st -si", frames);
  EXPECT_EQ(r.exit_code, 0);
  run.lines = Lines(e2e::read_file(dir + "/nimb_win_error.log"));
  if (!run.lines.empty()) {
    const std::string& last = run.lines.back();
    if (last.compare(0, kCountHead.size(), kCountHead) == 0 &&
        last.size() > kCountHead.size() + kCountTail.size() &&
        last.compare(last.size() - kCountTail.size(), kCountTail.size(), kCountTail) == 0)
      run.left_out = std::stoll(last.substr(kCountHead.size()));
  }
  return run;
}

TEST(LogFlood, MissingSheetLeavesABoundedErrorLog) {
  const FloodRun shorter = RunFlood("flood_short", 1500);
  const std::vector<std::string>& lines = shorter.lines;
  ASSERT_GT(lines.size(), kLoadLines.size() + 2000);

  // The load's own lines first.
  for (size_t i = 0; i < kLoadLines.size(); ++i) EXPECT_EQ(lines[i], kLoadLines[i]) << "line " << i;

  // Each failing draw writes its lookup's line and its own, in this order,
  // until each has its thousand copies; the two notes then come together.
  const std::pair<std::string, std::string> pairs[] = {{kGetSprite, kDrawSprite},
                                                       {kGetGraphic, kDrawGraphic}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.second);
    const std::string first = "[error] " + pair.first, second = "[error] " + pair.second;
    std::vector<std::string> written;
    size_t note = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == first || lines[i] == second) written.push_back(lines[i]);
      if (lines[i] == kNoteHead + pair.first + "]") note = i;
    }
    ASSERT_EQ(written.size(), 2000u);
    for (size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], i % 2 == 0 ? first : second) << i;
    ASSERT_GT(note, 0u);
    EXPECT_EQ(lines[note + 1], kNoteHead + pair.second + "]");
  }

  // Nothing else but the music's line: the four texts' copies, their notes
  // and the count.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kPlayMedia), 1);
  EXPECT_EQ(lines.size(), kLoadLines.size() + 1 + 4 * 1000 + 4 + 1);
  // Each frame's 128 sprite draws and a plane's draw fail: 258 lines a frame.
  EXPECT_GT(shorter.left_out, 1500 * 200);

  // Twice the frames: the same log but for a larger count.
  const FloodRun longer = RunFlood("flood_long", 3000);
  ASSERT_EQ(longer.lines.size(), lines.size());
  for (size_t i = 0; i + 1 < lines.size(); ++i) ASSERT_EQ(longer.lines[i], lines[i]) << "line " << i;
  EXPECT_GT(longer.left_out, shorter.left_out + 1500 * 200);
}

TEST(LogFlood, IntactStageWritesNoErrorLog) {
  const std::string dir = e2e::scratch_dir("flood_intact");
  e2e::run_result r = e2e::run(dir, "-s 1 -st -si", 1500);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(e2e::file_exists(dir + "/nimb_win_error.log"));
  EXPECT_EQ(e2e::read_file(dir + "/nimb_win.log"),
            "設定ファイルの読み込みを試みます。[NimbConf.cnf]\n"
            "設定ファイルが存在しませんでした。デフォルトの設定で起動します。[NimbConf.cnf]\n"
            "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");
}

}  // namespace
