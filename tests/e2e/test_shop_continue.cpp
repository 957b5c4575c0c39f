// Shops and lost games played by key scripts while the key input is
// recorded: a shop visit on stage 1 that buys the blade box, then replayed;
// a life bought on stage 6, given up, and the shop of the next game; two
// lost games on stage 1, the first continued and the second declined, the
// first replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

using namespace e2e_check;

// Played here, not by KeptRun.
const bool kClaimed = own_test_plays({"shop", "shop_new_game", "continue"});

// Each test plays one run (play_run), which also leaves screenshots, a
// recording and its first score log, read into rows.
class ScriptedRun : public ::testing::Test {
 protected:
  void Play(const std::string& name) {
    play_run(name, played_);
    if (!played()) return;
    ASSERT_TRUE(parse_log(rec.score_log, rows));
    ASSERT_GT(rows.size(), 2u);
    ASSERT_FALSE(rec.shots.empty());
    ASSERT_GT(rec.recording.size(), 296u);
  }

  // The next game's score log, read into `next`: it must be there, with rows.
  void ReadNextGame() {
    bool exists = false;
    const std::string text = e2e_run::read_file(rec.dir + "/ScoreLog/score_log00001.csv", &exists);
    ASSERT_TRUE(exists) << "no next game";
    ASSERT_TRUE(parse_log(text, next));
    ASSERT_FALSE(next.empty());
  }

  played_run played_;
  const e2e_run::run_entry* const& run = played_.run;
  const e2e_run::key_script& script = played_.script;
  const e2e_run::outcome& rec = played_.rec;
  std::vector<row> rows;
  std::vector<row> next;
};

using ShopRun = ScriptedRun;
using ContinueRun = ScriptedRun;

// Coins bring the points over 2000 in section 1; back at the door near the
// start the shop opens, the blade box is bought, the sold box and the charge
// box (more than the points left) are refused, and the exit box leads back
// into play.
TEST_F(ShopRun, PurchaseLowersThePointsByThePriceAndRaisesTheLevel) {
  Play("shop");
  if (!played()) return;
  EXPECT_EQ(rows.front().v[kLvBlade], 0);

  // The one rise of the blade level is the purchase.
  size_t bought = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    const row &a = rows[i - 1], &b = rows[i];
    SCOPED_TRACE("frame " + std::to_string(b.v[kFrame]));
    EXPECT_EQ(b.v[kStage], 1);
    EXPECT_EQ(b.v[kSection], 1);
    EXPECT_EQ(b.v[kLvMagic], 0);
    EXPECT_EQ(b.v[kLvCharge], 0) << "the charge box was bought without the points";
    EXPECT_EQ(b.v[kLeft], a.v[kLeft]);
    if (b.v[kLvBlade] != a.v[kLvBlade]) {
      EXPECT_EQ(bought, 0u) << "bought twice";
      bought = i;
    } else if (b.v[kPoint] < a.v[kPoint]) {
      ADD_FAILURE() << "points fell without a purchase: " << a.v[kPoint] << " to " << b.v[kPoint];
    }
  }
  ASSERT_GT(bought, 0u) << "the blade box was not bought";
  const row &before = rows[bought - 1], &after = rows[bought];
  EXPECT_EQ(before.v[kLvBlade], 0);
  EXPECT_EQ(after.v[kLvBlade], 1);
  // Raising the blade from level 0 costs 2000 on every game level; no coin
  // came in between (a coin also adds 100 to the score).
  EXPECT_GE(before.v[kPoint], 2000);
  EXPECT_EQ(before.v[kPoint] - after.v[kPoint], 2000);
  EXPECT_EQ(after.v[kScore], before.v[kScore]);
  // The time limit stands while the shop is open and runs again after it.
  EXPECT_EQ(after.v[kTime], before.v[kTime]);
  EXPECT_LT(rows.back().v[kTime], after.v[kTime]) << "play did not go on after the shop";
  EXPECT_EQ(rows.back().v[kLvBlade], 1);
  expect_expected_outputs(*run, rec);

  const e2e_run::outcome rep = e2e_run::replay("shop_rep", run->args, rec.recording, script.quit_after);
  ASSERT_EQ(rep.exit_code, 0) << rep.stderr_text;
  expect_same_replay(rep, rec);
}

// Section 2 of stage 6 brings the points over 30000; back at its shop door a
// life is bought, the exit box taken, and the game given up from the pause
// menu. With -st the next game starts at once, on stage 1 (-s holds for the
// first game only), where the shop is opened again: the screenshots of its
// life box, among the expected outputs, show the first life's price again.
TEST_F(ShopRun, ALifeBoughtInOneGameCostsTheFirstPriceInTheNext) {
  Play("shop_new_game");
  if (!played()) return;
  // The one rise of the lives is the purchase: the first life costs 30000
  // on every game level.
  size_t bought = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].v[kLeft] <= rows[i - 1].v[kLeft]) continue;
    EXPECT_EQ(bought, 0u) << "lives rose twice";
    bought = i;
  }
  ASSERT_GT(bought, 0u) << "no life was bought";
  const row &before = rows[bought - 1], &after = rows[bought];
  EXPECT_EQ(before.v[kStage], 6);
  EXPECT_EQ(after.v[kLeft], before.v[kLeft] + 1);
  EXPECT_EQ(before.v[kPoint] - after.v[kPoint], 30000);
  EXPECT_EQ(after.v[kScore], before.v[kScore]);
  // Given up on stage 6, not lost.
  EXPECT_EQ(rows.back().v[kStage], 6);
  EXPECT_GT(rows.back().v[kLeft], 0);

  // The next game: a fresh score and points, the lives it starts with and
  // the option's levels.
  ASSERT_NO_FATAL_FAILURE(ReadNextGame());
  EXPECT_EQ(next.front().v[kStage], 1);
  EXPECT_EQ(next.front().v[kScore], 0);
  EXPECT_EQ(next.front().v[kPoint], 0);
  EXPECT_EQ(next.front().v[kLeft], 3);
  EXPECT_EQ(next.front().v[kLvBlade], 5);
  expect_expected_outputs(*run, rec);
}

// The spikes of section 1 take every life. At the first continue prompt A is
// tapped every 20 pumps from before it opens, with LEFT (YES); at the second
// RIGHT (NO), then A through the game-over fade, and with -st the next game
// starts at once.
TEST_F(ContinueRun, YesRestoresTheLivesAndNoEndsTheGame) {
  Play("continue");
  if (!played()) return;
  EXPECT_EQ(rows.front().v[kLeft], 3);
  EXPECT_EQ(rows.front().v[kScore] % 10, 0);

  // Lives only fall, but once: at the continue.
  size_t yes = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(rows[i].v[kFrame]));
    EXPECT_EQ(rows[i].v[kStage], 1);
    EXPECT_EQ(rows[i].v[kSection], 1);
    EXPECT_EQ(rows[i].v[kFrame], rows[i - 1].v[kFrame] + 16);
    if (rows[i].v[kLeft] > rows[i - 1].v[kLeft]) {
      EXPECT_EQ(yes, 0u) << "a second continue";
      yes = i;
    }
  }
  ASSERT_GT(yes, 0u) << "no continue";
  const row &down = rows[yes - 1], &go_on = rows[yes];
  EXPECT_EQ(down.v[kLeft], 0);
  EXPECT_EQ(down.v[kHp], 0);
  EXPECT_EQ(go_on.v[kLeft], 3);
  EXPECT_EQ(go_on.v[kHp], 5);
  // The continue counts in the score's units digit; coins add hundreds.
  EXPECT_EQ(down.v[kScore] % 10, 0);
  EXPECT_EQ(go_on.v[kScore] % 10, 1);
  EXPECT_GE(go_on.v[kScore], down.v[kScore] + 1);
  // The levels, all 0 on this stage-1 start, are raised to 3.
  EXPECT_EQ(down.v[kLvBlade] + down.v[kLvMagic] + down.v[kLvCharge], 0);
  EXPECT_EQ(go_on.v[kLvBlade], 3);
  EXPECT_EQ(go_on.v[kLvMagic], 3);
  EXPECT_EQ(go_on.v[kLvCharge], 3);

  // The prompt stops the time limit. With A tapped every 20 pumps it stays
  // open that long only because A is refused in its first 120 frames (the
  // limit ticks every 30 frames, so one value spans at most 30 frames of play
  // before the prompt opened).
  size_t first = yes - 1;
  while (first > 0 && rows[first - 1].v[kTime] == down.v[kTime] && rows[first - 1].v[kLeft] == 0) --first;
  EXPECT_GE(down.v[kFrame] - rows[first].v[kFrame], 100) << "the prompt took A too early";

  // Play went on: the time ran again and the lives were lost once more, the
  // last one declined: the first game's log ends in the prompt and the fade.
  EXPECT_LT(rows.back().v[kTime], go_on.v[kTime]);
  EXPECT_EQ(rows.back().v[kLeft], 0);
  EXPECT_EQ(rows.back().v[kHp], 0);
  EXPECT_EQ(rows.back().v[kScore] % 10, 1) << "the second prompt was taken as YES";
  ASSERT_GE(rows.size(), 8u);
  for (size_t i = rows.size() - 8; i < rows.size(); ++i) EXPECT_EQ(rows[i].v[kTime], rows.back().v[kTime]);

  // The next game: its own score log, from stage 1 with a fresh score.
  ASSERT_NO_FATAL_FAILURE(ReadNextGame());
  const row& start = next.front();
  EXPECT_LE(start.v[kFrame], 64);  // frame_count starts again with the game
  EXPECT_LT(start.v[kStageCount], start.v[kFrame]);
  EXPECT_EQ(start.v[kStage], 1);
  EXPECT_EQ(start.v[kSection], 1);
  EXPECT_EQ(start.v[kScore], 0);
  EXPECT_EQ(start.v[kPoint], 0);
  EXPECT_EQ(start.v[kLeft], 3);
  EXPECT_EQ(start.v[kHp], 5);
  EXPECT_EQ(start.v[kLvBlade] + start.v[kLvMagic] + start.v[kLvCharge], 0);
  expect_expected_outputs(*run, rec);

  // The replay of the first game's recording; the screenshots are all of the
  // first game.
  const e2e_run::outcome rep = e2e_run::replay("continue_rep", run->args, rec.recording, script.quit_after);
  ASSERT_EQ(rep.exit_code, 0) << rep.stderr_text;
  expect_same_shots(rep, rec);
  EXPECT_TRUE(rep.score_log == rec.score_log) << "score logs differ";
  EXPECT_EQ(rep.recording, "");
}

}  // namespace
