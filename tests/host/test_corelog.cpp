// The core log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/corelog.h"
#include "scratch_test.h"

namespace {

// Runs each test in its own scratch folder.
class CoreLog : public scratch::ScratchFolderTest {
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
  std::string log() { return fixtures::ReadFile("nimb_core.log"); }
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

// The core log replaces an existing file of its name; a name that is
// another file's as well (a hard link, maybe to a file outside) loses only
// this name: the log is a file of its own, and the other file keeps its
// bytes.
TEST_F(CoreLog, AnOldLogOrAHardLinkIsReplaced) {
  fixtures::WriteFile("nimb_core.log", "last run\n");
  ASSERT_EQ(open_nimb_log(), 0);
  core_log("new\n");
  EXPECT_EQ(log(), "new\n");
  close_nimb_log();

  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  fixtures::WriteFile("elsewhere/kept.txt", "outside\n");
  ASSERT_EQ(unlink("nimb_core.log"), 0);
  ASSERT_EQ(link("elsewhere/kept.txt", "nimb_core.log"), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(open_nimb_log(), 0);
  core_log("kept\n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(log(), "kept\n");
  EXPECT_EQ(fixtures::ReadFile("elsewhere/kept.txt"), "outside\n");
}

}  // namespace
