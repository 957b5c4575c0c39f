// The resource settings.
#include "host/resource_settings.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/res_fixtures.h"

namespace {

// After fail_copy(n) the n-th copy from then on fails (1 = the next one).
int32_t g_copies_left = 0;
// Counts down on every allocation and returns null only on the call that brings the count to zero;
// later calls push it below zero and get memory again. For example, after fail_copy(2) the first
// copy succeeds and the second fails.
void* failing_alloc(size_t n) { return --g_copies_left == 0 ? nullptr : std::malloc(n); }
// Installs the counting allocator for resource text copies; TearDown passes nullptr so no later
// test inherits it.
void fail_copy(int32_t n) {
  g_copies_left = n;
  set_resource_text_allocator(failing_alloc);
}

// Each test starts and ends with the settings freed and zeroed, so one test's values or failing
// allocator cannot leak into the next.
class ResourceSettings : public resfix::WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    clear();
  }
  void TearDown() override {
    set_resource_text_allocator(nullptr);
    clear();
    WorkFolderTest::TearDown();
  }
  static void clear() {
    free_resource_settings();
    std::memset(static_cast<void*>(&resource_settings), 0, sizeof resource_settings);
  }
  // Loads the text as the settings file; the log lines before the dump.
  std::string load(const std::string& text) {
    fixtures::WriteFile("RES.cnf", text);
    EXPECT_EQ(load_resource_settings("RES.cnf"), 0);
    std::string all = take_log();
    size_t dump = all.find("DIR_BGM : ");
    EXPECT_NE(dump, std::string::npos);
    dump_ = all.substr(dump == std::string::npos ? all.size() : dump);
    return all.substr(0, dump == std::string::npos ? all.size() : dump);
  }
  static std::string str(const char* s) { return s ? s : "<none>"; }
  static std::string bgm(int row, int col) { return str(resource_settings.bgm_file[row][col]); }
  std::string dump_;
};

// Leading and trailing spaces, tabs and CR are trimmed, the split is at the first "=", and "#"
// starts a comment. A line that has no "=", or that is a comment or blank, is invalid; an empty
// key is still valid.
TEST_F(ResourceSettings, SplitsKeyAndValue) {
  struct Case {
    const char* line;
    int valid;
    const char* key;
    const char* value;
  } cases[] = {
      {"DIR_BGM = sound/bgm  # music\n", 1, "DIR_BGM", "sound/bgm"},
      {" \t\tKEY\t =\t v a l \t\r\n", 1, "KEY", "v a l"},
      {"A = b=c", 1, "A", "b=c"},
      {"K =\n", 1, "K", ""},
      {"=v", 1, "", "v"},
      {"K = # only a comment", 1, "K", ""},
      {"# DIR_SE = x\n", 0, "", ""},
      {"   # indented comment = 1", 0, "", ""},
      {"\n", 0, "", ""},
      {"\r\n", 0, "", ""},
      {"", 0, "", ""},
      {"no equals here\n", 0, "", ""},
  };
  for (const auto& k : cases) {
    resource_line r = split_resource_line(k.line);
    EXPECT_EQ(r.valid, k.valid) << k.line;
    EXPECT_STREQ(r.key, k.key) << k.line;
    EXPECT_STREQ(r.value, k.value) << k.line;
  }
}

// Rows seen here are TTL 0, ST1 1, ST2 2, ST6 6 and ED 7. Columns are MAIN 0, BOSS 1, INTM 2 and
// CLEAR 3, and SECn is column 4 + n, so SEC3 is 7 and SEC9 is 13. A repeated key keeps the last
// value.
TEST_F(ResourceSettings, ReadsFoldersAndMusicCells) {
  std::string errors = load(
      "# DIR_SE = x\n"
      "\n"
      "no equals here\n"
      "DIR_BGM = sound/bgm  # music\n"
      "DIR_SE=se\\\n"
      "DIR_FOO = x\n"
      "BGM_ST2_BOSS = boss.ogg\n"
      "BGM_ST2_MAIN_SEC3 = a.ogg\n"
      "BGM_ST2_SEC1 = b.ogg\n"
      "BGM_ST1_SEC2_SEC9 = c.ogg\n"
      "BGM_ED_CLEAR = SILENT\n"
      "BGM_TTL_MAIN = t1.ogg\n"
      "BGM_TTL_MAIN = t2.ogg\n"
      "BGM_ST6_INTM =\n"
      "BGM_XX_MAIN = c.ogg\n"
      "BGM_ST1_FOO = d.ogg\n"
      "FOO = 1\n");
  // Unknown or malformed keys log a reason and then the shared failure line; a plain unknown key
  // such as FOO gets only the failure line.
  EXPECT_EQ(errors,
            "[ERROR] リソース設定に不明なキーが指定されました。key = [DIR_FOO]\n"
            "値の取り込みに失敗しました。key = [DIR_FOO], value=[x]\n"
            "[ERROR] リソース設定で、BGMに無効なキーが指定されました。key = [BGM_XX_MAIN]\n"
            "値の取り込みに失敗しました。key = [BGM_XX_MAIN], value=[c.ogg]\n"
            "[ERROR] リソース設定で、BGMに不正なpostfixが指定されました。key = [BGM_ST1_FOO]\n"
            "値の取り込みに失敗しました。key = [BGM_ST1_FOO], value=[d.ogg]\n"
            "値の取り込みに失敗しました。key = [FOO], value=[1]\n");
  EXPECT_EQ(str(resource_settings.DIR_BGM), "sound/bgm");
  EXPECT_EQ(str(resource_settings.DIR_SE), "se\\");
  EXPECT_EQ(bgm(2, 1), "boss.ogg");
  EXPECT_EQ(bgm(2, 7), "a.ogg");  // a section beats the name
  EXPECT_EQ(bgm(2, 5), "b.ogg");
  EXPECT_EQ(bgm(1, 13), "c.ogg");  // the highest section wins
  EXPECT_EQ(bgm(7, 3), "SILENT");
  EXPECT_EQ(bgm(0, 0), "t2.ogg");
  // An empty value is stored as an empty string, not left null.
  EXPECT_EQ(bgm(6, 2), "");
  EXPECT_EQ(bgm(2, 0), "<none>");
  // The dump pads DIR_SE with a second space, prints null as NULL, and prints an empty value as
  // nothing after the colon.
  EXPECT_NE(dump_.find("DIR_BGM : sound/bgm\nDIR_SE  : se\\\n"), std::string::npos);
  EXPECT_NE(dump_.find("BGM[2][7] : a.ogg\n"), std::string::npos);
  EXPECT_NE(dump_.find("BGM[6][2] : \n"), std::string::npos);
  EXPECT_NE(dump_.find("BGM[2][0] : NULL\n"), std::string::npos);
}

// SE values take the form (file, priority, wait, same_rule, frequency), read field by field.
// Fields before the first missing separator are stored, later ones stay 0, and the log names the
// missing one. SE_BLADE fails before storing anything, so its first line survives.
TEST_F(ResourceSettings, ReadsEffectsAndKeepsWhatAFailedLineStored) {
  std::string errors = load(
      "SE_JUMP = (jump.wav, 3, 10, 0, 44100)\n"
      "SE_STEP = (step.wav,1,2,3,4) trailing text\n"
      "SE_STEP_WATER = (ref:SE_STEP, 1, 0, 0, 0)\n"
      "SE_BLADE = (blade.wav, 5, 6, 7, 8)\n"
      "SE_BLADE = (blade2.wav)\n"
      "SE_DASH = (dash.wav, 3)\n"
      "SE_ITEM = (item.wav, 3, 10)\n"
      "SE_MAGIC = ( m.wav, 1, 1, 1, 1)\n"
      "SE_BOMB = (b.wav, 1, 2, 3, 4\n"
      "SE_BOMB_EXP = (x.wav\t9,-5, +7,  12abc, )\n"
      "SE_CURSOR = cursor.wav\n"
      "SE_FOO = (a.wav, 1, 1, 1, 1)\n");
  // An unknown effect name logs twice: once from the name lookup and once from the SE key check.
  EXPECT_EQ(errors,
            "[ERROR] SE設定でファイル名の区切り文字を見つけられませんでした。key=[SE_BLADE], value=[(blade2.wav)]\n"
            "値の取り込みに失敗しました。key = [SE_BLADE], value=[(blade2.wav)]\n"
            "[ERROR] SE設定で優先度の区切り文字を見つけられませんでした。key=[SE_DASH], value=[(dash.wav, 3)]\n"
            "値の取り込みに失敗しました。key = [SE_DASH], value=[(dash.wav, 3)]\n"
            "[ERROR] SE設定で待ちフレーム数の区切り文字を見つけられませんでした。key=[SE_ITEM], value=[(item.wav, "
            "3, "
            "10)]\n"
            "値の取り込みに失敗しました。key = [SE_ITEM], value=[(item.wav, 3, 10)]\n"
            "[ERROR] SE設定で周波数の区切り文字を見つけられませんでした。key=[SE_BOMB], value=[(b.wav, 1, 2, 3, "
            "4]\n"
            "値の取り込みに失敗しました。key = [SE_BOMB], value=[(b.wav, 1, 2, 3, 4]\n"
            "[ERROR] SE設定の書式が不正です。key=[SE_CURSOR], value=[cursor.wav]\n"
            "値の取り込みに失敗しました。key = [SE_CURSOR], value=[cursor.wav]\n"
            "[ERROR] 不正な効果音名が指定されました。効果音名=[SE_FOO]\n"
            "[ERROR] リソース設定で、SEの設定に無効なキーが指定されました。key = [SE_FOO]\n"
            "値の取り込みに失敗しました。key = [SE_FOO], value=[(a.wav, 1, 1, 1, 1)]\n");
  // Ids are the table slots for each name, as EffectNamesMatchExactly lists them.
  struct Case {
    int id;
    const char* file;
    int priority, wait, same_rule, frequency;
  } cases[] = {
      {17, "jump.wav", 3, 10, 0, 44100},  // SE_JUMP
      {22, "step.wav", 1, 2, 3, 4},       // SE_STEP
      {18, "ref:SE_STEP", 1, 0, 0, 0},    // SE_STEP_WATER
      {1, "blade.wav", 5, 6, 7, 8},       // SE_BLADE: the failed line changed nothing
      {2, "dash.wav", 0, 0, 0, 0},        // SE_DASH: the file only
      {3, "item.wav", 3, 0, 0, 0},        // SE_ITEM: file and priority
      {5, "", 1, 1, 1, 1},                // SE_MAGIC: blank after "("
      {15, "b.wav", 1, 2, 3, 0},          // SE_BOMB
      {16, "x.wav", -5, 7, 12, 0},        // SE_BOMB_EXP: cut at the tab
      {0, nullptr, 0, 0, 0, 0},           // SE_CURSOR
  };
  for (const auto& k : cases) {
    const se_definition& se = resource_settings.se[k.id];
    EXPECT_EQ(str(se.file), str(k.file)) << k.id;
    EXPECT_EQ(se.priority, k.priority) << k.id;
    EXPECT_EQ(se.wait, k.wait) << k.id;
    EXPECT_EQ(se.same_rule, k.same_rule) << k.id;
    EXPECT_EQ(se.frequency, k.frequency) << k.id;
  }
  // Each SE entry is dumped as its five fields in parentheses, with a null file shown as NULL.
  EXPECT_NE(dump_.find("SE[17] : (jump.wav, 3, 10, 0, 44100)\n"), std::string::npos);
  EXPECT_NE(dump_.find("SE[0] : (NULL, 0, 0, 0, 0)\n"), std::string::npos);
}

// Names must match exactly: no case folding and no trimming. A miss returns -1 and logs one line
// per call.
TEST_F(ResourceSettings, EffectNamesMatchExactly) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {{"SE_CURSOR", 0},         {"SE_CURSOR_OK", 8}, {"SE_CURSOR_NG", 9}, {"SE_JIKI_DOWN", 10},
               {"SE_SECTION_CLEAR", 13}, {"SE_BOMB", 15},     {"SE_BOMB_EXP", 16}, {"SE_STEP_WATER", 18},
               {"SE_BOMB_CHARGE", 21},   {"SE_STEP", 22}};
  for (const auto& k : cases) EXPECT_EQ(get_se_id(k.name), k.id) << k.name;
  EXPECT_EQ(take_log(), "");
  EXPECT_EQ(get_se_id("se_step"), -1);
  EXPECT_EQ(get_se_id("SE_STEP "), -1);
  EXPECT_EQ(take_log(),
            "[ERROR] 不正な効果音名が指定されました。効果音名=[se_step]\n"
            "[ERROR] 不正な効果音名が指定されました。効果音名=[SE_STEP ]\n");
}

// "BGM_TTL_BOSS = " is 15 bytes, so the first 254-byte part holds 239 'a's. The remaining 61 'a's
// arrive as a line of their own with no "=" and are dropped. The second line is 217 bytes, fits
// whole, and splits at its first "=".
TEST_F(ResourceSettings, LongLinesAreReadIn254ByteParts) {
  std::string value(300, 'a');
  load("BGM_TTL_BOSS = " + value + "\nBGM_TTL_INTM = " + std::string(200, 'b') + "=x\n");
  // 254 bytes of the first line, the rest has no "=" and is skipped.
  EXPECT_EQ(bgm(0, 1), std::string(254 - 15, 'a'));
  EXPECT_EQ(bgm(0, 2), std::string(200, 'b') + "=x");
}

// An empty file is logged but still returns 0. The dump is 2 folder lines, 8 x 14 BGM cells and 23
// SE entries, 137 lines in all.
TEST_F(ResourceSettings, DumpOfAnEmptyFileNamesEveryEntry) {
  EXPECT_EQ(load(""), "load_resource_settings : ファイルが空です。[RES.cnf]\n");
  std::string expected = "DIR_BGM : NULL\nDIR_SE  : NULL\n";
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 14; ++c) expected += "BGM[" + std::to_string(r) + "][" + std::to_string(c) + "] : NULL\n";
  for (int i = 0; i < 23; ++i) expected += "SE[" + std::to_string(i) + "] : (NULL, 0, 0, 0, 0)\n";
  EXPECT_EQ(dump_, expected);
}

// A file that cannot be opened returns -1 and logs only the open failure.
TEST_F(ResourceSettings, MissingFileFails) {
  EXPECT_EQ(load_resource_settings("resources/Win/RES.cnf"), -1);
  EXPECT_EQ(take_log(), "ファイルを開けませんでした。\n");
}

// A file that fails part way is not used, and its line names it and why
// (reading this process's memory from address 0 fails with EIO).
TEST_F(ResourceSettings, FileThatCannotBeReadFails) {
  // Opening succeeds but the read fails, so the read error and then the open line are logged, and
  // nothing is stored.
  ASSERT_EQ(symlink("/proc/self/mem", "RES.cnf"), 0);
  EXPECT_EQ(load_resource_settings("RES.cnf"), -1);
  EXPECT_EQ(take_log(),
            "load_resource_settings : ファイルを読み込めませんでした。入出力エラーが起きました。[RES.cnf]\n"
            "ファイルを開けませんでした。\n");
  EXPECT_EQ(resource_settings.DIR_BGM, nullptr);
}

// A file of the limit is read; one byte more and it is refused whole.
TEST_F(ResourceSettings, FileLargerThanTheLimitIsRefusedWhole) {
  const std::string line = "DIR_BGM = a\n";
  for (size_t size : {size_t(RESOURCE_SETTINGS_MAX_BYTES), size_t(RESOURCE_SETTINGS_MAX_BYTES) + 1}) {
    SCOPED_TRACE(size);
    clear();
    fixtures::WriteFile("RES.cnf", line + std::string(size - line.size(), '\n'));
    // The outcome is judged against the literal 262144, so the constant and the logged limit must
    // both match it.
    const bool fits = size <= 262144;
    EXPECT_EQ(load_resource_settings("RES.cnf"), fits ? 0 : -1);
    EXPECT_EQ(str(resource_settings.DIR_BGM), fits ? "a" : "<none>");
    const std::string log = take_log();
    if (fits)
      EXPECT_EQ(log.find("DIR_BGM : a\n"), 0u);
    else
      EXPECT_EQ(log,
                "load_resource_settings : ファイルが262144バイトを超えるため読み込みません。[RES.cnf]\n"
                "ファイルを開けませんでした。\n");
  }
}

// 20 000 distinct bad lines: the core log keeps the first 1024 texts and a
// thousand more of their writer, notes where it stops, still holds the dump
// (another writer) and counts what it left out when it closes.
TEST_F(ResourceSettings, ManyDistinctBadLinesLeaveABoundedCoreLog) {
  // Each key is distinct and unknown, so every line produces the same failure format with
  // different arguments.
  std::string text;
  char line[32];
  for (int i = 0; i < 20000; ++i) {
    std::snprintf(line, sizeof line, "X%05d=1\n", i);
    text += line;
  }
  fixtures::WriteFile("RES.cnf", text);
  ASSERT_EQ(load_resource_settings("RES.cnf"), 0);
  // Closing writes the final count of omitted lines, which the last assertion reads.
  close_nimb_log();
  std::vector<std::string> lines;
  std::istringstream in(log());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // 2024 failure lines, one stop notice, 137 dump lines and one closing count. 20000 - 2024 =
  // 17976 lines were left out.
  ASSERT_EQ(lines.size(), 2024u + 1 + 137 + 1);
  for (int i = 0; i < 2024; ++i) {
    std::snprintf(line, sizeof line, "X%05d", i);
    ASSERT_EQ(lines[i], "値の取り込みに失敗しました。key = [" + std::string(line) + "], value=[1]") << i;
  }
  EXPECT_EQ(lines[2024],
            "[error] CLogFile::Write : 行の種類が1024種類を超えたため、この書式の新しい行はこれ以降書きません。"
            "[値の取り込みに失敗しました。key = [%s], value=[%s]]");
  EXPECT_EQ(lines[2025], "DIR_BGM : NULL");
  EXPECT_EQ(lines[2025 + 136], "SE[22] : (NULL, 0, 0, 0, 0)");
  EXPECT_EQ(lines.back(), "[error] CLogFile::Close : 書かなかった行は合わせて17976行です。");
}

// fail_copy(1) makes the very next copy fail. The BGM cell, the whole SE entry and the folder keep
// their earlier values; load still returns 0 and logs the failure just before the dump.
TEST_F(ResourceSettings, FailedCopyKeepsTheEarlierValue) {
  load("DIR_BGM = old\nBGM_ST1_MAIN = old.ogg\nSE_JUMP = (old.wav, 1, 2, 3, 4)\n");
  fail_copy(1);
  EXPECT_EQ(set_bgm_setting(split_resource_line("BGM_ST1_MAIN = new.ogg")), -1);
  EXPECT_EQ(take_log(),
            "[ERROR] リソース設定で、BGMのファイル名を格納するためのメモリを確保できませんでした。key = "
            "[BGM_ST1_MAIN]\n");
  EXPECT_EQ(bgm(1, 0), "old.ogg");
  fail_copy(1);
  EXPECT_EQ(set_se_setting(split_resource_line("SE_JUMP = (new.wav, 5, 6, 7, 8)")), -1);
  EXPECT_EQ(str(resource_settings.se[17].file), "old.wav");
  EXPECT_EQ(resource_settings.se[17].priority, 1);
  fixtures::WriteFile("RES2.cnf", "DIR_BGM = new\n");
  fail_copy(1);
  EXPECT_EQ(load_resource_settings("RES2.cnf"), 0);
  EXPECT_EQ(str(resource_settings.DIR_BGM), "old");
  EXPECT_EQ(take_log().find("値の取り込みに失敗しました。key = [DIR_BGM], value=[new]\nDIR_BGM : old\n"), 0u);
}

}  // namespace
