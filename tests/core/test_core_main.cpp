#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/stage_tables.h"
#include "core/core_main.h"
#include "core/scenes/ending.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "records/records.h"

namespace {

class CoreMain : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs the tests of this fixture side by side.
    dir_ = std::string(YELTWIN_BINARY_DIR) + "/test_scratch/core_main_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "'").c_str()), 0);
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    ASSERT_EQ(open_nimb_log(), 0);
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    std::memset(&g_launch_options, 0, sizeof g_launch_options);
    g_launch_options.start_stage = 1;
    wa_score()->quit = 1;  // every stage loop ends after its first frame
  }
  void TearDown() override {
    close_nimb_log();
    ASSERT_EQ(chdir(old_), 0);
  }
  std::string log() {
    std::ifstream in("nimb_core.log", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string dir_;
  char old_[4096];
};

TEST_F(CoreMain, StartStageAboveOneRaisesTheDebugFlagOnce) {
  g_launch_options.start_stage = 3;
  g_launch_options.start_power_level = 2;
  wa_settings()->initial_life = 3;
  EXPECT_EQ(exec_stages(), 0);
  EXPECT_EQ(g_launch_options.start_stage, 1);  // the next game starts at stage 1
  EXPECT_EQ(g_launch_options.debug_option, 1);
  EXPECT_EQ(wa_score()->left, 3);
  EXPECT_EQ(wa_score()->hp, 5);
  EXPECT_EQ(wa_score()->mp, 0x8000);
  EXPECT_EQ(wa_score()->lv_blade, 2);
  EXPECT_EQ(wa_score()->lv_charge, 2);
  EXPECT_EQ(exec_stages(), 0);
  EXPECT_EQ(g_launch_options.debug_option, 1);  // stays raised
}

TEST_F(CoreMain, StartStageOutsideOneToSixIsRefusedBeforeUse) {
  const int32_t bad[] = {0, 7, -5, 100000};
  for (int32_t s : bad) {
    g_launch_options.start_stage = s;
    g_launch_options.debug_option = 0;
    EXPECT_EQ(exec_stages(), 0);
    EXPECT_EQ(g_launch_options.debug_option, 0) << s;
    EXPECT_NE(log().find("[ERROR] exec_stages : 開始ステージが不正です。stage=" + std::to_string(s) + "\n"),
              std::string::npos);
  }
}

TEST_F(CoreMain, GameSettingsComeFromTheOptionsAndSurviveTheClear) {
  g_launch_options.no_sound = 1;
  g_launch_options.game_level = 3;
  g_launch_options.xvi = 1;
  fill_game_settings();
  wa_score()->hp = 4;
  wa_stage()->stage = 2;
  wa_video()->enable_reg = 5;
  clear_records_but_settings();
  const game_settings& gs = *wa_settings();
  EXPECT_EQ(gs.max_sp_transfer_sets, 12);
  EXPECT_EQ(gs.max_pal_transfer_sets, 8);
  EXPECT_EQ(gs.no_sound, 1);
  EXPECT_EQ(gs.game_level, 3);
  EXPECT_EQ(gs.initial_life, 3);
  EXPECT_EQ(gs.swap_ab, 0);
  EXPECT_EQ(gs.xvi_mode, 1);
  EXPECT_EQ(wa_score()->hp, 0);
  EXPECT_EQ(wa_stage()->stage, 0);
  EXPECT_EQ(wa_video()->enable_reg, 0);
}

TEST_F(CoreMain, EndingStateIsResetWhateverTheLoad) {
  ending_finished = 1;
  clear_time = 12345;
  run_ending();
  EXPECT_EQ(ending_finished, 0);
  EXPECT_EQ(clear_time, -1);
  // With quit set the ending runs one frame: the set-up's transition step 8
  // shows its frame and brings in the first slide.
  EXPECT_EQ(wa_stage()->timer, 9);
  EXPECT_EQ(wa_stage()->section, 1);
  EXPECT_EQ(wa_stage()->sprite_base, 64);
  EXPECT_EQ(wa_video()->grp_scroll[0].x, 0);
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 512);
  EXPECT_EQ(wa_video()->sprite_table[127].prio, 3);
}

}  // namespace
