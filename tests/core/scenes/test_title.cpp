// The title and its menus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/scenes/music_test.h"
#include "core/scenes/title.h"
#include "host/resource_settings.h"
#include "tests/core/scenes/title_fixture.h"

namespace {

using scenes::NO_SE;

// Each test starts from TitleTest's SetUp: resource settings freed, the music test's row and
// column at 0 and its track at -1.
class Title : public scenes::TitleTest {};

// State 1 is the menu with entries 0 to 3, which wrap at both ends: up from 0 lands on 3, and down
// from 3 lands back on 0.
TEST_F(Title, MenuCursorWrapsAndEntriesLeadToTheirPages) {
  enter(1, 0);
  direction_press(DIR_UP);
  title_menu_update();
  EXPECT_EQ(wa_stage()->section, 3);
  direction_press(DIR_DOWN);
  title_menu_update();
  EXPECT_EQ(wa_stage()->section, 0);
  direction_press(DIR_DOWN);
  title_menu_update();
  // Two downs from entry 3 leave the cursor on entry 1, so A opens state 2, the configuration
  // page, at its first row.
  press(&input_state::a_edge);
  title_menu_update();
  EXPECT_EQ(wa_stage()->stage, 2);
  EXPECT_EQ(wa_stage()->section, 0);

  // Pause on entry 2 opens state 3, the help pages; B from entry 1 goes back to state 0, the
  // press-start screen.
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

// Row 0 holds game_level, clamped to 0..3, and row 1 holds initial_life, clamped to 0..9; neither
// value wraps at its limit.
TEST_F(Title, ConfigurationValuesStopAtTheirLimits) {
  struct Case {
    int32_t row, start, direction, presses, expected;
  } cases[] = {
      {0, 3, DIR_RIGHT, 1, 3},  {0, 0, DIR_LEFT, 1, 0},  {0, 1, DIR_RIGHT, 1, 2},
      {1, 0, DIR_RIGHT, 12, 9}, {1, 9, DIR_LEFT, 12, 0}, {1, 3, DIR_LEFT, 1, 2},
  };
  for (const Case& c : cases) {
    // A reference to the setting the row edits, so the same loop covers both rows: row 0 is
    // game_level, any other row is initial_life.
    int32_t& value = c.row == 0 ? wa_settings()->game_level : wa_settings()->initial_life;
    value = c.start;
    enter(2, c.row);
    // Each press is its own update. Twelve rights from 0 on the lives row therefore pass 9 eleven
    // times and still end at 9, not at 2.
    for (int32_t i = 0; i < c.presses; ++i) {
      direction_press(c.direction);
      title_config_update();
    }
    EXPECT_EQ(value, c.expected) << "row " << c.row << " from " << c.start;
    EXPECT_EQ(wa_stage()->section, c.row);  // left and right never move the row
  }
}

// Rows 2 and 3 set swap_ab from the raw pad_bits, not from the press edges. Bit 0x02 gives 0 on
// row 2 and 1 on row 3; bit 0x04 gives the opposite.
TEST_F(Title, ButtonRowsReadTheRawPadBits) {
  struct Case {
    int32_t row, swap, pad, expected;
  } cases[] = {
      {2, 1, 0x02, 0},  // first row: the first button acts as A
      {2, 0, 0x04, 1},  // first row: the second button acts as A
      {2, 1, 0x06, 1},  // both held: the second test wins
      {3, 0, 0x02, 1},  // second row: the first button acts as B
      {3, 1, 0x04, 0}, {3, 0, 0x06, 1}, {2, 0, 0x00, 0},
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

// Row 5 is the back row. A on it, or pause on any row, returns to menu state 1 at entry 1, the
// entry that opened this page.
TEST_F(Title, ConfigurationBackRowAndPauseReturnToTheMenuEntry) {
  enter(2, 5);
  press(&input_state::a_edge);
  title_config_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 1);
  enter(2, 0);
  // Up from row 0 wraps to the back row 5, not to the last button row.
  direction_press(DIR_UP);
  title_config_update();
  EXPECT_EQ(wa_stage()->section, 5);
  press(&input_state::pause_edge);
  title_config_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 1);
}

// Help pages run from 0 to 15 and clamp rather than wrap. A moves to the next page, except on page
// 15, where it leaves for menu entry 2.
TEST_F(Title, HelpPagesStopAtBothEndsAndALeavesFromTheLast) {
  enter(3, 15);
  direction_press(DIR_RIGHT);
  title_help_update();
  EXPECT_EQ(wa_stage()->stage, 3);
  EXPECT_EQ(wa_stage()->section, 15);
  press(&input_state::a_edge);
  title_help_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 2);

  enter(3, 0);
  direction_press(DIR_LEFT);
  title_help_update();
  EXPECT_EQ(wa_stage()->section, 0);
  press(&input_state::a_edge);
  title_help_update();
  EXPECT_EQ(wa_stage()->section, 1);
  // B leaves from any page, not just the last, and lands on the same menu entry 2 as A on page 15.
  press(&input_state::b_edge);
  title_help_update();
  EXPECT_EQ(wa_stage()->stage, 1);
  EXPECT_EQ(wa_stage()->section, 2);
}

// Each key on a help page: where it leads and the effect it plays.
TEST_F(Title, HelpPageKeysAndTheirSounds) {
  // clang-format off
  expect_keys(3, title_help_update, {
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
  });
  // clang-format on
}

// With row 3, level 2, lives 7 and swap 1, the page draws the cursor, four level markers, the
// lives digit and two button signs, in that order.
TEST_F(Title, ConfigurationPageDrawsCursorLevelLivesAndButtons) {
  enter(2, 3);
  wa_settings()->game_level = 2;
  wa_settings()->initial_life = 7;
  wa_settings()->swap_ab = 1;
  title_config_draw();
  const sprite_entry* t = wa_video()->sprite_table;
  EXPECT_EQ(t[0].x, 34 + 16);
  EXPECT_EQ(t[0].y, 157 + 16);
  // The attribute packs the pattern above bit 8 and palette block 5 above bit 4, the same layout
  // spr() builds.
  EXPECT_EQ(t[0].attr, (69 << 8) | (5 << 4));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t[1 + i].x, 128 + 16 * i + 16);
    // The level markers for level L use patterns 80 + 4L through 80 + 4L + 3. Level 2 therefore
    // gives 88..91.
    EXPECT_EQ(t[1 + i].attr >> 8, 80 + 8 + i);
  }
  // The lives digit, then the two button signs.
  EXPECT_EQ(t[5].x, 141);
  EXPECT_EQ(t[5].y, 109);
  EXPECT_EQ(t[5].attr >> 8, 64 + 6 + 7);
  // With swap_ab 1 the button signs come out as 98 then 99. The music test page below, with swap
  // 0, shows 99 then 98.
  EXPECT_EQ(t[6].attr >> 8, 98);
  EXPECT_EQ(t[7].attr >> 8, 99);
  EXPECT_EQ(wa_video()->grp_scroll[3].x, 256);
  EXPECT_EQ(wa_video()->grp_scroll[3].y, 0);
}

// Each menu key: where it leads and the effect it plays. Start and exit
// wait 90 frames for their sound without counting them.
TEST_F(Title, MenuKeysAndTheirSounds) {
  // frames counts the ends of frame run inside the one update. Start and exit spend 90 on their
  // sound; every other key spends none.
  struct Case {
    const char* what;
    int32_t entry;
    Keys keys;
    int32_t stage, section, result, quit, se, frames;
  } cases[] = {
      {"down", 1, {0, 0, 0, 2, 1}, 1, 2, 0, 0, SE_CURSOR, 0},
      {"up from start", 0, {0, 0, 0, 8, 1}, 1, 3, 0, 0, SE_CURSOR, 0},
      {"down from exit", 3, {0, 0, 0, 2, 1}, 1, 0, 0, 0, SE_CURSOR, 0},
      {"right", 1, {0, 0, 0, 6, 1}, 1, 1, 0, 0, SE_CURSOR, 0},
      {"down held", 1, {0, 0, 0, 2, 2}, 1, 1, 0, 0, NO_SE, 0},
      {"A on configuration", 1, {1, 0, 0, 5, 0}, 2, 0, 0, 0, SE_CURSOR_OK, 0},
      {"pause on configuration", 1, {0, 0, 1, 5, 0}, 2, 0, 0, 0, SE_CURSOR_OK, 0},
      {"A on help", 2, {1, 0, 0, 5, 0}, 3, 0, 0, 0, SE_CURSOR_OK, 0},
      {"B", 2, {0, 1, 0, 5, 0}, 0, 0, 0, 0, SE_CURSOR, 0},
      {"A on start", 0, {1, 0, 0, 5, 0}, 1, 0, 1, 0, SE_CURSOR_OK, 90},
      {"pause on exit", 3, {0, 0, 1, 5, 0}, 1, 3, 0, 1, SE_CURSOR_OK, 90},
      {"down onto exit with A", 2, {1, 0, 0, 2, 1}, 1, 3, 0, 1, SE_CURSOR_OK, 90},
  };
  // stage_count and frame_count are set to 5 and 7 beforehand. They must be unchanged afterwards,
  // even after the 90 frames that start and exit wait.
  for (const Case& c : cases) {
    enter(1, c.entry);
    wa_stage()->result = 0;
    wa_score()->quit = 0;
    wa_objects()->stage_count = 5;
    wa_score()->frame_count = 7;
    set_keys(c.keys);
    clear_se();
    const uint64_t before = platform_pump_count();
    title_menu_update();
    EXPECT_EQ(wa_stage()->stage, c.stage) << c.what;
    EXPECT_EQ(wa_stage()->section, c.section) << c.what;
    EXPECT_EQ(wa_stage()->result, c.result) << c.what;
    EXPECT_EQ(wa_score()->quit, c.quit) << c.what;
    EXPECT_EQ(last_se(), c.se) << c.what;
    EXPECT_EQ(platform_pump_count() - before, uint64_t(c.frames)) << c.what;
    EXPECT_EQ(wa_objects()->stage_count, 5) << c.what;
    EXPECT_EQ(wa_score()->frame_count, 7) << c.what;
  }
}

// On the configuration page, A does nothing on the value rows and B does nothing on the button
// rows; neither plays any effect.
TEST_F(Title, ConfigurationKeysAndTheirSounds) {
  wa_settings()->game_level = 1;
  wa_settings()->initial_life = 3;
  // clang-format off
  expect_keys(2, title_config_update, {
      {"right on the level", 0, {0, 0, 0, 6, 1}, 2, 0, SE_CURSOR},
      {"left on the lives", 1, {0, 0, 0, 4, 1}, 2, 1, SE_CURSOR},
      {"down", 2, {0, 0, 0, 2, 1}, 2, 3, SE_CURSOR},
      {"up from the first row", 0, {0, 0, 0, 8, 1}, 2, 5, SE_CURSOR},
      {"down from the back row", 5, {0, 0, 0, 2, 1}, 2, 0, SE_CURSOR},
      {"down held", 3, {0, 0, 0, 2, 3}, 2, 3, NO_SE},
      {"A on the back row", 5, {1, 0, 0, 5, 0}, 1, 1, SE_CURSOR_OK},
      {"A on the level row", 0, {1, 0, 0, 5, 0}, 2, 0, NO_SE},
      {"pause on the lives row", 1, {0, 0, 1, 5, 0}, 1, 1, SE_CURSOR_OK},
      {"B on a button row", 2, {0, 1, 0, 5, 0}, 2, 2, NO_SE},
  });
  // clang-format on
}

// The version takes five sprites and moves the cursor to 5. The menu draws one cursor sprite, the
// version, and four level markers at y 252.
TEST_F(Title, VersionAndMenuDraws) {
  wa_objects()->sprite_cursor = 0;
  title_draw_version();
  EXPECT_EQ(sprites(0, 5), version());
  EXPECT_EQ(wa_objects()->sprite_cursor, 5);

  struct Case {
    int32_t entry, level;
  } cases[] = {{0, 0}, {3, 2}};
  for (const Case& c : cases) {
    // The sprite table is filled with entries at (99, 99) and all registers are set to 0xFFFF. Any
    // entry left placed, or any register bit left uncleared, then shows in the checks.
    scribble_sprites();
    set_registers(0xFFFF);
    enter(1, c.entry);
    wa_settings()->game_level = c.level;
    title_menu_draw();
    // The cursor's y steps by 16 per entry. Entry 3 gives 198 + 48 = 246, and level 2 gives marker
    // patterns 88..91.
    std::vector<Sprite> want = {spr(178, 198 + 16 * c.entry, 69)};
    for (const Sprite& e : version()) want.push_back(e);
    for (int32_t i = 0; i < 4; ++i) want.push_back(spr(20 + 16 * i, 252, 80 + 4 * c.level + i));
    EXPECT_EQ(sprites(0, 10), want) << c.entry;
    EXPECT_EQ(placed_from(10), -1) << c.entry;
    // From 0xFFFF, drawing clears the bits outside 0x6FFF in bg_control and bit 0x0400 in
    // enable_reg. Pages 0 and 1 go to (256, 256) and pages 2 and 3 to (0, 0).
    EXPECT_EQ(wa_video()->bg_control, 0x6FFF);
    EXPECT_EQ(wa_video()->enable_reg, 0xFBFF);  // text plane off
    EXPECT_EQ(page(0), (std::vector<int32_t>{256, 256}));
    EXPECT_EQ(page(1), (std::vector<int32_t>{256, 256}));
    EXPECT_EQ(page(2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(page(3), (std::vector<int32_t>{0, 0}));
  }
}

// All values are 0 and the cursor is on the back row. Row 7 and column 13 of the music test add
// four sprites at y 217, after the level, lives and button sprites.
TEST_F(Title, ConfigurationPageShowsTheMusicTestSelection) {
  scribble_sprites();
  set_registers(0xFFFF);
  enter(2, 5);
  wa_settings()->game_level = 0;
  wa_settings()->initial_life = 0;
  wa_settings()->swap_ab = 0;
  sound_test_row = 7;
  sound_test_column = 13;
  title_config_draw();
  EXPECT_EQ(sprites(0, 12),
            (std::vector<Sprite>{spr(112, 238, 69), spr(144, 89, 80), spr(160, 89, 81), spr(176, 89, 82),
                                 spr(192, 89, 83), spr(141, 109, 70), spr(141, 153, 99), spr(141, 173, 98),
                                 spr(141, 217, 77), spr(165, 217, 73), spr(157, 217, 71), spr(149, 217, 100)}));
  EXPECT_EQ(placed_from(12), -1);
  EXPECT_EQ(wa_video()->bg_control, 0x6FFF);
  EXPECT_EQ(wa_video()->enable_reg, 0xFBFF);
  // On this page all four graphic pages sit at (256, 0).
  for (int32_t p = 0; p < 4; ++p) EXPECT_EQ(page(p), (std::vector<int32_t>{256, 0})) << p;
  enter(2, 4);
  title_config_draw();
  // On row 4 the cursor moves to (50, 217), on the line of the music test selection.
  EXPECT_EQ(sprites(0, 1), (std::vector<Sprite>{spr(50, 217, 69)}));
}

// The press-start screen blinks: pages 0 and 1 switch between the upper and
// the lower quarter every 32 frames; the title music starts once.
TEST_F(Title, PressStartBlinksUnderTheVersion) {
  // frames is the end of frame on which the window closes. Frames 1 to 32 and 65 show y 0, frames
  // 33 to 64 show y 256, and stage_count and frame_count rise by one per frame.
  struct Case {
    int64_t frames;
    int32_t no_sound, y;
  } cases[] = {{1, 0, 0}, {32, 0, 0}, {33, 0, 256}, {64, 1, 256}, {65, 0, 0}};
  for (const Case& c : cases) {
    scribble_sprites();
    set_registers(0xFFFF);
    enter(0, 0);
    wa_objects()->stage_count = 0;
    wa_score()->frame_count = 0;
    wa_settings()->no_sound = c.no_sound;
    // Track 9 is never loaded, so each try to start the title music logs kTitleMusic once. That
    // gives one line with sound on and none with no_sound.
    wa_sound()->bgm_index[0] = 9;
    ASSERT_EQ(open_nimb_log(), 0);
    close_window_on(c.frames);
    EXPECT_EQ(title_loop(), 0);
    EXPECT_EQ(frames_run(), c.frames);
    EXPECT_EQ(wa_objects()->stage_count, c.frames);
    EXPECT_EQ(wa_score()->frame_count, c.frames);
    EXPECT_EQ(wa_stage()->stage, 0);
    EXPECT_EQ(sprites(0, 5), version()) << c.frames;
    EXPECT_EQ(placed_from(5), -1) << c.frames;
    EXPECT_EQ(wa_video()->bg_control, 0x6FFF);
    EXPECT_EQ(wa_video()->enable_reg, 0xFBFF);
    EXPECT_EQ(page(0), (std::vector<int32_t>{0, c.y})) << c.frames;
    EXPECT_EQ(page(1), (std::vector<int32_t>{0, c.y})) << c.frames;
    EXPECT_EQ(page(2), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(page(3), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(count_of(core_log_text(), kTitleMusic), c.no_sound ? 0 : 1) << c.frames;
  }
}

// A, B or pause opens the menu with SE_CURSOR_OK, and the menu is drawn in
// the same frame; other keys leave the prompt blinking.
TEST_F(Title, PressStartKeysOpenTheMenu) {
  struct Case {
    const char* key;
    int32_t stage, se;
  } cases[] = {{"X", 1, SE_CURSOR_OK}, {"Z", 1, SE_CURSOR_OK}, {"ESCAPE", 1, SE_CURSOR_OK}, {"DOWN", 0, NO_SE}};
  // A chosen key opens the menu at entry 0. Its cursor (178, 198) then replaces the version's
  // first sprite in entry 0; with DOWN the version's first sprite stays there.
  for (const Case& c : cases) {
    scribble_sprites();
    enter(0, 0);
    clear_se();
    close_window_on(4);
    script(std::string("2 +") + c.key + "\n");
    title_loop();
    EXPECT_EQ(wa_stage()->stage, c.stage) << c.key;
    EXPECT_EQ(wa_stage()->section, 0) << c.key;
    EXPECT_EQ(last_se(), c.se) << c.key;
    EXPECT_EQ(sprites(0, 1), (std::vector<Sprite>{c.stage == 1 ? spr(178, 198, 69) : version()[0]})) << c.key;
  }
}

// Start and exit end the loop after the 90 quiet frames of their frame.
TEST_F(Title, StartAndExitEndTheLoop) {
  // Entry 0 ends with result 1 and entry 3 with quit 1. Both stop after three counted frames plus
  // the 90 uncounted ones, so 93 ends of frame in all.
  struct Case {
    int32_t entry, result, quit;
  } cases[] = {{0, 1, 0}, {3, 0, 1}};
  for (const Case& c : cases) {
    enter(1, c.entry);
    wa_stage()->result = 0;
    wa_score()->quit = 0;
    wa_objects()->stage_count = 0;
    wa_score()->frame_count = 0;
    // The window closes only on frame 1000, so only the chosen entry can end these runs.
    close_window_on(1000);
    script("2 +X\n");
    EXPECT_EQ(title_loop(), 0);
    EXPECT_EQ(wa_stage()->result, c.result) << c.entry;
    EXPECT_EQ(wa_score()->quit, c.quit) << c.entry;
    EXPECT_EQ(frames_run(), 3 + 90) << c.entry;
    EXPECT_EQ(wa_objects()->stage_count, 3) << c.entry;
    EXPECT_EQ(wa_score()->frame_count, 3) << c.entry;
  }
}

// Help page p shows screen (p mod 4, p / 4) of the text plane, alone, and
// queues one palette set of the scene's slot: set 1 on page 12, set 0 on
// every other page.
TEST_F(Title, HelpPagesShowTheirScreenOfTheTextPlane) {
  // Page p scrolls the text plane to (256 × (p mod 4), 256 × (p / 4)). Page 6, for example, goes
  // to (512, 256).
  struct Case {
    int32_t page, x, y, set;
  } cases[] = {
      {0, 0, 0, 0},     {1, 256, 0, 0},    {2, 512, 0, 0},    {3, 768, 0, 0},    {4, 0, 256, 0},    {5, 256, 256, 0},
      {6, 512, 256, 0}, {7, 768, 256, 0},  {8, 0, 512, 0},    {9, 256, 512, 0},  {10, 512, 512, 0}, {11, 768, 512, 0},
      {12, 0, 768, 1},  {13, 256, 768, 0}, {14, 512, 768, 0}, {15, 768, 768, 0},
  };
  for (const Case& c : cases) {
    scribble_sprites();
    set_registers(0xFFFF);
    wa_video()->enable_reg = 0;
    enter(3, c.page);
    wa_stage()->pal_slot = 5;
    // The page starts with ten entries placed, yet placed_from(0) must find none, so the help page
    // removes every sprite, not just those past the cursor.
    wa_objects()->sprite_cursor = 10;  // as the menu leaves it
    close_window_on(1);
    mark_palette_queue();
    title_loop();
    EXPECT_EQ(wa_stage()->section, c.page);
    EXPECT_EQ(wa_video()->txt_scroll.x, c.x) << c.page;
    EXPECT_EQ(wa_video()->txt_scroll.y, c.y) << c.page;
    // enable_reg ends at exactly 0x400, the bit the menu's draw clears: the text plane is on and
    // every other layer is off.
    EXPECT_EQ(wa_video()->enable_reg, 0x400) << c.page;
    EXPECT_EQ(wa_video()->bg_control, 0x6FFF) << c.page;
    EXPECT_EQ(placed_from(0), -1) << c.page;
    EXPECT_EQ(palette_sets_written(), (std::vector<std::vector<int32_t>>{{5, c.set, 0, 1}})) << c.page;
  }
  // A negative slot queues nothing.
  enter(3, 12);
  // A slot of -1 leaves the marked queue as it was, so palette_sets_written() finds no set.
  wa_stage()->pal_slot = -1;
  close_window_on(1);
  mark_palette_queue();
  title_loop();
  EXPECT_EQ(palette_sets_written(), (std::vector<std::vector<int32_t>>{}));
}

// Without its pictures the scene still runs on an emptied screen; at its
// end the music test's track is let go and the scene's sound unloaded.
TEST_F(Title, InitRunsOnWithoutPicturesAndCleansUp) {
  // The snd directory holds the music test's wav. The library is not started, so the title's
  // pictures fail to load and init logs its resource error.
  ASSERT_EQ(std::system("mkdir -p snd"), 0);
  scribble_sprites();
  set_registers(0xFFFF);
  wa_video()->priority_reg = 0;
  enter(2, 4);
  wa_stage()->result = 1;
  wa_sound()->bgm_index[0] = 9;
  sound_test_row = 3;
  sound_test_column = 5;
  sound_test_track = add_track("snd/a.wav");
  ASSERT_GE(sound_test_track, 0);
  // The music test track is playing before init, so the track init lets go is a live one.
  ASSERT_EQ(CDShowControl::GetInstance()->PlayMedia(sound_test_track), 1);
  close_window_on(3);
  EXPECT_EQ(title_init(), 0);
  const std::string log = core_log_text();
  EXPECT_NE(log.find("title_init : リソースの読み込み中にエラーが発生しました。\n"), std::string::npos);
  EXPECT_EQ(count_of(log, kTitleMusic), 1);
  // One empty frame, then two of the press-start screen.
  EXPECT_EQ(frames_run(), 3);
  // There are three ends of frame but only two counted stage frames: the first, empty frame does
  // not advance stage_count.
  EXPECT_EQ(wa_objects()->stage_count, 2);
  EXPECT_EQ(wa_stage()->stage, 0);
  EXPECT_EQ(wa_stage()->sprite_base, 0);
  // With no pictures, sprite_base stays 0, so the version's digits use patterns 7, 6 and 12 rather
  // than 71, 70 and 76.
  EXPECT_EQ(sprites(0, 5), version(0));
  EXPECT_EQ(sprites(127, 1), (std::vector<Sprite>{{0, 0, 0, 3}}));
  EXPECT_EQ(placed_from(5), -1);
  // Every layer was switched off and stays so; priorities untouched.
  EXPECT_EQ(wa_video()->enable_reg, 0x01FF);
  EXPECT_EQ(wa_video()->bg_control, 0x6FFF);
  EXPECT_EQ(wa_video()->priority_reg, 0);
  EXPECT_EQ(sound_test_track, -1);
  EXPECT_EQ(sound_test_row, 0);
  EXPECT_EQ(sound_test_column, 0);
  // After the run, the track is forgotten, the row and column are back at 0, and the SE_CURSOR_OK
  // sound is no longer valid.
  EXPECT_EQ(wa_sound()->se[SE_CURSOR_OK].valid, 0);
}

// With its pictures: sprites, background layer and the four graphic pages
// on, the pages behind the sprites, digits from sprite_base 64.
TEST_F(Title, InitWithItsPicturesSetsTheLayers) {
  // The library is started and the four title sheets are written under their resource paths, so
  // this init loads its pictures without the error seen above.
  start_library();
  if (HasFatalFailure()) return;
  put_sheet("resources\\Win\\title\\SPBG_TTL.bmp", 256, 64);
  put_sheet("resources\\Win\\title\\title0_F.bmp");
  put_sheet("resources\\Win\\title\\title1_F.bmp");
  put_sheet("resources\\Win\\title\\HELP_F.bmp");
  struct Case {
    int32_t before, enable, priority, bg;
  } cases[] = {{0x0000, 0xF200, 0x1B90, 0x0440}, {0xFFFF, 0xF3FF, 0x1B93, 0x07FF}};
  for (const Case& c : cases) {
    set_registers(c.before);
    sound_test_row = 3;
    sound_test_column = 5;
    sound_test_track = 42;  // stale: the loaded scene forgets it
    close_window_on(3);
    EXPECT_EQ(title_init(), 0);
    EXPECT_EQ(wa_video()->enable_reg, c.enable) << c.before;
    EXPECT_EQ(wa_video()->priority_reg, c.priority) << c.before;
    EXPECT_EQ(wa_video()->bg_control, c.bg) << c.before;
    EXPECT_EQ(wa_stage()->sprite_base, 64);
    EXPECT_EQ(sprites(0, 5), version());
    EXPECT_EQ(sound_test_track, -1);
    EXPECT_EQ(sound_test_row, 0);
  }
  const std::string log = core_log_text();
  // The log must not mention title_init at all, so the resource error of the run without pictures
  // does not appear here.
  EXPECT_EQ(log.find("title_init"), std::string::npos) << log;
  // No line names index 42, so the stale track number is dropped without being played or released.
  EXPECT_EQ(log.find("index=42"), std::string::npos) << log;
}

}  // namespace
