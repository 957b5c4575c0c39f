// The ending, the staff roll and the results.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/scenes/ending.h"
#include "host/devcontext.h"
#include "host/nimbconf.h"
#include "host/resource_settings.h"
#include "tests/core/scenes/title_fixture.h"

namespace {

using scenes::NO_SE;
using scenes::SceneRunTest;
using P = std::vector<int32_t>;

// 2026-02-10 01:01:01 UTC (headless local time is UTC).
const int64_t kClearMoment = 1767225600 + 40 * 86400 + 3661;
const char kDashes[] = "--------------------------------------------------\n";

class Ending : public SceneRunTest {
 protected:
  void SetUp() override {
    SceneRunTest::SetUp();
    free_resource_settings();
    ending_finished = 0;
    ending_save_request = 0;
    clear_time = -1;
    keep_replay_mode_ = nimb_conf().REPLAY_MODE;
  }
  void TearDown() override {
    nimb_conf().REPLAY_MODE = keep_replay_mode_;
    clear_time = -1;
    free_resource_settings();
    SceneRunTest::TearDown();
  }
  static void set_score(const char* digits_high_first) {
    for (int i = 0; i < 9; ++i) wa_score()->socre[8 - i] = digits_high_first[i] - '0';
  }
  // The state ending_init leaves: before the first slide, in the middle of
  // a transition, nothing counted yet.
  static void at_the_start() {
    wa_stage()->section = 0;
    wa_stage()->timer = 8;
    wa_objects()->stage_count = 0;
    wa_score()->frame_count = 0;
    wa_video()->txt_scroll = {5, 5};
    wa_video()->grp_scroll[0] = {5, 5};
  }
  // Frame t of the transition: 1 to 8 of the picture, then 7 back to 0;
  // the picture is a grid of 256 x 256 frames, four to a row.
  static P transition_frame(int32_t t) {
    const int32_t f = t <= 8 ? t : (t <= 16 ? 16 - t : 0);
    return {(f % 4) * 256, (f / 4) * 256};
  }
  // The text plane's cell of slide s: slides 1 to 11 fill the columns at
  // x 0, 256 and 512 from the top, the results stand at x 768.
  static P slide(int32_t s) { return s <= 11 ? P{(s - 1) / 4 * 256, (s - 1) % 4 * 256} : P{768, 0}; }
  static P page0() { return {wa_video()->grp_scroll[0].x, wa_video()->grp_scroll[0].y}; }
  static P text_plane() { return {wa_video()->txt_scroll.x, wa_video()->txt_scroll.y}; }
  // A taps the first ten times each transition allows: captured by the
  // 10th end of frame, then every 18.
  static std::string ten_slide_presses() {
    std::string keys;
    for (int32_t k = 0; k < 10; ++k) {
      const int32_t c = 10 + 18 * k;
      keys += std::to_string(c) + " +X\n" + std::to_string(c + 2) + " -X\n";
    }
    return keys;
  }
  // B held from the start, the ten slide presses, A once the roll and once
  // the results have scrolled in: the whole ending.
  static std::string whole_ending_keys() { return "1 +Z\n" + ten_slide_presses() + "214 +X\n216 -X\n319 +X\n321 -X\n"; }
  static void name_ending_music(int32_t column, const char* file) {
    std::free(resource_settings.bgm_file[7][column]);
    resource_settings.bgm_file[7][column] = strdup(file);
  }
  // Score 7, continues 2, NOVICE and lives 4 for the results.
  static void set_results_numbers() {
    set_score("000000007");
    wa_score()->continues = 2;
    wa_settings()->game_level = 1;
    wa_settings()->initial_life = 4;
  }
  // Their sprites, entries 0 to 6, with the text plane at y 768 and then
  // moved dy pixels down.
  static std::vector<Sprite> results_numbers(int32_t dy) {
    return {
        spr(190, 128 + dy, 77),                                                                          // score 7
        spr(137, 155 + dy, 72),                                                                          // continues 2
        spr(140, 171 + dy, 84), spr(156, 171 + dy, 85), spr(172, 171 + dy, 86), spr(188, 171 + dy, 87),  // NOVICE
        spr(137, 187 + dy, 74),                                                                          // lives 4
    };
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
    plat_remove("clear.log");  // the log is written to a new file only
    write_all_clear_log("clear.log");
    std::string expected = std::string("Version : Yeltwin Ver1.06 - for everyone who plays it: thank you!\n") +
                           "Made by the Yeltwin developers\n" + kDashes + "TIME STAMP   : 2026/02/10 01:01:01\n" +
                           "SCORE        : " + c.score_text + "\n" + "CONTINUED    : 2\n" +
                           "LEVEL        : " + c.level_text + "\n" + "INITIAL LIFE : 5\n" + kDashes +
                           "Thank you for your playing.\n" + "Made by the Yeltwin developers\n" + "おつぺろりん.\n";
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
  wa_stage()->pal_slot = 2;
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
  // Every frame of the roll queues its palette set: set 3 of the slot.
  EXPECT_EQ(pal_queue(), std::vector<std::vector<int32_t>>(PAL_TRANSFER_CAPACITY, {2, 3, 0, 1}));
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
  wa_stage()->pal_slot = 2;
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
  // Each frame of the results queues set 4 of the slot.
  EXPECT_EQ(pal_queue(), (std::vector<std::vector<int32_t>>{{2, 4, 0, 1}, {2, 4, 0, 1}}));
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
  nimb_conf().REPLAY_MODE = REPLAY_MODE_REPLAY;
  clear_time = kClearMoment;
  save_all_clear_log();
  EXPECT_FALSE(fixtures::ReadFile("ClearLog/ClearLog00000.log").size() > 0);
  bool exists = true;
  fixtures::ReadFile("ClearLog/ClearLog00000.log", &exists);
  EXPECT_FALSE(exists);
}

// The picture beside it needs the program's screen: the whole-game run checks it.
TEST_F(Ending, SaveTakesTheNextFreeNumber) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
  clear_time = kClearMoment;
  ASSERT_EQ(std::system("mkdir -p ClearLog && touch ClearLog/ClearLog00000.log ClearLog/ClearLog00001.log"), 0);
  save_all_clear_log();
  EXPECT_NE(fixtures::ReadFile("ClearLog/ClearLog00002.log").find("TIME STAMP   : 2026/02/10 01:01:01\n"),
            std::string::npos);
}

TEST_F(Ending, MissingFolderIsCreated) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_RECORD;  // recording: the log is written
  clear_time = kClearMoment;
  save_all_clear_log();
  bool exists = false;
  fixtures::ReadFile("ClearLog/ClearLog00000.log", &exists);
  EXPECT_TRUE(exists);
}

// The ending run with the window closed at chosen frames: the opening half
// transition brings in slide 1, each A a full transition to the next slide,
// the tenth A the staff roll; the 90 closing frames follow the close.
TEST_F(Ending, SlidesAndTransitionsFrameByFrame) {
  struct Case {
    int64_t frames;
    int32_t section, timer;
    P page;
  };
  std::vector<Case> cases = {
      {1, 1, 9, transition_frame(8)},
      {2, 1, 10, transition_frame(9)},
      {10, 1, 0, transition_frame(17)},
      {11, 1, 1, transition_frame(17)},  // A starts the next one
  };
  // A seen in frame 11: step t of the transition shows in frame 11 + t, the
  // slide changes behind step 8.
  for (int32_t t = 1; t <= 17; ++t) cases.push_back({11 + t, t < 8 ? 1 : 2, t == 17 ? 0 : t + 1, transition_frame(t)});
  // Slide s comes in frame 1 + 18 (s - 1); the roll after the tenth A.
  for (int32_t s = 2; s <= 11; ++s) cases.push_back({1 + 18 * (s - 1), s, 9, transition_frame(8)});
  for (const Case& c : cases) {
    at_the_start();
    clear_se();
    close_window_on(c.frames);
    script(whole_ending_keys());
    EXPECT_EQ(exec_ending(), 0);
    EXPECT_EQ(frames_run(), c.frames + 90) << c.frames;
    EXPECT_EQ(wa_score()->frame_count, c.frames);
    EXPECT_EQ(wa_stage()->section, c.section) << c.frames;
    EXPECT_EQ(wa_stage()->timer, c.timer) << c.frames;
    EXPECT_EQ(page0(), c.page) << c.frames;
    EXPECT_EQ(text_plane(), slide(c.section)) << c.frames;
    if (c.frames == 1 + 18 * (c.section - 1)) {
      EXPECT_EQ(wa_objects()->stage_count, 1) << c.frames;
    }
    EXPECT_EQ(last_se(), c.frames >= 11 ? SE_CURSOR : NO_SE) << c.frames;
    EXPECT_EQ(ending_finished, 0);
  }
}

// From the first frame to the last with B held: ten slides (181 frames),
// the roll (its wait cut, 16 pixels every even frame, A, a transition), the
// results (48 even frames of scrolling, A saves, a transition); then 90
// quiet frames. A window closed on the way ends the loop there.
TEST_F(Ending, TheWholeEndingWithBHeld) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
  struct Case {
    int64_t close;
    int32_t finished;
    int64_t frames;
    int32_t section;
    P text;
    bool saved;
  } cases[] = {
      {100000, 1, 328, 12, {768, 768}, true},
      // In the roll: 9 steps of 16 pixels so far.
      {200, 0, 200, 11, {512, 656}, false},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(std::system("rm -rf ClearLog"), 0);
    at_the_start();
    ending_finished = 0;
    clear_time = -1;
    close_window_on(c.close);
    script(whole_ending_keys());
    EXPECT_EQ(exec_ending(), 0);
    EXPECT_EQ(ending_finished, c.finished) << c.close;
    EXPECT_EQ(wa_score()->frame_count, c.frames) << c.close;
    EXPECT_EQ(frames_run(), c.frames + 90) << c.close;
    EXPECT_EQ(wa_stage()->section, c.section) << c.close;
    EXPECT_EQ(text_plane(), c.text) << c.close;
    bool saved = false;
    const std::string log = fixtures::ReadFile("ClearLog/ClearLog00000.log", &saved);
    EXPECT_EQ(saved, c.saved) << c.close;
    if (c.finished) {
      EXPECT_EQ(wa_objects()->stage_count, 106);  // since the results came in, frame 223
      EXPECT_EQ(page0(), transition_frame(8));
      EXPECT_EQ(last_se(), SE_CURSOR_OK);
      EXPECT_GE(clear_time, 0);
      EXPECT_NE(log.find("TIME STAMP   : "), std::string::npos);
    }
  }
}

// The ending's music starts unless the sound is off; all music stops when
// the scene ends.
TEST_F(Ending, MusicStartsUnlessSilencedAndStopsAtTheEnd) {
  for (int32_t no_sound : {0, 1}) {
    ASSERT_EQ(open_nimb_log(), 0);
    const int32_t earlier = add_track("earlier.wav");
    ASSERT_EQ(CDShowControl::GetInstance()->PlayMedia(earlier), 1);
    wa_settings()->no_sound = no_sound;
    wa_sound()->bgm_index[0] = 4;  // not loaded: a try to play it is logged
    at_the_start();
    close_window_on(1);
    script(whole_ending_keys());
    exec_ending();
    EXPECT_EQ(frames_run(), 1 + 90);
    EXPECT_EQ(count_of(core_log_text(), "[ERROR] BGMの再生に失敗しました。track = 4\n"), no_sound ? 0 : 1);
    EXPECT_FALSE(playing(earlier)) << no_sound;
    CDShowControl::GetInstance()->ReleaseAllMedia();
  }
}

// When the results come in, the ending's "_INTM" music replaces the roll's
// if the resource settings name one, whether the sound is off or not.
TEST_F(Ending, ResultsMusicSwitchIgnoresNoSound) {
  struct Case {
    const char* file;
    int32_t no_sound;
    bool switched;
  } cases[] = {{"results.ogg", 0, true}, {"results.ogg", 1, true}, {"SILENT", 1, true}, {nullptr, 0, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(open_nimb_log(), 0);
    free_resource_settings();
    if (c.file) name_ending_music(2, c.file);
    const int32_t roll = add_track("roll.wav");
    ASSERT_EQ(CDShowControl::GetInstance()->PlayMedia(roll), 1);
    wa_settings()->no_sound = c.no_sound;
    wa_sound()->bgm_index[2] = 5;  // not loaded: a try to play it is logged
    wa_stage()->section = 11;
    wa_stage()->timer = 8;
    wa_objects()->stage_count = 500;
    wa_video()->txt_scroll = {512, 768};
    ending_staff_roll();
    EXPECT_EQ(wa_stage()->section, 12);
    EXPECT_EQ(count_of(core_log_text(), "[ERROR] BGMの再生に失敗しました。track = 5\n"), c.switched ? 1 : 0)
        << (c.file ? c.file : "none") << c.no_sound;
    EXPECT_EQ(playing(roll), !c.switched) << (c.file ? c.file : "none") << c.no_sound;
    CDShowControl::GetInstance()->ReleaseAllMedia();
  }
}

// The moment of the clear and the version under the score, continues, level
// and lives, all moving with the text plane (here at the results' cell).
// Months, days, hours, minutes and seconds below 10 get a leading 0.
TEST_F(Ending, ResultsShowTheMomentAndTheVersion) {
  set_results_numbers();
  std::vector<Sprite> head = results_numbers(0);
  const std::vector<Sprite> year = {
      spr(156, 16, 76), spr(148, 16, 72), spr(140, 16, 70), spr(132, 16, 72),  // 2026
      spr(162, 16, 97),                                                        // /
  };
  head.insert(head.end(), year.begin(), year.end());
  const std::vector<Sprite> version = {spr(226, 30, 96), spr(232, 30, 71), spr(240, 30, 97), spr(248, 30, 70),
                                       spr(256, 30, 76)};
  struct Case {
    int64_t moment;
    std::vector<Sprite> date_and_time;
  } cases[] = {
      {kClearMoment,                                            // 2026-02-10 01:01:01
       {spr(176, 16, 72), spr(168, 16, 70), spr(182, 16, 97),   // 02/
        spr(196, 16, 70), spr(188, 16, 71),                     // 10
        spr(216, 16, 71), spr(208, 16, 70), spr(222, 16, 100),  // 01:
        spr(236, 16, 71), spr(228, 16, 70), spr(242, 16, 100),  // 01:
        spr(256, 16, 71), spr(248, 16, 70)}},                   // 01
      {1794232079,                                              // 2026-11-09 13:47:59
       {spr(176, 16, 71), spr(168, 16, 71), spr(182, 16, 97),   // 11/
        spr(196, 16, 79), spr(188, 16, 70),                     // 09
        spr(216, 16, 73), spr(208, 16, 71), spr(222, 16, 100),  // 13:
        spr(236, 16, 77), spr(228, 16, 74), spr(242, 16, 100),  // 47:
        spr(256, 16, 79), spr(248, 16, 75)}},                   // 59
  };
  for (const Case& c : cases) {
    clear_time = c.moment;
    scribble_sprites();
    wa_objects()->sprite_cursor = 0;
    wa_video()->txt_scroll = {768, 768};
    draw_ending_results();
    std::vector<Sprite> want = head;
    want.insert(want.end(), c.date_and_time.begin(), c.date_and_time.end());
    want.insert(want.end(), version.begin(), version.end());
    const int32_t n = static_cast<int32_t>(want.size());
    EXPECT_EQ(sprites(0, n), want) << c.moment;
    EXPECT_EQ(wa_objects()->sprite_cursor, n);
    EXPECT_EQ(placed_from(n), -1);
  }

  // Before the results have scrolled in there is no moment and no version.
  clear_time = -1;
  wa_objects()->sprite_cursor = 0;
  draw_ending_results();
  EXPECT_EQ(wa_objects()->sprite_cursor, 7);
  EXPECT_EQ(placed_from(7), -1);
}

// Every frame of the ending draws from the first sprite entry: while the
// results scroll in, the numbers stand at entries 0 to 6 where the text
// plane now puts them, and no earlier frame's copies are left behind.
TEST_F(Ending, EveryFrameDrawsFromTheFirstSpriteEntry) {
  set_results_numbers();
  wa_settings()->no_sound = 1;
  at_the_start();
  wa_stage()->section = 12;
  wa_stage()->timer = 0;
  wa_video()->txt_scroll = {768, 700};
  scribble_sprites();
  close_window_on(3);
  script("");
  EXPECT_EQ(exec_ending(), 0);
  EXPECT_EQ(frames_run(), 3 + 90);
  // Frames 1 and 3 have even frame counts (0 and 2): two steps down.
  EXPECT_EQ(text_plane(), P({768, 702}));
  // The places of the results at y 768, 66 pixels lower.
  EXPECT_EQ(sprites(0, 7), results_numbers(66));
  EXPECT_EQ(wa_objects()->sprite_cursor, 7);
  EXPECT_EQ(placed_from(7), -1);
}

// The picture is saved beside the text under the same number, the first
// whose text and picture names are both free in any letter case (links in
// their place: test_ending_files.cpp).
TEST_F(Ending, PictureIsSavedBesideTheTextUnderTheSameNumber) {
  start_library();
  if (HasFatalFailure()) return;
  ASSERT_EQ(prepare_render_target(), 0);
  nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
  clear_time = kClearMoment;
  struct Case {
    const char* what;
    const char* taken;  // made in ClearLog before the save
    const char* number;
  } cases[] = {
      {"plain", "", "00000"},
      {"a picture in capitals", "touch ClearLog/CLEARLOG00000.PNG ClearLog/ClearLog00001.log", "00002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(std::system("rm -rf ClearLog && mkdir ClearLog"), 0);
    ASSERT_EQ(std::system(c.taken), 0);
    save_all_clear_log();
    const std::string name = std::string("ClearLog/ClearLog") + c.number;
    bool text = false;
    const std::string log = fixtures::ReadFile(name + ".log", &text);
    ASSERT_TRUE(text);
    EXPECT_NE(log.find("TIME STAMP   : 2026/02/10 01:01:01\n"), std::string::npos);
    bool picture = false;
    const std::string png = fixtures::ReadFile(name + ".png", &picture);
    ASSERT_TRUE(picture);
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 4), "\x89PNG");
    // IHDR: the window's 768 x 512.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\x00\0\0\x02\x00", 8));
    EXPECT_EQ(core_log_text().find("save_all_clear_log"), std::string::npos);
  }
}

}  // namespace

namespace {

// The ending's set-up, run frame by frame as the main loop runs it after the
// sixth stage, with the ending's state left over from elsewhere and the quit
// flag up: the ending's own loop ends after its first frame unless the
// window is to close later.
class EndingSetUp : public Ending {
 protected:
  void SetUp() override {
    Ending::SetUp();
    nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
    ending_finished = 7;
    clear_time = 99;
    wa_score()->quit = 1;
  }
  void TearDown() override {
    ending_finished = 0;
    Ending::TearDown();
  }
};

TEST_F(EndingSetUp, EndingStateIsResetWhateverTheLoad) {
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

// The ending's set-up: everything off and cleared, then, with its pictures,
// every layer on in the stage's priorities and the slides' palette set 2 of
// the scene's slot (0 in the cleared stage record) queued; without them it
// runs all the same, dark, with no palette set.
TEST_F(EndingSetUp, EndingInitShowsTheSceneWhenItsPicturesLoad) {
  using Sets = std::vector<std::vector<int32_t>>;
  struct Case {
    bool pictures;
    int32_t before, enable, priority, bg;
    Sets palette_sets;  // {slot, set, target, count}
  } cases[] = {{false, 0xFFFF, 0x01FF, 0xFFFF, 0x6FFF, {}}, {true, 0x0000, 0xFE00, 0x1B24, 0x0040, {{0, 2, 0, 1}}}};
  for (const Case& c : cases) {
    if (c.pictures) {
      start_library();
      if (HasFatalFailure()) return;
      put_sheet("resources\\Win\\ed\\SPBG_ED.bmp", 256, 64);
      put_sheet("resources\\Win\\ed\\ED_F.bmp");
      put_sheet("resources\\Win\\ed\\TRANS_F.bmp");
    }
    ASSERT_EQ(open_nimb_log(), 0);
    video_regs* v = wa_video();
    v->enable_reg = v->bg_control = v->priority_reg = c.before;
    for (sprite_entry& e : v->sprite_table) e = sprite_entry{99, 99, 0xFFFF, 0, 0};
    wa_stage()->stage = 7;
    wa_stage()->result = 3;
    wa_score()->frame_count = 1234;
    // One empty frame of the set-up, one of the ending, 90 closing ones.
    close_window_on(2);
    wa_stage()->pal_slot = 6;  // cleared by the set-up
    mark_palette_queue();
    run_ending();
    EXPECT_EQ(frames_run(), 92) << c.pictures;
    // No frame of the slides queues a set of its own.
    EXPECT_EQ(palette_sets_written(), c.palette_sets) << c.pictures;
    EXPECT_EQ(ending_finished, 0);
    EXPECT_EQ(clear_time, -1);
    EXPECT_EQ(wa_stage()->stage, 0);
    EXPECT_EQ(wa_stage()->result, 0);
    EXPECT_EQ(wa_stage()->section, 1);
    EXPECT_EQ(wa_stage()->timer, 9);
    EXPECT_EQ(wa_stage()->sprite_base, 64);
    EXPECT_EQ(wa_score()->frame_count, 1);
    EXPECT_EQ(v->enable_reg, c.enable) << c.pictures;
    EXPECT_EQ(v->priority_reg, c.priority) << c.pictures;
    EXPECT_EQ(v->bg_control, c.bg) << c.pictures;
    // Hidden: position, pattern, palette and flips cleared.
    const sprite_entry& last = v->sprite_table[127];
    EXPECT_EQ((std::vector<int32_t>{last.x, last.y, last.attr, last.prio}), (std::vector<int32_t>{0, 0, 0x000C, 3}));
    EXPECT_EQ(count_of(core_log_text(), "ending_init : リソースの読み込み中にエラーが発生しました。\n"),
              c.pictures ? 0 : 1);
    // The scene is unloaded after it, its sound included.
    EXPECT_EQ(wa_sound()->se_loaded, 0) << c.pictures;
  }
}

}  // namespace
