// Numbered file names: the first free name of a series.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/numbered_path.h"
#include "scratch_test.h"

namespace {

// Runs each test in its own scratch folder.
class NumberedPath : public scratch::ScratchFolderTest {
 protected:
  NumberedPath() : ScratchFolderTest("numbered_") {}
};

TEST_F(NumberedPath, FindsTheFirstFreeName) {
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "ScoreLog", "score_log", "csv"), NUMBERED_PATH_NO_FOLDER);
  EXPECT_STREQ(out, "ScoreLog/score_log00000.csv");

  ASSERT_EQ(mkdir("ScoreLog", 0755), 0);
  fixtures::WriteFile("ScoreLog/score_log00000.csv", "a");
  fixtures::WriteFile("ScoreLog/score_log00001.csv", "b");
  EXPECT_EQ(make_numbered_path(out, "ScoreLog", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "ScoreLog/score_log00002.csv");
  EXPECT_EQ(make_numbered_path(out, "ScoreLog/", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "ScoreLog/score_log00002.csv");

  unlink("ScoreLog/score_log00000.csv");  // a gap is taken first
  EXPECT_EQ(make_numbered_path(out, "./ScoreLog", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "./ScoreLog/score_log00000.csv");

  // A plain file named like the folder is no folder.
  fixtures::WriteFile("ClearLog", "");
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
TEST_F(NumberedPath, AnExistingNameIsTakenEvenWhenItCannotBeRead) {
  ASSERT_EQ(mkdir("InputData", 0755), 0);
  fixtures::WriteFile("InputData/inputdata00000.dat", "readable");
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

// A name is taken by any entry under it in any letter case: a file named
// in capitals, a link that leads nowhere. The search goes on past them.
TEST_F(NumberedPath, NamesInAnyCaseAndLinksAreTaken) {
  ASSERT_EQ(mkdir("ScoreLog", 0755), 0);
  fixtures::WriteFile("ScoreLog/SCORE_LOG00000.CSV", "a");
  fixtures::WriteFile("ScoreLog/Score_Log00001.csv", "b");
  ASSERT_EQ(symlink("nowhere", "ScoreLog/score_log00002.csv"), 0);
  ASSERT_EQ(symlink("SCORE_LOG00000.CSV", "ScoreLog/score_log00003.csv"), 0);
  fixtures::WriteFile("ScoreLog/score_log00005.csv", "c");
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "ScoreLog", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "ScoreLog/score_log00004.csv");
  // The folder itself is found in any case, as every path is.
  EXPECT_EQ(make_numbered_path(out, "SCORELOG", "score_log", "csv"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "SCORELOG/score_log00004.csv");
}

// With a second extension, a number is free only when both names are.
TEST_F(NumberedPath, APairNeedsBothNamesFree) {
  ASSERT_EQ(mkdir("ClearLog", 0755), 0);
  fixtures::WriteFile("ClearLog/ClearLog00000.log", "");
  fixtures::WriteFile("ClearLog/ClearLog00001.png", "");
  ASSERT_EQ(symlink("nowhere", "ClearLog/CLEARLOG00002.PNG"), 0);
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "./ClearLog", "ClearLog", "log"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "./ClearLog/ClearLog00001.log");
  EXPECT_EQ(make_numbered_path_pair(out, "./ClearLog", "ClearLog", "log", "png"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "./ClearLog/ClearLog00003.log");
  EXPECT_EQ(first_free_number("ClearLog", "ClearLog", "png", "log"), 3);
  EXPECT_EQ(first_free_number("ClearLog", "ClearLog", "png"), 0);
}

// Every name but the last taken, each in capitals: the last is found (a
// search that read the folder for each of them took hours).
TEST_F(NumberedPath, TheLastNameFoundPastAHundredThousandInCapitals) {
  ASSERT_EQ(mkdir("InputData", 0755), 0);
  ASSERT_EQ(std::system("cd InputData && seq -f 'INPUTDATA%05g.DAT' 0 99998 | xargs touch"), 0);
  char out[NUMBERED_PATH_SIZE];
  EXPECT_EQ(make_numbered_path(out, "InputData", "inputdata", "dat"), NUMBERED_PATH_OK);
  EXPECT_STREQ(out, "InputData/inputdata99999.dat");
  ASSERT_EQ(std::system("rm -rf InputData"), 0);
}

TEST_F(NumberedPath, AllNamesTakenIsAFailureAndNoName) {
  ASSERT_EQ(mkdir("Full", 0755), 0);
  ASSERT_EQ(std::system("cd Full && seq -f 'f%05g.x' 0 99999 | xargs touch"), 0);
  char out[NUMBERED_PATH_SIZE] = "junk";
  EXPECT_EQ(make_numbered_path(out, "Full", "f", "x"), NUMBERED_PATH_ALL_TAKEN);
  EXPECT_STREQ(out, "");
  ASSERT_EQ(std::system("rm -rf Full"), 0);
}

}  // namespace
