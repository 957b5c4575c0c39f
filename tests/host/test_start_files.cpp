// The first file a start could not read or write, and the line that says so.
#include "host/start_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/corelog.h"
#include "host/resource_settings.h"
#include "tests/host/scratch_test.h"

namespace {

// The advice that ends every "cannot read" line; a "cannot write" line ends with kWriteAdvice
// instead, which asks for a folder the game may write to.
const std::string kReadAdvice = "; start the game in the folder that holds resources/, or with scripts/play.sh\n";
const std::string kWriteAdvice =
    "; start the game in a folder it may write to that holds resources/, or with scripts/play.sh\n";

// The first noted failure is kept between calls until cleared, so each test starts and ends with
// it cleared. TearDown also frees the resource settings and closes the core log, which the tests
// below load and open.
class StartFiles : public scratch::ScratchFolderTest {
 protected:
  StartFiles() : ScratchFolderTest("start_files_") {}
  void SetUp() override {
    ScratchFolderTest::SetUp();
    clear_start_file_failure();
  }
  void TearDown() override {
    clear_start_file_failure();
    free_resource_settings();
    close_nimb_log();
    ScratchFolderTest::TearDown();
  }
};

// Each row clears, notes its files in order, then checks the line and the first path. The rows
// show the rules: only the first non-null path counts, error 0 adds no parenthesis, a reason text
// is shown instead of the error's message, and the use picks the verb and the advice.
TEST_F(StartFiles, LineNamesTheFirstFileNoted) {
  struct note {
    const char* path;
    start_file_use use;
    int error;
    const char* reason;
  };
  struct row {
    const char* name;
    std::vector<note> notes;
    std::string first;  // the file noted
    std::string line;
  };
  const std::vector<row> rows = {
      {"nothing noted", {}, "", "yeltwin: the game could not start; nimb_core.log says why\n"},
      {"a file not read",
       {{"resources/Win/RES.cnf", START_FILE_READ, ENOENT, nullptr}},
       "resources/Win/RES.cnf",
       "yeltwin: cannot read resources/Win/RES.cnf (No such file or directory)" + kReadAdvice},
      {"no reason",
       {{"resources/Win/RES.cnf", START_FILE_READ, 0, nullptr}},
       "resources/Win/RES.cnf",
       "yeltwin: cannot read resources/Win/RES.cnf" + kReadAdvice},
      {"a text before the error's",
       {{"resources/Win/RES.cnf", START_FILE_READ, EFBIG, "larger than 9 bytes"}},
       "resources/Win/RES.cnf",
       "yeltwin: cannot read resources/Win/RES.cnf (larger than 9 bytes)" + kReadAdvice},
      {"a file not written",
       {{"nimb_core.log", START_FILE_WRITE, EACCES, nullptr}},
       "nimb_core.log",
       "yeltwin: cannot write nimb_core.log (Permission denied)" + kWriteAdvice},
      // The failure that stopped the start is the first; what failed after it is not.
      {"the first of two",
       {{"nimb_core.log", START_FILE_WRITE, 0, nullptr}, {"resources/Win/RES.cnf", START_FILE_READ, 0, "x"}},
       "nimb_core.log",
       "yeltwin: cannot write nimb_core.log" + kWriteAdvice},
      {"a null path is no note",
       {{nullptr, START_FILE_WRITE, 0, "x"}, {"a.cnf", START_FILE_READ, 0, nullptr}},
       "a.cnf",
       "yeltwin: cannot read a.cnf" + kReadAdvice},
      // Shift-JIS bytes of the path, UTF-8 on the terminal.
      {"a Shift-JIS path",
       {{"データ/RES.cnf", START_FILE_READ, 0, nullptr}},
       "データ/RES.cnf",
       "yeltwin: cannot read \xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/RES.cnf" + kReadAdvice},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    // Without this clear, the previous row's note would stay the first and win over this row's
    // notes.
    clear_start_file_failure();
    for (const note& n : c.notes) note_start_file_failure(n.path, n.use, n.error, n.reason);
    EXPECT_EQ(start_failure_line(), c.line);
    EXPECT_EQ(first_failed_start_file(), c.first);
  }
}

// Clearing both forgets the noted file and lets the next note become the first again.
TEST_F(StartFiles, ClearForgetsTheFile) {
  note_start_file_failure("resources/Win/RES.cnf", START_FILE_READ, 0);
  EXPECT_STREQ(first_failed_start_file(), "resources/Win/RES.cnf");
  clear_start_file_failure();
  EXPECT_STREQ(first_failed_start_file(), "");
  note_start_file_failure("resources/Win/RES_XVI.cnf", START_FILE_READ, 0);
  EXPECT_STREQ(first_failed_start_file(), "resources/Win/RES_XVI.cnf");
}

// load_resource_settings returns -1 and notes its path when the file is missing, is a folder or is
// over the size limit; an empty file still loads (0) and notes nothing.
TEST_F(StartFiles, ResourceSettingsNoteTheFileTheyCannotRead) {
  struct row {
    const char* name;
    std::string setup;  // "missing", "folder", "large" or "empty"
    std::string line;   // "" when nothing is noted
  };
  const std::string path = "resources/Win/RES.cnf";
  const row rows[] = {
      {"missing", "missing", "yeltwin: cannot read " + path + " (No such file or directory)" + kReadAdvice},
      {"a folder", "folder", "yeltwin: cannot read " + path + " (Is a directory)" + kReadAdvice},
      {"too large", "large", "yeltwin: cannot read " + path + " (larger than 262144 bytes)" + kReadAdvice},
      {"empty but read", "empty", ""},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    clear_start_file_failure();
    // The "missing" row relies on the folder holding no RES.cnf, so every row starts from a fresh
    // resources/Win.
    ASSERT_EQ(fixtures::FreshDir("resources/Win"), "resources/Win");
    if (c.setup == "folder") {
      ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    } else if (c.setup == "large") {
      // One byte over RESOURCE_SETTINGS_MAX_BYTES; the expected line shows that limit as 262144
      // bytes.
      ASSERT_TRUE(fixtures::WriteFile(path, std::string(RESOURCE_SETTINGS_MAX_BYTES + 1, '\n')));
    } else if (c.setup == "empty") {
      ASSERT_TRUE(fixtures::WriteFile(path, ""));
    }
    EXPECT_EQ(load_resource_settings(path.c_str()), c.line.empty() ? 0 : -1);
    EXPECT_STREQ(first_failed_start_file(), c.line.empty() ? "" : path.c_str());
    if (!c.line.empty()) {
      EXPECT_EQ(start_failure_line(), c.line);
    }
  }
}

// A folder named like the log makes the open fail with "Is a directory", noted as a write of
// nimb_core.log.
TEST_F(StartFiles, CoreLogNotesTheFileItCannotWrite) {
  ASSERT_EQ(::mkdir(NIMB_CORE_LOG_NAME, 0755), 0);
  EXPECT_EQ(open_nimb_log(), -1);
  EXPECT_EQ(start_failure_line(), "yeltwin: cannot write nimb_core.log (Is a directory)" + kWriteAdvice);
  // An opened log notes nothing.
  clear_start_file_failure();
  // With the folder gone the open succeeds, and the check below shows that it left no note.
  ASSERT_EQ(::rmdir(NIMB_CORE_LOG_NAME), 0);
  EXPECT_EQ(open_nimb_log(), 0);
  EXPECT_STREQ(first_failed_start_file(), "");
}

}  // namespace
