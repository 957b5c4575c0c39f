// Stage 1 of the demo data, played by the real program: a recorded run and
// its replay show the same screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/fixtures.h"
#include "tests/e2e/e2e_runner.h"

namespace {

// Through the opening pictures, then walk right, jump and slash, with
// screenshots at three camera positions.
const char kScript[] =
    "20 +X\n22 -X\n40 +X\n42 -X\n60 +X\n62 -X\n"
    "120 +S\n121 -S\n"
    "130 +RIGHT\n180 +Z\n190 -Z\n200 +X\n203 -X\n"
    "240 +S\n241 -S\n"
    "300 +X\n302 -X\n360 +S\n361 -S\n";

class StageReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e_run::file_exists(e2e_run::datagen_path())) GTEST_SKIP() << "no demo data generator built";
    data_ = e2e_run::generated_data("stage_e2e_data");
    ASSERT_FALSE(data_.empty());
  }
  std::string play_dir(const std::string& name, const std::string& conf) {
    std::string dir = e2e_run::sharing_data(e2e_run::empty_run_dir(name), data_, conf);
    EXPECT_FALSE(dir.empty()) << name;
    return dir;
  }
  std::string data_;
};

TEST_F(StageReplay, RecordedStageOneReplaysToTheSameScreenshots) {
  std::string rec = play_dir("stage_e2e_rec", "REPLAY_MODE=1\n");
  e2e_run::run_result r = e2e_run::run_bare(rec, "-st -si", 400, kScript);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> shots = fixtures::ListDir(rec + "/ScreenShot");
  ASSERT_EQ(shots, (std::vector<std::string>{"SS00000.png", "SS00001.png", "SS00002.png"}));
  const std::string recording = e2e_run::read_file(rec + "/InputData/inputdata00000.dat");
  ASSERT_GT(recording.size(), 296u);

  std::string play = play_dir("stage_e2e_play", "REPLAY_MODE=2\n");
  fixtures::WriteFile(play + "/inputdata.dat", recording);
  r = e2e_run::run_bare(play, "-st -si", 400);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(fixtures::ListDir(play + "/ScreenShot"), shots);
  std::vector<std::string> pictures;
  for (const std::string& s : shots) {
    SCOPED_TRACE(s);
    const std::string a = e2e_run::read_file(rec + "/ScreenShot/" + s);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == e2e_run::read_file(play + "/ScreenShot/" + s));
    pictures.push_back(a);
  }
  // The camera moved between the shots: the screens differ.
  EXPECT_NE(pictures[0], pictures[1]);
  EXPECT_NE(pictures[1], pictures[2]);
  const std::string log = e2e_run::read_file(play + "/nimb_core.log");
  EXPECT_EQ(log.find("stack_push : stack over flow"), std::string::npos);
}

}  // namespace
