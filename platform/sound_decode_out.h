// The outputs the sound decoders write to: the sink of the decoded bytes,
// bounded, and the two paths into the mixer's format, the music decoders'
// stream and the WAV and AIFF conversion as one call over the whole file.
#pragma once
#include "platform/sound_decode_shared.h"
#include "platform/sound_pcm.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sound_decoding {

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

}  // namespace sound_decoding
