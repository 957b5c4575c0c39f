// The real program on the demo data: the score log of a play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_runner.h"

namespace {

const char kHeader[] =
    "Mes,frame_count,stage_count,stage,section,socre,point,left,hp,mp,combo_lv,timelimit,lv_blade,"
    "lv_magic,lv_charge,bomb_charge,time_bonus,hp_bonus";

// A scratch folder holding the demo data.
std::string game_dir(const std::string& name) { return e2e_run::generated_data("scenes_" + name); }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<long> fields(const std::string& row) {
  std::vector<long> out;
  std::istringstream in(row);
  std::string f;
  std::getline(in, f, ',');  // Mes
  while (std::getline(in, f, ',')) out.push_back(std::strtol(f.c_str(), nullptr, 10));
  return out;
}

// Escape ends the stage-1 opening; the stage then runs on its own.
const char kSkipOpening[] = "40 +ESCAPE\n41 -ESCAPE\n";

TEST(ScenesE2E, ScoreLogHasTheHeaderAndARowEvery16Frames) {
  const std::string dir = game_dir("score_log");
  ASSERT_FALSE(dir.empty());
  e2e_run::run_result r = e2e_run::run_bare(dir, "-st -si -rs", 300, kSkipOpening);
  ASSERT_EQ(r.exit_code, 0);
  bool exists = false;
  const std::vector<std::string> log = lines(e2e_run::read_file(dir + "/ScoreLog/score_log00000.csv", &exists));
  ASSERT_TRUE(exists);
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[0], kHeader);
  long last = -1, opening = -1;
  for (size_t i = 1; i < log.size(); ++i) {
    ASSERT_EQ(log[i].rfind("frame,", 0), 0u) << log[i];
    const std::vector<long> f = fields(log[i]);
    ASSERT_EQ(f.size(), 17u) << log[i];
    EXPECT_EQ(f[0] % 16, 0) << log[i];
    if (last >= 0) {
      EXPECT_EQ(f[0], last + 16) << log[i];
    }
    last = f[0];
    // The opening's frames count in frame_count but not in stage_count.
    if (opening < 0) {
      opening = f[0] - f[1];
    }
    EXPECT_EQ(f[0] - f[1], opening) << log[i];
    EXPECT_EQ(f[2], 1);   // stage
    EXPECT_EQ(f[3], 1);   // section
    EXPECT_EQ(f[15], 0);  // time_bonus
    EXPECT_EQ(f[16], 0);  // hp_bonus
  }
  EXPECT_GT(opening, 0);
}

TEST(ScenesE2E, NoScoreLogFolderUnlessAsked) {
  const std::string dir = game_dir("no_score_log");
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(e2e_run::run_bare(dir, "-st -si", 150, kSkipOpening).exit_code, 0);
  EXPECT_FALSE(e2e_run::file_exists(dir + "/ScoreLog"));

  // The setting does what the option does.
  fixtures::WriteFile(dir + "/NimbConf.cnf", "SCORE_LOG=1\n");
  ASSERT_EQ(e2e_run::run_bare(dir, "-st -si", 150, kSkipOpening).exit_code, 0);
  EXPECT_EQ(lines(e2e_run::read_file(dir + "/ScoreLog/score_log00000.csv")).at(0), kHeader);
}

// Stage 1's intermission and opening: screenshots while the frame slides
// in and at rest, A to the next panel, Escape; then two of the opening's
// first picture, X, two of the second, X, one of the stage.
TEST(ScenesE2E, IntermissionAndOpeningMoveOnWithTheirPresses) {
  const std::string dir = game_dir("opening");
  ASSERT_FALSE(dir.empty());
  const char keys[] =
      "8 +S\n9 -S\n16 +S\n17 -S\n50 +S\n51 -S\n56 +S\n57 -S\n"
      "60 +X\n62 -X\n66 +S\n67 -S\n70 +ESCAPE\n71 -ESCAPE\n"
      "120 +S\n121 -S\n130 +S\n131 -S\n140 +X\n142 -X\n"
      "150 +S\n151 -S\n160 +S\n161 -S\n170 +X\n172 -X\n"
      "230 +S\n231 -S\n";
  ASSERT_EQ(e2e_run::run_bare(dir, "-st", 240, keys).exit_code, 0);
  std::vector<std::string> shots;
  for (int i = 0; i < 10; ++i) {
    bool exists = false;
    shots.push_back(e2e_run::read_file(dir + "/ScreenShot/SS0000" + std::to_string(i) + ".png", &exists));
    ASSERT_TRUE(exists) << i;
  }
  EXPECT_FALSE(shots[0] == shots[1]) << "the intermission's frame does not slide in";
  EXPECT_TRUE(shots[2] == shots[3]) << "the intermission does not come to rest";
  EXPECT_FALSE(shots[3] == shots[4]) << "A did not show the next panel";
  EXPECT_TRUE(shots[5] == shots[6]) << "the first picture does not stay";
  EXPECT_TRUE(shots[7] == shots[8]) << "the second picture does not stay";
  EXPECT_FALSE(shots[5] == shots[7]) << "the first press did not turn the picture";
  EXPECT_FALSE(shots[7] == shots[9]) << "the second press did not end the opening";
}

}  // namespace
