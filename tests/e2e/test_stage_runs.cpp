// Each stage played by a key script from its start to its boss's defeat on
// the demo data while the key input is recorded, then replayed; stage 6 on
// through the ending, a picture of each of its slides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

// Played here, not by KeptRun.
const bool kClaimed = e2e_check::own_test_plays({"stage1", "stage2", "stage3", "stage4", "stage5", "stage6"});

struct stage_case {
  int stage;     // the run "stageN" of e2e_run::runs()
  int sections;  // the last one holds the boss
};

std::string PrintStage(const ::testing::TestParamInfo<stage_case>& info) {
  return "Stage" + std::to_string(info.param.stage);
}

class StageRun : public ::testing::TestWithParam<stage_case> {};

TEST_P(StageRun, ClearsEverySectionAndReplaysTheSame) {
  const stage_case& c = GetParam();
  e2e_check::played_run p;
  e2e_check::play_run("stage" + std::to_string(c.stage), p);
  if (!e2e_check::played()) return;
  const e2e_run::run_entry& run = *p.run;
  const e2e_run::outcome& rec = p.rec;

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
  e2e_check::expect_expected_outputs(run, rec);

  // The replay has no key script: all it shows comes from the recording.
  // After the ending it starts the recording over, while the recorded run
  // goes on with its keys: their sounds agree up to the ending's last
  // (the demo's ending music is ending.opus).
  long sounds_until = -1;
  if (c.stage == 6) {
    const size_t last = rec.sound_trace.rfind("/ending.");
    ASSERT_NE(last, std::string::npos) << "no ending music";
    sounds_until = std::atol(rec.sound_trace.c_str() + rec.sound_trace.rfind('\n', last) + 1);
  }
  const e2e_run::outcome rep = e2e_run::replay(run.name + "_rep", run.args, rec.recording, p.script.quit_after);
  ASSERT_EQ(rep.exit_code, 0) << rep.stderr_text;
  e2e_check::expect_same_replay(rep, rec, sounds_until);
  EXPECT_EQ(rep.clear_log, "");  // nor an all-clear log
  EXPECT_FALSE(rep.clear_picture);
}

INSTANTIATE_TEST_SUITE_P(DemoData, StageRun,
                         ::testing::Values(stage_case{1, 5}, stage_case{2, 5}, stage_case{3, 5}, stage_case{4, 5},
                                           stage_case{5, 9}, stage_case{6, 6}),
                         PrintStage);

}  // namespace
