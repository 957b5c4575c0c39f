// Bounded sound decoding: each format's decoder is called piece by piece,
// its output converted with SDL's converter into one private mapping of the
// bound, and the decode stops as soon as the output passes the bound.
#include "platform/sound_decode.h"

#include <FLAC/stream_decoder.h>
#include <SDL.h>
#include <mpg123.h>
#include <opusfile.h>
#include <sys/mman.h>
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

// ---- Ogg Vorbis ---------------------------------------------------------------

size_t file_read(void* p, size_t size, size_t count, void* f) { return std::fread(p, size, count, static_cast<FILE*>(f)); }
int file_seek(void* f, ogg_int64_t at, int whence) { return fseeko(static_cast<FILE*>(f), off_t(at), whence); }
long file_tell(void* f) { return long(ftello(static_cast<FILE*>(f))); }

bool decode_vorbis(File& file, const MixerFormat& mix, Sink& sink) {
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
  if (fseeko(file.f, 0, SEEK_SET) != 0) return false;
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

bool decode_flac(File& file, const MixerFormat& mix, Sink& sink) {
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
  bool ok = mpg123_replace_reader_handle(h, mp3_read, mp3_seek, nullptr) == MPG123_OK &&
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
