// WAV and AIFF: the RIFF and IFF chunk walk, a WAV's samples decoded by
// SDL's own loader a piece at a time, an AIFF's read directly.
#include "platform/sound_decode_formats.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace sound_decoding {

namespace {

// The most chunks walked: an intact file has a handful, and a file of
// empty chunks would otherwise cost a read for every 8 bytes.
constexpr int kMaxChunks = 10000;
// The most of a `fmt ` chunk SDL's WAV loader reads; the rest of a longer
// one is passed over there, so it is here.
constexpr size_t kFmtRead = 1046;
// WAV format tags: MS ADPCM and IMA ADPCM are decoded in whole blocks, and
// an extensible format names its encoding in its subformat.
constexpr uint16_t kWavMsAdpcm = 2;
constexpr uint16_t kWavImaAdpcm = 0x11;
constexpr uint16_t kWavExtensible = 0xFFFE;

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// The outer chunk of a file and how its chunks are read.
struct Container {
  const char* form;  // the outer chunk's id
  const char* type;  // the file type after its length
  bool big_endian;   // IFF lengths
  bool empty_ends;   // an empty chunk ends the walk (as the mixer's AIFF loader has it)
};
constexpr Container kRiffWave = {"RIFF", "WAVE", false, false};
constexpr Container kFormAiff = {"FORM", "AIFF", true, true};

// Walks the chunks inside the outer one, at most kMaxChunks: `each(id, at,
// len)` gets a chunk's id, where the chunk begins and its body's length, and
// returns false to refuse the file. What follows the outer chunk is not
// read; an outer length of 0 (a stream's writer that never came back to
// fill it in) reaches as far as a length can.
template <class Each>
bool walk_chunks(File& file, const Container& c, Each each) {
  uint8_t head[12];
  if (!file.read_at(0, head, 12) || std::memcmp(head, c.form, 4) || std::memcmp(head + 8, c.type, 4)) return false;
  const uint32_t form_len = c.big_endian ? get_be32(head + 4) : get_le32(head + 4);
  const uint64_t walk_end = std::min(file.size, 8 + uint64_t(form_len ? form_len : 0xFFFFFFFFu));
  uint64_t at = 12;
  for (int n = 0; at + 8 <= walk_end; ++n) {
    uint8_t ch[8];
    if (n >= kMaxChunks || !file.read_at(at, ch, 8)) return false;
    const uint64_t len = c.big_endian ? get_be32(ch + 4) : get_le32(ch + 4);
    if (!each(ch, at, len)) return false;
    if (c.empty_ends && len == 0) break;
    at += 8 + len + (len & 1);
  }
  return true;
}

// Whether a sound of `frames` at `rate` stays within `max_bytes` in the
// mixer's format.
bool length_within(uint64_t frames, uint32_t rate, const MixerFormat& mix, size_t max_bytes) {
  const double out = double(frames) * mix.freq / rate * frame_bytes(mix.format, mix.channels);
  return out <= double(max_bytes);
}

// A WAV of the fmt chunk and `n` data bytes, as SDL's loader reads it.
class WavPiece {
 public:
  WavPiece(const std::vector<uint8_t>& fmt, size_t most) {
    const size_t fmt_padded = fmt.size() + (fmt.size() & 1);
    bytes_.resize(12 + 8 + fmt_padded + 8 + most);
    std::memcpy(&bytes_[0], "RIFFxxxxWAVEfmt ", 16);
    put32(&bytes_[16], uint32_t(fmt.size()));
    std::memcpy(&bytes_[20], fmt.data(), fmt.size());
    data_ = 20 + fmt_padded;
    std::memcpy(&bytes_[data_], "data", 4);
  }
  uint8_t* data() { return &bytes_[data_ + 8]; }
  // SDL's loader over the first `n` data bytes; false when it refuses them.
  bool load(size_t n, SDL_AudioSpec* format, Uint8** buf, Uint32* len) {
    put32(&bytes_[data_ + 4], uint32_t(n));
    const size_t total = data_ + 8 + n;
    put32(&bytes_[4], uint32_t(total - 8));
    return SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes_.data(), int(total)), 1, format, buf, len) != nullptr;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t data_ = 0;
};

// The sample rate of an 80-bit float, as the mixer's AIFF loader reads it.
uint32_t sane_rate(const uint8_t* s) {
  if ((s[0] & 0x80) || s[0] <= 0x3F || s[0] > 0x40 || (s[0] == 0x40 && s[1] > 0x1C)) return 0;
  return ((uint32_t(s[2]) << 23) | (uint32_t(s[3]) << 15) | (uint32_t(s[4]) << 7) | (s[5] >> 1)) >> (29 - s[1]);
}

}  // namespace

// One `fmt ` and one `data` chunk, the format before the data, inside the
// RIFF chunk: the only chunks that SDL's loader and any other reader agree
// on. A second of either is refused.
bool decode_wav(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink) {
  uint64_t fmt_at = 0, fmt_len = 0, data_at = 0, data_len = 0;
  bool have_fmt = false, have_data = false;
  const bool walked = walk_chunks(file, kRiffWave, [&](const uint8_t* id, uint64_t at, uint64_t len) {
    if (!std::memcmp(id, "fmt ", 4)) {
      if (have_fmt || have_data) return false;
      have_fmt = true, fmt_at = at + 8, fmt_len = len;
    } else if (!std::memcmp(id, "data", 4)) {
      if (have_data) return false;
      have_data = true, data_at = at + 8, data_len = len;
    }
    return true;
  });
  if (!walked || !have_fmt || !have_data || fmt_len < 16) return false;
  data_len = std::min(data_len, file.size - std::min(file.size, data_at));

  std::vector<uint8_t> fmt(size_t(std::min<uint64_t>(fmt_len, kFmtRead)));
  if (!file.read_at(fmt_at, fmt.data(), fmt.size())) return false;
  uint16_t tag = get_le16(&fmt[0]);
  if (tag == kWavExtensible && fmt.size() >= 26) tag = get_le16(&fmt[24]);
  const unsigned channels = get_le16(&fmt[2]), align = get_le16(&fmt[12]), bits = get_le16(&fmt[14]);
  const uint32_t rate = get_le32(&fmt[4]);
  if (!channels_ok(channels) || align == 0 || !rate_ok(rate) || data_len == 0) return false;
  const bool adpcm = tag == kWavMsAdpcm || tag == kWavImaAdpcm;
  // A length past the bound is refused before decoding (ADPCM only as it
  // decodes).
  if (!adpcm && !length_within(data_len / align, rate, mix, max_bytes)) {
    sink.refuse_length();
    return false;
  }
  // SDL's loader judges the header first, over at most one piece: its
  // sample sizes and block align are then honest, and so is the piece.
  {
    const size_t n = size_t(std::min<uint64_t>(data_len, kReadPiece - kReadPiece % align));
    WavPiece probe(fmt, n);
    SDL_AudioSpec got{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!file.read_at(data_at, probe.data(), n) || !probe.load(n, &got, &buf, &len)) return false;
    SDL_FreeWAV(buf);
  }
  // Pieces of whole blocks and whole frames, each decoded by SDL's loader
  // as a WAV of its own.
  uint64_t unit = align;
  if (!adpcm && bits % 8 == 0 && bits > 0) unit = std::lcm<uint64_t>(align, channels * bits / 8);
  const uint64_t piece = std::max<uint64_t>(1, kReadPiece / unit) * unit;
  WavPiece wav(fmt, size_t(std::min(piece, data_len)));

  WholeOut out(mix, sink);
  SDL_AudioSpec first{};
  for (uint64_t done = 0; done < data_len;) {
    const size_t n = size_t(std::min(piece, data_len - done));
    if (!file.read_at(data_at + done, wav.data(), n)) return false;
    SDL_AudioSpec got{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!wav.load(n, &got, &buf, &len)) return false;
    bool ok = true;
    if (done == 0) {
      first = got;
      ok = out.open(got.format, got.channels, got.freq);
    } else {
      ok = got.format == first.format && got.channels == first.channels && got.freq == first.freq;
    }
    ok = ok && out.add(buf, len);
    SDL_FreeWAV(buf);
    if (!ok) return false;
    done += n;
  }
  return out.finish();
}

// 8- and 16-bit PCM from one COMM and one SSND chunk inside the FORM chunk;
// the COMM's length must lie within the SSND chunk. A second of either is
// refused.
bool decode_aiff(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink) {
  bool have_comm = false, have_ssnd = false;
  unsigned channels = 0, bits = 0;
  uint32_t frames = 0, rate = 0;
  uint64_t ssnd_start = 0, ssnd_end = 0;
  const bool walked = walk_chunks(file, kFormAiff, [&](const uint8_t* id, uint64_t at, uint64_t len) {
    if (!std::memcmp(id, "COMM", 4)) {
      uint8_t c[18];
      if (have_comm || len < 18 || !file.read_at(at + 8, c, 18)) return false;
      have_comm = true;
      channels = get_be16(c), frames = get_be32(c + 2), bits = get_be16(c + 6), rate = sane_rate(c + 8);
    } else if (!std::memcmp(id, "SSND", 4)) {
      uint8_t s[8];
      if (have_ssnd || len < 8 || !file.read_at(at + 8, s, 8)) return false;
      have_ssnd = true;
      ssnd_start = at + 16 + get_be32(s);
      ssnd_end = at + 8 + len;
    }
    return true;
  });
  if (!walked || !have_comm || !have_ssnd || (bits != 8 && bits != 16) || !channels_ok(channels) || !rate_ok(int(rate)))
    return false;
  const uint64_t bytes = uint64_t(frames) * channels * (bits / 8);
  if (ssnd_start > ssnd_end || bytes > ssnd_end - ssnd_start || ssnd_end > file.size || bytes == 0) return false;
  if (!length_within(frames, rate, mix, max_bytes)) {
    sink.refuse_length();
    return false;
  }
  WholeOut out(mix, sink);
  if (!out.open(bits == 8 ? AUDIO_S8 : AUDIO_S16MSB, int(channels), int(rate))) return false;
  std::vector<uint8_t> buf(kReadPiece);
  for (uint64_t done = 0; done < bytes;) {
    const size_t n = size_t(std::min<uint64_t>(buf.size(), bytes - done));
    if (!file.read_at(ssnd_start + done, buf.data(), n) || !out.add(buf.data(), n)) return false;
    done += n;
  }
  return out.finish();
}

}  // namespace sound_decoding
