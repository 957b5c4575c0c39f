#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/scenes/title.h"
#include "host/resource_settings.h"
#include "tests/core/scenes/scenes_fixture.h"
#include "tests/host/e2e_util.h"

namespace {

using scenes::NO_SE;
using scenes::ScenesTest;

class Title : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    free_resource_settings();
    sound_test_row = sound_test_column = 0;
    sound_test_track = -1;
  }
  void TearDown() override {
    free_resource_settings();
    ScenesTest::TearDown();
  }
  static void name(int32_t row, int32_t column, const char* file) {
    std::free(resource_settings.bgm_file[row][column]);
    resource_settings.bgm_file[row][column] = strdup(file);
  }
  static void enter(int32_t state, int32_t section) {
    wa_stage()->stage = state;
    wa_stage()->section = section;
  }
  // The input of one frame: press edges of A, B and pause, the direction
  // and how many frames it has been held.
  struct Keys {
    int32_t a, b, pause, direction, count;
  };
  static void set_keys(const Keys& k) {
    input_state* in = wa_input();
    *in = input_state{};
    in->a_edge = k.a;
    in->b_edge = k.b;
    in->pause_edge = k.pause;
    in->direction = k.direction;
    in->direction_count = k.count;
  }
};

TEST_F(Title, MusicTestSkipsEmptyAndSilentEntriesAndWraps) {
  name(0, 0, "title.ogg");
  name(0, 1, "SILENT");
  name(1, 0, "stage1.ogg");
  name(3, 5, "SILENT");
  EXPECT_EQ(sound_test_next(0), 1);
  EXPECT_EQ(sound_test_row, 1);
  EXPECT_EQ(sound_test_column, 0);
  EXPECT_EQ(sound_test_next(0), 1);  // past row 7 back to row 0
  EXPECT_EQ(sound_test_row, 0);
  EXPECT_EQ(sound_test_column, 0);
  EXPECT_EQ(sound_test_prev(0), 1);
  EXPECT_EQ(sound_test_row, 1);
  EXPECT_EQ(sound_test_column, 0);
}

TEST_F(Title, MusicTestWithNothingPlayableKeepsTheSelection) {
  name(2, 3, "SILENT");
  sound_test_row = 4;
  sound_test_column = 7;
  EXPECT_EQ(sound_test_next(0), 0);
  EXPECT_EQ(sound_test_prev(0), 0);
  EXPECT_EQ(sound_test_row, 4);
  EXPECT_EQ(sound_test_column, 7);

  enter(2, 4);
  direction_press(6);
  EXPECT_EQ(config_move_sound(), 0);
  EXPECT_NE(core_log_text().find("config_move_sound : 次トラックの選択に失敗しました。\n"), std::string::npos);
  direction_press(4);
  config_move_sound();
  EXPECT_NE(core_log_text().find("config_move_sound : 前トラックの選択に失敗しました。\n"), std::string::npos);
}

TEST_F(Title, MusicTestRefusesAPathThatDoesNotFitAndAnEntryWithoutName) {
  resource_settings.DIR_BGM = strdup(std::string(250, 'd').c_str());
  name(0, 0, "a_long_track_name.ogg");
  press(&input_state::a_edge);
  EXPECT_EQ(config_move_sound(), -1);
  EXPECT_EQ(sound_test_track, -1);
  EXPECT_NE(core_log_text().find("config_move_sound : BGMリソースの読み込みに失敗しました。path="), std::string::npos);

  std::free(resource_settings.bgm_file[0][0]);
  resource_settings.bgm_file[0][0] = nullptr;
  EXPECT_EQ(config_move_sound(), -1);
  EXPECT_EQ(sound_test_track, -1);
}

TEST_F(Title, MenuCursorWrapsAndEntriesLeadToTheirPages) {
  enter(1, 0);
  direction_press(8);
  title_menu_update();
  EXPECT_EQ(wa_stage()->section, 3);
  direction_press(2);
  title_menu_update();
  EXPECT_EQ(wa_stage()->section, 0);
  direction_press(2);
  title_menu_update();
  press(&input_state::a_edge);
  title_menu_update();
  EXPECT_EQ(wa_stage()->stage, 2);
  EXPECT_EQ(wa_stage()->section, 0);

  enter(1, 2);
  press(&input_state::pause_edge);
  title_menu_update();
  EXPECT_EQ(wa_stage()->stage, 3);

  enter(1, 1);
  press(&input_state::b_edge);
  title_menu_update();
  EXPECT_EQ(wa_stage()->stage, 0);
  EXPECT_EQ(wa_stage()->section, 0);
}

TEST_F(Title, ConfigurationValuesStopAtTheirLimits) {
  struct Case {
    int32_t row, start, direction, presses, expected;
  } cases[] = {
      {0, 3, 6, 1, 3}, {0, 0, 4, 1, 0}, {0, 1, 6, 1, 2}, {1, 0, 6, 12, 9}, {1, 9, 4, 12, 0}, {1, 3, 4, 1, 2},
  };
  for (const Case& c : cases) {
    int32_t& value = c.row == 0 ? wa_settings()->game_level : wa_settings()->initial_life;
    value = c.start;
    enter(2, c.row);
    for (int32_t i = 0; i < c.presses; ++i) {
      direction_press(c.direction);
      title_config_update();
    }
    EXPECT_EQ(value, c.expected) << "row " << c.row << " from " << c.start;
    EXPECT_EQ(wa_stage()->section, c.row);  // left and right never move the row
  }
}

TEST_F(Title, ButtonRowsReadTheRawPadBits) {
  struct Case {
    int32_t row, swap, pad, expected;
  } cases[] = {
      {2, 1, 0x02, 0},  // first row: the first button acts as A
      {2, 0, 0x04, 1},  // first row: the second button acts as A
      {2, 1, 0x06, 1},  // both held: the second test wins
      {3, 0, 0x02, 1},  // second row: the first button acts as B
      {3, 1, 0x04, 0},
      {3, 0, 0x06, 1},
      {2, 0, 0x00, 0},
  };
  for (const Case& c : cases) {
    enter(2, c.row);
    *wa_input() = input_state{};
    wa_settings()->swap_ab = c.swap;
    wa_video()->pad_bits = c.pad;
    title_config_update();
    EXPECT_EQ(wa_settings()->swap_ab, c.expected) << "row " << c.row << " pad " << c.pad;
  }
}

TEST_F(Title, ConfigurationBackRowAndPauseReturnToTheMenuEntry) {
  enter(2, 5);
  press(&input_state::a_edge);
  title_config_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 1);
  enter(2, 0);
  direction_press(8);
  title_config_update();
  EXPECT_EQ(wa_stage()->section, 5);
  press(&input_state::pause_edge);
  title_config_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 1);
}

TEST_F(Title, HelpPagesStopAtBothEndsAndALeavesFromTheLast) {
  enter(3, 15);
  direction_press(6);
  title_help_update();
  EXPECT_EQ(wa_stage()->stage, 3);
  EXPECT_EQ(wa_stage()->section, 15);
  press(&input_state::a_edge);
  title_help_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 2);

  enter(3, 0);
  direction_press(4);
  title_help_update();
  EXPECT_EQ(wa_stage()->section, 0);
  press(&input_state::a_edge);
  title_help_update();
  EXPECT_EQ(wa_stage()->section, 1);
  press(&input_state::b_edge);
  title_help_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 2);
}

// Each key on a help page: where it leads and the effect it plays.
TEST_F(Title, HelpPageKeysAndTheirSounds) {
  struct Case {
    const char* what;
    int32_t page;
    Keys keys;
    int32_t stage, section, se;
  } cases[] = {
      {"right", 3, {0, 0, 0, 6, 1}, 3, 4, SE_CURSOR},
      {"right held", 3, {0, 0, 0, 6, 2}, 3, 3, NO_SE},
      {"A", 3, {1, 0, 0, 5, 0}, 3, 4, SE_CURSOR},
      {"A on page 14 with right held", 14, {1, 0, 0, 6, 5}, 3, 15, SE_CURSOR},
      {"right on the last page", 15, {0, 0, 0, 6, 1}, 3, 15, SE_CURSOR},
      {"A on the last page with right held", 15, {1, 0, 0, 6, 9}, 3, 15, SE_CURSOR},
      {"A on the last page with right pressed", 15, {1, 0, 0, 6, 1}, 3, 15, SE_CURSOR},
      {"A on the last page", 15, {1, 0, 0, 5, 0}, 1, 2, SE_CURSOR_OK},
      {"A on the last page with left held", 15, {1, 0, 0, 4, 3}, 1, 2, SE_CURSOR_OK},
      {"A on the last page with down-right held", 15, {1, 0, 0, 3, 3}, 1, 2, SE_CURSOR_OK},
      {"A and left on the last page", 15, {1, 0, 0, 4, 1}, 1, 2, SE_CURSOR_OK},
      {"left", 7, {0, 0, 0, 4, 1}, 3, 6, SE_CURSOR},
      {"left held", 7, {0, 0, 0, 4, 2}, 3, 7, NO_SE},
      {"left on the first page", 0, {0, 0, 0, 4, 1}, 3, 0, SE_CURSOR},
      {"B", 7, {0, 1, 0, 5, 0}, 1, 2, SE_CURSOR_OK},
      {"pause", 7, {0, 0, 1, 5, 0}, 1, 2, SE_CURSOR_OK},
  };
  for (const Case& c : cases) {
    enter(3, c.page);
    set_keys(c.keys);
    clear_se();
    title_help_update();
    EXPECT_EQ(wa_stage()->stage, c.stage) << c.what;
    EXPECT_EQ(wa_stage()->section, c.section) << c.what;
    EXPECT_EQ(last_se(), c.se) << c.what;
  }
}

TEST_F(Title, ConfigurationPageDrawsCursorLevelLivesAndButtons) {
  enter(2, 3);
  wa_settings()->game_level = 2;
  wa_settings()->initial_life = 7;
  wa_settings()->swap_ab = 1;
  title_config_draw();
  const sprite_entry* t = wa_video()->sprite_table;
  EXPECT_EQ(t[0].x, 34 + 16);
  EXPECT_EQ(t[0].y, 157 + 16);
  EXPECT_EQ(t[0].attr, (69 << 8) | (5 << 4));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t[1 + i].x, 128 + 16 * i + 16);
    EXPECT_EQ(t[1 + i].attr >> 8, 80 + 8 + i);
  }
  // The lives digit, then the two button signs.
  EXPECT_EQ(t[5].x, 141);
  EXPECT_EQ(t[5].y, 109);
  EXPECT_EQ(t[5].attr >> 8, 64 + 6 + 7);
  EXPECT_EQ(t[6].attr >> 8, 98);
  EXPECT_EQ(t[7].attr >> 8, 99);
  EXPECT_EQ(wa_video()->grp_scroll[3].x, 256);
  EXPECT_EQ(wa_video()->grp_scroll[3].y, 0);
}

// The scene run by the program: only live input drives it, before any
// recording starts. A play records into InputData/, so the recording shows
// whether a game began.
TEST(TitleProgram, ExitEndsTheRunAndStartBeginsAGame) {
  struct Case {
    const char* name;
    const char* keys;
    bool game;
  } cases[] = {
      // Any key opens the menu; up from Start wraps to Exit.
      {"exit", "5 +X\n7 -X\n15 +UP\n17 -UP\n25 +X\n27 -X\n", false},
      {"start", "5 +X\n7 -X\n15 +X\n17 -X\n", true},
  };
  for (const Case& c : cases) {
    std::string dir = e2e::scratch_dir(std::string("title_") + c.name);
    ASSERT_FALSE(dir.empty());
    e2e::write_file(dir + "/NimbConf.cnf", "REPLAY_MODE=1\n");
    // Exit must end the run long before the window closes by itself.
    e2e::run_result r = e2e::run(dir, "-si", c.game ? 400 : 100000, c.keys);
    EXPECT_EQ(r.exit_code, 0) << c.name;
    EXPECT_EQ(e2e::file_exists(dir + "/InputData/inputdata00000.dat"), c.game) << c.name;
  }
}

}  // namespace
