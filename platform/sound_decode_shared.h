// What the sound decoder's files share: the file reader, the limits every
// format keeps, the outputs each format's decoder writes to (defined in
// sound_decode.cpp), and each format's decoder: WAV and AIFF in
// sound_decode_riff.cpp, Ogg Vorbis and Opus in sound_decode_ogg.cpp, FLAC
// in sound_decode_flac.cpp, MP3 in sound_decode_mp3.cpp.
#pragma once
#include "platform/byte_order.h"
#include "platform/sound_decode.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace sound_decoding {

// The most channels decoded (7.1), in a file and in the mixer's format.
constexpr int kMaxChannels = 8;
// The lowest and highest sample rates decoded: 768 kHz is the highest any
// encoder writes, and below 1 kHz a rate is a broken header; within them
// a piece converted to the mixer's 44.1 kHz grows at most 45 times.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;
// File bytes read (or given to SDL's WAV loader) at a time: small against
// any bound, large enough that the calls cost nothing.
constexpr size_t kReadPiece = 65536;

inline bool rate_ok(long rate) { return rate >= kMinRate && rate <= kMaxRate; }
inline bool channels_ok(long channels) { return channels >= 1 && channels <= kMaxChannels; }
inline int frame_bytes(SDL_AudioFormat format, int channels) { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }

// The sound file, `size` bytes from its start.
struct File {
  FILE* f;
  uint64_t size;
  bool read_at(uint64_t at, void* p, size_t n) {
    return at <= size && n <= size - at && fseeko(f, off_t(at), SEEK_SET) == 0 && std::fread(p, 1, n, f) == n;
  }
};

// The decoded bytes, in one mapping of the bound and a slack: pages are
// taken only as they are written.
class Sink {
 public:
  Sink(size_t limit, size_t frame);
  ~Sink();
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  bool good() const { return !failed_; }
  // The sound passed the limit (or a header said it would).
  bool past_limit() const { return past_; }
  void refuse_length() { failed_ = past_ = true; }

  bool write(const void* p, size_t n);
  // Moves everything the stream holds out, in whole frames.
  bool drain(SDL_AudioStream* s);
  // Hands the bytes over, the unused pages given back.
  bool take(SoundPcm* out);

 private:
  bool grew(size_t n);
  size_t limit_, frame_, cap_ = 0, size_ = 0;
  uint8_t* base_ = nullptr;
  bool failed_ = false, past_ = false;
};

struct StreamFree {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamFree>;

// The music decoders' path: decoded pieces go as they come through one SDL
// audio stream into the mixer's format (as the mixer's music decoders do).
class MusicOut {
 public:
  MusicOut(const MixerFormat& mix, Sink& sink) : mix_(mix), sink_(sink) {}
  // A new stream for the decoder's format; what the old one held is dropped.
  bool open(SDL_AudioFormat format, int channels, long rate);
  bool put(const void* data, size_t bytes);
  bool finish();

 private:
  const MixerFormat& mix_;
  Sink& sink_;
  Stream stream_;
  size_t in_frame_ = 1;
  double ratio_ = 1.0;
};

// The WAV and AIFF path: the mixer converts such a file's samples in one
// call over the whole buffer. The same result in pieces: an SDL stream to
// float at the mixer's rate, fed at input frames where the resampler's
// position is whole (so each piece starts where the whole call would be),
// closed with its padding of silence, then the float samples to the mixer's
// format in aligned pieces of a multiple of eight samples.
class WholeOut {
 public:
  WholeOut(const MixerFormat& mix, Sink& sink) : mix_(mix), sink_(sink) {}
  bool open(SDL_AudioFormat format, int channels, int rate);
  // The last frame stays pending until finish() knows the whole length.
  bool add(const uint8_t* data, size_t bytes);
  bool finish();

 private:
  bool put(const uint8_t* p, size_t n);
  // The first n pending bytes to the sink, each sample's bytes reversed.
  bool write_swapped(size_t n);
  bool drain(bool last);

  const MixerFormat& mix_;
  Sink& sink_;
  Stream stream_;
  SDL_AudioCVT cvt_{};
  SDL_AudioFormat format_ = 0;
  bool same_ = false, swap_ = false;
  size_t in_frame_ = 1;
  uint64_t added_ = 0;  // bytes added
  size_t done_ = 0;     // frames put or written
  int64_t padding_ = 0;
  size_t piece_ = 0, next_ = 0, out_piece_ = 0;
  std::vector<uint8_t> pending_;
  std::vector<float> floats_;
};

// Each format's decoder: true when the whole sound went to the sink.
// `max_bytes` lets a WAV or AIFF whose header says more be refused before
// it is decoded.
bool decode_wav(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink);
bool decode_aiff(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink);
bool decode_vorbis(File& file, const MixerFormat& mix, Sink& sink);
bool decode_opus(File& file, const MixerFormat& mix, Sink& sink);
bool decode_flac(File& file, const MixerFormat& mix, Sink& sink);
bool decode_mp3(File& file, const MixerFormat& mix, Sink& sink);

}  // namespace sound_decoding
