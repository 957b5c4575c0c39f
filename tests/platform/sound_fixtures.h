// Builders of sound files for the sound tests and the fuzz seeds: RIFF and
// IFF chunks, WAV and AIFF headers, Ogg Opus, FLAC and silent MP3 frames,
// all as bytes in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sndfix {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& b, uint32_t v);  // little-endian
void put32(Bytes& b, uint32_t v);
void put32be(Bytes& b, uint32_t v);  // big-endian
Bytes cat(Bytes a, const Bytes& b);

// A chunk of a RIFF (little-endian lengths) or IFF (big-endian) file,
// padded to an even length.
void chunk(Bytes& out, const char* id, const Bytes& body, bool big_endian = false);
// The body of a WAV fmt chunk, its block align the frame's size or `align`.
Bytes wav_fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned bits);
Bytes wav_fmt_aligned(unsigned tag, unsigned channels, uint32_t rate, unsigned align, unsigned bits);
// 108 bytes: 8 channels at 44 100 Hz, block align 65 535, 65 528 bits a
// sample and 64 data bytes; `tag` 1 (PCM) or 3 (float).
Bytes wav_lying_block(unsigned tag);
// RIFF/WAVE around `chunks`; its length counts `more` bytes that follow.
Bytes riff_wave(const Bytes& chunks, uint32_t more = 0);
// The body of an AIFF COMM chunk, the rate as an 80-bit float.
Bytes aiff_comm(unsigned channels, uint32_t frames, unsigned bits, uint32_t rate);
// The body of an AIFF SSND chunk: no offset, no block size.
Bytes aiff_ssnd(const Bytes& samples);
// FORM/AIFF around `chunks`.
Bytes aiff_form(const Bytes& chunks);

// Ogg Vorbis: the data generator's encoder (datagen::encode_vorbis_float in
// tools/audio.h), built into the same programs.
// Ogg Opus of mono samples in [-1, 1]; empty when the encoder fails.
Bytes encode_opus(const std::vector<float>& pcm, int rate);
// FLAC of 16-bit mono; block size 0 leaves the encoder's own, and
// `total_estimate` 0 writes the total samples as unknown.
Bytes encode_flac(const std::vector<int32_t>& pcm, int rate, unsigned block_size, uint64_t total_estimate);
// FLAC of 16-bit samples, `channels` interleaved.
Bytes encode_flac_channels(const std::vector<int32_t>& pcm, unsigned channels, int rate, unsigned block_size,
                           uint64_t total_estimate);

// Ogg: the packets of a file's first stream, and a file of packets (each
// header packet on pages of its own, `headers` of them).
struct OggPacket {
  Bytes data;
  int64_t granule = 0;
};
std::vector<OggPacket> ogg_packets(const Bytes& ogg);
Bytes ogg_file(const std::vector<OggPacket>& packets, uint32_t serial, int headers);
// The Ogg file with its packet `index` replaced; empty when it has none.
Bytes ogg_with_packet(const Bytes& ogg, size_t index, const Bytes& packet);
// `links` copies of an Ogg file one after another, each its own serial.
Bytes ogg_chain(const Bytes& ogg, int links);
// Vorbis header packets: comments (`count` of them, each `bytes` long), and
// a setup header of `books` codebooks of `entries` entries and one
// dimension (what follows the codebooks is left empty).
Bytes vorbis_comment_packet(uint32_t count, uint32_t bytes);
Bytes vorbis_setup_packet(int books, uint32_t entries);
// An OpusTags packet of `count` empty comments.
Bytes opus_tags_packet(uint32_t count);
// A FLAC file with a seek table of `points` placeholder points after its
// stream info.
Bytes flac_with_seek_table(const Bytes& flac, uint32_t points);
// The 10-byte header of an ID3v2.3 tag of `bytes` (after the header).
Bytes id3v2_header(uint32_t bytes);

// Silent MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: each 417-byte
// frame has zeroed side information (no main data) and lasts 1152 samples.
Bytes mp3_silence(int frames);

}  // namespace sndfix
