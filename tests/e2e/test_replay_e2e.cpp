// Recording a scripted run of the real program and replaying it; its
// screenshots, a cut recording and a screenshot that cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e_runner.h"
#include "tests/common/fixtures.h"

namespace {

const long kFrames = 60;

// Runs yeltwin in dir straight into a play (no title, no intermission);
// with a key script when `keys` is not empty. The resource settings are
// empty: no music, no sound effects.
e2e_run::run_result run(const std::string& dir, const std::string& keys, long quit_after = kFrames) {
  return e2e_run::run_bare(dir, "-st -si", quit_after, keys);
}

using fixtures::ListDir;

// Width and height from a PNG's header chunk.
std::pair<uint32_t, uint32_t> png_size(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
  };
  return {be32(16), be32(20)};
}

// Two screenshot presses, directions and buttons (not the pause button).
const char kScript[] =
    "5 +S\n7 -S\n"
    "10 +LEFT\n12 +UP\n14 +X\n16 +Z\n20 -X\n21 -Z\n22 -LEFT\n22 -UP\n"
    "30 +S\n31 -S\n"
    "40 +RIGHT\n41 +X\n44 -RIGHT\n44 -X\n";

// The recording run's info log as the replay run writes it: only the echo
// of the REPLAY_MODE setting differs.
std::string as_replay_log(std::string log) {
  const std::string from = "Key = [REPLAY_MODE], value = [1], parsed[1]";
  const size_t at = log.find(from);
  if (at != std::string::npos) log.replace(at, from.size(), "Key = [REPLAY_MODE], value = [2], parsed[2]");
  return log;
}

class ReplayRun : public ::testing::Test {
 protected:
  // A recorded run: its folder, and the recording's bytes.
  void record(const std::string& name) {
    rec_ = e2e_run::empty_run_dir(name);
    ASSERT_FALSE(rec_.empty());
    fixtures::WriteFile(rec_ + "/NimbConf.cnf", "REPLAY_MODE=1\n");
    e2e_run::run_result r = run(rec_, kScript);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(ListDir(rec_ + "/InputData"), (std::vector<std::string>{"inputdata00000.dat"}));
    recording_ = e2e_run::read_file(rec_ + "/InputData/inputdata00000.dat");
  }
  // A folder set up to replay `data`.
  std::string replay_dir(const std::string& name, const std::string& data) {
    std::string dir = e2e_run::empty_run_dir(name);
    fixtures::WriteFile(dir + "/NimbConf.cnf", "REPLAY_MODE=2\n");
    fixtures::WriteFile(dir + "/inputdata.dat", data);
    return dir;
  }
  std::string rec_;
  std::string recording_;
};

TEST_F(ReplayRun, ReplayGivesTheSameScreenshotsAndLogs) {
  record("replay_rec");
  // The header, then one record per captured frame.
  ASSERT_GT(recording_.size(), 296u);
  EXPECT_EQ((recording_.size() - 296) % 20, 0u);
  EXPECT_EQ(recording_.substr(0, 4), std::string("\x01\x00\x06\x00", 4));
  const std::vector<std::string> shots = ListDir(rec_ + "/ScreenShot");
  ASSERT_EQ(shots, (std::vector<std::string>{"SS00000.png", "SS00001.png"}));

  // No key script: whatever the replay shows comes from the recording.
  std::string dir = replay_dir("replay_play", recording_);
  e2e_run::run_result r = run(dir, "");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ListDir(dir + "/ScreenShot"), shots);
  for (const std::string& s : shots) {
    SCOPED_TRACE(s);
    const std::string a = e2e_run::read_file(rec_ + "/ScreenShot/" + s);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == e2e_run::read_file(dir + "/ScreenShot/" + s));
  }
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_core.log"), e2e_run::read_file(rec_ + "/nimb_core.log"));
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"), as_replay_log(e2e_run::read_file(rec_ + "/nimb_win.log")));
  EXPECT_FALSE(e2e_run::file_exists(dir + "/InputData"));  // a replay records nothing
  EXPECT_FALSE(e2e_run::file_exists(dir + "/nimb_win_error.log"));

  // The same recording, live: without the keys there are no screenshots, so
  // the replayed ones are not an accident of the run.
  std::string live = e2e_run::empty_run_dir("replay_live");
  ASSERT_EQ(run(live, "").exit_code, 0);
  EXPECT_FALSE(e2e_run::file_exists(live + "/ScreenShot"));
}

TEST_F(ReplayRun, RefusedRecordingsRunLiveAndRecordNothing) {
  record("refuse_rec");
  ASSERT_GE(recording_.size(), 296u) << "the scripted run left no recording";
  struct row {
    const char* name;
    std::string data;
    std::string line;
  };
  std::string old_version = recording_;
  old_version[2] = 5;
  std::string bad_level = recording_;
  bad_level[20] = 9;  // game_level
  const std::vector<row> rows = {
      {"version 1.05", old_version, "[error] 入力記録のバージョンが異なります。プログラム:1.06, データ:1.05\n"},
      {"game level 9", bad_level, "[error] 入力記録のヘッダーに不正な値があります。game_level=9 [inputdata.dat]\n"},
      {"cut header", recording_.substr(0, 100),
       "[error] 入力記録のヘッダーが不完全です。100 バイト（必要 296 バイト）[inputdata.dat]\n"},
  };
  const std::string base_log = as_replay_log(e2e_run::read_file(rec_ + "/nimb_win.log"));
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    std::string dir = replay_dir("refuse_play", c.data);
    // One live screenshot press: the play runs on the live keys.
    e2e_run::run_result r = run(dir, "20 +S\n22 -S\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win.log"), base_log + c.line);
    EXPECT_EQ(ListDir(dir + "/ScreenShot"), (std::vector<std::string>{"SS00000.png"}));
    EXPECT_FALSE(e2e_run::file_exists(dir + "/InputData"));
  }
}

// A recording cut inside a record: its whole records replay the play, and
// the error log names the file and the bytes left out.
TEST_F(ReplayRun, ACutRecordingReplaysItsWholeRecordsWithALine) {
  record("cut_rec");
  ASSERT_GT(recording_.size(), 296u);
  const std::string dir = replay_dir("cut_play", recording_ + std::string("\x01\x02\x03", 3));
  const e2e_run::run_result r = run(dir, "");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(e2e_run::read_file(dir + "/nimb_win_error.log"),
            "[error] DICONTROL::BeginReplay : 入力記録が記録の途中で切れています。最後の3バイトは再生しません。"
            "[inputdata.dat]\n");
  const std::vector<std::string> shots = ListDir(rec_ + "/ScreenShot");
  ASSERT_EQ(ListDir(dir + "/ScreenShot"), shots);
  for (const std::string& s : shots)
    EXPECT_TRUE(e2e_run::read_file(rec_ + "/ScreenShot/" + s) == e2e_run::read_file(dir + "/ScreenShot/" + s)) << s;
}

TEST(ReplayRunFailures, MissingReplayFileEndsThePlay) {
  std::string dir = e2e_run::empty_run_dir("replay_missing");
  fixtures::WriteFile(dir + "/NimbConf.cnf", "REPLAY_MODE=2\n");
  e2e_run::run_result r = run(dir, "20 +S\n22 -S\n");
  // A failure during play is logged; the program still ends normally.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const std::string core = e2e_run::read_file(dir + "/nimb_core.log");
  EXPECT_NE(core.find("[ERROR] input_record_start : 入力記録を開けませんでした。ファイルまたはフォルダがありません。"
                      "[inputdata.dat]\n"
                      "キー入力の記録・再生処理の開始に失敗しました。\n"
                      "ゲーム中の処理でエラーが発生しました。\n"),
            std::string::npos)
      << core;
  EXPECT_EQ(core.find("exec_stage_main"), std::string::npos);  // no play ran
  EXPECT_FALSE(e2e_run::file_exists(dir + "/ScreenShot"));
}

TEST(ScreenshotRun, TakesTheNextFreeNumber) {
  std::string dir = e2e_run::empty_run_dir("shot_numbers");
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "/ScreenShot'").c_str()), 0);
  fixtures::WriteFile(dir + "/ScreenShot/SS00000.png", "zero");
  fixtures::WriteFile(dir + "/ScreenShot/SS00001.png", "one");
  fixtures::WriteFile(dir + "/ScreenShot/SS00003.png", "three");
  ASSERT_EQ(run(dir, "5 +S\n6 -S\n10 +S\n11 -S\n").exit_code, 0);
  EXPECT_EQ(ListDir(dir + "/ScreenShot"),
            (std::vector<std::string>{"SS00000.png", "SS00001.png", "SS00002.png", "SS00003.png", "SS00004.png"}));
  EXPECT_EQ(e2e_run::read_file(dir + "/ScreenShot/SS00000.png"), "zero");
  EXPECT_EQ(e2e_run::read_file(dir + "/ScreenShot/SS00003.png"), "three");
  EXPECT_EQ(png_size(e2e_run::read_file(dir + "/ScreenShot/SS00002.png")), std::make_pair(768u, 512u));
}

// A screenshot the disk cannot take: the run may write files one byte
// smaller than the picture the same run takes without the limit (the logs
// are far smaller), and is not stopped by the signal a longer write raises.
// The core log names the file and the reason, nothing is printed, no part
// is left.
TEST(ScreenshotRun, AShotThatCannotBeWrittenIsNamedAndLeavesNoFile) {
  const std::string dir = e2e_run::empty_run_dir("shot_full");
  ASSERT_FALSE(dir.empty());
  e2e_run::ensure_resource_settings(dir);
  ASSERT_EQ(run(dir, "5 +S\n7 -S\n").exit_code, 0);
  const rlim_t picture = e2e_run::read_file(dir + "/ScreenShot/SS00000.png").size();
  const rlim_t log = e2e_run::read_file(dir + "/nimb_core.log").size();
  ASSERT_LT(log + 512, picture) << "the core log and its error line must fit under the limit";
  ASSERT_TRUE(e2e_run::shell("rm -r '" + dir + "/ScreenShot' '" + dir + "'/*.log"));
  const int rc = fixtures::ExitCodeWithin(120, [&] {
    const rlimit most{picture - 1, picture - 1};
    if (setrlimit(RLIMIT_FSIZE, &most) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return 100;
    const e2e_run::run_result r = run(dir, "5 +S\n7 -S\n");
    return (r.exit_code == 0 ? 0 : 1) | (r.err.empty() ? 0 : 2);
  });
  EXPECT_EQ(rc, 0) << "1: the run failed, 2: it printed something";
  EXPECT_NE(e2e_run::read_file(dir + "/nimb_core.log")
                .find("[ERROR] present_frame : スクリーンショットを保存できませんでした。ファイルが大きすぎます。"
                      "[ScreenShot\\SS00000.png]\n"),
            std::string::npos);
  EXPECT_EQ(ListDir(dir + "/ScreenShot"), std::vector<std::string>{});
}

TEST(ScreenshotRun, HeldAltEnterTogglesTheScreenEverySecondFrame) {
  // The full screen is 640 x 480 here, so each screenshot tells the mode.
  std::string dir = e2e_run::empty_run_dir("alt_enter");
  fixtures::WriteFile(dir + "/NimbConf.cnf", "FULLSCREEN_MODE=1\nFULLSCREEN_WIDTH=640\nFULLSCREEN_HEIGHT=480\n");
  // Alt+Enter held for eight frames; S pressed in every second one of them.
  std::string keys = "10 +MENU\n10 +RETURN\n18 -MENU\n18 -RETURN\n";
  for (int f = 10; f < 18; f += 2) keys += std::to_string(f) + " +S\n" + std::to_string(f + 1) + " -S\n";
  ASSERT_EQ(run(dir, keys).exit_code, 0);
  const std::vector<std::string> shots = ListDir(dir + "/ScreenShot");
  ASSERT_EQ(shots.size(), 4u);
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  for (const std::string& s : shots) sizes.push_back(png_size(e2e_run::read_file(dir + "/ScreenShot/" + s)));
  const std::pair<uint32_t, uint32_t> full{640, 480}, window{768, 512};
  EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, uint32_t>>{full, window, full, window}));
}

}  // namespace
