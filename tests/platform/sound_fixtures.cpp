// Sound file builders shared by the sound tests and the fuzz seeds maker.
#include "sound_fixtures.h"

#include <FLAC/stream_encoder.h>
#include <opus/opusenc.h>

#include <algorithm>
#include <cstring>

namespace sndfix {

void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

void put32be(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back((v >> (8 * i)) & 0xFF);
}

Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void chunk(Bytes& out, const char* id, const Bytes& body, bool big_endian) {
  out.insert(out.end(), id, id + 4);
  if (big_endian) put32be(out, uint32_t(body.size())); else put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

Bytes wav_fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned bits) {
  return wav_fmt_aligned(tag, channels, rate, channels * bits / 8, bits);
}

Bytes wav_fmt_aligned(unsigned tag, unsigned channels, uint32_t rate, unsigned align, unsigned bits) {
  Bytes b;
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * align);
  put16(b, align);
  put16(b, bits);
  return b;
}

Bytes wav_lying_block(unsigned tag) {
  Bytes chunks;
  chunk(chunks, "fmt ", wav_fmt_aligned(tag, 8, 44100, 65535, 65528));
  chunk(chunks, "data", Bytes(64, 0x55));
  return riff_wave(chunks);
}

Bytes riff_wave(const Bytes& chunks, uint32_t more) {
  Bytes b = {'R', 'I', 'F', 'F'};
  put32(b, uint32_t(4 + chunks.size()) + more);
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  return cat(b, chunks);
}

Bytes aiff_comm(unsigned channels, uint32_t frames, unsigned bits, uint32_t rate) {
  Bytes b;
  b.push_back(channels >> 8), b.push_back(channels & 0xFF);
  put32be(b, frames);
  b.push_back(bits >> 8), b.push_back(bits & 0xFF);
  int exponent = 31;
  while (!(rate & 0x80000000u)) rate <<= 1, --exponent;
  const unsigned e = 16383 + exponent;
  b.push_back(e >> 8), b.push_back(e & 0xFF);
  put32be(b, rate);
  put32be(b, 0);
  return b;
}

Bytes aiff_ssnd(const Bytes& samples) { return cat(Bytes(8, 0), samples); }

Bytes aiff_form(const Bytes& chunks) {
  Bytes b = {'F', 'O', 'R', 'M'};
  put32be(b, uint32_t(4 + chunks.size()));
  b.insert(b.end(), {'A', 'I', 'F', 'F'});
  return cat(b, chunks);
}

Bytes encode_opus(const std::vector<float>& pcm, int rate) {
  Bytes out;
  OpusEncCallbacks cb = {
      [](void* c, const unsigned char* p, opus_int32 n) {
        static_cast<Bytes*>(c)->insert(static_cast<Bytes*>(c)->end(), p, p + n);
        return 0;
      },
      [](void*) { return 0; }};
  OggOpusComments* comments = ope_comments_create();
  int err = 0;
  OggOpusEnc* enc = ope_encoder_create_callbacks(&cb, &out, comments, rate, 1, 0, &err);
  if (!enc) {
    ope_comments_destroy(comments);
    return {};
  }
  const bool ok = ope_encoder_write_float(enc, pcm.data(), int(pcm.size())) == OPE_OK &&
                  ope_encoder_drain(enc) == OPE_OK;
  ope_encoder_destroy(enc);
  ope_comments_destroy(comments);
  return ok ? out : Bytes{};
}

Bytes encode_flac(const std::vector<int32_t>& pcm, int rate, unsigned block_size, uint64_t total_estimate) {
  return encode_flac_channels(pcm, 1, rate, block_size, total_estimate);
}

Bytes encode_flac_channels(const std::vector<int32_t>& pcm, unsigned channels, int rate, unsigned block_size,
                           uint64_t total_estimate) {
  Bytes out;
  FLAC__StreamEncoder* enc = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(enc, channels);
  FLAC__stream_encoder_set_bits_per_sample(enc, 16);
  FLAC__stream_encoder_set_sample_rate(enc, unsigned(rate));
  if (block_size) FLAC__stream_encoder_set_blocksize(enc, block_size);
  FLAC__stream_encoder_set_total_samples_estimate(enc, total_estimate);
  auto write = [](const FLAC__StreamEncoder*, const FLAC__byte* p, size_t n, uint32_t, uint32_t, void* c) {
    static_cast<Bytes*>(c)->insert(static_cast<Bytes*>(c)->end(), p, p + n);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
  };
  bool ok = FLAC__stream_encoder_init_stream(enc, write, nullptr, nullptr, nullptr, &out) ==
            FLAC__STREAM_ENCODER_INIT_STATUS_OK;
  const size_t frames = pcm.size() / channels;
  for (size_t at = 0; ok && at < frames; at += 4096) {
    const unsigned n = unsigned(std::min<size_t>(4096, frames - at));
    ok = FLAC__stream_encoder_process_interleaved(enc, pcm.data() + at * channels, n);
  }
  ok = FLAC__stream_encoder_finish(enc) && ok;
  FLAC__stream_encoder_delete(enc);
  return ok ? out : Bytes{};
}

Bytes mp3_silence(int frames) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x44});
    b.insert(b.end(), 417 - 4, 0);
  }
  return b;
}

}  // namespace sndfix
