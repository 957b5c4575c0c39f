#include "classlib/logfile.h"

// Before gtest: the platform's stat record must precede <sys/stat.h>.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/common/fixtures.h"


namespace {

std::string ScratchDir() {
  std::string dir = std::string(YELTWIN_BINARY_DIR) + "/scratch_logfile";
  if (!PathIsDirectoryA(dir.c_str())) _mkdir(dir.c_str());
  return dir;
}

// The file's bytes, or "<absent>".
std::string ReadFile(const std::string& path) {
  bool exists = false;
  std::string text = fixtures::ReadFile(path, &exists);
  return exists ? text : "<absent>";
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ = ScratchDir() + "/" + info->name();
    plat_remove(Path(1).c_str());
    plat_remove(Path(2).c_str());
    plat_remove(Path(3).c_str());
  }
  void TearDown() override {
    SetLogFile(nullptr);
    SetErrorLogFile(nullptr);
  }
  std::string Path(int i) const { return base_ + "_" + std::to_string(i) + ".log"; }
  void Name(CLogFile& log, int i, int32_t level) {
    ASSERT_EQ(log.SetFileName(Path(i).c_str()), 1);
    log.SetLevel(level);
  }

  std::string base_;
};

TEST_F(LogFileTest, LevelsChooseTheLines) {
  struct Case {
    int32_t level;
    const char* expected;
  } cases[] = {
      {0, "<absent>"},
      {1, "info 1\n[error] error 2\n"},
      {2, "info 1\n[error] error 2\n"},
      {3, "info 1\n[error] error 2\ndebug 3\n"},
      {4, "[error] error 2\n"},
      {-1, "[error] error 2\n"},
  };
  for (const Case& c : cases) {
    plat_remove(Path(1).c_str());
    CLogFile log;
    Name(log, 1, c.level);
    SetLogFile(&log);
    SetErrorLogFile(&log);
    PrintLog("info %d\n", 1);
    PrintErrorLog("error %d\n", 2);
    PrintDebugLog("debug %d\n", 3);
    log.Close();
    EXPECT_EQ(ReadFile(Path(1)), c.expected) << "level " << c.level;
  }
}

TEST_F(LogFileTest, ErrorLinesCarryThePrefixAndTextUnchanged) {
  CLogFile log;
  Name(log, 1, 1);
  WriteErrorToLog(&log, "abc\n");
  WriteErrorToLog(&log, "%s : %s\n", "CDShowControl::Stop", "停止できませんでした。");
  log.Close();
  EXPECT_EQ(ReadFile(Path(1)), "[error] abc\n[error] CDShowControl::Stop : 停止できませんでした。\n");
  WriteErrorToLog(nullptr, "ignored\n");
}

TEST_F(LogFileTest, InfoAndErrorLogsAreSeparate) {
  CLogFile info, error;
  Name(info, 1, 1);
  Name(error, 2, 1);
  SetLogFile(&info);
  SetErrorLogFile(&error);
  PrintLog("設定ファイル\n");
  PrintErrorLog("失敗\n");
  info.Close();
  error.Close();
  EXPECT_EQ(ReadFile(Path(1)), "設定ファイル\n");
  EXPECT_EQ(ReadFile(Path(2)), "[error] 失敗\n");
}

TEST_F(LogFileTest, NothingWithoutAnInstalledLog) {
  CLogFile log;
  Name(log, 1, 3);
  PrintLog("a\n");
  PrintErrorLog("b\n");
  PrintDebugLog("c\n");
  EXPECT_EQ(ReadFile(Path(1)), "<absent>");
  EXPECT_EQ(log.IsOpen(), 0);
}

TEST_F(LogFileTest, FileIsCreatedByTheFirstLineAndEmptiedThen) {
  FILE* f = plat_fopen(Path(1).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("left over from the last run\n", f);
  std::fclose(f);

  CLogFile log;
  Name(log, 1, 1);
  SetLogFile(&log);
  EXPECT_EQ(log.IsOpen(), 0);
  EXPECT_EQ(ReadFile(Path(1)), "left over from the last run\n");
  PrintLog("first\n");
  // Each line is flushed: readable while the log stays open.
  EXPECT_EQ(ReadFile(Path(1)), "first\n");
  PrintLog("second\n");
  EXPECT_EQ(ReadFile(Path(1)), "first\nsecond\n");
}

TEST_F(LogFileTest, FailedCreationSwitchesTheLogOffForGood) {
  std::string dir = base_ + "_missing";
  std::string path = dir + "/x.log";
  plat_remove(path.c_str());
  plat_remove(dir.c_str());
  CLogFile log;
  ASSERT_EQ(log.SetFileName(path.c_str()), 1);
  log.SetLevel(1);
  SetLogFile(&log);
  SetErrorLogFile(&log);
  PrintLog("dropped\n");
  EXPECT_EQ(log.GetLevel(), 0);
  EXPECT_EQ(log.GetFileName(), nullptr);
  ASSERT_EQ(_mkdir(dir.c_str()), 0);
  PrintLog("later\n");
  PrintErrorLog("later\n");
  EXPECT_EQ(ReadFile(path), "<absent>");
  EXPECT_EQ(log.Open(), 0);
  plat_remove(dir.c_str());
}

TEST_F(LogFileTest, NewNameTakesEffectAfterClose) {
  CLogFile log;
  Name(log, 1, 1);
  SetLogFile(&log);
  PrintLog("one\n");
  ASSERT_EQ(log.SetFileName(Path(2).c_str()), 1);
  PrintLog("two\n");
  EXPECT_EQ(ReadFile(Path(1)), "one\ntwo\n");
  EXPECT_EQ(ReadFile(Path(2)), "<absent>");
  // Close drops name and level, but the log stays installed.
  log.Close();
  EXPECT_EQ(log.GetLevel(), 0);
  PrintLog("off\n");
  Name(log, 2, 1);
  PrintLog("three\n");
  log.Close();
  EXPECT_EQ(ReadFile(Path(1)), "one\ntwo\n");
  EXPECT_EQ(ReadFile(Path(2)), "three\n");
}

TEST_F(LogFileTest, DestroyedLogIsHarmlessToWriteThrough) {
  // Objects destroyed after the logs at exit may still print; ASan reports a
  // use after free if a destroyed log stays installed.
  CLogFile* both = new CLogFile;
  Name(*both, 1, 3);
  SetLogFile(both);
  SetErrorLogFile(both);
  PrintLog("before\n");
  delete both;
  PrintLog("after\n");
  PrintErrorLog("after\n");
  PrintDebugLog("after\n");
  EXPECT_EQ(ReadFile(Path(1)), "before\n");

  // Destroying a log uninstalls only itself.
  CLogFile error;
  Name(error, 2, 1);
  SetErrorLogFile(&error);
  CLogFile* info = new CLogFile;
  Name(*info, 3, 1);
  SetLogFile(info);
  {
    CLogFile unrelated;
    Name(unrelated, 1, 1);
  }
  PrintLog("info kept\n");
  EXPECT_EQ(ReadFile(Path(3)), "info kept\n");
  delete info;
  PrintLog("info gone\n");
  PrintErrorLog("still here\n");
  error.Close();
  EXPECT_EQ(ReadFile(Path(2)), "[error] still here\n");
  EXPECT_EQ(ReadFile(Path(3)), "info kept\n");
}

}  // namespace
