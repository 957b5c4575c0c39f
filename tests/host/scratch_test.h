// Scratch folders of the host tests: a fresh folder under the build folder
// for a test's files, a test that runs in its own, optionally with the core
// log open there, and the core log read as it grows.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host/corelog.h"
#include "tests/common/fixtures.h"

namespace scratch {

// A fresh, empty folder "host_<name>" under the build's test_scratch; ""
// when it cannot be made.
inline std::string folder(const std::string& name) {
  return fixtures::FreshDir(std::string(YELTWIN_BINARY_DIR) + "/test_scratch/host_" + name);
}

// The core-log text written so far (the log is closed and opened again, so
// the next call reads only what follows).
inline std::string take_core_log() {
  close_nimb_log();
  std::string text = fixtures::ReadFile(NIMB_CORE_LOG_NAME);
  open_nimb_log();
  return text;
}

class ScratchFolderTest : public ::testing::Test {
 protected:
  // The folder is folder(<prefix><test name>).
  explicit ScratchFolderTest(const char* prefix, bool with_core_log = false)
      : prefix_(prefix), with_core_log_(with_core_log) {}

  // Derived fixtures call these first (SetUp) or last (TearDown); after
  // SetUp they check HasFatalFailure().
  void SetUp() override {
    dir_ = folder(prefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

}  // namespace scratch
