// Stages 1 and 2 of the demo data, played by the real program: enemies are
// defeated in a recorded run, and its replay shows the same screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"
#include "tests/e2e/e2e_runner.h"

namespace {

// Walk right, jumping now and then and slashing all the time, with
// screenshots every 50 frames from frame 300.
std::string fight_script() {
  std::ostringstream s;
  // RIGHT is pressed at frame 100 and never released, so the player walks right for the rest of
  // the run.
  std::vector<std::pair<int, std::string>> ev{{100, "+RIGHT"}};
  // X is tapped every 6 frames and held 2, so presses fall at 110, 116, … 992 and releases at 112,
  // 118, … 994.
  for (int f = 110; f < 1000; f += 6) {
    ev.push_back({f, "+X"});
    ev.push_back({f + 2, "-X"});
  }
  // Z is held for 14 frames every 40 frames: 131 to 145, 171 to 185, and so on, up to 971 to 985.
  for (int f = 131; f < 1000; f += 40) {
    ev.push_back({f, "+Z"});
    ev.push_back({f + 14, "-Z"});
  }
  // S taps at 303, 353, … 953 give (953 - 303) / 50 + 1 = 14 screenshots, the count the test
  // asserts.
  for (int f = 303; f < 1000; f += 50) {
    ev.push_back({f, "+S"});
    ev.push_back({f + 1, "-S"});
  }
  // The events are sorted by frame only, and stable_sort keeps equal frames in push order. For
  // example, the X release and the S release at frame 304 stay X first.
  std::stable_sort(ev.begin(), ev.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Each line is "frame +KEY" or "frame -KEY", the script text that run_bare is given.
  for (const auto& e : ev) s << e.first << ' ' << e.second << '\n';
  return s.str();
}

// The largest bomb_charge (field 15) of the score log's rows: enemies
// defeated, up to 15.
int defeats_in_score_log(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  // If no data row reaches a 16th field, -1 is returned, which fails the caller's check of at
  // least 1.
  int best = -1;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string field;
    // The loop stops once field 15 is read. A row with fewer fields never changes best, and atoi
    // turns a non-number into 0.
    for (int i = 0; i <= 15 && std::getline(row, field, ','); ++i) {
      if (i == 15) best = std::max(best, std::atoi(field.c_str()));
    }
  }
  return best;
}

class EnemyReplay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!e2e_run::file_exists(e2e_run::datagen_path())) GTEST_SKIP() << "no demo data generator built";
    // Each stage gets its own generated data, named with the stage number, for example
    // "enemy_e2e_data2".
    data_ = e2e_run::generated_data("enemy_e2e_data" + std::to_string(GetParam()));
    ASSERT_FALSE(data_.empty());
  }
  std::string play_dir(const std::string& name, const std::string& conf) {
    // The stage number is appended to the folder name, so the runs of stage 1 and stage 2 never
    // share a run folder.
    std::string dir = e2e_run::sharing_data(e2e_run::empty_run_dir(name + std::to_string(GetParam())), data_, conf);
    EXPECT_FALSE(dir.empty()) << name;
    return dir;
  }
  std::string data_;
};

TEST_P(EnemyReplay, DefeatsInARecordedStageReplayToTheSameScreenshots) {
  const std::string args = "-st -si -rs -s " + std::to_string(GetParam());
  // REPLAY_MODE=1 makes this run write its input to InputData for the replay below.
  std::string rec = play_dir("enemy_e2e_rec", "REPLAY_MODE=1\n");
  e2e_run::run_result r = e2e_run::run_bare(rec, args, 1000, fight_script());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> shots = fixtures::ListDir(rec + "/ScreenShot");
  ASSERT_EQ(shots.size(), 14u);
  EXPECT_GE(defeats_in_score_log(e2e_run::read_file(rec + "/ScoreLog/score_log00000.csv")), 1)
      << "no enemy was defeated";
  const std::string recording = e2e_run::read_file(rec + "/InputData/inputdata00000.dat");
  ASSERT_GT(recording.size(), 296u);

  std::string play = play_dir("enemy_e2e_play", "REPLAY_MODE=2\n");
  // The replay run reads inputdata.dat from its folder. No key script is passed at the next run,
  // so all input comes from the recording.
  fixtures::WriteFile(play + "/inputdata.dat", recording);
  r = e2e_run::run_bare(play, args, 1000);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The replay must produce the same screenshot names, in the same order, as the recording.
  ASSERT_EQ(fixtures::ListDir(play + "/ScreenShot"), shots);
  for (const std::string& s : shots) {
    const std::string a = e2e_run::read_file(rec + "/ScreenShot/" + s);
    ASSERT_FALSE(a.empty()) << s;
    // EXPECT_TRUE on the comparison reports only the file name on a mismatch, rather than the PNG
    // bytes.
    EXPECT_TRUE(a == e2e_run::read_file(play + "/ScreenShot/" + s)) << s;
  }
  EXPECT_EQ(e2e_run::read_file(play + "/ScoreLog/score_log00000.csv"),
            e2e_run::read_file(rec + "/ScoreLog/score_log00000.csv"));
  const std::string log = e2e_run::read_file(play + "/nimb_core.log");
  EXPECT_EQ(log.find("stack_push : stack over flow"), std::string::npos);
  EXPECT_EQ(log.find("find_enemy_spot"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stages, EnemyReplay, ::testing::Values(1, 2));

}  // namespace
