// The core entry, the main loop and the stage sequence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/digits.h"
#include "core/base/stage_tables.h"
#include "core/core_main.h"
#include "core/scenes/ending.h"
#include "core/scenes/shop.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/inputcap.h"
#include "host/nimbconf.h"
#include "records/records.h"
#include "tests/core/scenes/title_fixture.h"
#include "tests/host/scratch_test.h"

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

// A new game starts from nothing, whatever the last one left: no score, no
// points, no continues, no bomb charge and no lives bought, so the shop's
// life costs its first price again; lives from the settings, full hit
// points and magic, the power levels of the option.
TEST_F(CoreMain, ANewGameResetsWhatTheLastGameLeft) {
  score_status* sc = wa_score();
  wa_settings()->game_level = GAME_LEVEL_HARD;  // the stage set-up leaves hit points and magic alone
  wa_settings()->initial_life = 2;
  g_launch_options.start_power_level = 1;
  digits_set(sc->socre, 9, 123456789);
  digits_set(sc->point, 6, 987654);
  sc->continues = 3;
  sc->lives_bought = 4;
  sc->left = 9;
  sc->hp = 1;
  sc->mp = 100;
  sc->bomb_charge = 12;
  sc->lv_blade = sc->lv_magic = sc->lv_charge = 5;
  ASSERT_EQ(shop_price(SHOP_BOX_LIFE), 200000);  // the fifth life of the last game
  // Counted as the core entry counts them, the sections have enemies to
  // come: the one frame the stage plays here clears none and scores nothing.
  for (int32_t s = 1; s <= STAGE_COUNT; ++s) count_spawn_tables(stage_spawn_tables(s), SPAWN_TABLES_PER_STAGE);
  EXPECT_EQ(exec_stages(), 0);
  const struct {
    const char* what;
    int32_t got, want;
  } rows[] = {
      {"score", digits_value(sc->socre, 9), 0},
      {"points", digits_value(sc->point, 6), 0},
      {"continues", sc->continues, 0},
      {"lives bought", sc->lives_bought, 0},
      {"lives", sc->left, 2},
      {"hit points", sc->hp, 5},
      {"magic", sc->mp, 0x8000},
      {"bomb charge", sc->bomb_charge, 0},
      {"blade level", sc->lv_blade, 1},
      {"magic level", sc->lv_magic, 1},
      {"charge level", sc->lv_charge, 1},
      {"life price", shop_price(SHOP_BOX_LIFE), 30000},
  };
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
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

}  // namespace

namespace {

// The main loop runs frame by frame, with scripted keys and the window
// closed at a chosen frame.
class MainLoop : public scenes::SceneRunTest {
 protected:
  void SetUp() override {
    SceneRunTest::SetUp();
    keep_replay_mode_ = nimb_conf().REPLAY_MODE;
    nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
    g_launch_options.start_stage = 1;
    ending_finished = 7;  // untouched unless the ending is set up
    clear_time = 99;
  }
  void TearDown() override {
    host_input_reader().EndRecordReplay(nullptr, 0);
    nimb_conf().REPLAY_MODE = keep_replay_mode_;
    ending_finished = 0;
    clear_time = -1;
    SceneRunTest::TearDown();
  }
  int32_t keep_replay_mode_ = 0;
};

// Leaving the title with the quit flag up, by the window or by exit, ends
// the run before a game or its recording begins.
TEST_F(MainLoop, QuitInTheTitleEndsTheRunBeforeAGame) {
  struct Case {
    const char* what;
    int64_t close;
    const char* keys;
    int64_t frames;
    int32_t title_state, entry;
  } cases[] = {
      // The title's empty frame, then one of its own.
      {"window closed", 2, "", 2, 0, 0},
      // The menu in title frame 2, up to exit in frame 6, exit in frame 10
      // with its 90 quiet frames.
      {"exit", 100000, "2 +X\n4 -X\n6 +UP\n8 -UP\n10 +X\n12 -X\n", 1 + 10 + 90, 1, 3},
  };
  for (const Case& c : cases) {
    nimb_conf().REPLAY_MODE = REPLAY_MODE_RECORD;  // a game would leave its recording
    close_window_on(c.close);
    script(c.keys);
    EXPECT_EQ(game_main_loop(), 0) << c.what;
    EXPECT_EQ(frames_run(), c.frames) << c.what;
    EXPECT_EQ(wa_score()->quit, 1) << c.what;
    // As the title left it: no stage was prepared.
    EXPECT_EQ(wa_stage()->stage, c.title_state) << c.what;
    EXPECT_EQ(wa_stage()->section, c.entry) << c.what;
    EXPECT_FALSE(fixtures::FileExists("InputData")) << c.what;
    EXPECT_EQ(ending_finished, 7) << c.what;
  }
}

// A window closed during a stage ends the run there: no title comes back
// and no ending is set up. The game's frames count from 0 after the title.
TEST_F(MainLoop, AWindowClosedDuringAStageEndsTheRun) {
  g_launch_options.start_stage = 2;  // no opening pictures
  g_launch_options.skip_intermission = 1;
  // Title: the menu in frame 2, start in frame 6, then 90 quiet frames and
  // the frame's end: 97 ends of frame. Stage 2 then runs frames 98 to 110.
  close_window_on(110);
  script("2 +X\n4 -X\n6 +X\n8 -X\n");
  EXPECT_EQ(game_main_loop(), 0);
  EXPECT_EQ(wa_score()->quit, 1);
  EXPECT_EQ(wa_stage()->stage, 2);
  // Started above stage 1: the score is hidden, the next game starts at 1.
  EXPECT_EQ(g_launch_options.debug_option, 1);
  EXPECT_EQ(g_launch_options.start_stage, 1);
  EXPECT_EQ(wa_score()->frame_count, 110 - 97);
  // The stage's last end of frame after its loop.
  EXPECT_EQ(frames_run(), 111);
  EXPECT_EQ(ending_finished, 7);
  EXPECT_EQ(clear_time, 99);
}

}  // namespace
