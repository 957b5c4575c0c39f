// The magic ring at each magic level 0 to 5, a short stage-1 run each:
// orbiting, charged, thrown and back, and orbiting with too little magic to
// throw it; its pictures are the run's expected outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

using namespace e2e_check;

// Played here, not by KeptRun.
const bool kClaimed = own_test_plays({"ring_lv0", "ring_lv1", "ring_lv2", "ring_lv3", "ring_lv4", "ring_lv5"});

class RingRun : public ::testing::TestWithParam<int> {};

TEST_P(RingRun, ChargedThrownAndBackAtItsLevel) {
  const int level = GetParam();
  played_run p;
  play_run("ring_lv" + std::to_string(level), p);
  if (!played()) return;
  const e2e_run::outcome& rec = p.rec;

  // -lv sets the magic level and nothing changes it; a throw costs 6963
  // magic points at once (the charge drains far less between two rows).
  std::vector<row> rows;
  ASSERT_TRUE(parse_log(rec.score_log, rows));
  ASSERT_GT(rows.size(), 2u);
  bool thrown = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].v[kLvMagic], level) << "frame " << rows[i].v[kFrame];
    if (i > 0 && rows[i - 1].v[kMp] - rows[i].v[kMp] >= 6963) thrown = true;
  }
  EXPECT_TRUE(thrown) << "the ring was not thrown";
  expect_expected_outputs(*p.run, rec);
}

INSTANTIATE_TEST_SUITE_P(MagicLevels, RingRun, ::testing::Range(0, 6), [](const ::testing::TestParamInfo<int>& info) {
  return "Level" + std::to_string(info.param);
});

}  // namespace
