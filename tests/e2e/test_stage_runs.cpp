// Each stage played by a key script from its start to its boss's defeat on
// the demo data while the key input is recorded, then replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

struct stage_case {
  int stage;
  const char* script;
  int sections;         // the last one holds the boss
  const char* options;  // besides -s N -si -st -rs
};

std::string PrintStage(const ::testing::TestParamInfo<stage_case>& info) {
  return "Stage" + std::to_string(info.param.stage);
}

class StageRun : public ::testing::TestWithParam<stage_case> {};

TEST_P(StageRun, ClearsEverySectionAndReplaysTheSame) {
  const stage_case& c = GetParam();
  const e2e_run::key_script script = e2e_run::load_script(c.script);
  ASSERT_EQ(script.error, "");
  ASSERT_GT(script.quit_after, 0);
  std::string args = "-s " + std::to_string(c.stage) + " -si -st -rs";
  if (*c.options) args += std::string(" ") + c.options;
  const std::string tag = "stage" + std::to_string(c.stage);

  const e2e_run::outcome rec = e2e_run::record(tag + "_rec", args, script);
  ASSERT_EQ(rec.exit_code, 0) << rec.stderr_text;
  EXPECT_EQ(rec.stderr_text, "");

  // Every section of the stage cleared in order, the boss's last; the rows
  // after the boss's come from the next stage.
  const auto rows = e2e_run::csv_rows(rec.score_log);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Mes");
  std::vector<std::string> cleared;
  bool next_stage = false;
  // Columns: Mes, frame_count, stage_count, stage, section, socre, point,
  // left, hp, mp, combo_lv, timelimit, ..., time_bonus, hp_bonus.
  for (const auto& r : rows) {
    ASSERT_GE(r.size(), 5u);
    if (r[0] == "section_clear") {
      cleared.push_back(r[3] + "." + r[4]);
      ASSERT_EQ(r.size(), 18u);
      // The bonuses paid at this clear, from the time limit, lives and hit
      // points of the same row.
      EXPECT_EQ(std::stol(r[16]), std::stol(r[11]) * 500) << "time bonus at " << r[3] << "." << r[4];
      EXPECT_EQ(std::stol(r[17]), std::stol(r[7]) * 25000 + std::stol(r[8]) * 5000)
          << "hit-point bonus at " << r[3] << "." << r[4];
    }
    if (r[0] == "frame" && r[3] == std::to_string(c.stage + 1)) next_stage = true;
  }
  std::vector<std::string> want;
  for (int s = 1; s <= c.sections; ++s) want.push_back(std::to_string(c.stage) + "." + std::to_string(s));
  EXPECT_EQ(cleared, want);
  if (c.stage < 6) {
    EXPECT_TRUE(next_stage) << "the stage did not end after its boss";
  } else {
    // After the last stage the ending runs; the script confirms its results,
    // which writes the all-clear log and its picture.
    EXPECT_TRUE(rec.clear_picture);
    const auto lines = e2e_run::csv_rows(rec.clear_log);  // one cell per line: no commas in it
    ASSERT_EQ(lines.size(), 12u) << rec.clear_log;
    EXPECT_EQ(lines[0][0], "Version : Yeltwin Ver1.06 - for everyone who plays it: thank you!");
    EXPECT_EQ(lines[2][0], std::string(50, '-'));
    EXPECT_EQ(lines[3][0].substr(0, 15), "TIME STAMP   : ");
    EXPECT_EQ(lines[4][0], "SCORE        : 0 (Debug option was set)");  // started at stage 6
    EXPECT_EQ(lines[5][0].substr(0, 15), "CONTINUED    : ");
    EXPECT_EQ(lines[6][0], "LEVEL        : EASY");
    EXPECT_EQ(lines[7][0], "INITIAL LIFE : 3");
    EXPECT_EQ(lines[9][0], "Thank you for your playing.");
  }
  ASSERT_FALSE(rec.shots.empty());
  ASSERT_GT(rec.recording.size(), 296u);

  // The replay has no key script: all it shows comes from the recording.
  const e2e_run::outcome rep = e2e_run::replay(tag + "_rep", args, rec.recording, script.quit_after);
  ASSERT_EQ(rep.exit_code, 0) << rep.stderr_text;
  EXPECT_EQ(rep.shots, rec.shots);
  for (size_t i = 0; i < rep.shots.size() && i < rec.shots.size(); ++i) {
    SCOPED_TRACE(rec.shots[i]);
    EXPECT_FALSE(rec.shot_bytes[i].empty());
    EXPECT_TRUE(rep.shot_bytes[i] == rec.shot_bytes[i]) << "screenshots differ";
  }
  EXPECT_TRUE(rep.score_log == rec.score_log) << "score logs differ";
  EXPECT_TRUE(rep.core_log == rec.core_log) << "core logs differ";
  EXPECT_EQ(rep.recording, "");  // a replay records nothing
  EXPECT_EQ(rep.clear_log, "");   // nor an all-clear log
  EXPECT_FALSE(rep.clear_picture);
}

INSTANTIATE_TEST_SUITE_P(DemoData, StageRun,
                         ::testing::Values(stage_case{1, "stage1.txt", 5, ""}, stage_case{2, "stage2.txt", 5, ""},
                                           stage_case{3, "stage3.txt", 5, "-gl 0 -lv 5"},
                                           stage_case{4, "stage4.txt", 5, "-gl 0 -lv 5"},
                                           stage_case{5, "stage5.txt", 9, "-gl 0 -lv 5"},
                                           stage_case{6, "stage6.txt", 6, "-gl 0 -lv 5"}),
                         PrintStage);

}  // namespace
