// Each stage played by a key script from its start to its boss's defeat on
// the demo data while the key input is recorded, then replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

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
  e2e_check::expect_clean_core_log(rec.core_log);

  // Every section of the stage cleared in order, the boss's last; the rows
  // after the boss's come from the next stage.
  std::vector<e2e_check::row> rows;
  ASSERT_TRUE(e2e_check::parse_log(rec.score_log, rows));
  ASSERT_FALSE(rows.empty());
  const std::vector<std::string> cleared = e2e_check::cleared_sections(rows);
  bool next_stage = false;
  for (const auto& r : rows)
    if (r.mes == "frame" && r.v[e2e_check::kStage] == c.stage + 1) next_stage = true;
  std::vector<std::string> want;
  for (int s = 1; s <= c.sections; ++s) want.push_back(std::to_string(c.stage) + "." + std::to_string(s));
  EXPECT_EQ(cleared, want);
  if (c.stage < 6) {
    EXPECT_TRUE(next_stage) << "the stage did not end after its boss";
  } else {
    // After the last stage the ending runs; the script confirms its results,
    // which writes the all-clear log and its picture.
    EXPECT_TRUE(rec.clear_picture);
    // Started at stage 6, the score is hidden; each continue added one to
    // the score's units digit.
    e2e_check::expect_all_clear_log(rec.clear_log, "0 (Debug option was set)", rows.back().v[e2e_check::kScore] % 10,
                                    "EASY", 3);
  }
  ASSERT_FALSE(rec.shots.empty());
  ASSERT_GT(rec.recording.size(), 296u);

  // The replay has no key script: all it shows comes from the recording.
  const e2e_run::outcome rep = e2e_run::replay(tag + "_rep", args, rec.recording, script.quit_after);
  ASSERT_EQ(rep.exit_code, 0) << rep.stderr_text;
  e2e_check::expect_same_replay(rep, rec);
  EXPECT_EQ(rep.clear_log, "");  // nor an all-clear log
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
