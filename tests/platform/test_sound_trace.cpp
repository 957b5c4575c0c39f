// The sound trace: the starts, stops and volume changes asked of real sound
// handles, by pump, under their owners' names; a trace file that cannot be
// written, a trace switched off, closed and started anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/sound.h"
#include "platform/sound_trace.h"
#include "tests/common/fixtures.h"
#include "tests/platform/sound_test_files.h"

namespace {

// A static object of another file that releases a sound at exit, as the
// sound manager does: built at start-up, before the trace and the mixer are
// first used, and so ended after them.
struct ReleasedAtExit {
  int handle = -1;
  ~ReleasedAtExit() {
    if (handle != -1) platform_release_sound(handle);
  }
} g_released_at_exit;

class SoundTrace : public sndtest::SoundDeviceTest {
 protected:
  void SetUp() override {
    SoundDeviceTest::SetUp();
    if (HasFatalFailure()) return;
    dir_ = fixtures::MakeScratchDir("sound_trace");
    ASSERT_FALSE(dir_.empty());
    wav_ = sndtest::snd_wav("trace_tone.wav", 50);
    ASSERT_FALSE(wav_.empty());
    // Pumps from 0, no trace file until one is set.
    platform_reload_environment();
  }
  void TearDown() override {
    sound_trace_set_path("");
    SoundDeviceTest::TearDown();
    fixtures::RemoveTree(dir_);
  }

  int Load() {
    const int h = LoadSoundFile(wav_.c_str(), 3, -1);
    EXPECT_NE(h, -1);
    return h;
  }
  static void Pumps(int n) {
    for (int i = 0; i < n; ++i) platform_note_pump();
  }

  std::string dir_, wav_;
};

TEST_F(SoundTrace, EachCallALineByPumpUnderItsOwnersName) {
  const int music = Load(), effect = Load(), unnamed = Load();
  ASSERT_NE(music, -1);
  ASSERT_NE(effect, -1);
  ASSERT_NE(unnamed, -1);
  sound_trace_name(music, "music 0 bgm/tone.wav");
  sound_trace_name(effect, "se 8 se/tone.wav");
  const std::string path = dir_ + "/trace.txt";
  sound_trace_set_path(path);
  EXPECT_TRUE(sound_trace_on());

  EXPECT_EQ(SetSoundHandleVolume(music, 200), 0);
  EXPECT_EQ(StartSound(music, SOUND_PLAY_LOOP, 1), 0);
  Pumps(3);
  EXPECT_EQ(SetSoundHandleVolume(music, 64), 0);  // while it plays
  Pumps(2);
  EXPECT_EQ(HaltSound(music), 0);
  EXPECT_EQ(SetSoundHandleVolume(effect, 90), 0);
  EXPECT_EQ(StartSound(effect, SOUND_PLAY_BACKGROUND, 1), 0);
  Pumps(1);
  EXPECT_EQ(StartSound(unnamed, SOUND_PLAY_BACKGROUND, 1), 0);
  // A released handle loses its name; the calls on it are still lines.
  EXPECT_EQ(platform_release_sound(effect), 0);
  EXPECT_EQ(StartSound(effect, SOUND_PLAY_LOOP, 1), -1);
  sound_trace_close();

  const std::string h = std::to_string(unnamed), e = std::to_string(effect);
  EXPECT_EQ(fixtures::ReadFile(path),
            "0 volume music 0 bgm/tone.wav 200\n"
            "0 start music 0 bgm/tone.wav loop 1\n"
            "3 volume music 0 bgm/tone.wav 64\n"
            "5 stop music 0 bgm/tone.wav\n"
            "5 volume se 8 se/tone.wav 90\n"
            "5 start se 8 se/tone.wav loop 0\n"
            "6 start handle " +
                h +
                " loop 0\n"
                "6 start handle " +
                e + " loop 1\n");
}

TEST_F(SoundTrace, ClosedItAppendsAndANewPathStartsAnew) {
  const int h = Load();
  ASSERT_NE(h, -1);
  sound_trace_name(h, "se 0 tone.wav");
  const std::string path = dir_ + "/trace.txt";
  sound_trace_set_path(path);
  StartSound(h, SOUND_PLAY_BACKGROUND, 1);
  sound_trace_close();
  Pumps(4);
  HaltSound(h);
  sound_trace_close();
  EXPECT_EQ(fixtures::ReadFile(path), "0 start se 0 tone.wav loop 0\n4 stop se 0 tone.wav\n");

  sound_trace_set_path(path);
  HaltSound(h);
  sound_trace_close();
  EXPECT_EQ(fixtures::ReadFile(path), "4 stop se 0 tone.wav\n");
}

TEST_F(SoundTrace, NoFileWhenOffOrUnwritable) {
  const int h = Load();
  ASSERT_NE(h, -1);
  struct row {
    const char* name;
    std::string path;  // the trace file set, "" for none
    std::string made;  // where a file must not appear
  };
  const row rows[] = {
      {"switched off", "", dir_ + "/trace.txt"},
      {"in a missing folder", dir_ + "/missing/trace.txt", dir_ + "/missing/trace.txt"},
      {"a folder", dir_, dir_ + "/trace.txt"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    sound_trace_set_path(r.path);
    EXPECT_EQ(sound_trace_on(), !r.path.empty());
    // The sound plays as it would without the trace.
    EXPECT_EQ(SetSoundHandleVolume(h, 100), 0);
    EXPECT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
    EXPECT_EQ(HaltSound(h), 0);
    sound_trace_close();
    bool exists = true;
    fixtures::ReadFile(r.made, &exists);
    EXPECT_FALSE(exists);
  }
}

// `exit` with a named sound still loaded (a lost display's Xlib ends so):
// the static object's release reaches the trace and the mixer in any order
// of their ends, and the trace written so far stays whole.
TEST_F(SoundTrace, ASoundReleasedByAStaticObjectAtExitEndsCleanly) {
  const std::string path = dir_ + "/trace.txt";
  EXPECT_EXIT(
      {
        const int h = Load();
        sound_trace_name(h, "se 0 se/tone.wav");
        sound_trace_set_path(path);
        StartSound(h, SOUND_PLAY_BACKGROUND, 1);
        g_released_at_exit.handle = h;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(fixtures::ReadFile(path), "0 start se 0 se/tone.wav loop 0\n");
}

}  // namespace
