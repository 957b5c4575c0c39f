// Bounded sound decoding: each format's decoder is called piece by piece,
// its output converted with SDL's converter into one private mapping of the
// limit, and the decode stops as soon as the output passes the limit. A
// decoder library sees a file only once its headers are known to keep the
// library's own memory small.
#include "platform/sound_decode.h"

#include <FLAC/stream_decoder.h>
#include <SDL.h>
#include <mpg123.h>
#include <ogg/ogg.h>
#include <opusfile.h>
#include <sys/mman.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kSlack = 64 * 1024;        // room past the bound, to see it passed
constexpr size_t kMaxPutOutput = 8u << 20;  // the most one converter call may produce
constexpr int kResamplerPadding = 512;      // SDL's resampler, frames each side
constexpr int kMinRate = 1000;              // the lowest and highest sample rates decoded
constexpr int kMaxRate = 768000;

size_t round_page(size_t n) { return (n + kPage - 1) / kPage * kPage; }

// The decoded bytes, in one mapping of the bound and a slack: pages are
// taken only as they are written.
class Sink {
 public:
  Sink(size_t limit, size_t frame) : limit_(limit), frame_(frame) {
    cap_ = round_page(limit + kSlack);
    void* p = mmap(nullptr, cap_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    if (!base_) failed_ = true;
  }
  ~Sink() {
    if (base_) munmap(base_, cap_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  bool good() const { return !failed_; }
  // The sound passed the limit (or a header said it would).
  bool past_limit() const { return past_; }
  void refuse_length() { failed_ = past_ = true; }

  bool write(const void* p, size_t n) {
    if (failed_) return false;
    if (n > cap_ - size_) {
      refuse_length();
      return false;
    }
    std::memcpy(base_ + size_, p, n);
    return grew(n);
  }
  // Moves everything the stream holds out, in whole frames.
  bool drain(SDL_AudioStream* s) {
    while (!failed_) {
      const int avail = SDL_AudioStreamAvailable(s);
      if (avail <= 0) return true;
      size_t want = std::min(size_t(avail), cap_ - size_);
      want -= want % frame_;
      if (want == 0) {
        refuse_length();
        break;
      }
      const int got = SDL_AudioStreamGet(s, base_ + size_, int(want));
      if (got <= 0) {
        failed_ = true;
        break;
      }
      grew(size_t(got));
    }
    return false;
  }
  // Hands the bytes over, the unused pages given back.
  bool take(SoundPcm* out) {
    if (failed_ || size_ == 0) return false;
    const size_t keep = round_page(size_);
    if (keep < cap_) munmap(base_ + keep, cap_ - keep);
    out->data = base_;
    out->size = size_;
    out->mapped = keep;
    base_ = nullptr;
    return true;
  }

 private:
  bool grew(size_t n) {
    size_ += n;
    if (size_ > limit_) refuse_length();
    return !failed_;
  }
  size_t limit_, frame_, cap_ = 0, size_ = 0;
  uint8_t* base_ = nullptr;
  bool failed_ = false, past_ = false;
};

struct StreamFree {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamFree>;

int frame_bytes(SDL_AudioFormat format, int channels) { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }

bool rate_ok(long rate) { return rate >= kMinRate && rate <= kMaxRate; }

// The music decoders' path: decoded pieces go as they come through one SDL
// audio stream into the mixer's format (as the mixer's music decoders do).
class MusicOut {
 public:
  MusicOut(const MixerFormat& mix, Sink& sink) : mix_(mix), sink_(sink) {}
  // A new stream for the decoder's format; what the old one held is dropped.
  bool open(SDL_AudioFormat format, int channels, long rate) {
    stream_.reset();
    if (!rate_ok(rate) || channels < 1 || channels > 8) return false;
    stream_.reset(SDL_NewAudioStream(format, Uint8(channels), int(rate), mix_.format,
                                     Uint8(mix_.channels), mix_.freq));
    in_frame_ = size_t(frame_bytes(format, channels));
    ratio_ = double(mix_.freq) / double(rate);
    return stream_ != nullptr;
  }
  bool opened() const { return stream_ != nullptr; }
  bool put(const void* data, size_t bytes) {
    if (!stream_ || !sink_.good()) return false;
    bytes -= bytes % in_frame_;
    // Pieces whose conversion stays small (only very low rates split).
    const double out_frame = 4.0 * mix_.channels;
    const size_t most = std::max<size_t>(1, size_t(kMaxPutOutput / (ratio_ * out_frame + 1.0))) * in_frame_;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (bytes > 0) {
      const size_t n = std::min(bytes, most);
      if (SDL_AudioStreamPut(stream_.get(), p, int(n)) < 0) return false;
      if (!sink_.drain(stream_.get())) return false;
      p += n;
      bytes -= n;
    }
    return true;
  }
  bool finish() {
    if (!stream_ || SDL_AudioStreamFlush(stream_.get()) < 0) return false;
    return sink_.drain(stream_.get());
  }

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
  bool open(SDL_AudioFormat format, int channels, int rate) {
    if (!rate_ok(rate) || channels < 1 || channels > 8) return false;
    format_ = format;
    in_frame_ = size_t(frame_bytes(format, channels));
    same_ = format == mix_.format && channels == mix_.channels && rate == mix_.freq;
    if (same_) return true;
    // Only the byte order differs: the mixer swaps the bytes, nothing more.
    swap_ = channels == mix_.channels && rate == mix_.freq &&
            (format & ~SDL_AUDIO_MASK_ENDIAN) == (mix_.format & ~SDL_AUDIO_MASK_ENDIAN);
    if (swap_) return true;
    stream_.reset(SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_F32SYS, Uint8(mix_.channels),
                                     mix_.freq));
    if (!stream_) return false;
    if (rate != mix_.freq) {
      padding_ = rate > mix_.freq ? (kResamplerPadding * int64_t(rate) + mix_.freq - 1) / mix_.freq
                                   : kResamplerPadding;
    }
    int64_t step = rate / std::gcd(rate, mix_.freq);
    if (step * int64_t(in_frame_) > (1 << 20)) step = 1;  // no whole step within reach
    const int64_t piece = std::max<int64_t>(16384, padding_);
    piece_ = size_t((piece + step - 1) / step * step);
    next_ = piece_ + size_t(padding_);
    if (mix_.format != AUDIO_F32SYS &&
        SDL_BuildAudioCVT(&cvt_, AUDIO_F32SYS, Uint8(mix_.channels), mix_.freq, mix_.format,
                          Uint8(mix_.channels), mix_.freq) < 0)
      return false;
    out_piece_ = size_t(8 * mix_.channels) * 1024 * sizeof(float);
    floats_.resize(out_piece_ / sizeof(float) * size_t(std::max(1, cvt_.len_mult)));
    return true;
  }
  // The last frame stays pending until finish() knows the whole length.
  bool add(const uint8_t* data, size_t bytes) {
    if (same_) return sink_.write(data, bytes - bytes % in_frame_);
    pending_.insert(pending_.end(), data, data + bytes);
    added_ += bytes;
    if (swap_) {
      const size_t frames = pending_.size() / in_frame_;
      return frames < 2 || write_swapped((frames - 1) * in_frame_);
    }
    while (pending_.size() >= (next_ + 1) * in_frame_) {
      if (!put(pending_.data(), next_ * in_frame_) || !drain(false)) return false;
      pending_.erase(pending_.begin(), pending_.begin() + long(next_ * in_frame_));
      done_ += next_;
      next_ = piece_;
    }
    return true;
  }
  bool finish() {
    if (same_) return sink_.good();
    // The mixer converts the length rounded down by clearing the bits of
    // the frame's size less one: whole frames when that size is a power of
    // two, else up to a frame and a part fewer.
    const size_t frames = (added_ & ~uint64_t(in_frame_ - 1)) / in_frame_;
    pending_.resize((std::max(frames, done_) - done_) * in_frame_);
    if (swap_) return write_swapped(pending_.size());
    // The whole call's right padding: silence, held back by the stream.
    const uint8_t silence = format_ == AUDIO_U8 ? 0x80 : 0;
    pending_.insert(pending_.end(), size_t(padding_) * in_frame_, silence);
    if (!pending_.empty() && !put(pending_.data(), pending_.size())) return false;
    pending_.clear();
    return drain(true);
  }

 private:
  bool put(const uint8_t* p, size_t n) { return SDL_AudioStreamPut(stream_.get(), p, int(n)) == 0; }
  // The first n pending bytes to the sink, each sample's bytes reversed.
  bool write_swapped(size_t n) {
    const size_t sample = SDL_AUDIO_BITSIZE(format_) / 8;
    for (size_t i = 0; i + sample <= n; i += sample) std::reverse(&pending_[i], &pending_[i] + sample);
    if (!sink_.write(pending_.data(), n)) return false;
    pending_.erase(pending_.begin(), pending_.begin() + long(n));
    done_ += n / in_frame_;
    return true;
  }
  bool drain(bool last) {
    for (;;) {
      if (!sink_.good()) return false;
      const int avail = SDL_AudioStreamAvailable(stream_.get());
      if (avail <= 0 || (!last && size_t(avail) < out_piece_)) return true;
      const int want = int(std::min(size_t(avail), out_piece_));
      const int got = SDL_AudioStreamGet(stream_.get(), floats_.data(), want);
      if (got <= 0) return false;
      if (mix_.format == AUDIO_F32SYS) {
        if (!sink_.write(floats_.data(), size_t(got))) return false;
        continue;
      }
      cvt_.buf = reinterpret_cast<Uint8*>(floats_.data());
      cvt_.len = got;
      if (SDL_ConvertAudio(&cvt_) < 0 || !sink_.write(cvt_.buf, size_t(cvt_.len_cvt))) return false;
    }
  }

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

// ---- file access -----------------------------------------------------------

struct File {
  FILE* f;
  uint64_t size;
  bool read_at(uint64_t at, void* p, size_t n) {
    return at <= size && n <= size - at && fseeko(f, off_t(at), SEEK_SET) == 0 && std::fread(p, 1, n, f) == n;
  }
};

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// ---- WAV -----------------------------------------------------------------------

constexpr int kMaxChunks = 10000;
constexpr size_t kFmtRead = 1046;      // the most of a fmt chunk SDL's loader reads
constexpr size_t kWavPiece = 65536;    // data bytes given to SDL's loader at a time

// Where a RIFF or FORM chunk ends: a length of 0 (a stream's writer that
// never came back to fill it in) reaches as far as a length can.
uint64_t form_end(const uint8_t* length_field, bool big_endian) {
  const uint32_t len = big_endian ? be32(length_field) : le32(length_field);
  return 8 + uint64_t(len ? len : 0xFFFFFFFFu);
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
  bool load(size_t n, SDL_AudioSpec* spec, Uint8** buf, Uint32* len) {
    put32(&bytes_[data_ + 4], uint32_t(n));
    const size_t total = data_ + 8 + n;
    put32(&bytes_[4], uint32_t(total - 8));
    return SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes_.data(), int(total)), 1, spec, buf, len) != nullptr;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t data_ = 0;
};

// One `fmt ` and one `data` chunk, the format before the data, inside the
// RIFF chunk: the only chunks that SDL's loader and any other reader agree
// on. A second of either is refused; what follows the RIFF chunk is not
// read.
bool decode_wav(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink) {
  uint8_t head[12];
  if (!file.read_at(0, head, 12) || std::memcmp(head, "RIFF", 4) || std::memcmp(head + 8, "WAVE", 4))
    return false;
  const uint64_t walk_end = std::min(file.size, form_end(head + 4, false));
  uint64_t fmt_at = 0, fmt_len = 0, data_at = 0, data_len = 0;
  bool have_fmt = false, have_data = false;
  uint64_t at = 12;
  for (int n = 0; at + 8 <= walk_end; ++n) {
    uint8_t ch[8];
    if (n >= kMaxChunks || !file.read_at(at, ch, 8)) return false;
    const uint64_t len = le32(ch + 4);
    if (!std::memcmp(ch, "fmt ", 4)) {
      if (have_fmt || have_data) return false;
      have_fmt = true, fmt_at = at + 8, fmt_len = len;
    } else if (!std::memcmp(ch, "data", 4)) {
      if (have_data) return false;
      have_data = true, data_at = at + 8, data_len = len;
    }
    at += 8 + len + (len & 1);
  }
  if (!have_fmt || !have_data || fmt_len < 16) return false;
  data_len = std::min(data_len, file.size - std::min(file.size, data_at));

  std::vector<uint8_t> fmt(size_t(std::min<uint64_t>(fmt_len, kFmtRead)));
  if (!file.read_at(fmt_at, fmt.data(), fmt.size())) return false;
  uint16_t tag = le16(&fmt[0]);
  if (tag == 0xFFFE && fmt.size() >= 26) tag = le16(&fmt[24]);  // extensible: the subformat
  const unsigned channels = le16(&fmt[2]), align = le16(&fmt[12]), bits = le16(&fmt[14]);
  const uint32_t rate = le32(&fmt[4]);
  if (channels < 1 || channels > 8 || align == 0 || !rate_ok(rate) || data_len == 0) return false;
  const bool adpcm = tag == 2 || tag == 0x11;
  // A length past the bound is refused before decoding (ADPCM only as it
  // decodes).
  if (!adpcm) {
    const uint64_t frames = data_len / align;
    const double out = double(frames) * mix.freq / rate * frame_bytes(mix.format, mix.channels);
    if (out > double(max_bytes)) {
      sink.refuse_length();
      return false;
    }
  }
  // SDL's loader judges the header first, over at most one piece: its
  // sample sizes and block align are then honest, and so is the piece.
  {
    const size_t n = size_t(std::min<uint64_t>(data_len, kWavPiece - kWavPiece % align));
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
  const uint64_t piece = std::max<uint64_t>(1, kWavPiece / unit) * unit;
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

// ---- AIFF ----------------------------------------------------------------------

// The sample rate of an 80-bit float, as the mixer's AIFF loader reads it.
uint32_t sane_rate(const uint8_t* s) {
  if ((s[0] & 0x80) || s[0] <= 0x3F || s[0] > 0x40 || (s[0] == 0x40 && s[1] > 0x1C)) return 0;
  return ((uint32_t(s[2]) << 23) | (uint32_t(s[3]) << 15) | (uint32_t(s[4]) << 7) | (s[5] >> 1)) >>
         (29 - s[1]);
}

// 8- and 16-bit PCM from one COMM and one SSND chunk inside the FORM chunk;
// the COMM's length must lie within the SSND chunk. A second of either is
// refused.
bool decode_aiff(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink) {
  uint8_t head[12];
  if (!file.read_at(0, head, 12) || std::memcmp(head, "FORM", 4) || std::memcmp(head + 8, "AIFF", 4))
    return false;
  bool have_comm = false, have_ssnd = false;
  unsigned channels = 0, bits = 0;
  uint32_t frames = 0, rate = 0;
  uint64_t ssnd_start = 0, ssnd_end = 0;
  const uint64_t walk_end = std::min(file.size, form_end(head + 4, true));
  uint64_t at = 12;
  for (int n = 0; at + 8 <= walk_end; ++n) {
    uint8_t ch[8];
    if (n >= kMaxChunks || !file.read_at(at, ch, 8)) return false;
    const uint64_t len = be32(ch + 4);
    if (!std::memcmp(ch, "COMM", 4)) {
      uint8_t c[18];
      if (have_comm || len < 18 || !file.read_at(at + 8, c, 18)) return false;
      have_comm = true;
      channels = be16(c), frames = be32(c + 2), bits = be16(c + 6), rate = sane_rate(c + 8);
    } else if (!std::memcmp(ch, "SSND", 4)) {
      uint8_t s[8];
      if (have_ssnd || len < 8 || !file.read_at(at + 8, s, 8)) return false;
      have_ssnd = true;
      ssnd_start = at + 16 + be32(s);
      ssnd_end = at + 8 + len;
    }
    if (len == 0) break;
    at += 8 + len + (len & 1);
  }
  if (!have_comm || !have_ssnd || (bits != 8 && bits != 16) || channels < 1 || channels > 8 ||
      !rate_ok(int(rate)))
    return false;
  const uint64_t bytes = uint64_t(frames) * channels * (bits / 8);
  if (ssnd_start > ssnd_end || bytes > ssnd_end - ssnd_start || ssnd_end > file.size || bytes == 0)
    return false;
  const double out_bytes = double(frames) * mix.freq / rate * frame_bytes(mix.format, mix.channels);
  if (out_bytes > double(max_bytes)) {
    sink.refuse_length();
    return false;
  }
  WholeOut out(mix, sink);
  if (!out.open(bits == 8 ? AUDIO_S8 : AUDIO_S16MSB, int(channels), int(rate))) return false;
  std::vector<uint8_t> buf(65536);
  for (uint64_t done = 0; done < bytes;) {
    const size_t n = size_t(std::min<uint64_t>(buf.size(), bytes - done));
    if (!file.read_at(ssnd_start + done, buf.data(), n) || !out.add(buf.data(), n)) return false;
    done += n;
  }
  return out.finish();
}

// ---- Ogg headers ------------------------------------------------------------------

// What libvorbisfile and opusfile may be given. Each keeps every stream's
// headers and opens them one by one (libvorbisfile recursing once per
// chained stream), and unpacks what the headers declare before it checks
// it, so a file is read once through libogg's own page reader, and refused,
// before a library sees it, when it passes any of these.
constexpr int kMaxOggStreams = 16;                // streams begun (an intact file has one)
constexpr uint64_t kMaxOggHeaderBytes = 8 << 20;  // header packets, all streams: tags with cover art
constexpr uint64_t kMaxOggComments = 16384;       // comments declared, all streams
constexpr uint64_t kMaxVorbisBookValues = 1 << 20;  // codebook entries x (dimensions + 1), all streams
constexpr uint64_t kMaxOggPacketBytes = 1 << 20;  // one sound packet
constexpr size_t kOggRead = 65536;

enum class OggCodec { Vorbis, Opus };

// Bits of a Vorbis packet, least significant first.
class PacketBits {
 public:
  PacketBits(const uint8_t* p, size_t n) : p_(p), bits_(uint64_t(n) * 8) {}
  bool read(int count, uint32_t* v) {
    if (uint64_t(count) > bits_ - at_) return false;
    uint32_t out = 0;
    for (int i = 0; i < count; ++i, ++at_) out |= uint32_t(p_[at_ >> 3] >> (at_ & 7) & 1) << i;
    *v = out;
    return true;
  }
  bool skip(uint64_t count) {
    if (count > bits_ - at_) return false;
    at_ += count;
    return true;
  }

 private:
  const uint8_t* p_;
  uint64_t bits_, at_ = 0;
};

int ilog(uint32_t v) {
  int n = 0;
  for (; v; v >>= 1) ++n;
  return n;
}

// The largest r with r^dim <= entries (a lookup-1 codebook's value count).
uint64_t lookup1_values(uint32_t entries, uint32_t dim) {
  if (dim == 0) return 0;
  auto fits = [&](uint64_t r) {
    uint64_t p = 1;
    for (uint32_t i = 0; i < dim; ++i)
      if ((p *= r) > entries) return false;
    return true;
  };
  uint64_t r = 1;
  while (fits(r + 1)) ++r;
  return r;
}

// The codebooks of a Vorbis setup header, counted as entries x (dimensions
// + 1) and added to `values` until a book passes `most`; the rest of the
// header is left to libvorbis.
void count_vorbis_books(const uint8_t* p, size_t n, uint64_t most, uint64_t* values) {
  PacketBits b(p, n);
  uint32_t count = 0;
  if (n < 7 || p[0] != 5 || std::memcmp(p + 1, "vorbis", 6) || !b.skip(56) || !b.read(8, &count)) return;
  for (uint32_t book = 0; book <= count; ++book) {
    uint32_t sync = 0, dim = 0, entries = 0, ordered = 0;
    if (!b.read(24, &sync) || sync != 0x564342 || !b.read(16, &dim) || !b.read(24, &entries) || !b.read(1, &ordered))
      return;
    *values += uint64_t(entries) * (uint64_t(dim) + 1);
    if (*values > most) return;
    uint32_t v = 0;
    if (ordered) {
      if (!b.read(5, &v)) return;
      for (uint32_t done = 0; done < entries;) {
        if (!b.read(ilog(entries - done), &v) || v > entries - done) return;
        done += v;
      }
    } else {
      uint32_t sparse = 0;
      if (!b.read(1, &sparse)) return;
      for (uint32_t e = 0; e < entries; ++e) {
        uint32_t used = 1;
        if ((sparse && !b.read(1, &used)) || (used && !b.read(5, &v))) return;
      }
    }
    uint32_t lookup = 0, value_bits = 0;
    if (!b.read(4, &lookup)) return;
    if (lookup == 0) continue;
    if (lookup > 2 || !b.skip(64) || !b.read(4, &value_bits) || !b.skip(1)) return;
    const uint64_t quantvals = lookup == 1 ? lookup1_values(entries, dim) : uint64_t(entries) * dim;
    if (!b.skip(quantvals * (value_bits + 1))) return;
  }
}

uint32_t le32_at(const std::vector<uint8_t>& p, size_t at) { return at + 4 <= p.size() ? le32(&p[at]) : 0; }

// The comment count a Vorbis comment header or an OpusTags packet declares.
uint64_t declared_comments(const std::vector<uint8_t>& p, OggCodec codec) {
  const size_t head = codec == OggCodec::Vorbis ? 7 : 8;
  const uint64_t vendor = le32_at(p, head);
  return head + 4 + vendor + 4 <= p.size() ? le32_at(p, size_t(head + 4 + vendor)) : 0;
}

// Whether a whole Ogg page, its checksum right, begins at `at`.
bool ogg_page_at(File& file, uint64_t at) {
  uint8_t head[27 + 255];
  if (!file.read_at(at, head, 27) || !file.read_at(at + 27, head + 27, head[26])) return false;
  size_t body = 0;
  for (int i = 0; i < head[26]; ++i) body += head[27 + i];
  std::vector<uint8_t> page(27 + head[26] + body);
  if (!file.read_at(at, page.data(), page.size())) return false;
  const uint32_t crc = le32(&page[22]);
  ogg_page og;
  og.header = page.data();
  og.header_len = 27 + head[26];
  og.body = page.data() + og.header_len;
  og.body_len = long(body);
  ogg_page_checksum_set(&og);
  return le32(&page[22]) == crc;
}

struct OggStream {
  uint32_t serial = 0;
  int headers_left = 0;   // header packets still to come
  uint64_t packet = 0;    // bytes of the sound packet being laced
  ogg_stream_state os{};  // while its headers come
  vorbis_info vi{};       // a Vorbis stream's headers, checked by libvorbis
  vorbis_comment vc{};
};

// The file within the bounds above: every page that begins a stream lies
// where libogg's reader finds pages (none inside another page's data, where
// a seek could find it), every page belongs to a stream begun before it,
// the headers and sound packets of the codec's streams stay within their
// limits, and every Vorbis stream's headers are whole and read by
// libvorbis. (libvorbisfile, when a later stream of a chain fails to open,
// loses the headers of every stream before it.)
bool ogg_within_bounds(File& file, OggCodec codec) {
  // Every place that looks like the start of a stream's first page.
  std::vector<uint64_t> begins;
  {
    std::vector<uint8_t> buf(kOggRead + 5);
    for (uint64_t at = 0; at < file.size; at += kOggRead) {
      const size_t n = size_t(std::min<uint64_t>(buf.size(), file.size - at));
      if (!file.read_at(at, buf.data(), n)) return false;
      for (size_t i = 0; i + 6 <= n && i < kOggRead; ++i) {
        if (buf[i] != 'O' || std::memcmp(&buf[i], "OggS", 4) || !(buf[i + 5] & 2)) continue;
        if (begins.size() == size_t(kMaxOggStreams)) return false;
        begins.push_back(at + i);
      }
    }
  }
  const char* magic = codec == OggCodec::Vorbis ? "\x01vorbis" : "OpusHead";
  const size_t magic_len = std::strlen(magic);
  const int headers = codec == OggCodec::Vorbis ? 3 : 2;
  std::vector<OggStream> streams;
  std::vector<uint32_t> others;  // serials of the streams of other codecs
  std::vector<uint64_t> found;
  uint64_t header_bytes = 0, comments = 0, book_values = 0;
  ogg_sync_state oy;
  ogg_sync_init(&oy);
  bool ok = fseeko(file.f, 0, SEEK_SET) == 0;
  uint64_t offset = 0;
  std::vector<uint8_t> packet;
  while (ok) {
    ogg_page og;
    const long r = ogg_sync_pageseek(&oy, &og);
    if (r < 0) {
      offset += uint64_t(-r);
      continue;
    }
    if (r == 0) {
      char* to = ogg_sync_buffer(&oy, long(kOggRead));
      const size_t got = to ? std::fread(to, 1, kOggRead, file.f) : 0;
      if (got == 0) break;
      ogg_sync_wrote(&oy, long(got));
      continue;
    }
    const uint64_t page_at = offset;
    offset += uint64_t(r);
    const uint32_t serial = uint32_t(ogg_page_serialno(&og));
    if (ogg_page_bos(&og)) {
      found.push_back(page_at);
      if (size_t(og.body_len) >= magic_len && !std::memcmp(og.body, magic, magic_len)) {
        streams.emplace_back();
        OggStream& x = streams.back();
        x.serial = serial;
        x.headers_left = headers;
        ogg_stream_init(&x.os, int(serial));
        vorbis_info_init(&x.vi);
        vorbis_comment_init(&x.vc);
      } else {
        others.push_back(serial);
      }
    }
    OggStream* st = nullptr;
    for (OggStream& x : streams)
      if (x.serial == serial) st = &x;  // the latest stream of that serial
    if (!st) {
      if (std::find(others.begin(), others.end(), serial) == others.end()) ok = false;
      continue;
    }
    if (st->headers_left > 0) {
      header_bytes += uint64_t(og.body_len);
      if (header_bytes > kMaxOggHeaderBytes) {
        ok = false;
        break;
      }
      if (ogg_stream_pagein(&st->os, &og) != 0) continue;
      ogg_packet op;
      int got;
      while (st->headers_left > 0 && (got = ogg_stream_packetout(&st->os, &op)) != 0) {
        if (got < 0) continue;
        const int index = headers - st->headers_left--;
        packet.assign(op.packet, op.packet + op.bytes);
        if (index == 1) comments += declared_comments(packet, codec);
        if (index == 2 && codec == OggCodec::Vorbis)
          count_vorbis_books(packet.data(), packet.size(), kMaxVorbisBookValues, &book_values);
        ok = comments <= kMaxOggComments && book_values <= kMaxVorbisBookValues &&
             (codec != OggCodec::Vorbis || vorbis_synthesis_headerin(&st->vi, &st->vc, &op) == 0);
        if (!ok) break;
      }
      if (st->headers_left == 0) {
        ogg_stream_clear(&st->os);
        vorbis_comment_clear(&st->vc);  // cleared twice is harmless: both zero what they free
        vorbis_info_clear(&st->vi);
      }
      continue;
    }
    // The sound packets, from the pages' lacing values alone.
    if (!ogg_page_continued(&og)) st->packet = 0;
    const int segments = og.header[26];
    for (int i = 0; i < segments && ok; ++i) {
      const uint8_t lace = og.header[27 + i];
      st->packet += lace;
      ok = st->packet <= kMaxOggPacketBytes;
      if (lace < 255) st->packet = 0;
    }
  }
  for (OggStream& x : streams) {
    if (x.headers_left > 0) ogg_stream_clear(&x.os);
    ok = ok && x.headers_left == 0;
    vorbis_comment_clear(&x.vc);
    vorbis_info_clear(&x.vi);
  }
  ogg_sync_clear(&oy);
  if (!ok) return false;
  // A stream's first page that libogg's reader does not find from the start
  // lies inside another page: refused when it is a whole page.
  for (uint64_t at : begins) {
    if (std::find(found.begin(), found.end(), at) != found.end()) continue;
    if (ogg_page_at(file, at)) return false;
  }
  return true;
}

// ---- Ogg Vorbis ---------------------------------------------------------------

size_t file_read(void* p, size_t size, size_t count, void* f) { return std::fread(p, size, count, static_cast<FILE*>(f)); }
int file_seek(void* f, ogg_int64_t at, int whence) { return fseeko(static_cast<FILE*>(f), off_t(at), whence); }
long file_tell(void* f) { return long(ftello(static_cast<FILE*>(f))); }

bool decode_vorbis(File& file, const MixerFormat& mix, Sink& sink) {
  if (!ogg_within_bounds(file, OggCodec::Vorbis)) return false;
  OggVorbis_File vf;
  ov_callbacks cb = {file_read, file_seek, nullptr, file_tell};
  if (fseeko(file.f, 0, SEEK_SET) != 0 || ov_open_callbacks(file.f, &vf, nullptr, 0, cb) < 0) return false;
  MusicOut out(mix, sink);
  std::vector<char> buf;
  int channels = 0;
  long rate = 0;
  auto update = [&]() {
    const vorbis_info* vi = ov_info(&vf, -1);
    if (!vi) return false;
    if (vi->channels == channels && vi->rate == rate) return true;
    channels = vi->channels, rate = vi->rate;
    if (!out.open(AUDIO_S16SYS, channels, rate)) return false;
    buf.resize(size_t(mix.samples) * 2 * size_t(channels));
    return true;
  };
  bool ok = update();
  if (ok) ov_time_seek(&vf, 0.0);
  int section = -1;
  bool ended = false;
  while (ok && !ended) {
    int now = section;
    const long got = ov_read(&vf, buf.data(), int(buf.size()), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &now);
    if (got < 0) break;  // a hole or a bad packet ends the sound there
    if (now != section) {
      section = now;
      if (!(ok = update())) break;
    }
    if (got > 0) {
      ok = out.put(buf.data(), size_t(got));
    } else {
      ok = out.finish();
      ended = true;
    }
  }
  ov_clear(&vf);
  return ok && sink.good();
}

// ---- Ogg Opus -----------------------------------------------------------------

int op_file_read(void* f, unsigned char* p, int n) { return int(std::fread(p, 1, size_t(n), static_cast<FILE*>(f))); }
int op_file_seek(void* f, opus_int64 at, int whence) { return fseeko(static_cast<FILE*>(f), off_t(at), whence); }
opus_int64 op_file_tell(void* f) { return ftello(static_cast<FILE*>(f)); }

bool decode_opus(File& file, const MixerFormat& mix, Sink& sink) {
  OpusFileCallbacks cb = {op_file_read, op_file_seek, op_file_tell, nullptr};
  int err = 0;
  if (!ogg_within_bounds(file, OggCodec::Opus) || fseeko(file.f, 0, SEEK_SET) != 0) return false;
  OggOpusFile* of = op_open_callbacks(file.f, &cb, nullptr, 0, &err);
  if (!of) return false;
  MusicOut out(mix, sink);
  std::vector<opus_int16> buf;
  int channels = 0;
  auto update = [&]() {
    const OpusHead* head = op_head(of, -1);
    if (!head) return false;
    if (head->channel_count == channels) return true;
    channels = head->channel_count;
    if (!out.open(AUDIO_S16SYS, channels, 48000)) return false;
    buf.resize(size_t(mix.samples) * size_t(channels));
    return true;
  };
  bool ok = op_seekable(of) && update();
  if (ok) op_pcm_seek(of, 0);
  int section = -1;
  bool ended = false;
  while (ok && !ended) {
    int now = section;
    const int got = op_read(of, buf.data(), int(buf.size()), &now);
    if (got < 0) break;
    if (now != section) {
      section = now;
      if (!(ok = update())) break;
    }
    if (got > 0) {
      ok = out.put(buf.data(), size_t(got) * size_t(channels) * 2);
    } else {
      ok = out.finish();
      ended = true;
    }
  }
  op_free(of);
  return ok && sink.good();
}

// ---- FLAC -----------------------------------------------------------------------

struct Flac {
  File* file = nullptr;
  MusicOut* out = nullptr;
  Sink* sink = nullptr;
  unsigned channels = 0, bits = 0, rate = 0;
  bool info = false, broken = false;
  bool failed = false;  // a conversion failed: the sound is refused
  std::vector<int16_t> samples;
};

FLAC__StreamDecoderReadStatus flac_read(const FLAC__StreamDecoder*, FLAC__byte* p, size_t* n, void* c) {
  Flac* x = static_cast<Flac*>(c);
  if (*n == 0) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
  *n = std::fread(p, 1, *n, x->file->f);
  return *n ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}
FLAC__StreamDecoderSeekStatus flac_seek(const FLAC__StreamDecoder*, FLAC__uint64 at, void* c) {
  Flac* x = static_cast<Flac*>(c);
  return at <= x->file->size && fseeko(x->file->f, off_t(at), SEEK_SET) == 0 ? FLAC__STREAM_DECODER_SEEK_STATUS_OK
                                                                             : FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
}
FLAC__StreamDecoderTellStatus flac_tell(const FLAC__StreamDecoder*, FLAC__uint64* at, void* c) {
  const off_t pos = ftello(static_cast<Flac*>(c)->file->f);
  if (pos < 0) return FLAC__STREAM_DECODER_TELL_STATUS_ERROR;
  *at = FLAC__uint64(pos);
  return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}
FLAC__StreamDecoderLengthStatus flac_length(const FLAC__StreamDecoder*, FLAC__uint64* n, void* c) {
  *n = static_cast<Flac*>(c)->file->size;
  return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
}
FLAC__bool flac_eof(const FLAC__StreamDecoder*, void* c) {
  Flac* x = static_cast<Flac*>(c);
  const off_t pos = ftello(x->file->f);
  return pos < 0 || uint64_t(pos) >= x->file->size;
}
FLAC__StreamDecoderWriteStatus flac_write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* c) {
  Flac* x = static_cast<Flac*>(c);
  // Every frame in the stream's own format, as its header says.
  if (!x->info || frame->header.channels != x->channels || frame->header.bits_per_sample != x->bits ||
      !x->sink->good()) {
    x->broken = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  const int shift = x->bits == 16 ? 0 : x->bits == 20 ? 4 : 8;
  const unsigned n = frame->header.blocksize;
  const unsigned out_channels = x->channels == 3 ? 2 : x->channels;
  x->samples.resize(size_t(n) * out_channels);
  int16_t* dst = x->samples.data();
  if (x->channels == 3) {
    // The centre mixed into left and right, as the mixer's decoder does.
    for (unsigned i = 0; i < n; ++i) {
      const int16_t fl = int16_t(buffer[0][i] >> shift), fr = int16_t(buffer[1][i] >> shift);
      const int16_t fc = int16_t(float(buffer[2][i] >> shift) * 0.5f);
      *dst++ = int16_t(std::clamp(fl + fc, -32768, 32767));
      *dst++ = int16_t(std::clamp(fr + fc, -32768, 32767));
    }
  } else {
    for (unsigned ch = 0; ch < out_channels; ++ch)
      for (unsigned i = 0; i < n; ++i) dst[size_t(i) * out_channels + ch] = int16_t(buffer[ch][i] >> shift);
  }
  if (!x->out->put(x->samples.data(), x->samples.size() * 2)) {
    x->failed = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}
void flac_metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* m, void* c) {
  Flac* x = static_cast<Flac*>(c);
  if (m->type != FLAC__METADATA_TYPE_STREAMINFO || x->info) return;
  const auto& si = m->data.stream_info;
  x->channels = si.channels, x->bits = si.bits_per_sample, x->rate = si.sample_rate;
  const bool bits_ok = x->bits == 16 || x->bits == 20 || x->bits == 24;
  x->info = bits_ok && x->out->open(AUDIO_S16SYS, int(x->channels == 3 ? 2 : x->channels), long(x->rate));
}
void flac_error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

// libFLAC skips the metadata it is not asked for, all but a seek table,
// which it keeps whole: a table past kMaxFlacSeekPoints is refused, and so
// is a file of more than kMaxFlacBlocks metadata blocks.
constexpr uint32_t kMaxFlacSeekPoints = 65536;  // one a second for 18 hours
constexpr int kMaxFlacBlocks = 1024;            // an intact file has a few
constexpr uint32_t kFlacSeekPointBytes = 18;

bool flac_metadata_within_bounds(File& file) {
  uint64_t at = 4;
  for (int n = 0;; ++n) {
    uint8_t head[4];
    if (n >= kMaxFlacBlocks || !file.read_at(at, head, 4)) return false;
    const uint32_t len = uint32_t(head[1]) << 16 | head[2] << 8 | head[3];
    if ((head[0] & 0x7F) == FLAC__METADATA_TYPE_SEEKTABLE && len / kFlacSeekPointBytes > kMaxFlacSeekPoints)
      return false;
    if (head[0] & 0x80) return true;  // the last block
    at += 4 + uint64_t(len);
  }
}

bool decode_flac(File& file, const MixerFormat& mix, Sink& sink) {
  if (!flac_metadata_within_bounds(file)) return false;
  MusicOut out(mix, sink);
  Flac x;
  x.file = &file, x.out = &out, x.sink = &sink;
  FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
  if (!d) return false;
  bool ok = fseeko(file.f, 0, SEEK_SET) == 0 &&
            FLAC__stream_decoder_init_stream(d, flac_read, flac_seek, flac_tell, flac_length, flac_eof,
                                             flac_write, flac_metadata, flac_error, &x) ==
                FLAC__STREAM_DECODER_INIT_STATUS_OK &&
            FLAC__stream_decoder_process_until_end_of_metadata(d) && x.info;
  if (ok && !FLAC__stream_decoder_seek_absolute(d, 0) &&
      FLAC__stream_decoder_get_state(d) == FLAC__STREAM_DECODER_SEEK_ERROR)
    FLAC__stream_decoder_flush(d);
  while (ok) {
    if (!FLAC__stream_decoder_process_single(d) || x.broken || x.failed) break;
    if (FLAC__stream_decoder_get_state(d) == FLAC__STREAM_DECODER_END_OF_STREAM) {
      ok = out.finish();
      break;
    }
  }
  FLAC__stream_decoder_delete(d);
  return ok && !x.failed && sink.good();
}

// ---- MP3 -----------------------------------------------------------------------

// The stream without the tags at its end that the decoder does not know.
struct Mp3File {
  FILE* f;
  uint64_t end;
  uint64_t at = 0;
};

mpg123_ssize_t mp3_read(void* c, void* p, size_t n) {
  Mp3File* m = static_cast<Mp3File*>(c);
  n = size_t(std::min<uint64_t>(n, m->end - std::min(m->end, m->at)));
  if (n == 0) return 0;
  if (fseeko(m->f, off_t(m->at), SEEK_SET) != 0) return -1;
  const size_t got = std::fread(p, 1, n, m->f);
  m->at += got;
  return mpg123_ssize_t(got);
}
off_t mp3_seek(void* c, off_t to, int whence) {
  Mp3File* m = static_cast<Mp3File*>(c);
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->at) : int64_t(m->end);
  const int64_t pos = base + int64_t(to);
  if (pos < 0 || uint64_t(pos) > m->end) return -1;
  m->at = uint64_t(pos);
  return off_t(pos);
}

SDL_AudioFormat mp3_format(int encoding) {
  switch (encoding) {
    case MPG123_ENC_SIGNED_8: return AUDIO_S8;
    case MPG123_ENC_UNSIGNED_8: return AUDIO_U8;
    case MPG123_ENC_SIGNED_16: return AUDIO_S16SYS;
    case MPG123_ENC_UNSIGNED_16: return AUDIO_U16SYS;
    case MPG123_ENC_SIGNED_32: return AUDIO_S32SYS;
    case MPG123_ENC_FLOAT_32: return AUDIO_F32SYS;
    default: return 0;
  }
}

bool decode_mp3(File& file, const MixerFormat& mix, Sink& sink) {
  static const bool inited = mpg123_init() == MPG123_OK;
  if (!inited) return false;
  Mp3File m{file.f, file.size};
  // An ID3v1 tag and an APE tag after it are cut off.
  uint8_t tail[32];
  if (m.end >= 128 && file.read_at(m.end - 128, tail, 3) && !std::memcmp(tail, "TAG", 3)) m.end -= 128;
  if (m.end >= 32 && file.read_at(m.end - 32, tail, 32) && !std::memcmp(tail, "APETAGEX", 8)) {
    const uint64_t len = le32(tail + 12) + ((tail[23] & 0x80) ? 32 : 0);
    if (len <= m.end) m.end -= len;
  }
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return false;
  MusicOut out(mix, sink);
  std::vector<unsigned char> buf(size_t(mix.samples) * 2 * 2);
  // ID3v2 tags are skipped, not parsed: their frames (cover art, or a
  // crafted tag's thousands) would all be kept in memory.
  bool ok = mpg123_replace_reader_handle(h, mp3_read, mp3_seek, nullptr) == MPG123_OK &&
            mpg123_param(h, MPG123_ADD_FLAGS, MPG123_SKIP_ID3V2, 0) == MPG123_OK &&
            mpg123_format_none(h) == MPG123_OK;
  if (ok) {
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
      mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO,
                    MPG123_ENC_SIGNED_8 | MPG123_ENC_UNSIGNED_8 | MPG123_ENC_SIGNED_16 | MPG123_ENC_UNSIGNED_16 |
                        MPG123_ENC_SIGNED_32 | MPG123_ENC_FLOAT_32);
  }
  ok = ok && mpg123_open_handle(h, &m) == MPG123_OK;
  auto reformat = [&]() {
    long rate = 0;
    int channels = 0, encoding = 0;
    return mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && mp3_format(encoding) &&
           out.open(mp3_format(encoding), channels, rate);
  };
  ok = ok && reformat();
  if (ok) mpg123_seek(h, 0, SEEK_SET);
  while (ok) {
    size_t got = 0;
    const int r = mpg123_read(h, buf.data(), buf.size(), &got);
    if (r == MPG123_OK) {
      ok = out.put(buf.data(), got);
    } else if (r == MPG123_NEW_FORMAT) {
      ok = reformat();
    } else if (r == MPG123_DONE && got > 0) {
      ok = out.put(buf.data(), got);
    } else if (r == MPG123_DONE) {
      ok = out.finish();
      break;
    } else {
      break;  // a decoding error ends the sound there
    }
  }
  mpg123_close(h);
  mpg123_delete(h);
  return ok && sink.good();
}

enum class Kind { Unknown, Wav, Aiff, Vorbis, Opus, Flac, Mp3 };

Kind kind_of(File& file) {
  uint8_t m[36] = {};
  const size_t n = size_t(std::min<uint64_t>(sizeof m, file.size));
  if (n < 12 || !file.read_at(0, m, n)) return Kind::Unknown;
  if (!std::memcmp(m, "RIFF", 4) && !std::memcmp(m + 8, "WAVE", 4)) return Kind::Wav;
  if (!std::memcmp(m, "FORM", 4)) return Kind::Aiff;
  if (!std::memcmp(m, "OggS", 4)) return n == 36 && !std::memcmp(m + 28, "OpusHead", 8) ? Kind::Opus : Kind::Vorbis;
  if (!std::memcmp(m, "fLaC", 4)) return Kind::Flac;
  if (!std::memcmp(m, "ID3", 3) || (m[0] == 0xFF && (m[1] & 0xE6) == 0xE2)) return Kind::Mp3;
  return Kind::Unknown;
}

}  // namespace

SoundDecode sound_decode(FILE* f, uint64_t file_size, const MixerFormat& mix, size_t max_bytes, SoundPcm* out) {
  *out = SoundPcm{};
  if (!f || mix.freq <= 0 || mix.channels < 1 || mix.channels > 8 || mix.samples <= 0) return SoundDecode::Refused;
  File file{f, file_size};
  Sink sink(max_bytes, size_t(frame_bytes(mix.format, mix.channels)));
  if (!sink.good()) return SoundDecode::Refused;
  bool ok = false;
  switch (kind_of(file)) {
    case Kind::Wav: ok = decode_wav(file, mix, max_bytes, sink); break;
    case Kind::Aiff: ok = decode_aiff(file, mix, max_bytes, sink); break;
    case Kind::Vorbis: ok = decode_vorbis(file, mix, sink); break;
    case Kind::Opus: ok = decode_opus(file, mix, sink); break;
    case Kind::Flac: ok = decode_flac(file, mix, sink); break;
    case Kind::Mp3: ok = decode_mp3(file, mix, sink); break;
    case Kind::Unknown: break;
  }
  if (ok && sink.take(out)) return SoundDecode::Decoded;
  return sink.past_limit() ? SoundDecode::PastLimit : SoundDecode::Refused;
}

void sound_pcm_free(SoundPcm* pcm) {
  if (pcm && pcm->data) munmap(pcm->data, pcm->mapped);
  if (pcm) *pcm = SoundPcm{};
}
