// The sound rules: which effect plays, on which channel, and when.
#include "core/base/sound_rules.h"

#include "tests/core/common/music_spy.h"
#include "tests/core/common/stage_fixture.h"

namespace {

class SoundRules : public stagetest::StageTest {
 protected:
  void TearDown() override {
    stagetest::release_music();
    StageTest::TearDown();
  }
};

TEST_F(SoundRules, EffectPriorityWaitSameRuleAndXvi) {
  // The effect playing now has priority 3 with 5 frames of wait left (or
  // none). A played effect takes over the priority and wait of its slot.
  struct {
    int32_t priority, same_rule, wait_left, xvi;
    bool plays;
  } cases[] = {
      {2, 0, 5, 0, true}, {2, 1, 5, 0, true},  {3, 0, 5, 0, true},  {3, 1, 5, 0, false}, {3, 1, 5, 1, false},
      {3, 0, 5, 1, true}, {5, 0, 5, 0, false}, {5, 1, 5, 0, false}, {5, 0, 5, 1, true},  {5, 1, 5, 1, true},
      {5, 0, 0, 0, true}, {3, 1, 0, 0, true},  {9, 1, 0, 1, true},  {1, 1, 0, 0, true},
  };
  for (const auto& c : cases) {
    sound_table* st = wa_sound();
    st->se_priority = 3;
    st->se_wait = c.wait_left;
    wa_settings()->xvi_mode = c.xvi;
    st->se[SE_BLADE] = {1, -1, c.priority, 12, c.same_rule};
    sound_play_se(SE_BLADE);
    const bool played = st->se_priority == c.priority && st->se_wait == 12;
    EXPECT_EQ(played, c.plays) << "priority " << c.priority << " same " << c.same_rule << " wait " << c.wait_left
                               << " xvi " << c.xvi;
    if (!c.plays) {
      EXPECT_EQ(st->se_priority, 3);
      EXPECT_EQ(st->se_wait, c.wait_left);
    }
  }
}

TEST_F(SoundRules, NoSoundOrAnInvalidSlotStartsNothing) {
  sound_table* st = wa_sound();
  st->se_priority = 4;
  st->se_wait = 0;
  st->se[SE_ITEM] = {1, -1, 1, 9, 0};
  wa_settings()->no_sound = 1;
  sound_play_se(SE_ITEM);
  EXPECT_EQ(st->se_priority, 4);
  EXPECT_EQ(st->se_wait, 0);
  wa_settings()->no_sound = 0;
  st->se[SE_ITEM].valid = 0;
  sound_play_se(SE_ITEM);
  sound_play_se(-1);
  sound_play_se(SE_COUNT);
  EXPECT_EQ(st->se_priority, 4);
  EXPECT_EQ(st->se_wait, 0);
}

TEST_F(SoundRules, WaitingEffectPlaysOnceTheWaitHasRunOut) {
  sound_table* st = wa_sound();
  st->se[SE_BOMB] = {1, -1, 2, 3, 0};
  st->se[SE_STEP] = {1, -1, 5, 1, 0};
  sound_play_se(SE_BOMB);
  EXPECT_EQ(st->se_priority, 2);
  for (int left = 3; left > 0; --left) {
    sound_play_se(SE_STEP);
    EXPECT_EQ(st->se_priority, 2);
    st->se_wait -= 1;  // as the end of a frame does
  }
  sound_play_se(SE_STEP);
  EXPECT_EQ(st->se_priority, 5);
  EXPECT_EQ(st->se_wait, 1);
}

TEST_F(SoundRules, MusicTracks) {
  EXPECT_EQ(sound_play_bgm(-1), -1);
  EXPECT_EQ(sound_play_bgm(BGM_TRACK_NONE), 0);
  EXPECT_EQ(sound_play_bgm(BGM_TRACK_SILENT), 0);
  EXPECT_EQ(sound_play_bgm(7), -1);  // nothing loaded at 7
  std::string log = scratch::take_core_log();
  EXPECT_NE(log.find("[ERROR] トラック番号に負の値が指定されました。track = -1\n"), std::string::npos);
  EXPECT_NE(log.find("[ERROR] BGMの再生に失敗しました。track = 7\n"), std::string::npos);
  EXPECT_EQ(count_of(log, "[ERROR]"), 2);
}

// With track 0 playing: a track starts as well, "none" leaves the music
// alone, "silent" stops all of it.
TEST_F(SoundRules, TrackNoneAndSilentWithMusicPlaying) {
  struct {
    int32_t track;
    bool first_plays, second_plays;
  } cases[] = {{1, true, true}, {BGM_TRACK_NONE, true, false}, {BGM_TRACK_SILENT, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.track);
    ASSERT_TRUE(stagetest::load_music_tracks(2));
    ASSERT_EQ(sound_play_bgm(0), 0);
    EXPECT_EQ(sound_play_bgm(c.track), 0);
    EXPECT_EQ(stagetest::music_playing(0), c.first_plays);
    EXPECT_EQ(stagetest::music_playing(1), c.second_plays);
  }
}

// A boss defeat of stage n + 1 switches to the _CLEAR track only when that
// stage's row names a file for it.
TEST_F(SoundRules, ClearMusicOnlyWhenTheStagesRowNamesOne) {
  struct {
    int row;  // where the _CLEAR file is named, -1 nowhere
    bool switches;
  } cases[] = {{3, true}, {2, false}, {4, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ASSERT_TRUE(stagetest::load_music_tracks(2));
    free_resource_settings();
    if (c.row >= 0) stagetest::name_music_file(c.row, BGM_CLEAR, "clear.ogg");
    wa_sound()->bgm_index[BGM_CLEAR] = 1;
    ASSERT_EQ(sound_play_bgm(0), 0);
    sound_play_clear_bgm(2);  // stage 3
    EXPECT_EQ(stagetest::music_playing(0), !c.switches);
    EXPECT_EQ(stagetest::music_playing(1), c.switches);
  }
}

}  // namespace
