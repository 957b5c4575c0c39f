#include <gtest/gtest.h>

#include <FLAC/stream_encoder.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <ogg/ogg.h>
#include <opus/opusenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/sound.h"
#include "tests/common/fixtures.h"

namespace {

// ---- fixtures ----------------------------------------------------------------

// One scratch folder per process, removed at exit.
struct SndScratch {
  std::string path;
  SndScratch() {
    path = fixtures::MakeScratchDir("snd");
  }
  ~SndScratch() { fixtures::RemoveTree(path); }
};

std::string snd_dir() {
  static SndScratch scratch;
  return scratch.path;
}

bool snd_write(const std::string& path, const std::vector<unsigned char>& bytes) {
  return fixtures::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<float> snd_tone(int rate, int ms) {
  std::vector<float> s(static_cast<size_t>(rate) * ms / 1000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(2.0 * M_PI * 440.0 * i / rate);
  return s;
}

void snd_put16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void snd_put32(std::vector<unsigned char>& b, uint32_t v) {
  snd_put16(b, v & 0xFFFF);
  snd_put16(b, v >> 16);
}

// The 44-byte header of a 16-bit PCM WAV.
std::vector<unsigned char> snd_wav_header(uint32_t rate, unsigned channels, uint32_t data) {
  std::vector<unsigned char> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  snd_put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  snd_put32(b, 16);
  snd_put16(b, 1);  // PCM
  snd_put16(b, channels);
  snd_put32(b, rate);
  snd_put32(b, rate * 2 * channels);
  snd_put16(b, 2 * channels);
  snd_put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  snd_put32(b, data);
  return b;
}

std::string snd_wav(const std::string& name, int ms) {
  std::vector<float> tone = snd_tone(44100, ms);
  std::vector<unsigned char> b = snd_wav_header(44100, 1, static_cast<uint32_t>(tone.size() * 2));
  for (float v : tone) snd_put16(b, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
  std::string path = snd_dir() + "/" + name;
  return snd_write(path, b) ? path : "";
}

// A WAV of silence, its samples a hole in the file.
std::string snd_wav_silence(const std::string& name, uint32_t rate, unsigned channels, uint32_t seconds) {
  const uint32_t data = rate * seconds * 2 * channels;
  std::string path = snd_dir() + "/" + name;
  if (!snd_write(path, snd_wav_header(rate, channels, data))) return "";
  std::error_code error;
  std::filesystem::resize_file(path, 44 + uint64_t(data), error);
  return error ? "" : path;
}

std::string snd_vorbis(const std::string& name, int ms) {
  std::vector<float> tone = snd_tone(44100, ms);
  std::vector<unsigned char> out;
  auto put_page = [&out](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, 44100, 0.3f) != 0) return "";
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) put_page(og);
  float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(tone.size()));
  std::memcpy(buf[0], tone.data(), tone.size() * sizeof(float));
  vorbis_analysis_wrote(&vd, static_cast<int>(tone.size()));
  vorbis_analysis_wrote(&vd, 0);
  ogg_packet op;
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &op)) {
      ogg_stream_packetin(&os, &op);
      while (ogg_stream_pageout(&os, &og)) put_page(og);
    }
  }
  while (ogg_stream_flush(&os, &og)) put_page(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::string path = snd_dir() + "/" + name;
  return snd_write(path, out) ? path : "";
}

std::string snd_opus(const std::string& name, int ms) {
  std::vector<float> tone = snd_tone(48000, ms);
  std::string path = snd_dir() + "/" + name;
  OggOpusComments* comments = ope_comments_create();
  int err = 0;
  OggOpusEnc* enc = ope_encoder_create_file(path.c_str(), comments, 48000, 1, 0, &err);
  if (!enc) {
    ope_comments_destroy(comments);
    return "";
  }
  bool ok = ope_encoder_write_float(enc, tone.data(), static_cast<int>(tone.size())) == OPE_OK &&
            ope_encoder_drain(enc) == OPE_OK;
  ope_encoder_destroy(enc);
  ope_comments_destroy(comments);
  return ok ? path : "";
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
  std::string path = snd_dir() + "/" + name;
  return snd_write(path, out) ? path : "";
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

// Silent MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: each 417-byte
// frame has zeroed side information (no main data) and lasts 1152 samples.
std::string snd_mp3(const std::string& name, int frames) {
  std::vector<unsigned char> b;
  for (int i = 0; i < frames; ++i) {
    b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x44});
    b.insert(b.end(), 417 - 4, 0);
  }
  std::string path = snd_dir() + "/" + name;
  return snd_write(path, b) ? path : "";
}

// ---- crafted and intact files of every format -----------------------------------

using Bytes = std::vector<unsigned char>;

void snd_put32be(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A chunk of a RIFF (little-endian lengths) or IFF (big-endian) file.
void snd_chunk(Bytes& out, const char* id, const Bytes& body, bool big_endian = false) {
  out.insert(out.end(), id, id + 4);
  if (big_endian) snd_put32be(out, uint32_t(body.size())); else snd_put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

Bytes snd_fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned bits) {
  Bytes b;
  const unsigned align = channels * bits / 8;
  snd_put16(b, tag);
  snd_put16(b, channels);
  snd_put32(b, rate);
  snd_put32(b, rate * align);
  snd_put16(b, align);
  snd_put16(b, bits);
  return b;
}

Bytes snd_riff(const Bytes& chunks) {
  Bytes b = {'R', 'I', 'F', 'F'};
  snd_put32(b, uint32_t(4 + chunks.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

// A tone as samples of `bits` (8, 16, or 32 for float) in `channels`.
Bytes snd_pcm(uint32_t rate, unsigned channels, unsigned bits, int ms) {
  Bytes b;
  std::vector<float> tone = snd_tone(int(rate), ms);
  for (float v : tone) {
    for (unsigned c = 0; c < channels; ++c) {
      const float x = c ? -v : v;
      if (bits == 8) b.push_back(static_cast<unsigned char>(128 + int(x * 127)));
      if (bits == 16) snd_put16(b, static_cast<uint16_t>(static_cast<int16_t>(x * 32767)));
      if (bits == 32) {
        uint32_t u;
        std::memcpy(&u, &x, 4);
        snd_put32(b, u);
      }
    }
  }
  return b;
}

std::string snd_save(const std::string& name, const Bytes& b) {
  std::string path = snd_dir() + "/" + name;
  return snd_write(path, b) ? path : "";
}

std::string snd_wav_of(const std::string& name, unsigned tag, uint32_t rate, unsigned channels, unsigned bits,
                       int ms) {
  Bytes chunks;
  snd_chunk(chunks, "fmt ", snd_fmt(tag, channels, rate, bits));
  snd_chunk(chunks, "data", snd_pcm(rate, channels, bits, ms));
  return snd_save(name, snd_riff(chunks));
}

// AIFF: COMM (channels, frames, bits, rate as an 80-bit float) and SSND.
Bytes snd_comm(unsigned channels, uint32_t frames, unsigned bits, uint32_t rate) {
  Bytes b;
  b.push_back(channels >> 8), b.push_back(channels & 0xFF);
  snd_put32be(b, frames);
  b.push_back(bits >> 8), b.push_back(bits & 0xFF);
  int exponent = 31;
  while (!(rate & 0x80000000u)) rate <<= 1, --exponent;
  const unsigned e = 16383 + exponent;
  b.push_back(e >> 8), b.push_back(e & 0xFF);
  snd_put32be(b, rate);
  snd_put32be(b, 0);
  return b;
}

Bytes snd_aiff_bytes(const Bytes& chunks) {
  Bytes b = {'F', 'O', 'R', 'M'};
  snd_put32be(b, uint32_t(4 + chunks.size()));
  b.insert(b.end(), {'A', 'I', 'F', 'F'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes snd_ssnd(const Bytes& samples) {
  Bytes b(8, 0);
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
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

std::string snd_aiff(const std::string& name, uint32_t rate, unsigned channels, unsigned bits, int ms) {
  Bytes samples = snd_pcm_be(rate, channels, bits, ms);
  Bytes chunks;
  snd_chunk(chunks, "COMM", snd_comm(channels, uint32_t(samples.size() / (channels * bits / 8)), bits, rate), true);
  snd_chunk(chunks, "SSND", snd_ssnd(samples), true);
  return snd_save(name, snd_aiff_bytes(chunks));
}

// Vorbis of silence or a tone at any rate.
Bytes snd_vorbis_bytes(int rate, int ms, bool silent) {
  std::vector<float> pcm = snd_tone(rate, ms);
  if (silent) std::fill(pcm.begin(), pcm.end(), 0.0f);
  Bytes out;
  auto put_page = [&out](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, silent ? 0.0f : 0.3f) != 0) return {};
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 5);
  ogg_packet h1, h2, h3;
  vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_stream_packetin(&os, &h3);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) put_page(og);
  for (size_t at = 0;; at += 4096) {
    const int n = int(std::min<size_t>(4096, pcm.size() - std::min(at, pcm.size())));
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, n);
      std::memcpy(buf[0], pcm.data() + at, size_t(n) * sizeof(float));
    }
    vorbis_analysis_wrote(&vd, n);
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) put_page(og);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &og)) put_page(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// The same Ogg stream whose last page's granule position says `granule`.
Bytes snd_ogg_last_granule(Bytes b, int64_t granule) {
  size_t last = 0;
  for (size_t at = 0; at + 27 <= b.size();) {
    size_t body = 0;
    const size_t segs = b[at + 26];
    for (size_t i = 0; i < segs; ++i) body += b[at + 27 + i];
    last = at;
    at += 27 + segs + body;
  }
  for (int i = 0; i < 8; ++i) b[last + 6 + i] = static_cast<unsigned char>(uint64_t(granule) >> (8 * i));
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

// FLAC of 16-bit mono; with `unknown_length` the stream info's total
// samples stay 0 ("unknown", as a stream written without seeking says).
Bytes snd_flac_bytes(int rate, int ms, bool silent, bool unknown_length) {
  std::vector<float> tone = snd_tone(rate, ms);
  std::vector<FLAC__int32> pcm(tone.size());
  for (size_t i = 0; i < tone.size(); ++i) pcm[i] = silent ? 0 : FLAC__int32(tone[i] * 32767);
  Bytes out;
  FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(enc, 1);
  FLAC__stream_encoder_set_bits_per_sample(enc, 16);
  FLAC__stream_encoder_set_sample_rate(enc, unsigned(rate));
  FLAC__stream_encoder_set_total_samples_estimate(enc, unknown_length ? 0 : pcm.size());
  auto write = [](const FLAC__StreamEncoder*, const FLAC__byte* p, size_t n, uint32_t, uint32_t, void* c) {
    static_cast<Bytes*>(c)->insert(static_cast<Bytes*>(c)->end(), p, p + n);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  };
  bool ok = FLAC__stream_encoder_init_stream(enc, write, nullptr, nullptr, nullptr, &out) ==
            FLAC__STREAM_ENCODER_INIT_STATUS_OK;
  for (size_t at = 0; ok && at < pcm.size(); at += 4096) {
    const unsigned n = unsigned(std::min<size_t>(4096, pcm.size() - at));
    const FLAC__int32* chans[1] = {pcm.data() + at};
    ok = FLAC__stream_encoder_process(enc, chans, n);
  }
  ok = FLAC__stream_encoder_finish(enc) && ok;
  FLAC__stream_encoder_delete(enc);
  return ok ? out : Bytes{};
}

// Silent MP3 frames (see snd_mp3) after a Xing frame that counts `said`
// frames.
Bytes snd_mp3_xing(int frames, uint32_t said) {
  Bytes b = {0xFF, 0xFB, 0x90, 0x44};
  b.insert(b.end(), 32, 0);  // side information
  b.insert(b.end(), {'X', 'i', 'n', 'g', 0, 0, 0, 1});
  snd_put32be(b, said);
  b.resize(417, 0);
  for (int i = 0; i < frames; ++i) {
    b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x44});
    b.insert(b.end(), 417 - 4, 0);
  }
  return b;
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

// ---- helpers -----------------------------------------------------------------

uint32_t real_ms() { return SDL_GetTicks(); }

// Waits (real time, at most limit_ms) until the sound stops; the elapsed ms,
// or -1 when it still plays.
int wait_until_stopped(int handle, int limit_ms) {
  uint32_t start = real_ms();
  while (IsSoundPlaying(handle) == 1) {
    if (real_ms() - start > static_cast<uint32_t>(limit_ms)) return -1;
    SDL_Delay(2);
  }
  return static_cast<int>(real_ms() - start);
}

std::vector<int> playing_channels() {
  std::vector<int> out;
  int n = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch) {
    if (Mix_Playing(ch)) out.push_back(ch);
  }
  return out;
}

class Sound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { device_ = platform_sound_open(); }
  static void TearDownTestSuite() { platform_sound_close(); }
  void SetUp() override { ASSERT_FALSE(snd_dir().empty()); }
  void TearDown() override { platform_release_all_sounds(); }
  static int device_;
};
int Sound::device_ = -1;

// ---- tests ---------------------------------------------------------------------

TEST(SoundVolume, DecibelsGainAndMixerVolume) {
  struct Case {
    int volume;
    double db;
    int mixer;
  };
  const Case cases[] = {
      {0, -100.0, 0},      {-20, -100.0, 0},    {1, -100.0, 0},      {2, -100.0, 0},
      {3, -96.4709, 0},    {64, -30.0180, 4},   {127, -15.1368, 22}, {200, -5.2755, 70},
      {254, -0.0853, 127}, {255, 0.0, 128},     {999, 0.0, 128},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(platform_volume_db(c.volume), c.db, 1e-3) << c.volume;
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

    ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    int took = wait_until_stopped(h, 3000);
    EXPECT_GE(took, 0) << "a short sound still plays";
    EXPECT_GE(took, f.ms / 2) << "ended long before its duration";
    EXPECT_EQ(IsSoundPlaying(h), 0);

    // Looped, it outlasts its length until halted.
    ASSERT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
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
  EXPECT_EQ(playing_channels(), three);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  EXPECT_EQ(HaltSound(h), 0);
  EXPECT_TRUE(playing_channels().empty());
  EXPECT_EQ(IsSoundPlaying(h), 0);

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
  ASSERT_GE(wait_until_stopped(a, 3000), 0);
  // b reuses the channel a played on; a must not count b's play as its own.
  ASSERT_EQ(StartSound(b, SOUND_PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(playing_channels(), used);
  EXPECT_EQ(IsSoundPlaying(a), 0);
  EXPECT_EQ(IsSoundPlaying(b), 1);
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
  ASSERT_EQ(SetSoundHandleVolume(h, 127), 0);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  std::vector<int> ch = playing_channels();
  ASSERT_EQ(ch.size(), 2u);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 22);
  ASSERT_EQ(SetSoundHandleVolume(h, 255), 0);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 128);
  ASSERT_EQ(SetSoundHandleVolume(h, -3), 0);
  for (int c : ch) EXPECT_EQ(Mix_Volume(c, -1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
}

TEST_F(Sound, UnreadableOrCorruptFilesAreRefused) {
  std::vector<unsigned char> noise(4000);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<unsigned char>((i * 7919 + 13) >> 3);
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
  EXPECT_EQ(LoadSoundFile(nullptr, 3, -1), -1);
}

TEST_F(Sound, SoundsPastTheDecodeBoundAreRefused) {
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

TEST_F(Sound, UnknownAndReleasedHandlesAreRefused) {
  int h = LoadSoundFile(snd_wav("rel.wav", 50).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  EXPECT_EQ(StartSound(h, 2, 1), -1);  // no such play type

  auto refused = [](int handle) {
    EXPECT_EQ(StartSound(handle, SOUND_PLAY_BACKGROUND, 1), -1) << handle;
    EXPECT_EQ(HaltSound(handle), -1) << handle;
    EXPECT_EQ(SetSoundHandleVolume(handle, 100), -1) << handle;
    EXPECT_EQ(IsSoundPlaying(handle), -1) << handle;
    EXPECT_EQ(platform_release_sound(handle), -1) << handle;
  };
  for (int bad : {-1, 0, 1, 0x3FFFFFFF, h + 1000}) refused(bad);
  EXPECT_FALSE(platform_is_sound_handle(1));

  ASSERT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
  EXPECT_EQ(platform_release_sound(h), 0);
  refused(h);
  EXPECT_TRUE(playing_channels().empty());

  int a = LoadSoundFile(snd_wav("rel.wav", 50).c_str(), 3, -1);
  int b = LoadSoundFile(snd_wav("rel.wav", 50).c_str(), 3, -1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, h);  // a released handle is not handed out again
  platform_release_all_sounds();
  refused(a);
  refused(b);
}

TEST_F(Sound, CloseDropsEveryHandle) {
  int h = LoadSoundFile(snd_wav("close.wav", 50).c_str(), 3, -1);
  ASSERT_GE(h, 0);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_LOOP, 1), 0);
  platform_sound_close();
  EXPECT_EQ(IsSoundPlaying(h), -1);
  EXPECT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), -1);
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
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no_such_audio_driver", SDL_HINT_OVERRIDE);
  testing::internal::CaptureStderr();
  int opened = platform_sound_open();
  std::string err = testing::internal::GetCapturedStderr();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_EQ(opened, -1);
  EXPECT_NE(err.find("sound"), std::string::npos);
  EXPECT_EQ(platform_sound_open(), -1);  // asked again while open

  int h = LoadSoundFile(snd_wav("silent.wav", 80).c_str(), 3, -1);
  ASSERT_GE(h, 0x40000000);
  ASSERT_EQ(StartSound(h, SOUND_PLAY_BACKGROUND, 1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  int took = wait_until_stopped(h, 3000);
  EXPECT_GE(took, 40);
  std::string bad = snd_dir() + "/silent_bad.ogg";
  ASSERT_TRUE(snd_write(bad, {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(LoadSoundFile(bad.c_str(), 3, -1), -1);
  platform_sound_close();
  EXPECT_EQ(IsSoundPlaying(h), -1);
}


// Intact files of every format decode to the samples the mixer's own loader
// gives them, and to their length at the mixer's 44 100 Hz stereo: 100 ms
// is 4 410 frames of 4 bytes.
TEST_F(Sound, IntactFilesDecodeAsTheMixerDecodesThem) {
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
      {"aiff 22050 Hz 16-bit", snd_aiff("i22.aiff", 22050, 1, 16, 100), 17640},
      {"aiff 44100 Hz 8-bit stereo", snd_aiff("i44.aiff", 44100, 2, 8, 100), 17640},
      {"vorbis 44100 Hz", snd_save("i44.ogg", snd_vorbis_bytes(44100, 100, false)), 17640},
      {"vorbis 22050 Hz (the demo's)", snd_save("i22.ogg", snd_vorbis_bytes(22050, 100, false)), 0},
      {"opus", snd_opus("i.opus", 100), 0},
      {"flac 44100 Hz", snd_save("i44.flac", snd_flac_bytes(44100, 100, false, false)), 17640},
      {"flac 22050 Hz", snd_save("i22.flac", snd_flac_bytes(22050, 100, false, false)), 0},
      {"mp3", snd_mp3("i.mp3", 4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    const Bytes want = mixer_decode(c.path);
    ASSERT_FALSE(want.empty());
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

// Files whose headers lie about their length, or whose chunks disagree:
// each is refused as a missing file is (the sound manager then writes the
// same lines), with no crash, and none keeps more than the bound.
TEST_F(Sound, CraftedFilesAreRefusedAsMissingOnes) {
  // The mixer's loader overflowed its conversion buffer on this one.
  Bytes two_data;
  snd_chunk(two_data, "fmt ", snd_fmt(1, 1, 1000, 8));
  snd_chunk(two_data, "data", Bytes(5965234, 128));
  snd_chunk(two_data, "data", Bytes(2, 128));

  // A second fmt chunk that says another rate; a second data chunk, larger.
  Bytes second_fmt;
  snd_chunk(second_fmt, "fmt ", snd_fmt(1, 1, 44100, 16));
  snd_chunk(second_fmt, "fmt ", snd_fmt(1, 1, 1000, 8));
  snd_chunk(second_fmt, "data", snd_pcm(44100, 1, 16, 200));
  Bytes second_data;
  snd_chunk(second_data, "fmt ", snd_fmt(1, 1, 44100, 16));
  snd_chunk(second_data, "data", snd_pcm(44100, 1, 16, 200));
  snd_chunk(second_data, "data", Bytes(2000000, 0));

  // AIFF: a second COMM that says 30 minutes.
  Bytes aiff;
  snd_chunk(aiff, "COMM", snd_comm(1, 4410, 16, 22050), true);
  snd_chunk(aiff, "SSND", snd_ssnd(snd_pcm_be(22050, 1, 16, 200)), true);
  snd_chunk(aiff, "COMM", snd_comm(1, 30 * 60 * 22050, 16, 22050), true);

  // AIFF whose COMM says more frames than its SSND holds.
  Bytes short_ssnd;
  snd_chunk(short_ssnd, "COMM", snd_comm(1, 44100, 16, 22050), true);
  snd_chunk(short_ssnd, "SSND", snd_ssnd(snd_pcm_be(22050, 1, 16, 200)), true);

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
      {"wav with two data chunks", snd_save("two_data.wav", snd_riff(two_data))},
      {"wav with a second fmt", snd_save("second_fmt.wav", snd_riff(second_fmt))},
      {"wav with a second data", snd_save("second_data.wav", snd_riff(second_data))},
      {"aiff with a second COMM", snd_save("second_comm.aiff", snd_aiff_bytes(aiff))},
      {"aiff longer than its SSND", snd_save("short_ssnd.aiff", snd_aiff_bytes(short_ssnd))},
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

}  // namespace
