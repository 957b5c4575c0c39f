// What both sound test files use: the files they write, in one scratch
// folder a process, and the fixture that opens the sound device for a
// suite and releases every sound after each test.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/sound.h"
#include "tests/common/fixtures.h"
#include "tests/platform/sound_fixtures.h"

namespace sndtest {

using sndfix::Bytes;
using sndfix::chunk;
using sndfix::put16;
using sndfix::put32;
using sndfix::riff_wave;
using sndfix::wav_fmt;

// One scratch folder per process, removed at exit.
struct SndScratch {
  std::string path;
  SndScratch() { path = fixtures::MakeScratchDir("snd"); }
  ~SndScratch() { fixtures::RemoveTree(path); }
};

inline std::string snd_dir() {
  static SndScratch scratch;
  return scratch.path;
}

inline bool snd_write(const std::string& path, const std::vector<unsigned char>& bytes) {
  return fixtures::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string snd_save(const std::string& name, const Bytes& b) {
  std::string path = snd_dir() + "/" + name;
  return !b.empty() && snd_write(path, b) ? path : "";
}

inline std::vector<float> snd_tone(int rate, int ms) {
  std::vector<float> s(static_cast<size_t>(rate) * ms / 1000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(2.0 * M_PI * 440.0 * i / rate);
  return s;
}

// The 44-byte header of a 16-bit PCM WAV.
inline Bytes snd_wav_header(uint32_t rate, unsigned channels, uint32_t data) {
  Bytes chunks;
  chunk(chunks, "fmt ", wav_fmt(1, channels, rate, 16));
  chunks.insert(chunks.end(), {'d', 'a', 't', 'a'});
  put32(chunks, data);
  return riff_wave(chunks, data);
}

// A 16-bit mono WAV of a 44.1 kHz tone, `ms` long.
inline std::string snd_wav(const std::string& name, int ms) {
  std::vector<float> tone = snd_tone(44100, ms);
  Bytes b = snd_wav_header(44100, 1, static_cast<uint32_t>(tone.size() * 2));
  for (float v : tone) put16(b, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
  return snd_save(name, b);
}

// A WAV of silence, its samples a hole in the file.
inline std::string snd_wav_silence(const std::string& name, uint32_t rate, unsigned channels, uint32_t seconds) {
  const uint32_t data = rate * seconds * 2 * channels;
  std::string path = snd_save(name, snd_wav_header(rate, channels, data));
  if (path.empty()) return "";
  std::error_code error;
  std::filesystem::resize_file(path, 44 + uint64_t(data), error);
  return error ? "" : path;
}

inline std::string snd_opus(const std::string& name, int ms) {
  return snd_save(name, sndfix::encode_opus(snd_tone(48000, ms), 48000));
}

// Silent MP3 frames (see sndfix::mp3_silence).
inline std::string snd_mp3(const std::string& name, int frames) { return snd_save(name, sndfix::mp3_silence(frames)); }

// A tone as samples of `bits` (8, 16, or 32 for float) in `channels`.
inline Bytes snd_pcm(uint32_t rate, unsigned channels, unsigned bits, int ms) {
  Bytes b;
  std::vector<float> tone = snd_tone(int(rate), ms);
  for (float v : tone) {
    for (unsigned c = 0; c < channels; ++c) {
      const float x = c ? -v : v;
      if (bits == 8) b.push_back(static_cast<unsigned char>(128 + int(x * 127)));
      if (bits == 16) put16(b, static_cast<uint16_t>(static_cast<int16_t>(x * 32767)));
      if (bits == 32) {
        uint32_t u;
        std::memcpy(&u, &x, 4);
        put32(b, u);
      }
    }
  }
  return b;
}

// The sound device opened for a suite (device_ is what the open gave),
// every sound released after each test.
class SoundDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { device_ = platform_sound_open(); }
  static void TearDownTestSuite() { platform_sound_close(); }
  void SetUp() override { ASSERT_FALSE(snd_dir().empty()); }
  void TearDown() override { platform_release_all_sounds(); }
  static inline int device_ = -1;
};

}  // namespace sndtest
