// The lines the program writes on standard error when it drops options or
// cannot start: one line for options out of range or unknown, after which
// the game starts as the options before them say; one line after the box of
// a failed start, naming the file it could not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

// Long enough for the title's music or the first stage's to start.
const long kPumps = 120;
const int kTimeLimit = 120;

// Runs `args` (shell-quoted) headless in the fresh folder `dir`, which holds
// what the run needs; its stderr_text is standard error as written: UTF-8.
e2e_run::outcome run_in(const std::string& dir, const std::string& args) {
  if (dir.empty()) return e2e_run::outcome{};
  return e2e_run::collect(dir, e2e_run::run(dir, args, kPumps, "", kTimeLimit));
}

// A run on the demo data.
e2e_run::outcome run_on_demo_data(const std::string& name, const std::string& args) {
  return run_in(e2e_run::run_dir(name, ""), args);
}

// The CP932 literal as the terminal gets it.
std::string utf8(const std::string& cp932) { return platform_cp932_to_utf8(cp932); }

TEST(StartLines, DroppedOptionsAreSaidAndTheStartGoesOnWithTheOnesBefore) {
  struct row {
    const char* args;
    const char* same_as;  // the options the start goes on with
    std::string said;
  };
  const std::string from = "; the options from ";
  const std::vector<row> rows = {
      {"-s 9", "",
       "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[9]" + from +
           "\"-s\" on were not read: -s 9"},
      {"-lv 9", "",
       "0 から 5 の間の値を指定してください。オプション=[-lv], 指定された値=[9]" + from +
           "\"-lv\" on were not read: -lv 9"},
      {"-gl 7", "",
       "0 から 3 の間の値を指定してください。オプション=[-gl], 指定された値=[7]" + from +
           "\"-gl\" on were not read: -gl 7"},
      {"-zz", "", "未知のオプションが指定されました。オプション=[-zz]" + from + "\"-zz\" on were not read: -zz"},
      // -st and -si come after the bad value: the title still shows.
      {"-s 9 -st -si", "",
       "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[9]" + from +
           "\"-s\" on were not read: -s 9 -st -si"},
      // -st comes before: the game starts at once.
      {"-st -zz -si", "-st",
       "未知のオプションが指定されました。オプション=[-zz]" + from + "\"-zz\" on were not read: -zz -si"},
      // An empty argument is an empty piece; what follows it is dropped.
      {"'' -st", "",
       "未知のオプションが指定されました。オプション=[]" + from + "an empty one on were not read: '' -st"},
  };
  const e2e_run::outcome plain = run_on_demo_data("lines_plain", "");
  const e2e_run::outcome skip = run_on_demo_data("lines_skip", "-st");
  ASSERT_EQ(plain.exit_code, 0) << plain.stderr_text;
  ASSERT_EQ(skip.exit_code, 0) << skip.stderr_text;
  // A start without options (one empty piece) says nothing.
  EXPECT_EQ(plain.stderr_text, "");
  EXPECT_EQ(skip.stderr_text, "");
  // The title's music against the game's: the comparisons below can tell them apart.
  ASSERT_NE(plain.sound_trace, "");
  ASSERT_NE(plain.sound_trace, skip.sound_trace);

  for (const row& c : rows) {
    SCOPED_TRACE(c.args);
    const e2e_run::outcome s = run_on_demo_data("lines_dropped", c.args);
    EXPECT_EQ(s.exit_code, 0);
    EXPECT_EQ(s.stderr_text, "yeltwin: " + utf8(c.said) + "\n");
    const e2e_run::outcome& same = std::string(c.same_as).empty() ? plain : skip;
    EXPECT_EQ(s.sound_trace, same.sound_trace);
    EXPECT_EQ(s.core_log, same.core_log);
  }
}

TEST(StartLines, NothingIsSaidWhenNoOptionIsDropped) {
  // An empty piece last drops nothing; an option without its value keeps its box.
  struct row {
    const char* args;
    int exit_code;
    std::string err;
  };
  const row rows[] = {
      {"''", 0, ""},
      {"-st ''", 0, ""},
      {"-s 3 -si -st", 0, ""},
      {"-st -s", 1,
       utf8("Error: パラメータが不正です。error_code=1\nパラメータの値が指定されていません。オプション=[-s]\n\n")},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.args);
    const e2e_run::outcome s = run_on_demo_data("lines_kept", c.args);
    EXPECT_EQ(s.exit_code, c.exit_code);
    EXPECT_EQ(s.stderr_text, c.err);
  }
}

TEST(StartLines, AStartOutsideTheDataFolderNamesTheFileItCouldNotRead) {
  const std::string box = utf8("Error: nimbcoreがエラーで終了しました。\n");
  const std::string advice = "; start the game in the folder that holds resources/, or with scripts/play.sh\n";
  struct row {
    const char* name;
    const char* args;
    const char* res_folder;  // made as a folder where the file should be, or null
    std::string line;
  };
  const row rows[] = {
      {"an empty folder", "", nullptr,
       "yeltwin: cannot read resources/Win/RES.cnf (No such file or directory)" + advice},
      {"XVI mode", "-xvi -st", nullptr,
       "yeltwin: cannot read resources/Win/RES_XVI.cnf (No such file or directory)" + advice},
      {"a folder for the file", "-st", "resources/Win/RES.cnf",
       "yeltwin: cannot read resources/Win/RES.cnf (Is a directory)" + advice},
      // A folder in place of the core log: the core fails before it reads anything.
      {"the core log", "-st", "nimb_core.log",
       "yeltwin: cannot write nimb_core.log (Is a directory); start the game in a folder it may write to that holds "
       "resources/, or with scripts/play.sh\n"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e_run::empty_run_dir("lines_no_data");
    ASSERT_FALSE(dir.empty());
    if (c.res_folder) {
      ASSERT_TRUE(e2e_run::shell("mkdir -p '" + dir + "/" + c.res_folder + "'"));
    }
    const e2e_run::outcome s = run_in(dir, c.args);
    EXPECT_EQ(s.exit_code, 1);
    EXPECT_EQ(s.stderr_text, box + c.line);
    // The logs say what they said before.
    EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win_error.log"), "[error] nimbcoreがエラーで終了しました。");
    if (std::string(c.res_folder ? c.res_folder : "") != "nimb_core.log") {
      const std::string tail =
          "[ERROR] [ERROR] リソース設定の読み込みに失敗しました。\nシステムの初期化中にエラーが発生しました。\n";
      ASSERT_GE(s.core_log.size(), tail.size()) << s.core_log;
      EXPECT_EQ(s.core_log.substr(s.core_log.size() - tail.size()), tail);
    }
  }
}

}  // namespace
