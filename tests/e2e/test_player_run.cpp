// Stage 1 played by a key script in the real program on the demo data:
// walk, jump, slash, charge, dash and ring throw, recorded and replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/fixtures.h"
#include "tests/e2e/e2e_runner.h"

namespace {

// Frames count window-message pumps. The stage-1 opening takes two presses
// of A; play begins about frame 95 and the start invincibility ends near 215.
const char kPlay[] =
    "50 +X\n51 -X\n60 +X\n61 -X\n"
    "150 +RIGHT\n170 +S\n171 -S\n190 -RIGHT\n"                                            // walk
    "200 +Z\n208 +S\n209 -S\n215 -Z\n"                                                    // held jump
    "240 +X\n243 +S\n244 -S\n245 -X\n"                                                    // slash
    "260 +X\n285 +S\n286 -S\n290 +RIGHT\n291 -X\n295 +S\n296 -S\n300 -RIGHT\n"            // charge, dash
    "330 +X\n350 +UP\n351 +Z\n353 +S\n354 -S\n360 +S\n361 -S\n362 -Z\n363 -UP\n364 -X\n"  // ring throw
    "380 +S\n381 -S\n";
// The same screenshots and opening presses without the play.
const char kIdle[] =
    "50 +X\n51 -X\n60 +X\n61 -X\n170 +S\n171 -S\n208 +S\n209 -S\n243 +S\n244 -S\n"
    "285 +S\n286 -S\n295 +S\n296 -S\n353 +S\n354 -S\n360 +S\n361 -S\n380 +S\n381 -S\n";
const long kFrames = 420;

class PlayerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e_run::file_exists(e2e_run::datagen_path()) ||
        !e2e_run::file_exists(std::string(YELTWIN_BINARY_DIR) + "/yeltwin"))
      GTEST_SKIP() << "needs the program and the data generator built";
    data_ = e2e_run::generated_data("player_data");
    ASSERT_FALSE(data_.empty());
  }
  // A run folder sharing the generated resources.
  std::string folder(const std::string& name, const std::string& conf) {
    std::string dir = e2e_run::sharing_data(e2e_run::empty_run_dir(name), data_, conf);
    EXPECT_FALSE(dir.empty()) << name;
    return dir;
  }
  std::vector<std::string> shots(const std::string& dir) {
    std::vector<std::string> v;
    for (const std::string& s : fixtures::ListDir(dir + "/ScreenShot"))
      v.push_back(e2e_run::read_file(dir + "/ScreenShot/" + s));
    return v;
  }
  std::string data_;
};

TEST_F(PlayerRun, ScriptedPlayReplaysToIdenticalScreenshots) {
  const std::string rec = folder("player_rec", "REPLAY_MODE=1\n");
  e2e_run::run_result r = e2e_run::run_bare(rec, "-st -si", kFrames, kPlay);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> recorded = shots(rec);
  ASSERT_EQ(recorded.size(), 8u);
  // Every pose differs from the next one: the player moved between them.
  for (size_t i = 1; i < recorded.size(); ++i) EXPECT_NE(recorded[i], recorded[i - 1]) << "shot " << i;

  const std::string rep = folder("player_rep", "REPLAY_MODE=2\n");
  fixtures::WriteFile(rep + "/inputdata.dat", e2e_run::read_file(rec + "/InputData/inputdata00000.dat"));
  r = e2e_run::run_bare(rep, "-st -si", kFrames);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> replayed = shots(rep);
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) EXPECT_TRUE(replayed[i] == recorded[i]) << "shot " << i;
  EXPECT_EQ(e2e_run::read_file(rep + "/nimb_core.log"), e2e_run::read_file(rec + "/nimb_core.log"));

  // Without the play the same frames look different: the pictures come
  // from the player's moves, not from the clock.
  const std::string idle = folder("player_idle", "");
  ASSERT_EQ(e2e_run::run_bare(idle, "-st -si", kFrames, kIdle).exit_code, 0);
  const std::vector<std::string> still = shots(idle);
  ASSERT_EQ(still.size(), recorded.size());
  int32_t differing = 0;
  for (size_t i = 0; i < still.size(); ++i) differing += still[i] != recorded[i];
  EXPECT_GE(differing, 6);
}

}  // namespace
