// Sound file builders shared by the sound tests and the fuzz seeds maker.
#include "sound_fixtures.h"

#include <FLAC/stream_encoder.h>
#include <ogg/ogg.h>
#include <opus/opusenc.h>

#include <algorithm>
#include <cstring>

namespace sndfix {

// Builds sound files as byte vectors in memory, from little- and big-endian integer writers up to
// RIFF/WAVE and FORM/AIFF containers, and hands Opus and FLAC encoding to their libraries through
// callbacks that append to an output vector. Ogg files are taken apart into packets and rebuilt,
// so one packet can be swapped or a stream repeated as a chain under new serials. Vorbis header
// packets are packed bit by bit least significant bit first, while FLAC seek tables, ID3v2 headers
// and MP3 frames are written byte by byte. Encoder failures give an empty vector rather than
// partial output.
void put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void put32(Bytes& b, uint32_t v) {
  // The low half goes first, so the four bytes come out least significant first.
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

void put32be(Bytes& b, uint32_t v) {
  // Most significant byte first, e.g. 0x01020304 gives 01 02 03 04.
  for (int i = 3; i >= 0; --i) b.push_back((v >> (8 * i)) & 0xFF);
}

// `a` is taken by value, so the caller's vector is untouched and the joined copy is returned.
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The length field counts the body only; an odd body gets a trailing zero that is not counted,
// e.g. a 3-byte body takes 4 + 4 + 3 + 1 = 12 bytes.
void chunk(Bytes& out, const char* id, const Bytes& body, bool big_endian) {
  out.insert(out.end(), id, id + 4);
  if (big_endian)
    put32be(out, uint32_t(body.size()));
  else
    put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

Bytes wav_fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned bits) {
  // The block align is one frame's size, e.g. 2 channels of 16 bits give 4.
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
  // The fields do not agree: 8 channels of 65 528 bits make 65 528 bytes a frame, not the 65 535
  // given as block align.
  chunk(chunks, "fmt ", wav_fmt_aligned(tag, 8, 44100, 65535, 65528));
  chunk(chunks, "data", Bytes(64, 0x55));
  return riff_wave(chunks);
}

Bytes riff_wave(const Bytes& chunks, uint32_t more) {
  Bytes b = {'R', 'I', 'F', 'F'};
  // The length counts the 4 bytes of "WAVE" and the chunks, plus `more` for data the header claims
  // but does not hold.
  put32(b, uint32_t(4 + chunks.size()) + more);
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  return cat(b, chunks);
}

Bytes aiff_comm(unsigned channels, uint32_t frames, unsigned bits, uint32_t rate) {
  Bytes b;
  b.push_back(channels >> 8), b.push_back(channels & 0xFF);
  put32be(b, frames);
  b.push_back(bits >> 8), b.push_back(bits & 0xFF);
  // The rate must be non-zero, or the top bit is never set; it is shifted until its top bit is
  // set, e.g. 44100 shifts 16 times, leaving exponent 15 and biased exponent 16398.
  int exponent = 31;
  while (!(rate & 0x80000000u)) rate <<= 1, --exponent;
  const unsigned e = 16383 + exponent;
  b.push_back(e >> 8), b.push_back(e & 0xFF);
  put32be(b, rate);
  // The shifted rate fills the mantissa's upper 32 bits, and its lower 32 are zero.
  put32be(b, 0);
  return b;
}

// Eight zero bytes are the offset and block size fields.
Bytes aiff_ssnd(const Bytes& samples) { return cat(Bytes(8, 0), samples); }

Bytes aiff_form(const Bytes& chunks) {
  Bytes b = {'F', 'O', 'R', 'M'};
  // As in RIFF, the length counts the form type "AIFF" and the chunks.
  put32be(b, uint32_t(4 + chunks.size()));
  b.insert(b.end(), {'A', 'I', 'F', 'F'});
  return cat(b, chunks);
}

Bytes encode_opus(const std::vector<float>& pcm, int rate) {
  Bytes out;
  // The write callback appends each page to the Bytes passed as user data; the close callback does
  // nothing.
  OpusEncCallbacks cb = {[](void* c, const unsigned char* p, opus_int32 n) {
                           static_cast<Bytes*>(c)->insert(static_cast<Bytes*>(c)->end(), p, p + n);
                           return 0;
                         },
                         [](void*) { return 0; }};
  OggOpusComments* comments = ope_comments_create();
  int err = 0;
  // One channel and family 0.
  OggOpusEnc* enc = ope_encoder_create_callbacks(&cb, &out, comments, rate, 1, 0, &err);
  if (!enc) {
    ope_comments_destroy(comments);
    return {};
  }
  const bool ok =
      ope_encoder_write_float(enc, pcm.data(), int(pcm.size())) == OPE_OK && ope_encoder_drain(enc) == OPE_OK;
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
  // Every setting is made before init_stream.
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
  // Trailing samples that do not fill a frame are left out.
  const size_t frames = pcm.size() / channels;
  // Fed 4096 frames at a time; the offset is at * channels because the samples are interleaved.
  for (size_t at = 0; ok && at < frames; at += 4096) {
    const unsigned n = unsigned(std::min<size_t>(4096, frames - at));
    ok = FLAC__stream_encoder_process_interleaved(enc, pcm.data() + at * channels, n);
  }
  // Finish runs even after a failure, and `&& ok` keeps an earlier failure.
  ok = FLAC__stream_encoder_finish(enc) && ok;
  FLAC__stream_encoder_delete(enc);
  return ok ? out : Bytes{};
}

std::vector<OggPacket> ogg_packets(const Bytes& ogg) {
  std::vector<OggPacket> out;
  ogg_sync_state oy;
  ogg_sync_init(&oy);
  // The whole file goes into the sync buffer at once.
  char* to = ogg_sync_buffer(&oy, long(ogg.size()));
  std::memcpy(to, ogg.data(), ogg.size());
  ogg_sync_wrote(&oy, long(ogg.size()));
  ogg_stream_state os;
  bool started = false;
  ogg_page og;
  while (ogg_sync_pageout(&oy, &og) == 1) {
    // Only the first page's serial starts the stream, so pages of any other serial fail pagein and
    // are skipped.
    if (!started) ogg_stream_init(&os, ogg_page_serialno(&og)), started = true;
    if (ogg_stream_pagein(&os, &og) != 0) continue;
    ogg_packet op;
    while (ogg_stream_packetout(&os, &op) == 1) out.push_back({Bytes(op.packet, op.packet + op.bytes), op.granulepos});
  }
  // The stream state exists only if a page was found.
  if (started) ogg_stream_clear(&os);
  ogg_sync_clear(&oy);
  return out;
}

Bytes ogg_file(const std::vector<OggPacket>& packets, uint32_t serial, int headers) {
  Bytes out;
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial));
  ogg_page og;
  auto put = [&](const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  for (size_t i = 0; i < packets.size(); ++i) {
    ogg_packet op{};
    // libogg only reads the packet, so casting away const leaves the input alone.
    op.packet = const_cast<unsigned char*>(packets[i].data.data());
    op.bytes = long(packets[i].data.size());
    // The first packet begins the stream and the last ends it; packet numbers run 0, 1, 2 and so
    // on.
    op.b_o_s = i == 0;
    op.e_o_s = i + 1 == packets.size();
    op.granulepos = packets[i].granule;
    op.packetno = ogg_int64_t(i);
    ogg_stream_packetin(&os, &op);
    // Flushing ends a page after each header packet; later packets go out only on full pages, and
    // the flush after the loop writes whatever is left.
    if (int(i) < headers) {
      while (ogg_stream_flush(&os, &og)) put(og);
    } else {
      while (ogg_stream_pageout(&os, &og)) put(og);
    }
  }
  while (ogg_stream_flush(&os, &og)) put(og);
  ogg_stream_clear(&os);
  return out;
}

namespace {

// Header packets of a Vorbis stream (its first packet's type is 1) or an
// Opus one.
int header_packets(const std::vector<OggPacket>& packets) {
  // A first packet starting with type byte 1 is taken as Vorbis, with three header packets;
  // anything else, including an empty list, counts as two.
  return !packets.empty() && !packets[0].data.empty() && packets[0].data[0] == 1 ? 3 : 2;
}

}  // namespace

Bytes ogg_with_packet(const Bytes& ogg, size_t index, const Bytes& packet) {
  std::vector<OggPacket> packets = ogg_packets(ogg);
  if (packets.size() <= index) return {};
  packets[index].data = packet;
  // The rebuilt file always has serial 77.
  return ogg_file(packets, 77, header_packets(packets));
}

Bytes ogg_chain(const Bytes& ogg, int links) {
  const std::vector<OggPacket> packets = ogg_packets(ogg);
  const int headers = header_packets(packets);
  Bytes out;
  for (int i = 0; i < links; ++i) {
    // Links get serials 1000, 1001 and so on, each repeating the same packets and granules.
    const Bytes link = ogg_file(packets, 1000 + uint32_t(i), headers);
    out.insert(out.end(), link.begin(), link.end());
  }
  return out;
}

namespace {

// Bits packed least significant first, as Vorbis packs them.
struct BitWriter {
  Bytes bytes;
  // Starting at 8 makes the first bit open a new byte.
  int used = 8;
  void put(uint32_t v, int count) {
    for (int i = 0; i < count; ++i) {
      if (used == 8) bytes.push_back(0), used = 0;
      // Bit i of v goes into the next free bit, e.g. put(5, 3) on an empty writer gives the byte
      // 0b101.
      bytes.back() |= uint8_t(((v >> i) & 1) << used++);
    }
  }
};

Bytes vorbis_packet_head(uint8_t type) { return {type, 'v', 'o', 'r', 'b', 'i', 's'}; }

}  // namespace

Bytes vorbis_comment_packet(uint32_t count, uint32_t bytes) {
  Bytes b = vorbis_packet_head(3);
  put32(b, 4);
  b.insert(b.end(), {'t', 'e', 's', 't'});
  put32(b, count);
  for (uint32_t i = 0; i < count; ++i) {
    put32(b, bytes);
    b.insert(b.end(), bytes, 'a');
  }
  b.push_back(1);  // framing
  return b;
}

Bytes vorbis_setup_packet(int books, uint32_t entries) {
  BitWriter w;
  // The count is stored minus one in 8 bits, so 1 to 256 books fit.
  w.put(uint32_t(books - 1), 8);
  int bits = 0;
  // bits is the bit length of entries, e.g. 5 gives 3.
  for (uint32_t v = entries; v; v >>= 1) ++bits;
  for (int i = 0; i < books; ++i) {
    w.put(0x564342, 24);
    w.put(1, 16);  // dimensions
    w.put(entries, 24);
    w.put(1, 1);  // ordered: every entry 1 bit long
    w.put(0, 5);
    w.put(entries, bits);
    w.put(0, 4);  // no lookup
  }
  w.put(0, 32);
  return cat(vorbis_packet_head(5), w.bytes);
}

Bytes opus_tags_packet(uint32_t count) {
  Bytes b = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
  put32(b, 4);
  b.insert(b.end(), {'t', 'e', 's', 't'});
  put32(b, count);
  for (uint32_t i = 0; i < count; ++i) put32(b, 0);
  return b;
}

Bytes flac_with_seek_table(const Bytes& flac, uint32_t points) {
  // The first 42 bytes are the "fLaC" mark, a 4-byte block header and the 34-byte stream info; the
  // input must be at least that long.
  Bytes out(flac.begin(), flac.begin() + 42);  // "fLaC" and the stream info
  // Bit 0x80 marks the last metadata block; it moves to the new seek table block.
  const bool last = out[4] & 0x80;
  out[4] &= 0x7F;
  // 18 bytes a point, stored as a 24-bit big-endian length.
  const uint32_t len = points * 18;
  out.insert(out.end(), {uint8_t((last ? 0x80 : 0) | 3), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len)});
  for (uint32_t i = 0; i < points; ++i) {
    // An all-ones 8-byte sample number, then a zero 8-byte offset and 2-byte sample count.
    out.insert(out.end(), 8, 0xFF);  // a placeholder point
    out.insert(out.end(), 10, 0);
  }
  return cat(out, Bytes(flac.begin() + 42, flac.end()));
}

Bytes id3v2_header(uint32_t bytes) {
  // Version 3, revision 0, no flags; the size is four 7-bit bytes, high first, e.g. 200 gives 0,
  // 0, 1, 72.
  return {'I',
          'D',
          '3',
          3,
          0,
          0,
          uint8_t(bytes >> 21 & 0x7F),
          uint8_t(bytes >> 14 & 0x7F),
          uint8_t(bytes >> 7 & 0x7F),
          uint8_t(bytes & 0x7F)};
}

Bytes mp3_silence(int frames) {
  Bytes b;
  for (int i = 0; i < frames; ++i) {
    b.insert(b.end(), {0xFF, 0xFB, 0x90, 0x44});
    // After the 4 header bytes, 413 zeros fill out the 417-byte frame.
    b.insert(b.end(), 417 - 4, 0);
  }
  return b;
}

}  // namespace sndfix
