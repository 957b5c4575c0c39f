#include <gtest/gtest.h>

#include <string>

#include "core/scenes/ending.h"
#include "host/nimbconf.h"
#include "tests/core/scenes/scenes_fixture.h"

namespace {

using scenes::ScenesTest;

// 2026-02-10 01:01:01 UTC (headless local time is UTC).
const int64_t kClearMoment = 1767225600 + 40 * 86400 + 3661;
const char kDashes[] = "--------------------------------------------------\n";

class Ending : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    ending_finished = 0;
    ending_save_request = 0;
    clear_time = -1;
    keep_replay_mode_ = nimb_conf().REPLAY_MODE;
  }
  void TearDown() override {
    nimb_conf().REPLAY_MODE = keep_replay_mode_;
    clear_time = -1;
    ScenesTest::TearDown();
  }
  static void set_score(const char* digits_high_first) {
    for (int i = 0; i < 9; ++i) wa_score()->socre[8 - i] = digits_high_first[i] - '0';
  }
  int32_t keep_replay_mode_ = 0;
};

TEST_F(Ending, AllClearLogHasItsExactLines) {
  struct Case {
    const char* score;
    int32_t debug, power, level;
    const char *score_text, *level_text;
  } cases[] = {
      {"123456789", 0, 0, 3, "123456789", "HARD"},
      {"000000000", 0, 0, 0, "0", "EASY"},
      {"000010203", 0, 0, 1, "10203", "NOVICE"},
      {"123456789", 1, 0, 2, "0 (Debug option was set)", "NORMAL"},
      {"123456789", 0, 1, 7, "0 (Debug option was set)", "unknown"},
  };
  for (const Case& c : cases) {
    set_score(c.score);
    g_launch_options.debug_option = c.debug;
    g_launch_options.start_power_level = c.power;
    wa_settings()->game_level = c.level;
    wa_settings()->initial_life = 5;
    wa_score()->continues = 2;
    clear_time = kClearMoment;
    write_all_clear_log("clear.log");
    std::string expected = std::string("Version : Yeltwin Ver1.06 - for everyone who plays it: thank you!\n") +
                           "Made by the Yeltwin developers\n" + kDashes + "TIME STAMP   : 2026/02/10 01:01:01\n" +
                           "SCORE        : " + c.score_text + "\n" + "CONTINUED    : 2\n" + "LEVEL        : " +
                           c.level_text + "\n" + "INITIAL LIFE : 5\n" + kDashes + "Thank you for your playing.\n" +
                           "Made by the Yeltwin developers\n" + "おつぺろりん.\n";
    EXPECT_EQ(fixtures::ReadFile("clear.log"), expected) << c.score << " level " << c.level;
  }
}

TEST_F(Ending, ResultsScoreDigitsStandNinePixelsApart) {
  set_score("123456789");
  wa_video()->txt_scroll = {768, 768};
  draw_ending_results();
  const sprite_entry* t = wa_video()->sprite_table;
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(t[k].x, 190 - 9 * k) << k;
    EXPECT_EQ(t[k].y, 128) << k;
    EXPECT_EQ(t[k].attr, ((70 + 9 - k) << 8) | (5 << 4)) << k;
  }
  // A score with leading zeros draws only its digits from the highest non-zero one.
  wa_objects()->sprite_cursor = 0;
  set_score("000000040");
  draw_ending_results();
  EXPECT_EQ(t[0].attr >> 8, 70);
  EXPECT_EQ(t[1].attr >> 8, 74);
  EXPECT_EQ(t[1].x, 181);
  EXPECT_NE(t[2].x, 172);  // no third score digit: the continues follow
}

TEST_F(Ending, ResultsShowZeroAfterADebugStart) {
  set_score("123456789");
  g_launch_options.debug_option = 1;
  wa_video()->txt_scroll = {768, 768};
  draw_ending_results();
  const sprite_entry* t = wa_video()->sprite_table;
  EXPECT_EQ(t[0].x, 190);
  EXPECT_EQ(t[0].attr >> 8, 64 + 6);
  EXPECT_EQ(t[1].x, 905 - 768);  // the continues come next
}

TEST_F(Ending, StaffRollWaitsThenScrollsOnEvenFrames) {
  wa_stage()->section = 11;
  wa_video()->txt_scroll = {512, 512};
  for (int f = 0; f < 120; ++f) {
    ending_staff_roll();
    wa_objects()->stage_count += 1;
    wa_score()->frame_count += 1;
  }
  EXPECT_EQ(wa_video()->txt_scroll.y, 512);
  for (int f = 0; f < 4; ++f) {
    ending_staff_roll();
    wa_objects()->stage_count += 1;
    wa_score()->frame_count += 1;
  }
  EXPECT_EQ(wa_video()->txt_scroll.y, 514);  // half a pixel a frame
  // Every frame of the roll queues its palette set.
  EXPECT_EQ(wa_video()->pal_transfer_count, PAL_TRANSFER_CAPACITY);
}

TEST_F(Ending, HoldingBSkipsTheWaitAndScrollsFast) {
  wa_stage()->section = 11;
  wa_video()->txt_scroll = {512, 512};
  wa_input()->b_count = 1;
  ending_staff_roll();  // the wait is cut
  EXPECT_EQ(wa_objects()->stage_count, 120);
  EXPECT_EQ(wa_video()->txt_scroll.y, 512);
  for (int f = 0; f < 4; ++f) {
    wa_video()->pal_transfer_count = 0;
    ending_staff_roll();
    wa_score()->frame_count += 1;
  }
  EXPECT_EQ(wa_video()->txt_scroll.y, 512 + 32);
}

TEST_F(Ending, RollEndsOnAAfterTheScrollAndTheTransitionLeadsToTheResults) {
  wa_stage()->section = 11;
  wa_objects()->stage_count = 500;
  wa_video()->txt_scroll = {512, 767};
  wa_input()->a_edge = 1;
  ending_staff_roll();  // y reaches 768 on this even frame and A is taken
  EXPECT_EQ(wa_video()->txt_scroll.y, 768);
  EXPECT_EQ(wa_stage()->timer, 1);
  wa_input()->a_edge = 0;
  for (int t = 1; t < 9; ++t) {
    wa_video()->pal_transfer_count = 0;
    ending_staff_roll();
  }
  EXPECT_EQ(wa_stage()->section, 12);
  EXPECT_EQ(wa_video()->txt_scroll.x, 768);
  EXPECT_EQ(wa_video()->txt_scroll.y, 0);
  EXPECT_EQ(wa_objects()->stage_count, 0);
}

TEST_F(Ending, ResultsTakeTheTimeOnceThenAConfirmsAndFinishes) {
  wa_stage()->section = 12;
  wa_video()->txt_scroll = {768, 767};
  wa_input()->a_edge = 1;
  wa_score()->frame_count = 1;  // odd: no scroll, and A is ignored before 768
  ending_results();
  EXPECT_EQ(clear_time, -1);
  EXPECT_EQ(ending_save_request, 0);
  wa_score()->frame_count = 2;
  ending_results();
  ASSERT_GE(clear_time, 0);
  const int64_t taken = clear_time;
  EXPECT_EQ(ending_save_request, 1);
  EXPECT_EQ(wa_stage()->timer, 1);
  for (int t = 1; t < 9; ++t) {
    wa_video()->pal_transfer_count = 0;
    ending_results();
  }
  EXPECT_EQ(ending_finished, 1);
  EXPECT_EQ(clear_time, taken);
}

TEST_F(Ending, TransitionFramesAndAPressDuringThemIsIgnored) {
  wa_stage()->section = 11;
  wa_objects()->stage_count = 500;
  wa_video()->txt_scroll = {512, 768};
  wa_stage()->timer = 3;
  wa_input()->a_edge = 1;
  ending_staff_roll();
  EXPECT_EQ(wa_video()->grp_scroll[0].x, 768);
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 0);
  EXPECT_EQ(wa_stage()->timer, 4);
  wa_stage()->timer = 17;
  wa_video()->pal_transfer_count = 0;
  ending_staff_roll();  // the transition ends: nothing else this frame
  EXPECT_EQ(wa_stage()->timer, 0);
  wa_video()->pal_transfer_count = 0;
  ending_staff_roll();
  EXPECT_EQ(wa_stage()->timer, 1);  // now A starts the next one
}

TEST_F(Ending, NoLogDuringAReplay) {
  nimb_conf().REPLAY_MODE = 2;
  clear_time = kClearMoment;
  save_all_clear_log();
  EXPECT_FALSE(fixtures::ReadFile("ClearLog/ClearLog00000.log").size() > 0);
  bool exists = true;
  fixtures::ReadFile("ClearLog/ClearLog00000.log", &exists);
  EXPECT_FALSE(exists);
}

// The picture beside it needs the program's screen: the whole-game run checks it.
TEST_F(Ending, SaveTakesTheNextFreeNumber) {
  nimb_conf().REPLAY_MODE = 0;
  clear_time = kClearMoment;
  ASSERT_EQ(std::system("mkdir -p ClearLog && touch ClearLog/ClearLog00000.log ClearLog/ClearLog00001.log"), 0);
  save_all_clear_log();
  EXPECT_NE(fixtures::ReadFile("ClearLog/ClearLog00002.log").find("TIME STAMP   : 2026/02/10 01:01:01\n"),
            std::string::npos);
}

TEST_F(Ending, MissingFolderIsCreated) {
  nimb_conf().REPLAY_MODE = 1;  // recording: the log is written
  clear_time = kClearMoment;
  save_all_clear_log();
  bool exists = false;
  fixtures::ReadFile("ClearLog/ClearLog00000.log", &exists);
  EXPECT_TRUE(exists);
}

}  // namespace
