// What every file of the sound decoder shares: the limits every format
// keeps and the file reader. Below them, sound_decode_out.h holds the
// outputs the decoders write to, sound_decode_formats.h the decoders, and
// sound_decode.cpp the dispatch to them.
#pragma once
#include "platform/byte_order.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

}  // namespace sound_decoding
