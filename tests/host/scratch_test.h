// A test that runs in its own fresh scratch folder, optionally with the core
// log open there, and goes back to the old working folder at the end.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e_util.h"
#include "host/corelog.h"

namespace e2e {

// The core-log text written so far (the log is closed and opened again, so
// the next call reads only what follows).
inline std::string take_core_log() {
  close_nimb_log();
  std::string text = read_file(NIMB_CORE_LOG_NAME);
  open_nimb_log();
  return text;
}

class ScratchFolderTest : public ::testing::Test {
 protected:
  // The folder is "host_<prefix><test name>" under the build folder.
  explicit ScratchFolderTest(const char* prefix, bool with_core_log = false)
      : prefix_(prefix), with_core_log_(with_core_log) {}

  // Derived fixtures call these first (SetUp) or last (TearDown); after
  // SetUp they check HasFatalFailure().
  void SetUp() override {
    dir_ = scratch_dir(prefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_FALSE(dir_.empty());
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    if (with_core_log_) {
      ASSERT_EQ(open_nimb_log(), 0);
    }
  }
  void TearDown() override {
    if (with_core_log_) close_nimb_log();
    ASSERT_EQ(chdir(old_), 0);
  }

  std::string dir_;

 private:
  std::string prefix_;
  bool with_core_log_;
  char old_[4096] = {};
};

}  // namespace e2e
