// Zeroed records in a scratch folder with the core log open, for the scene
// tests that drive one step at a time.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/cmdline.h"
#include "host/corelog.h"
#include "records/records.h"
#include "tests/common/fixtures.h"

// Gives each scene test its own emptied scratch folder as the working directory, with the core log
// open and the records and launch options zeroed; TearDown closes the log, zeroes the records
// again and returns to the saved folder. The transfer queues point into arrays the fixture owns,
// so they last as long as the test.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::string(YELTWIN_BINARY_DIR) + "/test_scratch/scene_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removing and then recreating the folder leaves it empty even when an earlier run of the same
    // test left files there.
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str()), 0);
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_EQ(open_nimb_log(), 0);
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    std::memset(&g_launch_options, 0, sizeof g_launch_options);
    wa_stage()->sprite_base = 64;
    wa_video()->pal_transfer_queue = pal_queue_;
    wa_video()->sp_transfer_queue = sp_queue_;
    wa_settings()->max_pal_transfer_sets = PAL_TRANSFER_CAPACITY;
    wa_settings()->max_sp_transfer_sets = SP_TRANSFER_CAPACITY;
  }
  void TearDown() override {
    close_nimb_log();
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    // Going back to the saved folder keeps later tests' relative paths out of this scratch folder.
    ASSERT_EQ(chdir(old_), 0);
  }
  std::string core_log_text() { return fixtures::ReadFile("nimb_core.log"); }
  // A press edge, as the input latch gives it for one frame.
  void press(int32_t input_state::*edge) {
    // Resetting the whole record drops the edges and directions of any earlier press, so only this
    // one member is 1.
    input_state keep{};
    *wa_input() = keep;
    wa_input()->*edge = 1;
  }
  void direction_press(int32_t direction) {
    *wa_input() = input_state{};
    wa_input()->direction = direction;
    // A count of 1 marks the first frame of the direction, which counts as a new press rather than
    // a hold.
    wa_input()->direction_count = 1;
  }
  std::string dir_;
  char old_[4096];
  transfer_set pal_queue_[PAL_TRANSFER_CAPACITY];
  transfer_set sp_queue_[SP_TRANSFER_CAPACITY];
};
