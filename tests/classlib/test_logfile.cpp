// The info and error logs: their lines and their bounds.
#include "classlib/logfile.h"

// Before gtest: the platform's stat record must precede <sys/stat.h>.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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
  // One log, the first file, as both the info and the error log.
  void InstallAsBoth(CLogFile& log, int32_t level) {
    Name(log, 1, level);
    SetLogFile(&log);
    SetErrorLogFile(&log);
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
  Name(log, 1, LOG_LEVEL_INFO);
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
  Name(log, 1, LOG_LEVEL_DEBUG);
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
  Name(log, 1, LOG_LEVEL_INFO);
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
  log.SetLevel(LOG_LEVEL_INFO);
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

// The program removes the logs at start and creates each with its first
// line: a link put in the log's place in between (here by the test, where
// another process could) is not written through. A hard link loses the
// name to the log; a symbolic link keeps it, and the log stays off and says
// so on standard output. The file outside keeps its bytes.
TEST_F(LogFileTest, LinkPutInPlaceBeforeTheFirstLineIsNotWrittenThrough) {
  // Beside the logs, on their file system, as a hard link needs.
  const std::string outside = base_ + "_outside";
  fixtures::RemoveTree(outside);
  ASSERT_EQ(_mkdir(outside.c_str()), 0);
  const std::string target = outside + "/kept.txt";
  const struct {
    const char* what;
    std::function<int(const char*, const char*)> make;
    std::string out;  // on standard output
    std::string log;  // in the log's file
  } cases[] = {
      {"hard link", ::link, "", "first\n[error] second\n"},
      {"symbolic link", ::symlink,
       "CLogFile::Open : ログファイルを開けませんでした。通常のファイルではありません。[" + Path(1) + "]\n",
       "outside\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(fixtures::WriteFile(target, "outside\n"));
    ASSERT_TRUE(fixtures::WriteFile(Path(1), "last run\n"));
    CLogFile log;
    Name(log, 1, LOG_LEVEL_INFO);
    SetLogFile(&log);
    SetErrorLogFile(&log);
    EXPECT_EQ(plat_remove(Path(1).c_str()), 0);
    ASSERT_EQ(c.make(target.c_str(), Path(1).c_str()), 0);
    ::testing::internal::CaptureStdout();
    PrintLog("first\n");
    PrintErrorLog("second\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
    log.Close();
    EXPECT_EQ(ReadFile(Path(1)), c.log);
    EXPECT_EQ(ReadFile(target), "outside\n");
    EXPECT_EQ(fixtures::ListDir(outside), std::vector<std::string>{"kept.txt"});
    plat_remove(Path(1).c_str());
  }
  fixtures::RemoveTree(outside);
}

TEST_F(LogFileTest, NewNameTakesEffectAfterClose) {
  CLogFile log;
  Name(log, 1, LOG_LEVEL_INFO);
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
  Name(log, 2, LOG_LEVEL_INFO);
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

// A log's texts past their thousandth copy are left out.
const std::string kNoteHead = "[error] CLogFile::Write : 同じ行が1000回書かれたため、これ以降は書きません。[";
const std::string kManyNote =
    "[error] CLogFile::Write : 行の種類が1024種類を超えたため、これ以降の新しい行は書きません。\n";

std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

std::string LeftOutLine(int count) {
  return "[error] CLogFile::Close : 書かなかった行は合わせて" + std::to_string(count) + "行です。\n";
}

TEST_F(LogFileTest, RepeatedTextStopsAfterItsThousandthCopy) {
  CLogFile log;
  Name(log, 1, LOG_LEVEL_INFO);
  SetErrorLogFile(&log);
  for (int i = 0; i < 1500; ++i) PrintErrorLog("CDGControlBody::DrawSprite : 失敗\n");
  const std::string kept =
      Repeat("[error] CDGControlBody::DrawSprite : 失敗\n", 1000) + kNoteHead + "CDGControlBody::DrawSprite : 失敗]\n";
  // Flushed as it goes: the note is there before the log closes.
  EXPECT_EQ(ReadFile(Path(1)), kept);
  log.Close();
  EXPECT_EQ(ReadFile(Path(1)), kept + LeftOutLine(500));
}

TEST_F(LogFileTest, EachTextIsCountedOnItsOwnAndOrderIsKept) {
  CLogFile log;
  InstallAsBoth(log, LOG_LEVEL_INFO);
  // Per turn: one fixed error text, an error text whose number alternates,
  // and the same alternating text as an info line, which counts apart.
  for (int i = 0; i < 2400; ++i) {
    PrintErrorLog("%s", "get\n");
    PrintErrorLog("draw %d\n", i % 2);
    PrintLog("draw %d\n", i % 2);
  }
  log.Close();
  auto draws = [](int i) {
    const std::string text = "draw " + std::to_string(i % 2) + "\n";
    return "[error] " + text + text;
  };
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "[error] get\n" + draws(i);
  // "get" has its thousand; each "draw" text has 500 and gets its thousand
  // at turns 1998 and 1999.
  expected += kNoteHead + "get]\n";
  for (int i = 1000; i < 2000; ++i) expected += draws(i);
  expected += kNoteHead + "draw 0]\n" + kNoteHead + "draw 0]\n";
  expected += kNoteHead + "draw 1]\n" + kNoteHead + "draw 1]\n";
  EXPECT_EQ(ReadFile(Path(1)), expected + LeftOutLine(1400 + 4 * 200));
}

TEST_F(LogFileTest, CountsStartAnewWithEachFile) {
  CLogFile log;
  SetErrorLogFile(&log);
  for (int file = 1; file <= 2; ++file) {
    Name(log, file, 1);
    for (int i = 0; i < 1001; ++i) PrintErrorLog("again\n");
    log.Close();
    EXPECT_EQ(ReadFile(Path(file)), Repeat("[error] again\n", 1000) + kNoteHead + "again]\n" + LeftOutLine(1))
        << "file " << file;
  }
  // A log below the limit closes without a count.
  Name(log, 3, LOG_LEVEL_INFO);
  for (int i = 0; i < 1000; ++i) PrintErrorLog("again\n");
  log.Close();
  EXPECT_EQ(ReadFile(Path(3)), Repeat("[error] again\n", 1000));
}

std::string FormatNote(const std::string& format) {
  return "[error] CLogFile::Write : 行の種類が1024種類を超えたため、この書式の新しい行はこれ以降書きません。[" +
         format + "]\n";
}

TEST_F(LogFileTest, NewTextsPastTheTableShareOneCountPerFormat) {
  CLogFile log;
  Name(log, 1, LOG_LEVEL_INFO);
  SetErrorLogFile(&log);
  // 1024 texts fill the table; they differ only in the middle.
  std::string expected;
  for (int i = 0; i < 1024; ++i) {
    PrintErrorLog("text %04d counted\n", i);
    expected += "[error] text " + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) + " counted\n";
  }
  // The next thousand new texts of one format are written, then its new
  // ones are left out.
  for (int i = 0; i < 1100; ++i) {
    PrintErrorLog("late %d\n", i);
    if (i < 1000) expected += "[error] late " + std::to_string(i) + "\n";
  }
  expected += FormatNote("late %d");
  // A later failure of another writer still reaches the log.
  for (int i = 0; i < 3; ++i) PrintErrorLog("sheet missing [%s]\n", "st1");
  expected += Repeat("[error] sheet missing [st1]\n", 3);
  // Texts of the table keep their own counts.
  PrintErrorLog("text %04d counted\n", 7);
  expected += "[error] text 0007 counted\n";
  log.Close();
  EXPECT_EQ(ReadFile(Path(1)), expected + LeftOutLine(100));
}

TEST_F(LogFileTest, PastTheFormatsEveryNewTextSharesOneLastCount) {
  CLogFile log;
  Name(log, 1, LOG_LEVEL_INFO);
  SetErrorLogFile(&log);
  std::string expected;
  for (int i = 0; i < 1024; ++i) {
    PrintErrorLog("text %d\n", i);
    expected += "[error] text " + std::to_string(i) + "\n";
  }
  // "text %d" took the first of the 256 formats' counts; 255 more formats
  // of four texts each take the rest.
  PrintErrorLog("text %d\n", 1024);
  expected += "[error] text 1024\n";
  std::vector<std::string> formats;
  for (int f = 0; f < 255 + 2; ++f) formats.push_back("writer " + std::to_string(f) + ": %d\n");
  for (int f = 0; f < 255; ++f) {
    for (int i = 0; i < 4; ++i) {
      PrintErrorLog(formats[f].c_str(), i);
      expected += "[error] writer " + std::to_string(f) + ": " + std::to_string(i) + "\n";
    }
  }
  // Two further formats share the last count: 600 texts each, 1000 written.
  for (int f = 255; f < 257; ++f) {
    for (int i = 0; i < 600; ++i) {
      PrintErrorLog(formats[f].c_str(), i);
      if ((f - 255) * 600 + i < 1000)
        expected += "[error] writer " + std::to_string(f) + ": " + std::to_string(i) + "\n";
    }
  }
  expected += kManyNote;
  // The formats that have a count keep it.
  PrintErrorLog(formats[0].c_str(), 99);
  expected += "[error] writer 0: 99\n";
  log.Close();
  EXPECT_EQ(ReadFile(Path(1)), expected + LeftOutLine(200));
}

// A line written in pieces counts once, as the text up to its line feed,
// and is written whole or not at all; a text of two lines counts two.
TEST_F(LogFileTest, LinesAreCountedWholeHoweverTheyAreWritten) {
  // The settings parser's three pieces of one key line.
  auto key_line = [](int value) {
    PrintLog("Key = [%s], value = [%d]", "SE_VOLUME", value);
    PrintLog(", parsed[%d]", value);
    PrintLog(" ... OK\n");
  };
  auto key_text = [](int value) {
    return "Key = [SE_VOLUME], value = [" + std::to_string(value) + "], parsed[" + std::to_string(value) + "] ... OK\n";
  };
  std::string distinct;
  for (int i = 0; i < 1001; ++i) distinct += key_text(i);
  const std::string same =
      Repeat(key_text(7), 1000) + kNoteHead + key_text(7).substr(0, key_text(7).size() - 1) + "]\n" + LeftOutLine(500);
  // clang-format off
  struct Case {
    const char* name;
    std::function<void()> write;
    std::string expected;
  } cases[] = {
      {"1001 different key lines", [&] { for (int i = 0; i < 1001; ++i) key_line(i); }, distinct},
      {"1500 equal key lines", [&] { for (int i = 0; i < 1500; ++i) key_line(7); }, same},
      {"an error line inside an info line",
       [] {
         PrintLog("Key = [%s], value = [%s]", "K", "1");
         PrintErrorLog("unknown key\n");
         PrintLog(" ... ERROR\n");
       },
       "Key = [K], value = [1][error] unknown key\n ... ERROR\n"},
      {"two lines in one text", [] { for (int i = 0; i < 1001; ++i) PrintErrorLog("a\nb\n"); },
       Repeat("[error] a\nb\n", 1000) + kNoteHead + "a]\n" + kNoteHead + "b]\n" + LeftOutLine(2)},
      {"a text without its line feed at the close", [] { PrintLog("first\n"); PrintLog("no feed"); },
       "first\nno feed"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat_remove(Path(1).c_str());
    CLogFile log;
    InstallAsBoth(log, LOG_LEVEL_INFO);
    c.write();
    log.Close();
    EXPECT_EQ(ReadFile(Path(1)), c.expected);
  }
}

// A piece waits until its line is complete, so the file never shows half a
// line; a line longer than the longest that waits is written in parts.
TEST_F(LogFileTest, PiecesWaitForTheirLineFeed) {
  CLogFile log;
  InstallAsBoth(log, LOG_LEVEL_INFO);
  PrintLog("Key = [%s]", "A");
  EXPECT_EQ(ReadFile(Path(1)), "");
  PrintLog(" ... OK\n");
  EXPECT_EQ(ReadFile(Path(1)), "Key = [A] ... OK\n");
  const std::string part(CLogFile::kLongestLine, 'x');
  PrintLog("%s", part.c_str());
  PrintLog("%s", "y\n");
  EXPECT_EQ(ReadFile(Path(1)), "Key = [A] ... OK\n" + part + "y\n");
  log.Close();
}

TEST_F(LogFileTest, LongTextsAndDebugLines) {
  CLogFile log;
  InstallAsBoth(log, LOG_LEVEL_DEBUG);
  const std::string path(700, 'p');
  for (int i = 0; i < 1001; ++i) PrintErrorLog("読み込みに失敗しました。[%s]\n", path.c_str());
  // The debug trace is written whole at level 3, however often it repeats.
  for (int i = 0; i < 1500; ++i) PrintDebugLog("DIControl : 右:%d\n", 0);
  log.Close();
  const std::string text = "読み込みに失敗しました。[" + path + "]";
  EXPECT_EQ(ReadFile(Path(1)), Repeat("[error] " + text + "\n", 1000) + kNoteHead + text + "]\n" +
                                   Repeat("DIControl : 右:0\n", 1500) + LeftOutLine(1));
}

}  // namespace
