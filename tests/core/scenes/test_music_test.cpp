// The configuration page's music test: picking the playable entries,
// playing the chosen file from the music folder and stopping it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/scenes/music_test.h"
#include "core/scenes/title.h"
#include "host/resource_settings.h"
#include "tests/core/scenes/title_fixture.h"

namespace {

class MusicTest : public scenes::TitleTest {};

// Empty and SILENT entries are skipped. From (0, 0) the next playable entry is (1, 0), the next
// one after that wraps back to (0, 0), and the previous one before (0, 0) wraps round to (1, 0).
TEST_F(MusicTest, SkipsEmptyAndSilentEntriesAndWraps) {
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

// With no playable entry, both searches return 0 and the selection is left as it was.
TEST_F(MusicTest, WithNothingPlayableKeepsTheSelection) {
  name(2, 3, "SILENT");
  sound_test_row = 4;
  sound_test_column = 7;
  EXPECT_EQ(sound_test_next(0), 0);
  EXPECT_EQ(sound_test_prev(0), 0);
  EXPECT_EQ(sound_test_row, 4);
  EXPECT_EQ(sound_test_column, 7);

  // A right or left press on this row asks config_move_sound for the next or previous track; when
  // the search fails it logs the matching line and still returns 0.
  enter(2, 4);
  direction_press(DIR_RIGHT);
  EXPECT_EQ(config_move_sound(), 0);
  EXPECT_NE(core_log_text().find("config_move_sound : 次トラックの選択に失敗しました。\n"), std::string::npos);
  direction_press(DIR_LEFT);
  config_move_sound();
  EXPECT_NE(core_log_text().find("config_move_sound : 前トラックの選択に失敗しました。\n"), std::string::npos);
}

TEST_F(MusicTest, RefusesAPathThatDoesNotFitAndAnEntryWithoutName) {
  // A 250-character folder joined with the name does not fit, so the track is refused: the result
  // is -1, sound_test_track stays -1 and the path is logged.
  resource_settings.DIR_BGM = strdup(std::string(250, 'd').c_str());
  name(0, 0, "a_long_track_name.ogg");
  press(&input_state::a_edge);
  EXPECT_EQ(config_move_sound(), -1);
  EXPECT_EQ(sound_test_track, -1);
  EXPECT_NE(core_log_text().find("config_move_sound : BGMリソースの読み込みに失敗しました。path="), std::string::npos);

  // An entry whose name is null is refused the same way.
  std::free(resource_settings.bgm_file[0][0]);
  resource_settings.bgm_file[0][0] = nullptr;
  EXPECT_EQ(config_move_sound(), -1);
  EXPECT_EQ(sound_test_track, -1);
}

// A on the music-test row plays the chosen file from the music folder,
// looped, in place of the title music and of the last test track; B stops
// it.
TEST_F(MusicTest, PlaysTheChosenFileAndBStopsIt) {
  ASSERT_EQ(std::system("mkdir -p snd"), 0);
  ASSERT_TRUE(resfix::write_wav("snd/a.wav"));
  ASSERT_TRUE(resfix::write_wav("snd/b.wav"));
  name(1, 0, "a.wav");
  name(7, 2, "b.wav");  // the ending's, any scene plays
  struct Case {
    const char* dir;
    const char* first;
    const char* second;
  } cases[] = {
      {"snd", "snd/a.wav", "snd/b.wav"}, {"snd/", "snd/a.wav", "snd/b.wav"}, {"snd\\", "snd\\a.wav", "snd\\b.wav"}};
  CDShowControl* sound = CDShowControl::GetInstance();
  for (const Case& c : cases) {
    std::free(resource_settings.DIR_BGM);
    resource_settings.DIR_BGM = strdup(c.dir);
    const int32_t title_track = add_track("title.wav");
    ASSERT_GE(title_track, 0);
    ASSERT_EQ(sound->PlayMedia(title_track), 1);
    sound_test_row = 1;
    sound_test_column = 0;
    enter(2, 4);

    // This key set plays a.wav as a new, looping test track and stops the title track.
    set_keys({1, 0, 0, 5, 0});
    title_config_update();
    const int32_t first = sound_test_track;
    ASSERT_GE(first, 0) << c.dir;
    EXPECT_NE(first, title_track);
    ASSERT_NE(sound->GetMedia(first), nullptr) << c.dir;
    EXPECT_STREQ(sound->GetMedia(first)->Name, c.first);
    EXPECT_EQ(sound->GetMedia(first)->Loop, 1) << "a test track loops";
    EXPECT_TRUE(playing(first)) << c.dir;
    EXPECT_FALSE(playing(title_track)) << c.dir;

    // This frame moves the selection on to the next playable entry, (7, 2), and config_move_sound
    // then plays b.wav in place of the first test track.
    set_keys({0, 0, 0, 6, 1});
    title_config_update();
    set_keys({1, 0, 0, 5, 0});
    EXPECT_EQ(config_move_sound(), 0);
    ASSERT_GE(sound_test_track, 0) << c.dir;
    ASSERT_NE(sound->GetMedia(sound_test_track), nullptr) << c.dir;
    EXPECT_STREQ(sound->GetMedia(sound_test_track)->Name, c.second);
    EXPECT_EQ(sound->GetMedia(sound_test_track)->Loop, 1);
    EXPECT_TRUE(playing(sound_test_track)) << c.dir;
    int32_t tracks = 0;
    // Only the title track and the second test track are still held.
    for (int32_t i = 0; i < sound->GetMediaCount(); ++i) tracks += sound->GetMedia(i) != nullptr;
    EXPECT_EQ(tracks, 2) << "the first test track is released";

    const int32_t second = sound_test_track;
    // B stops and releases the test track and sets sound_test_track back to -1.
    set_keys({0, 1, 0, 5, 0});
    title_config_update();
    EXPECT_EQ(sound_test_track, -1);
    EXPECT_EQ(sound->GetMedia(second), nullptr) << c.dir;
    EXPECT_EQ(wa_stage()->stage, 2);
    // Each case starts again with no media held.
    sound->ReleaseAllMedia();
  }
  // None of the cases logged a config_move_sound error.
  EXPECT_EQ(core_log_text().find("config_move_sound"), std::string::npos);
}

}  // namespace
