// The sound manager: loading, playing, volumes and its failure lines.
#include "classlib/dshow.h"
#include "platform/files.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "classlib/logfile.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "tests/common/mixer_probe.h"

namespace {

// Returns this process's scratch folder under the build directory and creates it if it is missing.
// Later calls find the folder already there and only rebuild the path string.
std::string scratch_dir() {
  // One folder per test process: CTest runs the tests side by side.
  std::string dir = std::string(YELTWIN_BINARY_DIR) + "/scratch_dshow_" + std::to_string(getpid());
  if (!PathIsDirectoryA(dir.c_str())) _mkdir(dir.c_str());
  return dir;
}

// Appends the low `bytes` bytes of v, least significant first, and drops any higher bytes; for
// example v = 0x2000 with bytes = 2 appends 0x00 then 0x20.
void put_le(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a square wave.
void write_wav(const std::string& path, int milliseconds, uint32_t rate = 22050) {
  // The product is taken in 64 bits so a long duration at 22050 Hz cannot overflow 32 bits; 300 ms
  // at 22050 Hz gives 22050 * 300 / 1000 = 6615 samples.
  const uint32_t samples = uint32_t(uint64_t(rate) * milliseconds / 1000);
  std::vector<uint8_t> w;
  const char* riff = "RIFF";
  w.insert(w.end(), riff, riff + 4);
  // The RIFF size counts everything after its own 8-byte header: 4 for "WAVE", 24 for the fmt
  // chunk, 8 for the data header, then two bytes per sample. For 300 ms that is 36 + 13230.
  put_le(w, 36 + samples * 2, 4);
  const char* fmt = "WAVEfmt ";
  w.insert(w.end(), fmt, fmt + 8);
  // The fmt body is 16 bytes: format, channel count, sample rate, byte rate (rate * 2 for one
  // 16-bit channel), block align of 2 and 16 bits per sample.
  put_le(w, 16, 4);
  put_le(w, 1, 2);  // PCM
  put_le(w, 1, 2);  // mono
  put_le(w, rate, 4);
  put_le(w, rate * 2, 4);
  put_le(w, 2, 2);
  put_le(w, 16, 2);
  const char* data = "data";
  w.insert(w.end(), data, data + 4);
  put_le(w, samples * 2, 4);
  // The level flips every 50 samples: samples 0 to 49 get 0xE000 (negative as signed 16-bit),
  // samples 50 to 99 get 0x2000, and so on.
  for (uint32_t i = 0; i < samples; ++i) put_le(w, (i / 50) % 2 ? 0x2000 : 0xE000, 2);
  FILE* f = plat_fopen(path.c_str(), "wb");
  // ASSERT_* in this void helper returns from the helper only, but the failure is still recorded
  // against the running test.
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(w.data(), 1, w.size(), f), w.size());
  std::fclose(f);
}

// A missing file yields an empty string, so a log that was never written reads as "no error
// lines".
std::string read_text(const std::string& path) {
  std::string text;
  FILE* f = plat_fopen(path.c_str(), "rb");
  if (!f) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

using mixerprobe::playing_volumes;

// Each test gets a fresh 300 ms tone and an empty error log. The log is registered as the error
// sink, so every failure line the manager writes lands in log_path_, where TakeLog can read it.
class SoundManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform sound is opened before any manager is built in the test body.
    platform_sound_open();
    wav_ = scratch_dir() + "/tone.wav";
    write_wav(wav_, 300);
    log_path_ = scratch_dir() + "/error.log";
    // Removing the log first keeps lines from an earlier test out of this test's first TakeLog.
    plat_remove(log_path_.c_str());
    OpenLog();
    SetErrorLogFile(&log_);
  }
  void TearDown() override {
    // Detaches the sink before closing the log it points at.
    SetErrorLogFile(nullptr);
    log_.Close();
  }
  void OpenLog() {
    log_.SetFileName(log_path_.c_str());
    // OpenLog is reused by TakeLog after each removal, so the file name and level stay the same
    // for the whole test.
    log_.SetLevel(LOG_LEVEL_INFO);
  }
  // The error lines written since the last call; the log starts afresh.
  std::string TakeLog() {
    // The log is closed before it is read and removed, then reopened on the same path, so the next
    // TakeLog sees only lines written after this call.
    log_.Close();
    std::string text = read_text(log_path_);
    plat_remove(log_path_.c_str());
    OpenLog();
    return text;
  }

  std::string wav_;
  std::string log_path_;
  CLogFile log_;
};

}  // namespace

TEST_F(SoundManager, AddedSoundKeepsItsSettingsAndPlays) {
  CDShowControl sound;
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 0);
  CDShowInterface* music = sound.GetMedia(0);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->Volume, 127);
  EXPECT_EQ(music->Loop, 1);
  EXPECT_EQ(music->Kind, DSHOW_KIND_LOADED);
  EXPECT_EQ(music->ListIndex, 0);
  EXPECT_STREQ(music->Name, wav_.c_str());
  EXPECT_NE(music->Handle, -1);
  // The platform turns the stored volume into its attenuation.
  EXPECT_NEAR(platform_volume_db(music->Volume), -15.1, 0.05);

  ASSERT_EQ(sound.PlayMedia(0), 1);
  EXPECT_EQ(sound.IsStop(0), 0);  // looped: still playing
  ASSERT_EQ(sound.Stop(0), 1);
  EXPECT_EQ(sound.IsStop(0), 1);

  // An effect added at volume 0 without looping still reports success for play and stop.
  ASSERT_EQ(sound.AddSE(wav_.c_str(), 0, 0), 0);
  EXPECT_EQ(sound.PlaySE(0), 1);
  EXPECT_EQ(sound.StopSE(0), 1);
  EXPECT_EQ(sound.IsStopSE(0), 1);
  EXPECT_EQ(sound.Release(), 1);
  // None of the calls above wrote an error line.
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SoundManager, StoredVolumeIsAppliedAtEveryPlay) {
  struct Case {
    int volume;
    int mixer_volume;
  };
  // -15.07 dB: an amplitude of (127 / 255) ^ 2.5.
  const int v127 = static_cast<int>(std::lround(std::pow(127.0 / 255.0, 2.5) * MIX_MAX_VOLUME));
  // MIX_MAX_VOLUME is 128, so 127 maps to round(0.17505 * 128) = 22. Volume 0 maps to 0 and 255
  // maps to the full 128.
  const Case cases[] = {{127, v127}, {0, 0}, {255, MIX_MAX_VOLUME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    CDShowControl sound;
    ASSERT_EQ(sound.AddSE(wav_.c_str(), c.volume, 1), 0);
    // Each case's manager starts with nothing audible, so the probe's list covers only this case's
    // plays.
    ASSERT_EQ(playing_volumes().size(), 0u);
    ASSERT_EQ(sound.PlaySE(0), 1);
    EXPECT_EQ(playing_volumes(), std::vector<int>{c.mixer_volume});
    // Changed behind the manager's back, the next play restores it.
    ASSERT_EQ(SetSoundHandleVolume(sound.GetSE(0)->Handle, c.volume == 255 ? 64 : 255), 0);
    ASSERT_EQ(sound.PlaySE(0), 1);
    // Both plays are reported at the stored level, so the second play overwrote the forced value.
    EXPECT_EQ(playing_volumes(), (std::vector<int>{c.mixer_volume, c.mixer_volume}));
    EXPECT_EQ(sound.Release(), 1);
    // Release halts every channel this manager started.
    EXPECT_EQ(playing_volumes().size(), 0u);
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SoundManager, MusicReusesFreedSlotsEffectsAlwaysAppend) {
  CDShowControl sound;
  // Music indexes are handed out 0, 1, 2 in call order, and effects likewise.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(sound.AddAudio(wav_.c_str(), 200, 0), i);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(sound.AddSE(wav_.c_str(), 200, 0), i);

  // Removing leaves a null slot; the count still reports 3.
  ASSERT_EQ(sound.RemoveMedia(1), 1);
  EXPECT_EQ(sound.GetMedia(1), nullptr);
  EXPECT_EQ(sound.GetMediaCount(), 3);
  // The lowest freed slot is refilled, with ListIndex set to it. After that, adds append at index
  // 3.
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 200, 0), 1);
  EXPECT_EQ(sound.GetMedia(1)->ListIndex, 1);
  EXPECT_EQ(sound.AddAudio(wav_.c_str(), 200, 0), 3);

  // No effect was removed, so the next effect index after 0 to 2 is 3.
  ASSERT_EQ(sound.AddSE(wav_.c_str(), 200, 0), 3);
  EXPECT_EQ(sound.GetSE(3)->ListIndex, 3);

  // ReleaseAllMedia empties the music list entirely, so the next AddAudio starts again at 0. The
  // effect list keeps its 4 entries until ReleaseAllSE.
  ASSERT_EQ(sound.ReleaseAllMedia(), 1);
  EXPECT_EQ(sound.GetMediaCount(), 0);
  EXPECT_EQ(sound.GetSECount(), 4);  // effects untouched
  EXPECT_EQ(sound.AddAudio(wav_.c_str(), 200, 0), 0);
  ASSERT_EQ(sound.ReleaseAllSE(), 1);
  EXPECT_EQ(sound.AddSE(wav_.c_str(), 200, 0), 0);

  // Initialize(0) empties both lists at once.
  ASSERT_EQ(sound.Initialize(0), 1);
  EXPECT_EQ(sound.GetMediaCount(), 0);
  EXPECT_EQ(sound.GetSECount(), 0);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SoundManager, MissingOrOversizedFileGivesThreeLinesInOrder) {
  // Ten minutes and a second at 1 kHz: a small file whose sound would
  // decode past the platform's bound.
  const std::string oversized = scratch_dir() + "/oversized.wav";
  // At 1000 Hz, 601000 ms is 601000 samples, or about 1.2 MB of data.
  write_wav(oversized, 601000, 1000);
  // A short sound followed by a second data chunk inside the RIFF chunk:
  // the readers disagree on which counts, so it is refused.
  const std::string two_data = scratch_dir() + "/two_data.wav";
  write_wav(two_data, 100);
  {
    // Opened for update so the appended chunk and the patched RIFF size go into the same file.
    FILE* f = plat_fopen(two_data.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const uint8_t chunk[10] = {'d', 'a', 't', 'a', 2, 0, 0, 0, 0, 0};
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    // New RIFF size = old file size - 8 + 10. For 100 ms that is 4454 - 8 + 10 = 4456, written
    // back at offset 4.
    const long riff = std::ftell(f) - 8 + long(sizeof chunk);
    ASSERT_EQ(std::fwrite(chunk, 1, sizeof chunk, f), sizeof chunk);
    std::vector<uint8_t> length;
    put_le(length, uint32_t(riff), 4);
    ASSERT_EQ(std::fseek(f, 4, SEEK_SET), 0);
    ASSERT_EQ(std::fwrite(length.data(), 1, 4, f), 4u);
    std::fclose(f);
  }
  // Each path must fail both adds and leave both lists empty.
  for (const std::string& path : {scratch_dir() + "/no_such_sound.wav", oversized, two_data}) {
    SCOPED_TRACE(path);
    CDShowControl sound;
    EXPECT_EQ(sound.AddAudio(path.c_str(), 127, 0), -1);
    EXPECT_EQ(sound.AddSE(path.c_str(), 127, 0), -1);
    EXPECT_EQ(sound.GetMediaCount(), 0);
    EXPECT_EQ(sound.GetSECount(), 0);
    // A failed add writes three lines, from the interface's prepare step up to the control. AddSE
    // writes the same three, including the AddAudio line, so each path logs this block twice.
    const std::string lines = "[error] CDShowInterface::PrepareAudio : 読み込みに失敗しました。[" + path +
                              "]\n"
                              "[error] CDShowInterface::ReadyAudio : ファイル pFilename の再生準備に失敗しました。\n"
                              "[error] CDShowControl::AddAudio : ファイル再生の準備に失敗しました。\n";
    EXPECT_EQ(TakeLog(), lines + lines);
  }
  plat_remove(oversized.c_str());
  plat_remove(two_data.c_str());
}

TEST_F(SoundManager, BadIndexAndFreedSlotLines) {
  CDShowControl sound;
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 0), 0);
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 0), 1);
  ASSERT_EQ(sound.RemoveMedia(0), 1);  // slot 0 freed, count stays 2
  ASSERT_EQ(sound.AddSE(wav_.c_str(), 127, 0), 0);
  ASSERT_EQ(TakeLog(), "");

  struct Case {
    const char* name;
    std::function<int()> call;
    const char* line;
  };
  // An index outside 0..count-1 gives the index message, and a freed slot gives a null-pointer
  // message. StopSE and RemoveMedia report under Stop's name, and IsStopSE under IsStop's.
  const Case cases[] = {
      {"PlayMedia(-1)", [&] { return sound.PlayMedia(-1); },
       "CDShowControl::PlayMedia : 指定されたインデックス番号が不正です。\n"},
      {"PlayMedia(count)", [&] { return sound.PlayMedia(2); },
       "CDShowControl::PlayMedia : 指定されたインデックス番号が不正です。\n"},
      {"PlayMedia(freed)", [&] { return sound.PlayMedia(0); },
       "CDShowControl::PlayMedia : オブジェクトへのポインタとして NULL が返りました。\n"},
      {"PlaySE(count)", [&] { return sound.PlaySE(1); },
       "CDShowControl::PlaySE : 指定されたインデックス番号が不正です。\n"},
      {"Stop(-1)", [&] { return sound.Stop(-1); }, "CDShowControl::Stop : 指定されたインデックス番号が不正です。\n"},
      {"StopSE(count)", [&] { return sound.StopSE(1); },
       "CDShowControl::Stop : 指定されたインデックス番号が不正です。\n"},
      {"Stop(freed)", [&] { return sound.Stop(0); },
       "CDShowControl::Stop : オブジェクトへのポインタとして NULL が返りました。\n"},
      {"RemoveMedia(freed)", [&] { return sound.RemoveMedia(0); },
       "CDShowControl::Stop : オブジェクトへのポインタとして NULL が返りました。\n"},
      {"IsStop(count)", [&] { return sound.IsStop(2); },
       "CDShowControl::IsStop : 指定されたインデックス番号が不正です。\n"},
      {"IsStop(freed)", [&] { return sound.IsStop(0); }, "CDShowControl::IsStop : 取得したポインタが NULL です。\n"},
      {"IsStopSE(-1)", [&] { return sound.IsStopSE(-1); },
       "CDShowControl::IsStop : 指定されたインデックス番号が不正です。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each bad call returns 0 and writes exactly one line.
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(TakeLog(), std::string("[error] ") + c.line);
  }
  // None of the failures changed the music list.
  EXPECT_EQ(sound.GetMediaCount(), 2);
  EXPECT_NE(sound.GetMedia(1), nullptr);
}

TEST_F(SoundManager, StopAllOnEmptyListsAndFreedSlots) {
  CDShowControl sound;
  // Stopping and releasing on empty lists must not sleep, so the platform's total slept time is
  // unchanged.
  const uint64_t slept = platform_clock_slept_total();
  EXPECT_EQ(sound.StopAllMedia(), 1);
  EXPECT_EQ(sound.StopAllSE(), 1);
  EXPECT_EQ(sound.Release(), 1);
  EXPECT_EQ(platform_clock_slept_total(), slept);

  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 0);
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 1);
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 2);
  ASSERT_EQ(sound.AddSE(wav_.c_str(), 127, 1), 0);
  ASSERT_EQ(sound.RemoveMedia(1), 1);
  ASSERT_EQ(sound.PlayMedia(0), 1);
  ASSERT_EQ(sound.PlayMedia(2), 1);
  ASSERT_EQ(sound.PlaySE(0), 1);
  // Slot 1 was freed; the stop-all passes over it and still returns 1.
  EXPECT_EQ(sound.StopAllMedia(), 1);
  EXPECT_EQ(sound.IsStop(0), 1);
  EXPECT_EQ(sound.IsStop(2), 1);
  EXPECT_EQ(sound.IsStopSE(0), 0);  // effects are a list of their own
  EXPECT_EQ(sound.StopAllSE(), 1);
  EXPECT_EQ(sound.IsStopSE(0), 1);
  EXPECT_EQ(TakeLog(), "");  // the freed slot is skipped, not reported
  EXPECT_EQ(sound.Release(), 1);
}

TEST_F(SoundManager, FailedStopLeavesTheListAlone) {
  CDShowControl sound;
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 0);
  ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 1);
  ASSERT_EQ(sound.PlayMedia(1), 1);
  // Slot 0's handle vanishes behind the manager's back: halting it fails.
  ASSERT_EQ(ReleaseHandle(sound.GetMedia(0)->Handle), 0);

  // The stop-all fails on slot 0 and returns 0 without stopping slot 1.
  EXPECT_EQ(sound.StopAllMedia(), 0);
  EXPECT_EQ(sound.IsStop(1), 0);  // the later sound is left playing
  // ReleaseAllMedia and Release each hit the same failed stop, return 0 and keep both entries.
  EXPECT_EQ(sound.ReleaseAllMedia(), 0);
  EXPECT_EQ(sound.Release(), 0);
  EXPECT_EQ(sound.GetMediaCount(), 2);
  EXPECT_NE(sound.GetMedia(0), nullptr);
  const std::string stop_failed =
      "[error] CDShowInterface::PlayAudio : 再生停止に失敗しました。\n"
      "[error] CDShowControl::Stop : 停止できませんでした。\n";
  // Three failing calls, each writing the same two-line pair.
  EXPECT_EQ(TakeLog(), stop_failed + stop_failed + stop_failed);
}

TEST_F(SoundManager, LongPathIsLoadedWholeAndStoredCut) {
  for (size_t length : {size_t(259), size_t(300), size_t(600)}) {
    SCOPED_TRACE(length);
    // Pad with folders of at most 200 bytes up to the wanted path length.
    std::string path = scratch_dir();
    const std::string file = "/s.wav";
    // The +2 leaves room for at least one padding folder.
    ASSERT_LT(path.size() + file.size() + 2, length);
    while (path.size() + file.size() < length) {
      // The 1 is the slash. Folders are capped at 200 bytes: for a 60-byte scratch path and length
      // 300, the folders are 200 then 32 bytes, and the path is 294 + 6 = 300.
      size_t room = length - path.size() - file.size() - 1;
      size_t part = room > 200 ? 200 : room;
      path += "/" + std::string(part, 'd');
      if (!PathIsDirectoryA(path.c_str())) {
        ASSERT_EQ(_mkdir(path.c_str()), 0) << path;
      }
    }
    path += file;
    ASSERT_EQ(path.size(), length);
    write_wav(path, 50);

    CDShowControl sound;
    ASSERT_EQ(sound.AddAudio(path.c_str(), 127, 0), 0);
    const CDShowInterface* music = sound.GetMedia(0);
    // Names shorter than DSHOW_NAME_BYTES are stored whole; longer ones are cut to
    // DSHOW_NAME_BYTES - 1 characters plus a terminator.
    const size_t stored = length < DSHOW_NAME_BYTES ? length : DSHOW_NAME_BYTES - 1;
    EXPECT_EQ(std::strlen(music->Name), stored);
    EXPECT_EQ(std::string(music->Name), path.substr(0, stored));
    // WideName holds the same cut, each char widened, and is terminated at the same place.
    EXPECT_EQ(music->WideName[stored - 1], static_cast<WCHAR>(path[stored - 1]));
    EXPECT_EQ(music->WideName[stored], 0);
    EXPECT_EQ(sound.Release(), 1);
  }
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(SoundManager, DestroyedAfterThePlatformEndedIsHarmless) {
  {
    CDShowControl sound;
    ASSERT_EQ(sound.AddAudio(wav_.c_str(), 127, 1), 0);
    ASSERT_EQ(sound.AddSE(wav_.c_str(), 127, 0), 0);
    ASSERT_EQ(sound.PlayMedia(0), 1);
    // The manager still holds a playing sound when the platform ends, so its destructor runs
    // against handles that no longer exist.
    platform_sound_close();  // every sound handle is gone
  }
  // The destruction wrote no error line.
  EXPECT_EQ(TakeLog(), "");
  // Reopened so TearDown and later tests find the platform open.
  platform_sound_open();
}

TEST_F(SoundManager, OneStaticManager) {
  // GetInstance returns the same object on every call, so it outlives tests. Initialize(0) clears
  // whatever an earlier test left in it.
  CDShowControl* a = CDShowControl::GetInstance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, CDShowControl::GetInstance());
  ASSERT_EQ(a->Initialize(0), 1);
  EXPECT_EQ(a->AddAudio(wav_.c_str(), 127, 0), 0);
  EXPECT_EQ(a->Initialize(0), 1);  // empties it again
  EXPECT_EQ(a->GetMediaCount(), 0);
}
