// The core log and numbered file names.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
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

// A socket exists but no one can open it for reading, not even root.
bool make_socket(const char* path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path);
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// A name in the series that exists but cannot be read is skipped, never
// handed out again to be overwritten.
TEST_F(CoreLog, AnExistingNameIsTakenEvenWhenItCannotBeRead) {
  ASSERT_EQ(mkdir("InputData", 0755), 0);
  e2e::write_file("InputData/inputdata00000.dat", "readable");
  // A folder under the name cannot be opened as a file, but it exists.
  ASSERT_EQ(mkdir("InputData/inputdata00001.dat", 0755), 0);
  ASSERT_TRUE(make_socket("InputData/inputdata00002.dat"));
  FILE* probe = std::fopen("InputData/inputdata00002.dat", "rb");
  EXPECT_EQ(probe, nullptr) << "the socket must be unreadable for this test to mean anything";
  if (probe) std::fclose(probe);
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "InputData", "inputdata", "dat"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "InputData/inputdata00003.dat");
  struct stat st;
  ASSERT_EQ(stat("InputData/inputdata00002.dat", &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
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
