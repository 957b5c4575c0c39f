// The sound handles: loading, playing, overlapping plays, volumes, unknown
// and released handles, closing, the silent device, and the refusal of
// unreadable, corrupt and once-too-long files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/platform/sound_fixtures.h"
#include "tests/platform/sound_test_files.h"
#include "tools/audio.h"

namespace {

using namespace sndtest;  // the files both sound tests write, and their fixture

// ---- fixtures ----------------------------------------------------------------

// A 44.1 kHz Vorbis tone given to the encoder at once.
std::string snd_vorbis(const std::string& name, int ms) {
  std::vector<float> tone = snd_tone(44100, ms);
  return snd_save(name, datagen::encode_vorbis_float(tone, 44100, 0.3f, 7, tone.size(), nullptr));
}

// ---- helpers -----------------------------------------------------------------

uint32_t real_ms() { return SDL_GetTicks(); }

// "Seconds, not minutes": the mixer's thread may wait long for a core on a
// busy machine, and the wait ends as soon as the sound does.
constexpr int kEndLimitMs = 15000;

// Waits (real time, at most kEndLimitMs) until the sound stops; the elapsed
// ms, or -1 when it still plays.
int wait_until_stopped(int handle) {
  // The elapsed time is an unsigned difference, so it stays right if SDL_GetTicks wraps.
  uint32_t start = real_ms();
  // The loop goes on only while the answer is exactly 1. A stopped sound gives 0 and an unknown
  // handle gives -1, and both end it at once.
  while (IsSoundPlaying(handle) == 1) {
    if (real_ms() - start > static_cast<uint32_t>(kEndLimitMs)) return -1;
    SDL_Delay(2);
  }
  return static_cast<int>(real_ms() - start);
}

std::vector<int> playing_channels() {
  std::vector<int> out;
  // With -1, Mix_AllocateChannels returns the current channel count without changing it.
  int n = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch) {
    if (Mix_Playing(ch)) out.push_back(ch);
  }
  return out;
}

class Sound : public sndtest::SoundDeviceTest {};

// ---- tests ---------------------------------------------------------------------

TEST(SoundVolume, DecibelsGainAndMixerVolume) {
  struct Case {
    int volume;
    double db;
    int mixer;
  };
  // Volumes of 2 and below give -100 dB and mixer 0. Volumes of 255 and above give 0 dB and mixer
  // 128. The mixer value matches gain × 128 rounded: for 127, 10^(-15.1368/20) ≈ 0.175, and × 128
  // gives 22.4, which rounds to 22. For 200, the gain ≈ 0.5447 gives 69.7, which rounds to 70.
  const Case cases[] = {
      {0, -100.0, 0},      {-20, -100.0, 0},  {1, -100.0, 0},      {2, -100.0, 0},
      {3, -96.4709, 0},    {64, -30.0180, 4}, {127, -15.1368, 22}, {200, -5.2755, 70},
      {254, -0.0853, 127}, {255, 0.0, 128},   {999, 0.0, 128},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(platform_volume_db(c.volume), c.db, 1e-3) << c.volume;
    // The gain must equal 10^(dB/20), the amplitude ratio for the table's decibels.
    EXPECT_NEAR(platform_volume_gain(c.volume), std::pow(10.0, c.db / 20.0), 1e-4) << c.volume;
    EXPECT_EQ(platform_mixer_volume(c.volume), c.mixer) << c.volume;
  }
}

TEST_F(Sound, EachFormatLoadsPlaysAndEnds) {
  struct Format {
    const char* name;
    std::string path;
    int ms;
  };
  const Format formats[] = {
      {"wav", snd_wav("short.wav", 80), 80},
      {"vorbis", snd_vorbis("short.ogg", 80), 80},
      {"opus", snd_opus("short.opus", 80), 80},
      {"mp3", snd_mp3("short.mp3", 4), 104},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    ASSERT_FALSE(f.path.empty());
    int h = LoadSoundFile(f.path.c_str(), 3, -1);
    ASSERT_GE(h, 0x40000000);
    EXPECT_TRUE(platform_is_sound_handle(h));
    EXPECT_EQ(IsSoundPlaying(h), 0);

    // A background play returns at once, with the sound already counted as playing.
    ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    int took = wait_until_stopped(h);
    EXPECT_GE(took, 0) << "a short sound still plays";
    // Half the length is allowed as slack for timing, but a sound that stops far sooner fails.
    EXPECT_GE(took, f.ms / 2) << "ended long before its duration";
    EXPECT_EQ(IsSoundPlaying(h), 0);

    // Looped, it outlasts its length until halted.
    ASSERT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
    // Three lengths have passed, so only a looped play can still be sounding.
    SDL_Delay(static_cast<uint32_t>(f.ms * 3));
    EXPECT_EQ(IsSoundPlaying(h), 1);
    EXPECT_EQ(HaltSound(h), 0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    EXPECT_EQ(platform_release_sound(h), 0);
  }
}

TEST_F(Sound, NormalPlayWaitsUntilTheEnd) {
  int h = LoadSoundFile(snd_wav("normal.wav", 60).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  uint32_t start = real_ms();
  ASSERT_EQ(StartSound(h, SOUND_PLAY_NORMAL, 1), 0);
  // A normal play returns only once the sound has ended. At least half of the 60 ms have passed,
  // and it is no longer playing.
  EXPECT_GE(real_ms() - start, 30u);
  EXPECT_EQ(IsSoundPlaying(h), 0);
}

TEST_F(Sound, PlaysOverlapUpToTheBufferCount) {
  int h = LoadSoundFile(snd_wav("long.wav", 1500).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  std::vector<int> three = playing_channels();
  EXPECT_EQ(three.size(), 3u);
  // A fourth play takes the oldest buffer over.
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  // The fourth play reuses one of the three channels already in use, so no new channel appears.
  EXPECT_EQ(playing_channels(), three);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  EXPECT_EQ(HaltSound(h), 0);
  // One HaltSound stops every overlapping play of the handle.
  EXPECT_TRUE(playing_channels().empty());
  EXPECT_EQ(IsSoundPlaying(h), 0);

  // With a count of 1, a second play replaces the first instead of adding a channel.
  int one = LoadSoundFile(snd_wav("long.wav", 1500).c_str(), 1, -1);
  ASSERT_GE(one, 0);
  ASSERT_EQ(StartSound(one, SOUND_PLAY_BACKGROUND, 1), 0);
  ASSERT_EQ(StartSound(one, SOUND_PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(playing_channels().size(), 1u);
}

TEST_F(Sound, PlayingStateBelongsToTheHandle) {
  int a = LoadSoundFile(snd_wav("a.wav", 50).c_str(), 3, -1);
  int b = LoadSoundFile(snd_wav("b.wav", 1500).c_str(), 3, -1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_NE(a, b);
  ASSERT_EQ(StartSound(a, SOUND_PLAY_BACKGROUND, 1), 0);
  std::vector<int> used = playing_channels();
  ASSERT_EQ(used.size(), 1u);
  ASSERT_GE(wait_until_stopped(a), 0);
  // b reuses the channel a played on; a must not count b's play as its own.
  ASSERT_EQ(StartSound(b, SOUND_PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(playing_channels(), used);
  EXPECT_EQ(IsSoundPlaying(a), 0);
  EXPECT_EQ(IsSoundPlaying(b), 1);
  // Halting a handle that is not playing succeeds and leaves the other handle's play on the shared
  // channel alone.
  EXPECT_EQ(HaltSound(a), 0);
  EXPECT_EQ(IsSoundPlaying(b), 1);

  ASSERT_EQ(StartSound(a, SOUND_PLAY_LOOP, 1), 0);
  EXPECT_EQ(HaltSound(b), 0);
  EXPECT_EQ(IsSoundPlaying(b), 0);
  EXPECT_EQ(IsSoundPlaying(a), 1);
}

TEST_F(Sound, VolumeAppliesToNextAndCurrentPlays) {
  int h = LoadSoundFile(snd_wav("vol.wav", 1500).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  // 127 maps to mixer volume 22 (see the volume table). It is set on each channel when a play
  // starts.
  ASSERT_EQ(SetSoundHandleVolume(h, 127), 0);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  std::vector<int> ch = playing_channels();
  ASSERT_EQ(ch.size(), 2u);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 22);
  // A new volume also reaches the plays already running. A negative volume clamps to 0 without
  // stopping them.
  ASSERT_EQ(SetSoundHandleVolume(h, 255), 0);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 128);
  ASSERT_EQ(SetSoundHandleVolume(h, -3), 0);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
}

TEST_F(Sound, UnreadableOrCorruptFilesAreRefused) {
  std::vector<unsigned char> noise(4000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>((i * 7919 + 13) >> 3);
  // There is an Ogg capture pattern followed by garbage, and a RIFF/WAVE header followed by 16
  // bytes of garbage. Each file must be refused with -1 rather than played.
  std::vector<unsigned char> ogg_head = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  ogg_head.insert(ogg_head.end(), noise.begin(), noise.end());
  std::vector<unsigned char> riff_head = {'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'W', 'A', 'V', 'E'};
  riff_head.insert(riff_head.end(), noise.begin(), noise.begin() + 16);
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"empty.wav", {}},
      {"noise.ogg", noise},
      {"broken.ogg", ogg_head},
      {"broken.wav", riff_head},
  };
  for (const Case& c : cases) {
    std::string path = snd_dir() + "/" + c.name;
    ASSERT_TRUE(snd_write(path, c.bytes));
    EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1) << c.name;
  }
  EXPECT_EQ(LoadSoundFile((snd_dir() + "/missing.wav").c_str(), 3, -1), -1);
  // A missing file and a null path are refused the same way.
  EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
}

// A file refused as too long is refused again at once; rewritten in
// place, it is read anew.
TEST_F(Sound, ARefusedFileIsReadAgainOnceItChanges) {
  const std::string path = snd_wav_silence("again.wav", 1000, 1, 601);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);
  // The second load of the unchanged file is refused too.
  EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);
  Bytes chunks;
  chunk(chunks, "fmt ", wav_fmt(1, 1, 22050, 16));
  chunk(chunks, "data", snd_pcm(22050, 1, 16, 100));
  ASSERT_TRUE(snd_write(path, riff_wave(chunks)));
  // Once the same path holds a short, valid file, it loads even though it was refused before.
  const int h = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_GE(h, 0x40000000);
  EXPECT_EQ(platform_sound_data(h, nullptr), 17640u);
  std::remove(path.c_str());
}

TEST_F(Sound, UnknownAndReleasedHandlesAreRefused) {
  int h = LoadSoundFile(snd_wav("rel.wav", 50).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  // 2 is not a play type, so the play is refused on a valid handle.
  EXPECT_EQ(StartSound(h, 2, 1), -1);  // no such play type

  auto refused = [](int handle) {
    EXPECT_EQ(StartSound(handle, SOUND_PLAY_BACKGROUND, 1), -1) << handle;
    EXPECT_EQ(HaltSound(handle), -1) << handle;
    EXPECT_EQ(SetSoundHandleVolume(handle, 100), -1) << handle;
    EXPECT_EQ(IsSoundPlaying(handle), -1) << handle;
    EXPECT_EQ(platform_release_sound(handle), -1) << handle;
  };
  // -1, 0, 1, the value just below the first handle, and a far-off value are all refused by every
  // call.
  for (int bad : {-1, 0, 1, 0x3FFFFFFF, h + 1000}) refused(bad);
  EXPECT_FALSE(platform_is_sound_handle(1));

  // Releasing a looping handle also stops its play, as the empty channel list shows.
  ASSERT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
  EXPECT_EQ(platform_release_sound(h), 0);
  refused(h);
  EXPECT_TRUE(playing_channels().empty());

  int a = LoadSoundFile(snd_wav("rel.wav", 50).c_str(), 3, -1);
  int b = LoadSoundFile(snd_wav("rel.wav", 50).c_str(), 3, -1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, h);  // a released handle is not handed out again
  // platform_release_all_sounds drops every loaded handle at once.
  platform_release_all_sounds();
  refused(a);
  refused(b);
}

TEST_F(Sound, CloseDropsEveryHandle) {
  int h = LoadSoundFile(snd_wav("close.wav", 50).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
  // Closing drops every handle, so the looping one now reads as unknown.
  platform_sound_close();
  EXPECT_EQ(IsSoundPlaying(h), -1);
  EXPECT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), -1);
  // Reopening gives the same value as the fixture's first open, and new handles do not reuse the
  // old ones.
  EXPECT_EQ(platform_sound_open(), device_);
  int again = LoadSoundFile(snd_wav("close.wav", 50).c_str(), 3, -1);
  ASSERT_GE(again, 0);
  EXPECT_NE(again, h);
  ASSERT_EQ(StartSound(again, SOUND_PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(IsSoundPlaying(again), 1);
}

// Without a usable device the mixer runs on silent output: sounds still
// decode, refuse corrupt files and take their real durations.
TEST(SoundWithoutDevice, PlaysSilentlyWithRealDurations) {
  platform_sound_close();
  // The device is closed first so that the open below sees the driver hint. Override priority puts
  // it above an environment setting.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_audio_driver", SDL_HINT_OVERRIDE);
  testing::internal::CaptureStderr();
  int opened = platform_sound_open();
  std::string err = testing::internal::GetCapturedStderr();
  // The hint is reset so that later tests open a real driver.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  // The open fails with -1 and a message mentioning sound, but the mixer stays usable on silent
  // output.
  EXPECT_EQ(opened, -1);
  EXPECT_NE(err.find("sound"), std::string::npos);
  EXPECT_EQ(platform_sound_open(), -1);  // asked again while open

  int h = LoadSoundFile(snd_wav("silent.wav", 80).c_str(), 3, -1);
  ASSERT_GE(h, 0x40000000);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  int took = wait_until_stopped(h);
  // The silent play lasts at least half of its 80 ms, which shows that it runs in real time.
  EXPECT_GE(took, 40);
  std::string bad = snd_dir() + "/silent_bad.ogg";
  ASSERT_TRUE(snd_write(bad, {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(LoadSoundFile(bad.c_str(), 3, -1), -1);
  platform_sound_close();
  // Closing the silent mixer drops its handles as well.
  EXPECT_EQ(IsSoundPlaying(h), -1);
}

}  // namespace
