#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "scratch_test.h"
#include "host/corelog.h"

namespace {

// Runs each test in its own scratch folder.
class CoreLog : public e2e::ScratchFolderTest {
 protected:
  CoreLog() : ScratchFolderTest("corelog_") {}
  void SetUp() override {
    ScratchFolderTest::SetUp();
    core_log_reset_once_flags();
  }
  void TearDown() override {
    close_nimb_log();
    ScratchFolderTest::TearDown();
  }
  std::string log() { return e2e::read_file("nimb_core.log"); }
};

TEST_F(CoreLog, WritesOnlyWhileOpenAndFlushesAtOnce) {
  core_log("before %d\n", 1);
  ASSERT_EQ(open_nimb_log(), 0);
  core_log("line %d [%s]\n", 7, "x");
  EXPECT_EQ(log(), "line 7 [x]\n");  // already on disk
  close_nimb_log();
  core_log("after\n");
  EXPECT_EQ(log(), "line 7 [x]\n");
}

TEST_F(CoreLog, OnceFlagsLastTheRunAndAreSetWhileClosed) {
  core_log_once(6, "never written\n");  // log closed: flag set anyway
  ASSERT_EQ(open_nimb_log(), 0);
  core_log_once(4, "stack_push : stack over flow.stack = %X\n", 255);
  core_log_once(4, "stack_push : again\n");
  core_log_once(5, "敵弾の種別が不正です。type=%d\n", 20);
  core_log_once(5, "ボス弾の種別が不正です。type=%d\n", 21);  // shares number 5
  core_log_once(6, "draw_blade\n");
  core_log_once(8, "out of range\n");
  core_log_once(-1, "out of range\n");
  close_nimb_log();
  EXPECT_EQ(log(), "stack_push : stack over flow.stack = FF\n敵弾の種別が不正です。type=20\n");
}

TEST_F(CoreLog, OpeningClearsOnlyTheFirstFourFlags) {
  ASSERT_EQ(open_nimb_log(), 0);
  core_log_once(1, "one\n");
  core_log_once(4, "four\n");
  ASSERT_EQ(open_nimb_log(), 0);  // a second core entry
  core_log_once(1, "one again\n");
  core_log_once(4, "four again\n");
  close_nimb_log();
  EXPECT_EQ(log(), "one again\n");
}

TEST_F(CoreLog, NumberedPathFindsTheFirstFreeName) {
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "ScoreLog", "score_log", "csv"), NUMBERED_PATH_NO_FOLDER);
  EXPECT_STREQ(out, "ScoreLog/score_log00000.csv");

  ASSERT_EQ(mkdir("ScoreLog", 0755), 0);
  e2e::write_file("ScoreLog/score_log00000.csv", "a");
  e2e::write_file("ScoreLog/score_log00001.csv", "b");
  EXPECT_EQ(make_numbered_path(out, "ScoreLog", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "ScoreLog/score_log00002.csv");
  EXPECT_EQ(make_numbered_path(out, "ScoreLog/", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "ScoreLog/score_log00002.csv");

  unlink("ScoreLog/score_log00000.csv");  // a gap is taken first
  EXPECT_EQ(make_numbered_path(out, "./ScoreLog", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "./ScoreLog/score_log00000.csv");

  // A plain file named like the folder is no folder.
  e2e::write_file("ClearLog", "");
  EXPECT_EQ(make_numbered_path(out, "ClearLog", "ClearLog", "log"), NUMBERED_PATH_NO_FOLDER);
}

TEST_F(CoreLog, AnExistingNameIsTakenEvenWhenItCannotBeRead) {
  ASSERT_EQ(mkdir("InputData", 0755), 0);
  // A folder under the name cannot be read as a file, but it exists.
  ASSERT_EQ(mkdir("InputData/inputdata00000.dat", 0755), 0);
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "InputData", "inputdata", "dat"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "InputData/inputdata00001.dat");
}

TEST_F(CoreLog, AllNamesTakenIsAFailureAndNoName) {
  ASSERT_EQ(mkdir("Full", 0755), 0);
  ASSERT_EQ(std::system("cd Full && seq -f 'f%05g.x' 0 99999 | xargs touch"), 0);
  char out[NUMBERED_PATH_SIZE] = "junk";
  EXPECT_EQ(make_numbered_path(out, "Full", "f", "x"), NUMBERED_PATH_ALL_TAKEN);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(std::system("rm -rf Full"), 0);
}

}  // namespace
