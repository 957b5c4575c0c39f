// The sound decoder, through the loader: every format decodes as the
// mixer's own loader decodes it; files past the bound, crafted lengths and
// headers, and failed conversions are refused with little memory; and the
// sniffing of a file's kind.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <ogg/ogg.h>

#include <dlfcn.h>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/sound_decode.h"
#include "tests/common/fixtures.h"
#include "tests/platform/sound_fixtures.h"
#include "tests/platform/sound_test_files.h"
#include "tools/audio.h"

namespace {

using sndfix::aiff_comm;
using sndfix::aiff_form;
using sndfix::aiff_ssnd;
using sndfix::put32be;
using namespace sndtest;  // the files both sound tests write, and their fixture

// ---- fixtures ----------------------------------------------------------------

// Vorbis of silence or a tone at any rate, given to the encoder in 4096-sample
// pieces.
Bytes snd_vorbis_bytes(int rate, int ms, bool silent) {
  std::vector<float> pcm = snd_tone(rate, ms);
  if (silent) std::fill(pcm.begin(), pcm.end(), 0.0f);
  return datagen::encode_vorbis_float(pcm, rate, silent ? 0.0f : 0.3f, 5, 4096, nullptr);
}

// Ogg Opus of digital silence: every packet is a table-of-contents byte
// alone, an empty 60 ms SILK frame, so ten minutes take about 20 KB.
std::string snd_opus_silence(const std::string& name, int seconds) {
  std::vector<unsigned char> out;
  ogg_stream_state os;
  ogg_stream_init(&os, 11);
  ogg_page og;
  auto put = [&out](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  // Mono, pre-skip 312, 48 kHz.
  unsigned char head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1, 0x38, 0x01, 0x80, 0xBB, 0, 0, 0, 0, 0};
  unsigned char tags[16] = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's', 0, 0, 0, 0, 0, 0, 0, 0};
  unsigned char toc = 0x18;  // SILK narrowband, 60 ms, one frame
  const long frames = (seconds * 48000L + 312 + 2879) / 2880;
  for (long i = -2; i < frames; ++i) {
    ogg_packet op{};
    op.packet = i == -2 ? head : i == -1 ? tags : &toc;
    op.bytes = i == -2 ? 19 : i == -1 ? 16 : 1;
    op.b_o_s = i == -2;
    op.e_o_s = i == frames - 1;
    op.granulepos = i < 0 ? 0 : (i + 1) * 2880;
    op.packetno = i + 2;
    ogg_stream_packetin(&os, &op);
    if (i < 0) {
      while (ogg_stream_flush(&os, &og)) put(og);
    } else {
      while (ogg_stream_pageout(&os, &og)) put(og);
    }
  }
  while (ogg_stream_flush(&os, &og)) put(og);
  ogg_stream_clear(&os);
  return snd_save(name, out);
}

// The largest single block that SDL (and the mixer, through it) asks for
// while the watch lasts.
class SdlAllocationWatch {
 public:
  SdlAllocationWatch() {
    SDL_GetOriginalMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    largest_ = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
  }
  ~SdlAllocationWatch() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  static size_t Largest() { return largest_; }

 private:
  static void Note(size_t n) {
    if (n > largest_) largest_ = n;
  }
  static void* Malloc(size_t n) {
    Note(n);
    return malloc_(n);
  }
  static void* Calloc(size_t count, size_t n) {
    Note(count * n);
    return calloc_(count, n);
  }
  static void* Realloc(void* p, size_t n) {
    Note(n);
    return realloc_(p, n);
  }
  static SDL_malloc_func malloc_;
  static SDL_calloc_func calloc_;
  static SDL_realloc_func realloc_;
  static SDL_free_func free_;
  static size_t largest_;
};
SDL_malloc_func SdlAllocationWatch::malloc_;
SDL_calloc_func SdlAllocationWatch::calloc_;
SDL_realloc_func SdlAllocationWatch::realloc_;
SDL_free_func SdlAllocationWatch::free_;
size_t SdlAllocationWatch::largest_;

// SDL's converter calls, seen from here: the executable's definitions take
// the place of SDL's for every caller, and pass on to SDL's own. While
// `fail_at` is set, that call (counted from 1 on the calling thread) fails.
struct ConverterCalls {
  static int fail_at, count;
  static SDL_threadID thread;
  static void Watch(int at) {
    fail_at = at;
    count = 0;
    thread = SDL_ThreadID();
  }
  static bool Fails() { return fail_at >= 0 && SDL_ThreadID() == thread && ++count == fail_at; }
};
int ConverterCalls::fail_at = -1, ConverterCalls::count = 0;
SDL_threadID ConverterCalls::thread = 0;

// How far the process's peak resident memory rose while it lasts, in MB.
class PeakGrowth {
 public:
  PeakGrowth() : start_(peak_kb()) {}
  long Mb() const { return (peak_kb() - start_) / 1024; }

 private:
  static long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
  }
  long start_;
};

std::string snd_mp3_after_tag(const std::string& name, uint32_t bytes);

// ---- crafted and intact files of every format -----------------------------------

std::string snd_wav_of(const std::string& name, unsigned tag, uint32_t rate, unsigned channels, unsigned bits, int ms) {
  Bytes chunks;
  chunk(chunks, "fmt ", wav_fmt(tag, channels, rate, bits));
  chunk(chunks, "data", snd_pcm(rate, channels, bits, ms));
  return snd_save(name, riff_wave(chunks));
}

// A tone in `channels`, each at its own level and the odd ones inverted, so
// that no two channels hold the same samples.
std::vector<int32_t> snd_channels(uint32_t rate, unsigned channels, int frames) {
  std::vector<int32_t> out;
  for (int i = 0; i < frames; ++i) {
    const double v = 0.3 * std::sin(2.0 * M_PI * 440.0 * i / rate);
    for (unsigned c = 0; c < channels; ++c) out.push_back(int32_t(v * 32767 * (c & 1 ? -1 : 1) * (8 - c) / 8));
  }
  return out;
}

// The same tone as 16-bit WAV and AIFF samples and as FLAC, `frames` long.
std::string snd_wav_channels(const std::string& name, uint32_t rate, unsigned channels, int frames) {
  Bytes samples;
  for (int32_t v : snd_channels(rate, channels, frames)) put16(samples, uint16_t(int16_t(v)));
  Bytes chunks;
  chunk(chunks, "fmt ", wav_fmt(1, channels, rate, 16));
  chunk(chunks, "data", samples);
  return snd_save(name, riff_wave(chunks));
}
std::string snd_aiff_channels(const std::string& name, uint32_t rate, unsigned channels, int frames) {
  Bytes samples;
  for (int32_t v : snd_channels(rate, channels, frames))
    samples.push_back(uint8_t(uint16_t(v) >> 8)), samples.push_back(uint8_t(v));
  Bytes chunks;
  chunk(chunks, "COMM", aiff_comm(channels, uint32_t(samples.size() / (2 * channels)), 16, rate), true);
  chunk(chunks, "SSND", aiff_ssnd(samples), true);
  return snd_save(name, aiff_form(chunks));
}
std::string snd_flac_channels(const std::string& name, uint32_t rate, unsigned channels, int frames) {
  const std::vector<int32_t> pcm = snd_channels(rate, channels, frames);
  return snd_save(name, sndfix::encode_flac_channels(pcm, channels, int(rate), 0, pcm.size() / channels));
}

// Big-endian signed samples of a tone.
Bytes snd_pcm_be(uint32_t rate, unsigned channels, unsigned bits, int ms) {
  Bytes le = snd_pcm(rate, channels, bits, ms), be;
  if (bits == 8) {
    for (unsigned char c : le) be.push_back(static_cast<unsigned char>(c ^ 0x80));
  } else {
    for (size_t i = 0; i + 1 < le.size(); i += 2) be.push_back(le[i + 1]), be.push_back(le[i]);
  }
  return be;
}

// AIFF: COMM (channels, frames, bits, rate) and SSND.
std::string snd_aiff(const std::string& name, uint32_t rate, unsigned channels, unsigned bits, int ms) {
  Bytes samples = snd_pcm_be(rate, channels, bits, ms);
  Bytes chunks;
  chunk(chunks, "COMM", aiff_comm(channels, uint32_t(samples.size() / (channels * bits / 8)), bits, rate), true);
  chunk(chunks, "SSND", aiff_ssnd(samples), true);
  return snd_save(name, aiff_form(chunks));
}

// A copy of the file at `from` with 80 000 zero bytes after it.
std::string snd_padded(const std::string& name, const std::string& from) {
  const std::string text = fixtures::ReadFile(from);
  return text.empty() ? "" : snd_save(name, sndfix::cat(Bytes(text.begin(), text.end()), Bytes(80000, 0)));
}

// A 100 ms AIFF at 22 050 Hz followed by a COMM chunk of its own, outside
// the FORM chunk.
std::string snd_aiff_trailed(const std::string& name) {
  Bytes chunks;
  chunk(chunks, "COMM", aiff_comm(1, 2205, 16, 22050), true);
  chunk(chunks, "SSND", aiff_ssnd(snd_pcm_be(22050, 1, 16, 100)), true);
  Bytes stray;
  chunk(stray, "COMM", aiff_comm(2, 4410, 8, 8000), true);
  return snd_save(name, sndfix::cat(aiff_form(chunks), stray));
}

// The same Ogg stream with its last page's header field at `field` (8
// bytes of granule position at 6, 4 of serial number at 14) set to `value`.
Bytes snd_ogg_last_page(Bytes b, size_t field, size_t bytes, uint64_t value) {
  size_t last = 0;
  for (size_t at = 0; at + 27 <= b.size();) {
    size_t body = 0;
    const size_t segs = b[at + 26];
    for (size_t i = 0; i < segs; ++i) body += b[at + 27 + i];
    last = at;
    at += 27 + segs + body;
  }
  for (size_t i = 0; i < bytes; ++i) b[last + field + i] = static_cast<unsigned char>(value >> (8 * i));
  ogg_page og;
  og.header = &b[last];
  og.header_len = 27 + b[last + 26];
  og.body = &b[last + og.header_len];
  long body = 0;
  for (int i = 0; i < b[last + 26]; ++i) body += b[last + 27 + i];
  og.body_len = body;
  ogg_page_checksum_set(&og);
  return b;
}
// The header pages of an Ogg Vorbis file's stream alone, under `serial`.
Bytes snd_ogg_headers_only(const Bytes& ogg, uint32_t serial) {
  std::vector<sndfix::OggPacket> packets = sndfix::ogg_packets(ogg);
  packets.resize(std::min<size_t>(packets.size(), 3));
  return sndfix::ogg_file(packets, serial, 3);
}
Bytes snd_ogg_last_granule(Bytes b, int64_t granule) {
  return snd_ogg_last_page(std::move(b), 6, 8, uint64_t(granule));
}

// FLAC of 16-bit mono; with `unknown_length` the stream info's total
// samples stay 0 ("unknown", as a stream written without seeking says).
Bytes snd_flac_bytes(int rate, int ms, bool silent, bool unknown_length) {
  std::vector<float> tone = snd_tone(rate, ms);
  std::vector<int32_t> pcm(tone.size());
  for (size_t i = 0; i < tone.size(); ++i) pcm[i] = silent ? 0 : int32_t(tone[i] * 32767);
  return sndfix::encode_flac(pcm, rate, 0, unknown_length ? 0 : pcm.size());
}

// Silent MP3 frames (see snd_mp3) after a Xing frame that counts `said`
// frames.
Bytes snd_mp3_xing(int frames, uint32_t said) {
  Bytes b = {0xFF, 0xFB, 0x90, 0x44};
  b.insert(b.end(), 32, 0);  // side information
  b.insert(b.end(), {'X', 'i', 'n', 'g', 0, 0, 0, 1});
  put32be(b, said);
  b.resize(417, 0);
  return sndfix::cat(b, sndfix::mp3_silence(frames));
}

// What the mixer's own loader makes of a file (the reference for intact
// files): its bytes, or empty.
Bytes mixer_decode(const std::string& path) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) return {};
  Bytes b(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  return b;
}

class SoundDecoding : public sndtest::SoundDeviceTest {};

// ---- tests ---------------------------------------------------------------------

TEST_F(SoundDecoding, SoundsPastTheDecodeBoundAreRefused) {
  // The bound: ten minutes in the mixer's format (44 100 Hz, 16-bit stereo).
  struct Case {
    const char* name;
    std::string path;
    bool loads;
  };
  const Case cases[] = {
      // 1.2 MB of 1 kHz mono that would decode to 106 MB.
      {"low-rate wav, 601 s", snd_wav_silence("long_low.wav", 1000, 1, 601), false},
      // 21 KB that would decode to 106 MB.
      {"opus silence, 601 s", snd_opus_silence("long_silence.opus", 601), false},
      // In the mixer's own format: within the bound, and a file just past it.
      {"mixer-format wav, 599 s", snd_wav_silence("long_599.wav", 44100, 2, 599), true},
      {"mixer-format wav, 601 s", snd_wav_silence("long_601.wav", 44100, 2, 601), false},
      // 70 s that decode to 12 MB, but whose samples take 215 MB of file.
      {"8-channel 192 kHz wav, 70 s", snd_wav_silence("wide.wav", 192000, 8, 70), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    SdlAllocationWatch watch;
    const int h = LoadSoundFile(c.path.c_str(), 3, -1);
    if (c.loads) {
      EXPECT_GE(h, 0x40000000);
      EXPECT_EQ(platform_release_sound(h), 0);
    } else {
      EXPECT_EQ(h, -1);
      // Refused from the WAV header, or the Opus stream stopped at the
      // bound as it decoded in pieces: SDL never held anything near the
      // decoded size.
      EXPECT_LT(SdlAllocationWatch::Largest(), 1u << 20);
    }
    std::remove(c.path.c_str());
  }
}

// Intact files of every format decode to the samples the mixer's own loader
// gives them, and to their length at the mixer's 44 100 Hz stereo: 100 ms
// is 4 410 frames of 4 bytes.
TEST_F(SoundDecoding, IntactFilesDecodeAsTheMixerDecodesThem) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
  ASSERT_EQ(freq, 44100);
  ASSERT_EQ(channels, 2);
  struct Case {
    const char* name;
    std::string path;
    size_t bytes;  // 0: as the mixer's loader says
  };
  const Case cases[] = {
      {"wav 22050 Hz mono (the demo's)", snd_wav_of("i22.wav", 1, 22050, 1, 16, 100), 17640},
      {"wav 44100 Hz mono", snd_wav_of("i44.wav", 1, 44100, 1, 16, 100), 17640},
      {"wav 44100 Hz stereo, the mixer's own", snd_wav_of("i44s.wav", 1, 44100, 2, 16, 100), 17640},
      {"wav 8-bit 11025 Hz", snd_wav_of("i11.wav", 1, 11025, 1, 8, 100), 4 * 4408},
      {"wav 48000 Hz stereo", snd_wav_of("i48.wav", 1, 48000, 2, 16, 100), 17640},
      {"wav 8000 Hz float", snd_wav_of("i8f.wav", 3, 8000, 1, 32, 100), 17640},
      {"wav followed by 80 000 zero bytes", snd_padded("padded.wav", snd_wav_of("p.wav", 1, 22050, 1, 16, 100)), 17640},
      {"aiff followed by a chunk outside its FORM", snd_aiff_trailed("trailed.aiff"), 17640},
      {"aiff 22050 Hz 16-bit", snd_aiff("i22.aiff", 22050, 1, 16, 100), 17640},
      {"aiff 44100 Hz 8-bit stereo", snd_aiff("i44.aiff", 44100, 2, 8, 100), 17640},
      // Only the byte order differs from the mixer's: the mixer swaps the
      // bytes and converts nothing.
      {"aiff 44100 Hz 16-bit stereo", snd_aiff_channels("i44s.aiff", 44100, 2, 4410), 17640},
      // The mixer converts whole frames of six channels as far as its
      // rounding of the length to a power of two leaves them (a length of
      // 4n + 2 frames loses one and a part).
      {"wav 8000 Hz 6 channels", snd_wav_channels("i8c6.wav", 8000, 6, 802), 0},
      {"wav 22050 Hz 6 channels", snd_wav_channels("i22c6.wav", 22050, 6, 2206), 0},
      {"wav 32000 Hz 6 channels", snd_wav_channels("i32c6.wav", 32000, 6, 3202), 0},
      {"wav 44100 Hz 6 channels", snd_wav_channels("i44c6.wav", 44100, 6, 4410), 4409 * 4},
      {"aiff 11025 Hz 6 channels", snd_aiff_channels("i11c6.aiff", 11025, 6, 1102), 0},
      {"aiff 44100 Hz 6 channels", snd_aiff_channels("i44c6.aiff", 44100, 6, 4410), 4409 * 4},
      {"wav 22050 Hz stereo", snd_wav_channels("i22c2.wav", 22050, 2, 2205), 17640},
      {"flac 44100 Hz stereo", snd_flac_channels("i44c2.flac", 44100, 2, 4410), 17640},
      {"flac 22050 Hz 6 channels", snd_flac_channels("i22c6.flac", 22050, 6, 2206), 0},
      {"vorbis 44100 Hz", snd_save("i44.ogg", snd_vorbis_bytes(44100, 100, false)), 17640},
      {"vorbis 22050 Hz (the demo's)", snd_save("i22.ogg", snd_vorbis_bytes(22050, 100, false)), 0},
      {"opus", snd_opus("i.opus", 100), 0},
      {"flac 44100 Hz", snd_save("i44.flac", snd_flac_bytes(44100, 100, false, false)), 17640},
      {"flac 22050 Hz", snd_save("i22.flac", snd_flac_bytes(22050, 100, false, false)), 0},
      {"mp3", snd_mp3("i.mp3", 4), 0},
      {"mp3 after an ID3v2 tag", snd_mp3_after_tag("i_tag.mp3", 4096), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    Bytes want = mixer_decode(c.path);
    ASSERT_FALSE(want.empty());
    want.resize(want.size() - want.size() % 4);  // whole frames: the mixer may leave part of one
    const int h = LoadSoundFile(c.path.c_str(), 3, -1);
    ASSERT_GE(h, 0x40000000);
    const unsigned char* data = nullptr;
    const size_t size = platform_sound_data(h, &data);
    if (c.bytes) {
      EXPECT_EQ(size, c.bytes);
    }
    ASSERT_EQ(size, want.size());
    EXPECT_EQ(std::memcmp(data, want.data(), size), 0);
    EXPECT_EQ(platform_release_sound(h), 0);
  }
}

// An SSND chunk's samples start `offset` bytes past its 8-byte head (a
// big-endian offset, then the block size): the bytes skipped are not sound.
// The same tone at offset 0 and past skipped bytes decodes to the same
// samples; an offset that leaves too few bytes for the COMM's frames is
// refused.
TEST_F(SoundDecoding, AnAiffsSamplesStartAtItsSsndOffset) {
  const Bytes samples = snd_pcm_be(22050, 1, 16, 100);
  auto aiff_at = [&](const std::string& name, uint32_t offset, size_t skipped) {
    Bytes ssnd;
    put32be(ssnd, offset);
    put32be(ssnd, 0);
    ssnd.insert(ssnd.end(), skipped, 0xA5);
    ssnd.insert(ssnd.end(), samples.begin(), samples.end());
    Bytes chunks;
    chunk(chunks, "COMM", aiff_comm(1, uint32_t(samples.size() / 2), 16, 22050), true);
    chunk(chunks, "SSND", ssnd, true);
    return snd_save(name, aiff_form(chunks));
  };
  const std::string plain = aiff_at("offset0.aiff", 0, 0);
  ASSERT_FALSE(plain.empty());
  const int h0 = LoadSoundFile(plain.c_str(), 3, -1);
  ASSERT_GE(h0, 0x40000000);
  const unsigned char* data0 = nullptr;
  const size_t size0 = platform_sound_data(h0, &data0);
  // 100 ms at the mixer's 44 100 Hz stereo, 16-bit.
  ASSERT_EQ(size0, 17640u);
  const Bytes want(data0, data0 + size0);
  EXPECT_EQ(platform_release_sound(h0), 0);

  struct Case {
    const char* name;
    uint32_t offset;
    size_t skipped;
    bool loads;
  };
  const Case cases[] = {
      {"offset 4", 4, 4, true},
      // 0x0102: its bytes differ when read in the other order.
      {"offset 258", 258, 258, true},
      {"offset 1 (an odd one)", 1, 1, true},
      // The offset points two bytes past where the samples start: the last
      // sample would lie outside the chunk.
      {"offset past the skipped bytes", 6, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = aiff_at("offset.aiff", c.offset, c.skipped);
    ASSERT_FALSE(path.empty());
    const int h = LoadSoundFile(path.c_str(), 3, -1);
    if (!c.loads) {
      EXPECT_EQ(h, -1);
    } else {
      ASSERT_GE(h, 0x40000000);
      const unsigned char* data = nullptr;
      const size_t size = platform_sound_data(h, &data);
      ASSERT_EQ(size, want.size());
      EXPECT_EQ(std::memcmp(data, want.data(), size), 0);
      // The mixer's own loader agrees.
      EXPECT_EQ(mixer_decode(path), want);
      EXPECT_EQ(platform_release_sound(h), 0);
    }
    std::remove(path.c_str());
  }
  std::remove(plain.c_str());
}

// Files whose headers lie about their length, or whose chunks disagree:
// each is refused as a missing file is (the sound manager then writes the
// same lines), with no crash, and none keeps more than the bound.
TEST_F(SoundDecoding, CraftedFilesAreRefusedAsMissingOnes) {
  // The mixer's loader overflowed its conversion buffer on this one.
  Bytes two_data;
  chunk(two_data, "fmt ", wav_fmt(1, 1, 1000, 8));
  chunk(two_data, "data", Bytes(5965234, 128));
  chunk(two_data, "data", Bytes(2, 128));

  // A second fmt chunk that says another rate; a second data chunk, larger.
  Bytes second_fmt;
  chunk(second_fmt, "fmt ", wav_fmt(1, 1, 44100, 16));
  chunk(second_fmt, "fmt ", wav_fmt(1, 1, 1000, 8));
  chunk(second_fmt, "data", snd_pcm(44100, 1, 16, 200));
  Bytes second_data;
  chunk(second_data, "fmt ", wav_fmt(1, 1, 44100, 16));
  chunk(second_data, "data", snd_pcm(44100, 1, 16, 200));
  chunk(second_data, "data", Bytes(2000000, 0));

  // AIFF: a second COMM that says 30 minutes.
  Bytes aiff;
  chunk(aiff, "COMM", aiff_comm(1, 4410, 16, 22050), true);
  chunk(aiff, "SSND", aiff_ssnd(snd_pcm_be(22050, 1, 16, 200)), true);
  chunk(aiff, "COMM", aiff_comm(1, 30 * 60 * 22050, 16, 22050), true);

  // AIFF whose COMM says more frames than its SSND holds.
  Bytes short_ssnd;
  chunk(short_ssnd, "COMM", aiff_comm(1, 44100, 16, 22050), true);
  chunk(short_ssnd, "SSND", aiff_ssnd(snd_pcm_be(22050, 1, 16, 200)), true);

  // Silence past the bound's 600 s, the length told wrong (opusfile trims
  // some of the Opus stream to its last granule).
  const Bytes vorbis = snd_ogg_last_granule(snd_vorbis_bytes(8000, 610000, true), 8000);
  std::string opus_path = snd_opus_silence("lying.opus", 660);
  ASSERT_FALSE(opus_path.empty());
  Bytes opus;
  {
    const std::string text = fixtures::ReadFile(opus_path);
    opus = snd_ogg_last_granule(Bytes(text.begin(), text.end()), 48000 + 312);
  }
  const Bytes flac = snd_flac_bytes(8000, 610000, true, true);
  const int mp3_frames = 610 * 44100 / 1152 + 1;

  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"wav with two data chunks", snd_save("two_data.wav", riff_wave(two_data))},
      {"wav with a second fmt", snd_save("second_fmt.wav", riff_wave(second_fmt))},
      {"wav with a second data", snd_save("second_data.wav", riff_wave(second_data))},
      {"aiff with a second COMM", snd_save("second_comm.aiff", aiff_form(aiff))},
      {"aiff longer than its SSND", snd_save("short_ssnd.aiff", aiff_form(short_ssnd))},
      {"vorbis whose last granule says 1 s", snd_save("lying.ogg", vorbis)},
      {"opus whose last granule says 1 s", snd_save("lying.opus", opus)},
      {"flac of unknown length", snd_save("unknown.flac", flac)},
      {"mp3 whose Xing frame says 10 frames", snd_save("xing.mp3", snd_mp3_xing(mp3_frames, 10))},
  };
  // scripts/sound_peak_memory.sh plays the game with these files.
  const char* keep = std::getenv("YELTWIN_SOUND_FIXTURES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    const int h = LoadSoundFile(c.path.c_str(), 3, -1);
    EXPECT_EQ(h, -1) << platform_sound_data(h, nullptr);
    if (keep) std::filesystem::copy_file(c.path, std::string(keep) + c.path.substr(c.path.rfind('/')));
    std::remove(c.path.c_str());
  }
  // Unknown length within the bound loads as the mixer's loader has it.
  const std::string ok = snd_save("ok.flac", snd_flac_bytes(8000, 2000, true, true));
  const int h = LoadSoundFile(ok.c_str(), 3, -1);
  ASSERT_GE(h, 0x40000000);
  EXPECT_EQ(platform_sound_data(h, nullptr), mixer_decode(ok).size());
  // Two seconds, less the resampler's last 512 input frames, which the
  // mixer's stream never gives out (64 ms at 8 kHz).
  // (within the rounding of each frame's resampling).
  EXPECT_NEAR(double(platform_sound_data(h, nullptr)), (2 * 44100 - 512 * 44100 / 8000) * 4.0, 64.0);
}

// An MP3 after an ID3v2 tag of one text frame of `bytes`, written a piece
// at a time.
std::string snd_mp3_after_tag(const std::string& name, uint32_t bytes) {
  Bytes head = sndfix::id3v2_header(10 + bytes);
  head.insert(head.end(), {'T', 'X', 'X', 'X'});
  put32be(head, bytes);
  head.insert(head.end(), {0, 0, 0, 'a', 0});  // flags, Latin-1, description "a"
  const std::string path = snd_save(name, head);
  FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
  bool ok = f != nullptr;
  const Bytes piece(1 << 20, 'a');
  for (uint32_t left = bytes - 3; ok && left > 0;) {
    const size_t n = std::min<size_t>(piece.size(), left);
    ok = std::fwrite(piece.data(), 1, n, f) == n;
    left -= uint32_t(n);
  }
  const Bytes frames = sndfix::mp3_silence(8);
  ok = ok && std::fwrite(frames.data(), 1, frames.size(), f) == frames.size();
  if (f) std::fclose(f);
  return ok ? path : "";
}

// Headers that would make a decoder take far more memory than their file
// holds are refused before a decoder sees them; those within the bounds
// load.
TEST_F(SoundDecoding, CraftedHeadersAreBoundedBeforeADecoderSeesThem) {
  const Bytes vorbis = snd_vorbis_bytes(22050, 50, false);
  const Bytes opus = sndfix::encode_opus(snd_tone(48000, 50), 48000);
  const Bytes flac = snd_flac_bytes(22050, 100, false, false);
  const uint32_t most_header = 8u << 20;
  struct Case {
    const char* name;
    std::string path;
    bool loads;
    bool small = true;  // the load takes less than 32 MB
  };
  // clang-format off
  const Case cases[] = {
      {"pcm wav, block align 65 535, 65 528 bits", snd_save("block.wav", sndfix::wav_lying_block(1)), false},
      {"float wav, block align 65 535, 65 528 bits", snd_save("block_f.wav", sndfix::wav_lying_block(3)), false},
      {"ogg vorbis of 16 chained streams", snd_save("chain16.ogg", sndfix::ogg_chain(vorbis, 16)), true},
      {"ogg vorbis of 17 chained streams", snd_save("chain17.ogg", sndfix::ogg_chain(vorbis, 17)), false},
      {"ogg vorbis of 3 000 chained streams", snd_save("chain.ogg", sndfix::ogg_chain(vorbis, 3000)), false},
      {"ogg opus of 17 chained streams", snd_save("chain17.opus", sndfix::ogg_chain(opus, 17)), false},
      // libvorbisfile would lose the headers of the streams before.
      {"ogg vorbis chain whose last page is of a stream never begun",
       snd_save("stray.ogg", snd_ogg_last_page(sndfix::ogg_chain(vorbis, 8), 14, 4, 4242)), false},
      {"ogg vorbis chain whose first stream has headers but no sound",
       snd_save("mute1.ogg", sndfix::cat(snd_ogg_headers_only(vorbis, 2), sndfix::ogg_chain(vorbis, 1))), false},
      {"ogg vorbis chain whose second setup header is broken",
       snd_save("broken2.ogg",
                sndfix::cat(vorbis, sndfix::ogg_with_packet(vorbis, 2, sndfix::vorbis_setup_packet(1, 16)))),
       false},
      {"vorbis setup of 16 codebooks of 8 388 607 entries",
       snd_save("books.ogg", sndfix::ogg_with_packet(vorbis, 2, sndfix::vorbis_setup_packet(16, 8388607))), false},
      {"vorbis of 16 384 comments",
       snd_save("c16384.ogg", sndfix::ogg_with_packet(vorbis, 1, sndfix::vorbis_comment_packet(16384, 0))), true},
      {"vorbis of 16 385 comments",
       snd_save("c16385.ogg", sndfix::ogg_with_packet(vorbis, 1, sndfix::vorbis_comment_packet(16385, 0))), false},
      // Loads, holding its 8 MB tag several times over (and, under the
      // sanitizers, every copy libogg's growing buffer left behind).
      {"vorbis whose comment nearly fills the headers' 8 MB",
       snd_save("tag8.ogg", sndfix::ogg_with_packet(vorbis, 1, sndfix::vorbis_comment_packet(1, most_header - 65536))),
       true, false},
      {"vorbis whose comment passes the headers' 8 MB",
       snd_save("tag9.ogg", sndfix::ogg_with_packet(vorbis, 1, sndfix::vorbis_comment_packet(1, most_header))), false},
      {"opus of 16 384 comments", snd_save("c16384.opus", sndfix::ogg_with_packet(opus, 1, sndfix::opus_tags_packet(16384))),
       true},
      {"opus of 16 385 comments", snd_save("c16385.opus", sndfix::ogg_with_packet(opus, 1, sndfix::opus_tags_packet(16385))),
       false},
      {"flac seek table of 65 536 points", snd_save("seek.flac", sndfix::flac_with_seek_table(flac, 65536)), true},
      {"flac seek table of 65 537 points", snd_save("seek1.flac", sndfix::flac_with_seek_table(flac, 65537)), false},
      {"mp3 after an ID3v2 tag of 64 MB", snd_mp3_after_tag("tag.mp3", 64u << 20), true},
  };
  // clang-format on
  // scripts/sound_peak_memory.sh plays the game with the refused files.
  const char* keep = std::getenv("YELTWIN_SOUND_FIXTURES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    PeakGrowth growth;
    const int h = LoadSoundFile(c.path.c_str(), 3, -1);
    EXPECT_EQ(h != -1, c.loads);
    if (c.small) {
      EXPECT_LT(growth.Mb(), 32);
    }
    if (h != -1) {
      EXPECT_EQ(platform_release_sound(h), 0);
    }
    if (keep && !c.loads) std::filesystem::copy_file(c.path, std::string(keep) + c.path.substr(c.path.rfind('/')));
    std::remove(c.path.c_str());
  }
}

// A conversion that fails anywhere in a decode refuses the sound: it never
// loads shorter than it is.
TEST_F(SoundDecoding, FailedConversionsRefuseTheSound) {
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"wav", snd_wav_of("c.wav", 1, 22050, 2, 16, 300)},
      {"aiff", snd_aiff("c.aiff", 22050, 1, 16, 300)},
      {"vorbis", snd_save("c.ogg", snd_vorbis_bytes(22050, 300, false))},
      {"opus", snd_opus("c.opus", 300)},
      {"flac", snd_save("c.flac", snd_flac_bytes(22050, 300, false, false))},
      {"mp3", snd_mp3("c.mp3", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    ConverterCalls::Watch(0);
    const int whole = LoadSoundFile(c.path.c_str(), 3, -1);
    const int calls = ConverterCalls::count;
    ConverterCalls::Watch(-1);
    ASSERT_GE(whole, 0x40000000);
    ASSERT_GT(calls, 0);
    for (int k = 1; k <= calls; ++k) {
      ConverterCalls::Watch(k);
      EXPECT_EQ(LoadSoundFile(c.path.c_str(), 3, -1), -1) << "call " << k << " of " << calls << " failed";
      ConverterCalls::Watch(-1);
    }
  }
}

// The kind is told from the first bytes alone, as the file's format
// defines them.
TEST(SoundKindOf, FirstBytesNameTheFormat) {
  using namespace std::string_literals;  // the parts hold zero bytes
  auto head = [](std::initializer_list<std::string> parts, size_t size) {
    Bytes b;
    for (const std::string& p : parts) b.insert(b.end(), p.begin(), p.end());
    b.resize(size, 0);
    return b;
  };
  // A first page of one segment: its 27-byte header and one lacing value.
  Bytes ogg_page = head({"OggS"s}, 28);
  struct Case {
    const char* name;
    Bytes bytes;
    SoundKind kind;
  };
  const Case cases[] = {
      {"wav", head({"RIFF"s, "\x24\x08\x00\x00"s, "WAVE"s, "fmt "s}, 36), SoundKind::Wav},
      {"riff of another type", head({"RIFF"s, "\x24\x08\x00\x00"s, "AVI "s, "LIST"s}, 36), SoundKind::Unknown},
      {"wav cut to 11 bytes", head({"RIFF"s, "\x24\x08\x00\x00"s, "WAV"s}, 11), SoundKind::Unknown},
      {"aiff", head({"FORM"s, "\x00\x00\x10\x00"s, "AIFF"s, "COMM"s}, 36), SoundKind::Aiff},
      {"ogg opus", sndfix::cat(ogg_page, head({"OpusHead"s}, 8)), SoundKind::Opus},
      {"ogg vorbis", sndfix::cat(ogg_page, head({"\x01vorbis"s}, 8)), SoundKind::Vorbis},
      {"flac", head({"fLaC"s, "\x80\x00\x00\x22"s}, 36), SoundKind::Flac},
      {"flac cut to 11 bytes", head({"fLaC"s, "\x80\x00\x00\x22"s}, 11), SoundKind::Unknown},
      {"mp3 after an id3v2 tag", head({"ID3"s, "\x03"s}, 36), SoundKind::Mp3},
      {"mpeg-1 layer iii frame", head({"\xFF\xFB\x90\x44"s}, 36), SoundKind::Mp3},
      {"mpeg-1 layer iii frame with a crc", head({"\xFF\xFA\x90\x44"s}, 36), SoundKind::Mp3},
      {"mpeg-2 layer iii frame", head({"\xFF\xF3\x90\x44"s}, 36), SoundKind::Mp3},
      {"mpeg-1 layer ii frame", head({"\xFF\xFD\x90\x44"s}, 36), SoundKind::Unknown},
      {"mpeg-1 layer i frame", head({"\xFF\xFF\x90\x44"s}, 36), SoundKind::Unknown},
      {"midi", head({"MThd"s, "\x00\x00\x00\x06"s}, 36), SoundKind::Unknown},
      {"nothing", {}, SoundKind::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sound_kind(c.bytes.data(), c.bytes.size()), c.kind) << c.name;
  }
}

}  // namespace

extern "C" int SDL_AudioStreamPut(SDL_AudioStream* stream, const void* buf, int len) {
  static const auto real =
      reinterpret_cast<int (*)(SDL_AudioStream*, const void*, int)>(dlsym(RTLD_NEXT, "SDL_AudioStreamPut"));
  return ConverterCalls::Fails() ? -1 : real(stream, buf, len);
}

extern "C" int SDL_AudioStreamFlush(SDL_AudioStream* stream) {
  static const auto real = reinterpret_cast<int (*)(SDL_AudioStream*)>(dlsym(RTLD_NEXT, "SDL_AudioStreamFlush"));
  return ConverterCalls::Fails() ? -1 : real(stream);
}
