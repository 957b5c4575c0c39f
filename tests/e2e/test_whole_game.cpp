// The whole game in one play, started as a player starts it: no options.
// The key script sets EASY and nine lives on the title's configuration page,
// starts, and plays all six stages with their intermissions, the ending and
// the results while the key input is recorded; the recording is replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

using namespace e2e_check;

// Played here, not by KeptRun.
const bool kClaimed = own_test_plays({"whole_game"});

// The key lines before the recording starts: the title.
std::string title_keys(const std::string& keys, long game_start) {
  std::string out;
  size_t at = 0;
  while (at < keys.size()) {
    size_t end = keys.find('\n', at);
    if (end == std::string::npos) end = keys.size();
    const std::string line = keys.substr(at, end - at);
    if (std::stol(line) >= game_start) break;
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

// The score log comes from the settings file, not from an option.
TEST(WholeGame, FromTheTitleThroughEveryStageToTheAllClearLog) {
  played_run p;
  play_run("whole_game", p);
  if (!played()) return;
  const e2e_run::run_entry& run = *p.run;
  const e2e_run::key_script& script = p.script;
  const e2e_run::outcome& rec = p.rec;

  std::vector<row> rows;
  ASSERT_TRUE(parse_log(rec.score_log, rows));
  ASSERT_FALSE(rows.empty());
  // The game begins at stage 1 with the configured lives, full hit points
  // and no levels.
  EXPECT_EQ(rows.front().v[kStage], 1);
  EXPECT_EQ(rows.front().v[kSection], 1);
  EXPECT_EQ(rows.front().v[kLeft], 9);
  EXPECT_EQ(rows.front().v[kHp], 5);
  EXPECT_EQ(rows.front().v[kScore], 0);
  EXPECT_EQ(rows.front().v[kLvBlade] + rows.front().v[kLvMagic] + rows.front().v[kLvCharge], 0);

  // Every section of every stage, in order, each once.
  const int sections[6] = {5, 5, 5, 5, 9, 6};
  std::vector<std::string> want;
  for (int s = 1; s <= 6; ++s)
    for (int n = 1; n <= sections[s - 1]; ++n) want.push_back(std::to_string(s) + "." + std::to_string(n));
  EXPECT_EQ(cleared_sections(rows), want);

  // One game: no game over started a second score log, and the score never
  // fell (a continue adds one to it).
  EXPECT_FALSE(e2e_run::file_exists(rec.dir + "/ScoreLog/score_log00001.csv"));
  long continues = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i].v[kScore], rows[i - 1].v[kScore]) << "frame " << rows[i].v[kFrame];
    EXPECT_GE(rows[i].v[kStage], rows[i - 1].v[kStage]) << "frame " << rows[i].v[kFrame];
    if (rows[i].v[kScore] % 10 != rows[i - 1].v[kScore] % 10) {
      ++continues;
      EXPECT_EQ(rows[i].v[kLeft], 9) << "a continue gives the configured lives, frame " << rows[i].v[kFrame];
    }
  }

  // The results confirmed: the all-clear log with the final score, the
  // continues and the configuration's level and lives, and its picture.
  EXPECT_TRUE(rec.clear_picture);
  expect_all_clear_log(rec.clear_log, std::to_string(rows.back().v[kScore]), continues, "EASY", 9);
  ASSERT_FALSE(rec.shots.empty());
  ASSERT_GT(rec.recording.size(), 296u);
  expect_expected_outputs(run, rec);

  // The replay plays the title from the keys, then the game from the
  // recording.
  const long game_start = 800;
  const e2e_run::outcome rep = e2e_run::replay(run.name + "_rep", run.args, rec.recording, script.quit_after,
                                               title_keys(script.keys, game_start), run.conf);
  ASSERT_EQ(rep.exit_code, 0) << rep.stderr_text;
  expect_same_replay(rep, rec);
  EXPECT_EQ(rep.clear_log, "");
}

}  // namespace
