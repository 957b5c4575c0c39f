// The section bonuses and the score log.
#include "core/flow/score_log.h"

#include <unistd.h>

#include <cstdlib>

#include "../../common/fixtures.h"
#include "tests/core/common/scenes_fixture.h"

namespace {

using scenes::ScenesTest;

// The expected first line of each new log, compared byte for byte, with the column spellings
// exactly as written.
const char kHeader[] =
    "Mes,frame_count,stage_count,stage,section,socre,point,left,hp,mp,combo_lv,timelimit,lv_blade,"
    "lv_magic,lv_charge,bomb_charge,time_bonus,hp_bonus\n";

class SectionScore : public ScenesTest {};

// The time bonus is 500 per remaining unit of the limit: 123 gives 61500, 300 gives 150000 and 999
// gives 499500. In the last case the sum 1000589500 is held at 999999999.
TEST_F(SectionScore, PaysTimeAndHitPointBonuses) {
  struct Case {
    int32_t timelimit, left, hp;
    int64_t score_before;
    int32_t time_bonus, hp_bonus;
    int64_t score_after;
  };
  const Case cases[] = {
      {123, 2, 4, 1000, 61500, 70000, 132500},
      {0, 0, 0, 777, 0, 0, 777},
      {300, 9, 5, 0, 150000, 250000, 400000},
      // the score keeps its nine nines
      {999, 3, 5, 999990000, 499500, 100000, 999999999},
  };
  for (const Case& c : cases) {
    digits_set(wa_objects()->timelimit, 3, c.timelimit);
    wa_score()->left = c.left;
    wa_score()->hp = c.hp;
    digits_set(wa_score()->socre, 9, c.score_before);
    section_clear_score();
    EXPECT_EQ(wa_objects()->time_bonus, c.time_bonus) << c.timelimit;
    EXPECT_EQ(wa_objects()->hp_bonus, c.hp_bonus) << c.timelimit;
    EXPECT_EQ(digits(wa_score()->socre, 9), c.score_after) << c.timelimit;
  }
}

// Each test runs in a scratch folder made current with chdir. TearDown closes the log first, then
// returns to the saved folder and removes the scratch tree.
class ScoreLog : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    // A folder of its own: the base folder holds the core log.
    own_dir_ = fixtures::MakeScratchDir("scorelog");
    ASSERT_FALSE(own_dir_.empty());
    // getcwd saves the previous folder into the 4096-byte buffer, and a failure stops SetUp.
    ASSERT_NE(getcwd(own_old_, sizeof own_old_), nullptr);
    ASSERT_EQ(chdir(own_dir_.c_str()), 0);
  }
  void TearDown() override {
    close_score_log();
    ASSERT_EQ(chdir(own_old_), 0);
    fixtures::RemoveTree(own_dir_);
    ScenesTest::TearDown();
  }
  static std::string read(const char* name) { return fixtures::ReadFile(name); }
  std::string own_dir_;
  char own_old_[4096] = {};
};

// Each open takes the next free five-digit number and writes the header, and both files remain
// after the close.
TEST_F(ScoreLog, OpensNumberedFilesWithTheHeader) {
  g_launch_options.score_log = 1;
  EXPECT_EQ(open_score_log(), 0);
  EXPECT_TRUE(score_log_is_open());
  EXPECT_EQ(read("ScoreLog/score_log00000.csv"), kHeader);
  EXPECT_EQ(open_score_log(), 0);  // the next play
  EXPECT_EQ(read("ScoreLog/score_log00001.csv"), kHeader);
  close_score_log();
  EXPECT_FALSE(score_log_is_open());
  EXPECT_EQ(fixtures::ListDir("ScoreLog"), (std::vector<std::string>{"score_log00000.csv", "score_log00001.csv"}));
}

// Reading the file straight after a write shows the row was flushed. The frame row at 32 is
// written but the one at 33 is not, and its bonus columns are 0 although the fields hold 11 and
// 22.
TEST_F(ScoreLog, RowsCarryTheStateAndAreFlushed) {
  g_launch_options.score_log = 1;
  ASSERT_EQ(open_score_log(), 0);
  score_status* sc = wa_score();
  object_work* ow = wa_objects();
  stage_context* ctx = wa_stage();
  sc->frame_count = 32;
  ow->stage_count = 20;
  ctx->stage = 2;
  ctx->section = 3;
  digits_set(sc->socre, 9, 45678);
  digits_set(sc->point, 6, 981200);
  sc->left = 2;
  sc->hp = 4;
  sc->mp = 30000;
  ow->combo_lv = 1;
  digits_set(ow->timelimit, 3, 123);
  sc->lv_blade = 1;
  sc->lv_magic = 2;
  sc->lv_charge = 3;
  sc->bomb_charge = 7;
  ow->time_bonus = 11;  // the last clear's bonuses are not "frame" values
  ow->hp_bonus = 22;
  write_score_log_frame_row();
  sc->frame_count = 33;  // not a multiple of 16
  write_score_log_frame_row();
  std::string expect = std::string(kHeader) + "frame,32,20,2,3,45678,981200,2,4,30000,1,123,1,2,3,7,0,0\n";
  EXPECT_EQ(read("ScoreLog/score_log00000.csv"), expect);

  section_clear_score();  // 61500 + 70000 on top of 45678 = 177178
  // The section_clear row carries the current frame, 33, and the new bonuses in place of zeros.
  expect += "section_clear,33,20,2,3,177178,981200,2,4,30000,1,123,1,2,3,7,61500,70000\n";
  EXPECT_EQ(read("ScoreLog/score_log00000.csv"), expect);
}

// With the option off nothing is created, and with it on but never opened, rows are dropped
// without making a file.
TEST_F(ScoreLog, NothingIsWrittenWhileTheLogIsOff) {
  wa_score()->frame_count = 0;
  write_score_log_frame_row();
  section_clear_score();
  EXPECT_TRUE(fixtures::ListDir(".").empty());

  // On but not opened: rows are dropped without a file.
  g_launch_options.score_log = 1;
  write_score_log_frame_row();
  section_clear_score();
  EXPECT_TRUE(fixtures::ListDir(".").empty());
}

// A plain file named ScoreLog takes the folder's place. The open returns -1 and prints one line
// naming the log path, later rows do nothing and the file keeps its text.
TEST_F(ScoreLog, AFolderThatCannotBeMadeOnlyLosesTheLog) {
  g_launch_options.score_log = 1;
  ASSERT_TRUE(fixtures::WriteFile("ScoreLog", "a file in the folder's place"));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(open_score_log(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "open_score_log : ファイルを開けませんでした。[ScoreLog/score_log00000.csv]\n");
  EXPECT_FALSE(score_log_is_open());
  write_score_log_frame_row();
  section_clear_score();
  EXPECT_EQ(read("ScoreLog"), "a file in the folder's place");
}

// With every name of the series taken, in whatever case, the line names
// the folder and why; nothing is made or overwritten.
TEST_F(ScoreLog, EveryNameTakenIsSaidWithTheFolder) {
  g_launch_options.score_log = 1;
  // seq with %05g and touch make SCORE_LOG00000.CSV through SCORE_LOG99999.CSV, all in upper case;
  // the command needs a POSIX shell with seq and xargs.
  ASSERT_EQ(std::system("mkdir ScoreLog && cd ScoreLog && seq -f 'SCORE_LOG%05g.CSV' 0 99999 | xargs touch"), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(open_score_log(), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "open_score_log : ファイルを開けませんでした。ファイル名に空きがありません。[ScoreLog]\n");
  EXPECT_FALSE(score_log_is_open());
  EXPECT_EQ(fixtures::ListDir("ScoreLog").size(), 100000u);
  EXPECT_EQ(read("ScoreLog/SCORE_LOG99999.CSV"), "");
}

}  // namespace
