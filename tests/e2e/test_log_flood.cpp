// A stage whose pattern sheet is missing fails every sprite draw of every
// frame: the error log keeps the first lines and stays bounded. A settings
// file of many key lines keeps each of them whole in the info log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_runner.h"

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

struct FloodRun {
  std::vector<std::string> lines;
  long long left_out = -1;  // from the closing line
};

FloodRun RunFlood(const std::string& name, long frames) {
  FloodRun run;
  const std::string dir = e2e_run::folder_without_the_sheet(name);
  EXPECT_FALSE(dir.empty());
  e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", frames);
  EXPECT_EQ(r.exit_code, 0);
  run.lines = Lines(e2e_run::read_file(dir + "/nimb_win_error.log"));
  if (!run.lines.empty()) {
    const std::string& last = run.lines.back();
    if (last.compare(0, kCountHead.size(), kCountHead) == 0 && last.size() > kCountHead.size() + kCountTail.size() &&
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
  const std::pair<std::string, std::string> pairs[] = {{kGetSprite, kDrawSprite}, {kGetGraphic, kDrawGraphic}};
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

// A settings file of 25 000 unknown keys fills the table of texts and
// uses up its writers' counts; the missing sheet that follows still gets its
// lines, and each failing draw its own.
TEST(LogFlood, SettingsFloodLeavesRoomForTheMissingSheet) {
  const std::string dir = e2e_run::folder_without_the_sheet("flood_settings");
  ASSERT_FALSE(dir.empty());
  std::string conf;
  char line[32];
  for (int i = 0; i < 25000; ++i) {
    std::snprintf(line, sizeof line, "K%05d=1\n", i);
    conf += line;
  }
  fixtures::WriteFile(dir + "/NimbConf.cnf", conf);
  e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", 100);
  EXPECT_EQ(r.exit_code, 0);
  const std::vector<std::string> lines = Lines(e2e_run::read_file(dir + "/nimb_win_error.log"));
  // Two lines a key: 512 keys fill the table, and each line's format has
  // its thousand more, up to key 1511.
  ASSERT_GT(lines.size(), 3026 + kLoadLines.size());
  for (int i = 0; i < 1512; ++i) {
    std::snprintf(line, sizeof line, "K%05d", i);
    const std::string key = line;
    ASSERT_EQ(lines[2 * i], "[error] 未知の設定項目が検出されました。key=[" + key + "], value=[1]") << i;
    ASSERT_EQ(lines[2 * i + 1], "[error] [ERROR] 設定の取り込みに失敗しました。key = [" + key + "], value = [1]") << i;
  }
  const std::string note =
      "[error] CLogFile::Write : 行の種類が1024種類を超えたため、この書式の新しい行はこれ以降書きません。[";
  EXPECT_EQ(lines[3024], note + "未知の設定項目が検出されました。key=[%s], value=[%s]]");
  EXPECT_EQ(lines[3025], note + "[ERROR] 設定の取り込みに失敗しました。key = [%s], value = [%s]]");
  for (size_t i = 0; i < kLoadLines.size(); ++i) EXPECT_EQ(lines[3026 + i], kLoadLines[i]) << "line " << i;
  // The sprite draws fail 128 times a frame and reach their thousand; the
  // plane's draws, a few a frame, are all there.
  for (const std::string& text : {kGetSprite, kDrawSprite})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[error] " + text), 1000) << text;
  for (const std::string& text : {kGetGraphic, kDrawGraphic}) {
    EXPECT_GT(std::count(lines.begin(), lines.end(), "[error] " + text), 100) << text;
    EXPECT_LT(std::count(lines.begin(), lines.end(), "[error] " + text), 1000) << text;
  }
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kPlayMedia), 1);
}

// More than a thousand key lines (a key may come again; its last line
// wins): each is echoed whole with its line feed, or left out whole. Equal
// lines stop at their thousandth copy; different ones fill the table of
// texts (the first line is one of its 1 024) and then their format's
// thousand.
TEST(LogFlood, ManyKeyLinesStayWholeInTheInfoLog) {
  const std::string head = "設定ファイルの読み込みを試みます。[NimbConf.cnf]\n";
  const std::string tail = "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n";
  const std::string format_note =
      "[error] CLogFile::Write : 行の種類が1024種類を超えたため、この書式の新しい行はこれ以降書きません。"
      "[Key = [%s], value = [%s]]\n";
  struct Case {
    const char* name;
    int lines;
    bool same;    // every line "SE_VOLUME=7", else the value is the line's number
    int written;  // key lines echoed
    std::string note;
  } cases[] = {
      {"1001 lines", 1001, false, 1001, ""},
      {"2500 lines", 2500, false, 1023 + 1000, format_note},
      {"1500 equal lines", 1500, true, 1000, kNoteHead + "Key = [SE_VOLUME], value = [7], parsed[7] ... OK]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e_run::empty_run_dir("many_keys");
    ASSERT_FALSE(dir.empty());
    std::string conf, echoed;
    for (int i = 0; i < c.lines; ++i) {
      const int value = c.same ? 7 : i;
      conf += "SE_VOLUME=" + std::to_string(value) + "\n";
      if (i < c.written)
        echoed += "Key = [SE_VOLUME], value = [" + std::to_string(value) + "], parsed[" +
                  std::to_string(std::min(value, 255)) + "] ... OK\n";
    }
    fixtures::WriteFile(dir + "/NimbConf.cnf", conf);
    const e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", 30);
    EXPECT_EQ(r.exit_code, 0);
    const std::string left_out =
        c.written < c.lines ? kCountHead + std::to_string(c.lines - c.written) + kCountTail + "\n" : "";
    const std::vector<std::string> expected = Lines(head + echoed + c.note + tail + left_out);
    const std::string log = e2e_run::read_file(dir + "/nimb_win.log");
    const std::vector<std::string> lines = Lines(log);
    for (size_t i = 0; i < std::min(lines.size(), expected.size()); ++i) ASSERT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_EQ(log.back(), '\n');
  }
}

TEST(LogFlood, IntactStageWritesNoErrorLog) {
  const std::string dir = e2e_run::empty_run_dir("flood_intact");
  e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", 1500);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"),
            "設定ファイルの読み込みを試みます。[NimbConf.cnf]\n"
            "設定ファイルが存在しませんでした。デフォルトの設定で起動します。[NimbConf.cnf]\n"
            "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");
}

}  // namespace
