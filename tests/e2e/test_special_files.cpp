// A FIFO, a device or a file that cannot be read in place of a file the
// game reads: the file is refused like a missing one, with its loader's own
// lines, and the game goes on (or stops, for the resource settings) at once
// instead of hanging. Links where the game writes, out of its run folder:
// nothing is written there, and the writer's line names the file; a hard
// link under a log's name is replaced, also one that comes and goes while
// the game starts. Each run has a time limit; a run ended by it exits with
// 124.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "e2e_runner.h"

namespace {

constexpr int kTimeLimit = 60;

// Puts a FIFO, or a link to a device or to a file whose first read fails
// (this process's memory from address 0: EIO), at path.
enum Kind { kFifo, kZero, kRandom, kUnreadable };
const char* const kTargets[] = {nullptr, "/dev/zero", "/dev/urandom", "/proc/self/mem"};
bool make_special(const std::string& path, Kind kind) {
  ::unlink(path.c_str());
  if (kind == kFifo) return ::mkfifo(path.c_str(), 0666) == 0;
  return ::symlink(kTargets[kind], path.c_str()) == 0;
}

const char* name_of(Kind kind) { return kind == kFifo ? "FIFO" : kTargets[kind]; }

TEST(SpecialFiles, SettingsFileThatIsNoFileLeavesTheDefaults) {
  for (Kind kind : {kFifo, kZero, kRandom, kUnreadable}) {
    SCOPED_TRACE(name_of(kind));
    const std::string dir = e2e_run::empty_run_dir("special_conf");
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(make_special(dir + "/NimbConf.cnf", kind));
    const e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", 30, "", kTimeLimit);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"),
              "設定ファイルの読み込みを試みます。[NimbConf.cnf]\n"
              "設定ファイルが存在しませんでした。デフォルトの設定で起動します。[NimbConf.cnf]\n"
              "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");
    EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));
  }
}

TEST(SpecialFiles, ResourceSettingsThatAreNoFileStopTheStart) {
  for (Kind kind : {kFifo, kZero, kRandom, kUnreadable}) {
    SCOPED_TRACE(name_of(kind));
    const std::string dir = e2e_run::empty_run_dir("special_res");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/resources/Win'").c_str()), 0);
    ASSERT_TRUE(make_special(dir + "/resources/Win/RES.cnf", kind));
    const e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", 30, "", kTimeLimit);
    EXPECT_NE(r.exit_code, 124) << "the start hung";
    const std::string log = e2e_run::read_file(dir + "/nimb_core.log");
    EXPECT_NE(log.find("ファイルを開けませんでした。\n"
                       "[ERROR] [ERROR] リソース設定の読み込みに失敗しました。\n"
                       "システムの初期化中にエラーが発生しました。\n"),
              std::string::npos)
        << log;
    EXPECT_LT(log.size(), 4096u);
    // A file that opens but cannot be read is named with the reason.
    const std::string unread =
        "load_resource_settings : ファイルを読み込めませんでした。入出力エラーが起きました。[resources/Win/RES.cnf]\n";
    EXPECT_EQ(log.find(unread) != std::string::npos, kind == kUnreadable) << log;
  }
}

TEST(SpecialFiles, SheetThatIsAFifoFailsItsLoad) {
  const std::string dir = e2e_run::folder_without_the_sheet("special_sheet");
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(make_special(dir + "/resources/Win/st1/SPBG_ST1.bmp", kFifo));
  const e2e_run::run_result r = e2e_run::run_bare(dir, "-s 1 -st -si", 30, "", kTimeLimit);
  EXPECT_EQ(r.exit_code, 0);
  const std::string sheet = "resources\\Win\\st1\\SPBG_ST1.bmp";
  const std::string log = e2e_run::read_file(dir + "/nimb_win_error.log");
  EXPECT_EQ(log.find("[error] CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[" + sheet +
                     "]\n[error] CDGTexture::Load : テクスチャの読み込みに失敗しました。[" + sheet +
                     "]\n[error] CDGControlBody::AddTextureForSprite : 画像を読み込めませんでした。\n"),
            0u)
      << log.substr(0, 600);
}

// A link in place of a file the game makes, or of a folder it writes into,
// pointing out of the run folder, or a hard link to a file outside (for a
// numbered file or the info log; see below for the others): the
// file outside is left as it was and nothing is made there; the writer
// reports it in its own place.
TEST(SpecialFiles, WritesDoNotFollowLinksOutOfTheRunFolder) {
  const std::string outside = e2e_run::empty_run_dir("links_outside");
  ASSERT_FALSE(outside.empty());
  enum Where { kCoreLog, kErrorLog, kStdout, kNone, kMade };  // kMade: no line, `line` names the file made
  struct Case {
    const char* name;
    const char* link;    // in the run folder; its folder is made first
    const char* target;  // below the outside folder, "" for the folder itself
    const char* conf;
    const char* args;
    const char* keys;
    Where where;
    std::string line;
    bool hard = false;  // a hard link to the target, not a symbolic one
  } cases[] = {
      {"core log to a file", "nimb_core.log", "kept.txt", "", "-s 1 -st -si", "", kStdout,
       "open_nimb_log : ファイルを開けませんでした。[nimb_core.log]\n"},
      {"core log dangling", "nimb_core.log", "new.log", "", "-s 1 -st -si", "", kStdout,
       "open_nimb_log : ファイルを開けませんでした。[nimb_core.log]\n"},
      {"info log to a file", "nimb_win.log", "kept.txt", "", "-s 1 -st -si", "", kNone, ""},
      {"info log as a hard link", "nimb_win.log", "kept.txt", "", "-s 1 -st -si", "", kNone, "", true},
      {"score log as a hard link", "ScoreLog/score_log00000.csv", "kept.txt", "", "-rs -s 1 -st -si", "", kMade,
       "ScoreLog/score_log00001.csv", true},
      // A link in a numbered slot, dangling or not, takes its number.
      {"recording dangling", "InputData/inputdata00000.dat", "new.dat", "REPLAY_MODE=1\n", "-s 1 -st -si", "", kMade,
       "InputData/inputdata00001.dat"},
      {"recording folder", "InputData", "", "REPLAY_MODE=1\n", "-s 1 -st -si", "", kErrorLog,
       "[error] DICONTROL::EndRecordReplay : 入力記録のファイルを作れませんでした。リンクをたどれません。"
       "[InputData/inputdata00000.dat]\n"},
      {"score log dangling", "ScoreLog/score_log00000.csv", "new.csv", "", "-rs -s 1 -st -si", "", kMade,
       "ScoreLog/score_log00001.csv"},
      {"score log folder", "ScoreLog", "", "", "-rs -s 1 -st -si", "", kStdout,
       "open_score_log : ファイルを開けませんでした。[ScoreLog/score_log00000.csv]\n"},
      {"screenshot dangling", "ScreenShot/SS00000.png", "new.png", "", "-s 1 -st -si", "5 +S\n7 -S\n", kMade,
       "ScreenShot/SS00001.png"},
      {"screenshot folder", "ScreenShot", "", "", "-s 1 -st -si", "5 +S\n7 -S\n", kCoreLog,
       "[ERROR] present_frame : スクリーンショットを保存できませんでした。リンクをたどれません。"
       "[ScreenShot\\SS00000.png]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e_run::empty_run_dir("links_run");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(std::system(("rm -rf '" + outside + "' && mkdir '" + outside + "'").c_str()), 0);
    fixtures::WriteFile(outside + "/kept.txt", "outside");
    const std::string link = dir + "/" + c.link;
    ASSERT_EQ(std::system(("mkdir -p \"$(dirname '" + link + "')\"").c_str()), 0);
    ASSERT_EQ((c.hard ? ::link : ::symlink)((outside + "/" + c.target).c_str(), link.c_str()), 0);
    if (c.conf[0] != '\0') fixtures::WriteFile(dir + "/NimbConf.cnf", c.conf);
    const e2e_run::run_result r = e2e_run::run_bare(dir, c.args, 30, c.keys, kTimeLimit);
    EXPECT_NE(r.exit_code, 124) << "the run hung";

    EXPECT_EQ(fixtures::ListDir(outside), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(e2e_run::read_file(outside + "/kept.txt"), "outside");
    const std::string where = c.where == kCoreLog    ? e2e_run::read_file(dir + "/nimb_core.log")
                              : c.where == kErrorLog ? e2e_run::read_file(dir + "/nimb_win_error.log")
                                                     : r.out;
    if (c.where == kMade) {
      EXPECT_TRUE(e2e_run::file_exists(dir + "/" + c.line)) << c.line;
      EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win_error.log"), "");
    } else if (c.where != kNone) {
      EXPECT_NE(where.find(c.line), std::string::npos) << where;
    }
    // The info and error logs are removed before their first line: a link
    // there is replaced by the log itself.
    struct stat st;
    ASSERT_EQ(::lstat((dir + "/nimb_win.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
  }
}

// A hard link to a file outside under the name of a log or of the sound
// trace: the run makes its own file under that name and starts as ever;
// the file outside keeps its one other name and its bytes.
TEST(SpecialFiles, AHardLinkedLogIsReplacedAndTheStartGoesOn) {
  const std::string outside = e2e_run::empty_run_dir("hard_outside");
  ASSERT_FALSE(outside.empty());
  struct Case {
    const char* name;
    const char* line;  // a line the run writes there
  } cases[] = {
      {"nimb_core.log", "DIR_BGM : resources/Win/bgm\n"},
      {"nimb_win.log", "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n"},
      {"sound_trace.txt", " start "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e_run::run_dir("hard_run", "");  // the demo's sounds, for a trace
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(fixtures::WriteFile(outside + "/kept.txt", "outside"));
    ASSERT_EQ(::link((outside + "/kept.txt").c_str(), (dir + "/" + c.name).c_str()), 0);
    const int rc = e2e_run::run(dir, "-s 1 -st -si", 30, "", kTimeLimit);
    EXPECT_EQ(rc, 0);
    const std::string out = e2e_run::read_file(dir + "/stdout.txt");
    EXPECT_EQ(out.find("ファイルを開けませんでした"), std::string::npos) << out;
    EXPECT_EQ(e2e_run::read_file(dir + "/stderr.txt"), "");
    struct stat st;
    ASSERT_EQ(::lstat((dir + "/" + c.name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    const std::string text = e2e_run::read_file(dir + "/" + c.name);
    EXPECT_NE(text.find(c.line), std::string::npos) << text.substr(0, 600);
    EXPECT_EQ(text.find("outside"), std::string::npos);
    ASSERT_EQ(::stat((outside + "/kept.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(e2e_run::read_file(outside + "/kept.txt"), "outside");
    EXPECT_EQ(fixtures::ListDir(outside), std::vector<std::string>{"kept.txt"});
  }
}

// Another process links the names of the logs and of the sound trace to a
// file outside and removes the links again, over and over, while the game
// starts and plays: the file outside is never written, whatever each run
// could open.
TEST(SpecialFiles, ARacingHardLinkNeverGetsAFileOutsideWritten) {
  const std::string outside = e2e_run::empty_run_dir("race_outside");
  ASSERT_FALSE(outside.empty());
  const std::string target = outside + "/kept.txt";
  ASSERT_TRUE(fixtures::WriteFile(target, "outside"));
  const std::string dir = e2e_run::run_dir("race_run", "");  // the demo's sounds, for a trace
  ASSERT_FALSE(dir.empty());
  std::vector<std::string> names;
  for (const char* n : {"nimb_core.log", "nimb_win.log", "nimb_win_error.log", "sound_trace.txt"})
    names.push_back(dir + "/" + n);
  std::atomic<bool> stop(false);
  std::atomic<long> links(0);
  std::vector<std::thread> racers;  // one a name
  for (const std::string& name : names)
    racers.emplace_back([&, name] {
      for (long i = 0; i < 100000000 && !stop.load(std::memory_order_relaxed); ++i) {
        if (::link(target.c_str(), name.c_str()) == 0) links.fetch_add(1, std::memory_order_relaxed);
        ::unlink(name.c_str());
      }
    });
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE(run);
    const int rc = e2e_run::run(dir, "-s 1 -st -si", 3, "", kTimeLimit);
    EXPECT_NE(rc, 124) << "the run hung";
    EXPECT_EQ(e2e_run::read_file(target), "outside");
  }
  stop = true;
  for (std::thread& racer : racers) racer.join();
  EXPECT_GT(links.load(), 0);
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(e2e_run::read_file(target), "outside");
  EXPECT_EQ(fixtures::ListDir(outside), std::vector<std::string>{"kept.txt"});
}

}  // namespace
