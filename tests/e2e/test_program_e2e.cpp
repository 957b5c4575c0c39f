// End-to-end runs of the real program in scratch folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

// The info log's first line, written on every run before the settings file is read; the settings
// test starts its expected log from it.
const std::string kTryLine = "設定ファイルの読み込みを試みます。[NimbConf.cnf]\n";
// The drawing device's start line, written when the game instance opens the screen.
const std::string kDeviceStartLine = "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n";
// Follows kTryLine when no settings file can be read: both an absent file and a folder of that
// name give this line, and the defaults are used.
const std::string kMissingLine = "設定ファイルが存在しませんでした。デフォルトの設定で起動します。[NimbConf.cnf]\n";

// A run with no options writes exactly these three info lines, no error log and a core log, and
// exits with 0.
TEST(ProgramRun, NoArgumentsStartsAndQuitsCleanly) {
  std::string dir = e2e_run::empty_run_dir("plain");
  // Old logs are removed at start.
  fixtures::WriteFile(dir + "/nimb_win.log", "old info\n");
  // The error log is seeded as well; since this run logs no error, the file must be gone
  // afterwards, not just left as it was.
  fixtures::WriteFile(dir + "/nimb_win_error.log", "old error\n");

  // The third argument is the quit-after value, as run() in the replay tests passes it.
  e2e_run::run_result r = e2e_run::run_bare(dir, "", 30);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // Exact equality shows the old "old info" line was removed rather than appended to.
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"), kTryLine + kMissingLine + kDeviceStartLine);
  EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));
  EXPECT_TRUE(e2e_run::file_exists(dir + "/nimb_core.log"));
}

TEST(ProgramRun, FolderInPlaceOfTheSettingsFileMeansTheDefaults) {
  std::string dir = e2e_run::empty_run_dir("conf_folder");
  // mkdir must succeed, so that the run meets a folder at this path and not an absent file.
  ASSERT_EQ(::mkdir((dir + "/NimbConf.cnf").c_str(), 0755), 0);
  e2e_run::run_result r = e2e_run::run_bare(dir, "", 10);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"), kTryLine + kMissingLine + kDeviceStartLine);
}

TEST(ProgramRun, QuitAfterEndsSkipTitleRun) {
  std::string dir = e2e_run::empty_run_dir("skip_title");
  // -st and -si skip the title and the intermission, so the quit-after count ends the run inside a
  // play.
  e2e_run::run_result r = e2e_run::run_bare(dir, "-st -si", 10);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));
  bool core_log = false;
  // The second argument receives whether the file could be read; only that is checked here, not
  // the log's content.
  e2e_run::read_file(dir + "/nimb_core.log", &core_log);
  EXPECT_TRUE(core_log);
}

TEST(ProgramRun, ScoreLogSettingActsLikeTheOption) {
  struct row {
    const char* settings;
    const char* args;
    bool score_log;
  };
  // SCORE_LOG=1 turns the score log on just as -rs does; SCORE_LOG=2 and no setting at all both
  // leave it off.
  const row rows[] = {
      {"", "-st", false},
      {"SCORE_LOG=1\n", "-st", true},
      {"SCORE_LOG=2\n", "-st", false},
      {"", "-st -rs", true},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(std::string(c.settings) + c.args);
    std::string dir = e2e_run::empty_run_dir("score_log");
    // An empty settings string means no settings file is written, not an empty file.
    if (c.settings[0]) fixtures::WriteFile(dir + "/NimbConf.cnf", c.settings);
    e2e_run::run_result r = e2e_run::run_bare(dir, c.args, 10);
    EXPECT_EQ(r.exit_code, 0);
    // The first score log of a run is numbered 00000.
    EXPECT_EQ(e2e_run::file_exists(dir + "/ScoreLog/score_log00000.csv"), c.score_log);
  }
}

TEST(ProgramRun, VersionAndUsageBoxesEndWithZero) {
  const std::string usage =
      "[OPTION]\n"
      "-h         : ヘルプを表示して終了する\n"
      "-v         : バージョン表示して終了する\n"
      "-s [1～6]  : 開始ステージを強制指定する\n"
      "-lv [0～5] : 開始時のパワーアップレベルを強制指定する\n"
      "-gl [0～3] : 起動時にゲームレベル 0:EASY, 1:NOVICE, 2:NORMAL, 3:HARD\n"
      "-xvi       : XVIモードに設定する\n"
      "-st        : タイトルをスキップする\n"
      "-si        : インターミッションをスキップする\n"
      "-vd        : 垂直同期に間に合わなかったときのマークを表示する\n"
      "-ds        : 音を鳴らさない\n"
      "-rs        : スコアログを記録する（※Windows only）\n"
      "\n"
      "※-s, -lv が指定された場合、全クリアログのスコアが強制で0になります。\n"
      "\n";
  const std::string version = "Yeltwin Ver1.06 - for everyone who plays it: thank you!\nMade by the Yeltwin developers";
  struct row {
    const char* args;
    std::string box;
  };
  // -v and -h end the parsing: an option before them is read and then ignored, and anything after
  // -v is never looked at.
  const std::vector<row> rows = {
      {"-v", "Version: " + version + "\n"},
      {"-st -v", "Version: " + version + "\n"},  // -st read first, -v still wins
      {"-v -x", "Version: " + version + "\n"},   // nothing after -v is examined
      {"-h", "Usage: " + usage + "\n"},
      {"-s 3 -h", "Usage: " + usage + "\n"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.args);
    std::string dir = e2e_run::empty_run_dir("boxes");
    e2e_run::run_result r = e2e_run::run_bare(dir, c.args);
    EXPECT_EQ(r.exit_code, 0);
    // The version and usage texts go to standard error, each ending with one extra newline after
    // its text.
    EXPECT_EQ(r.err, c.box);
    // The box comes before the core starts, so neither the core log nor the error log is created.
    EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_core.log"));
    EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));
  }
}

TEST(ProgramRun, MissingOptionValueShowsErrorBoxAndEndsWithOne) {
  struct row {
    const char* args;
    const char* option;
  };
  // The message names the option whose value is missing, even when a valid -st comes before it.
  const row rows[] = {{"-s", "-s"}, {"-st -lv", "-lv"}, {"-gl", "-gl"}};
  for (const row& c : rows) {
    SCOPED_TRACE(c.args);
    std::string dir = e2e_run::empty_run_dir("missing_value");
    e2e_run::run_result r = e2e_run::run_bare(dir, c.args);
    // Unlike a bad value, a missing value stops the program with exit code 1.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, std::string("Error: パラメータが不正です。error_code=1\n"
                                 "パラメータの値が指定されていません。オプション=[") +
                         c.option + "]\n\n");
    // No window and no core: the core log is never opened.
    EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_core.log"));
  }
}

TEST(ProgramRun, OutOfRangeOrUnknownOptionsStillStart) {
  // "''" is an empty argument: it stays an empty piece and ends the parsing.
  struct row {
    const char* args;
    std::string err;  // the one line that says what was dropped
  };
  // Shared pieces of the expected lines; each row adds the bounds, the option and the value it
  // reports.
  const std::string range = "の間の値を指定してください。オプション=";
  const std::string unknown = "yeltwin: 未知のオプションが指定されました。オプション=";
  // "-s abc" is reported with the value 0, not with its text; each line quotes the rejected option
  // and all that follows it, so any options before it still apply.
  const row rows[] = {
      {"-s 9",
       "yeltwin: 1 から 6 " + range + "[-s], 指定された値=[9]; the options from \"-s\" on were not read: -s 9\n"},
      {"-s abc",
       "yeltwin: 1 から 6 " + range + "[-s], 指定された値=[0]; the options from \"-s\" on were not read: -s abc\n"},
      {"-gl 4",
       "yeltwin: 0 から 3 " + range + "[-gl], 指定された値=[4]; the options from \"-gl\" on were not read: -gl 4\n"},
      {"-x", unknown + "[-x]; the options from \"-x\" on were not read: -x\n"},
      {"-st '' -si", unknown + "[]; the options from an empty one on were not read: '' -si\n"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.args);
    std::string dir = e2e_run::empty_run_dir("bad_values");
    e2e_run::run_result r = e2e_run::run_bare(dir, c.args, 10);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, c.err);
    // Despite the dropped options the game starts, which the core log proves.
    EXPECT_TRUE(e2e_run::file_exists(dir + "/nimb_core.log"));
  }
}

// With a folder where the core log goes, the core fails, the run exits with 1 and both stderr and
// the error log report it.
TEST(ProgramRun, CoreStartFailureShowsBoxAndReportsFailure) {
  std::string dir = e2e_run::empty_run_dir("core_fails");
  // A folder in place of the core log: the core cannot open it.
  ASSERT_EQ(::mkdir((dir + "/nimb_core.log").c_str(), 0755), 0);
  e2e_run::run_result r = e2e_run::run_bare(dir, "-st", 10);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "Error: nimbcoreがエラーで終了しました。\nyeltwin: cannot write nimb_core.log (Is a directory); start the "
            "game in a folder it may write to that holds resources/, or with scripts/play.sh\n");
  // Standard output carries the core's own report, with no newline after its last line.
  EXPECT_EQ(r.out, "open_nimb_log : ファイルを開けませんでした。[nimb_core.log]\nnimb_logを開けませんでした。");
  // The error-log line has no trailing newline either.
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win_error.log"), "[error] nimbcoreがエラーで終了しました。");
}

TEST(ProgramRun, MissingResourceSettingsFailTheCoreStart) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "a link to nowhere");
    std::string dir = e2e_run::empty_run_dir(folder ? "res_folder" : "no_res");
    // mkdir -p creates both nested folders in one step.
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/resources/Win'").c_str()), 0);
    // The file cannot be opened, and the test helper cannot create it.
    if (folder)
      ASSERT_EQ(::mkdir((dir + "/resources/Win/RES.cnf").c_str(), 0755), 0);
    else
      ASSERT_EQ(::symlink("missing/RES.cnf", (dir + "/resources/Win/RES.cnf").c_str()), 0);
    e2e_run::run_result r = e2e_run::run_bare(dir, "-st", 10);
    EXPECT_EQ(r.exit_code, 1);
    // The reason in parentheses follows the case: a folder gives "Is a directory", the dangling
    // link "No such file or directory".
    EXPECT_EQ(r.err,
              std::string("Error: nimbcoreがエラーで終了しました。\nyeltwin: cannot read resources/Win/RES.cnf (") +
                  (folder ? "Is a directory" : "No such file or directory") +
                  "); start the game in the folder that holds resources/, or with scripts/play.sh\n");
    EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win_error.log"), "[error] nimbcoreがエラーで終了しました。");
    const std::string core = e2e_run::read_file(dir + "/nimb_core.log");
    const std::string tail =
        "[ERROR] [ERROR] リソース設定の読み込みに失敗しました。\nシステムの初期化中にエラーが発生しました。\n";
    ASSERT_GE(core.size(), tail.size()) << core;
    // Only the tail of the core log is compared; the lines before it are not fixed by this test.
    EXPECT_EQ(core.substr(core.size() - tail.size()), tail);
    // The game instance was never initialised: no screen was opened.
    EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"), kTryLine + kMissingLine);
  }
}

TEST(ProgramRun, SettingsLinesAreLoggedWithStoredValues) {
  struct row {
    const char* line;
    const char* info;   // what the info log shows for the line, or "" for nothing
    const char* error;  // the unknown-key text, or null
  };
  // Worked values: WINDOWMODE_WIDTH 100 is raised to 256, volumes are held to 0..255,
  // CONTROLLER_ID to 0..15 (99 gives 15, empty gives -1), GAME_LEVEL 7 gives 3; only upper-case
  // TRUE gives 1, a trailing space is trimmed but a leading one kept; a space in a key, a
  // lower-case key and "k" are unknown keys, and "k=v=w" keeps only "v"; comments, empty lines and
  // lines without "=" log nothing.
  const row rows[] = {
      {"WINDOWMODE_WIDTH=100", "Key = [WINDOWMODE_WIDTH], value = [100], parsed[256] ... OK\n", nullptr},
      {"BGM_VOLUME=999", "Key = [BGM_VOLUME], value = [999], parsed[255] ... OK\n", nullptr},
      {"BGM_VOLUME=-5", "Key = [BGM_VOLUME], value = [-5], parsed[0] ... OK\n", nullptr},
      {"SE_VOLUME=99999999999", "Key = [SE_VOLUME], value = [99999999999], parsed[255] ... OK\n", nullptr},
      {"FULLSCREEN=true", "Key = [FULLSCREEN], value = [true], parsed[0] ... OK\n", nullptr},
      {"FULLSCREEN=TRUE ", "Key = [FULLSCREEN], value = [TRUE], parsed[1] ... OK\n", nullptr},
      {"WAIT_VSYNC= TRUE", "Key = [WAIT_VSYNC], value = [ TRUE], parsed[1] ... OK\n", nullptr},
      {"KEYBOARD_A=x", "Key = [KEYBOARD_A], value = [x], parsed[0x58] ... OK\n", nullptr},
      {"KEYBOARD_B=", "Key = [KEYBOARD_B], value = [], parsed[0xFF] ... OK\n", nullptr},
      {"KEYBOARD_PAUSE=ENTER", "Key = [KEYBOARD_PAUSE], value = [ENTER], parsed[0x00] ... OK\n", nullptr},
      {"KEYBOARD_SS=RETURN", "Key = [KEYBOARD_SS], value = [RETURN], parsed[0x0D] ... OK\n", nullptr},
      {"KEYBOARD_A=F12", "Key = [KEYBOARD_A], value = [F12], parsed[0x7B] ... OK\n", nullptr},
      {"KEYBOARD_B=?", "Key = [KEYBOARD_B], value = [?], parsed[0x00] ... OK\n", nullptr},
      {"CONTROLLER_ID=", "Key = [CONTROLLER_ID], value = [], parsed[-1] ... OK\n", nullptr},
      {"CONTROLLER_ID=99", "Key = [CONTROLLER_ID], value = [99], parsed[15] ... OK\n", nullptr},
      {"CONTROLLER_ID=-3", "Key = [CONTROLLER_ID], value = [-3], parsed[0] ... OK\n", nullptr},
      {"FULLSCREEN_DISPLAY= 1", "Key = [FULLSCREEN_DISPLAY], value = [ 1], parsed[-1] ... OK\n", nullptr},
      {"FULLSCREEN_DISPLAY=2", "Key = [FULLSCREEN_DISPLAY], value = [2], parsed[2] ... OK\n", nullptr},
      {"TRIGGER_A=40", "Key = [TRIGGER_A], value = [40], parsed[40] ... OK\n", nullptr},
      {"TRIGGER_B=", "Key = [TRIGGER_B], value = [], parsed[255] ... OK\n", nullptr},
      {"GAME_LEVEL=7", "Key = [GAME_LEVEL], value = [7], parsed[3] ... OK\n", nullptr},
      {"REPLAY_MODE=abc", "Key = [REPLAY_MODE], value = [abc], parsed[0] ... OK\n", nullptr},
      {"SE_VOLUME = 64", "Key = [SE_VOLUME ], value = [ 64] ... ERROR\n", "key=[SE_VOLUME ], value=[ 64]"},
      {"k=v=w", "Key = [k], value = [v] ... ERROR\n", "key=[k], value=[v]"},
      {"fullscreen=TRUE", "Key = [fullscreen], value = [TRUE] ... ERROR\n", "key=[fullscreen], value=[TRUE]"},
      {"# a comment", "", nullptr},
      {"", "", nullptr},
      {"NO_EQUALS_SIGN", "", nullptr},
  };
  // One pass builds the settings file together with the info and error logs it is expected to
  // produce.
  std::string conf, info = kTryLine, error;
  for (const row& c : rows) {
    // Every line ends with CR LF, so the expected values (such as [100], not [100\r]) show that
    // the CR is removed.
    conf += std::string(c.line) + "\r\n";
    info += c.info;
    // Each unknown key adds two error-log lines: the detection line with kv, then the
    // import-failure line with k2.
    if (c.error) {
      std::string kv = c.error;
      std::string k2 = kv;
      // The import-failure line spells it "key = [..], value = [..]".
      size_t p;
      while ((p = k2.find("=[")) != std::string::npos) k2.replace(p, 2, " = [");
      error += std::string("[error] 未知の設定項目が検出されました。") + kv + "\n";
      error += std::string("[error] [ERROR] 設定の取り込みに失敗しました。") + k2 + "\n";
    }
  }
  std::string dir = e2e_run::empty_run_dir("settings");
  fixtures::WriteFile(dir + "/NimbConf.cnf", conf);
  // -v ends the run before the core starts, yet the settings file has already been read and
  // logged.
  e2e_run::run_result r = e2e_run::run_bare(dir, "-v");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"), info);
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win_error.log"), error);
}

TEST(ProgramRun, SettingsWithAllKnownKeysLeaveNoErrorLog) {
  std::string dir = e2e_run::empty_run_dir("settings_clean");
  // The leading comment line and four known keys: XVI_MODE=TRUE is logged as parsed[1], and
  // nothing reaches an error log.
  fixtures::WriteFile(dir + "/NimbConf.cnf",
                      "# window\nWINDOWMODE_WIDTH=800\nWINDOWMODE_HEIGHT=600\nSCORE_LOG=0\nXVI_MODE=TRUE\n");
  e2e_run::run_result r = e2e_run::run_bare(dir, "-st", 10);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));
  // The full info log: the try line, one OK line per key in file order, then the device start
  // line, with no missing-file line because the file exists.
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"),
            kTryLine + "Key = [WINDOWMODE_WIDTH], value = [800], parsed[800] ... OK\n" +
                "Key = [WINDOWMODE_HEIGHT], value = [600], parsed[600] ... OK\n" +
                "Key = [SCORE_LOG], value = [0], parsed[0] ... OK\n" +
                "Key = [XVI_MODE], value = [TRUE], parsed[1] ... OK\n" + kDeviceStartLine);
}

}  // namespace
