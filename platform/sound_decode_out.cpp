// The outputs the sound decoders write to: the sink, one private mapping of
// the bound taken page by page, and the conversions into the mixer's format
// in the steps the mixer itself takes, so that an intact file gives the
// mixer's own samples.
#include "platform/sound_decode_out.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace sound_decoding {

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kSlack = 64 * 1024;        // room past the bound, to see it passed
constexpr size_t kMaxPutOutput = 8u << 20;  // the most one converter call may produce
// SDL's resampler reads this many input frames on each side of a sample
// (as many more as the rate falls when it lowers the rate); the mixer's one
// call over a whole WAV or AIFF gives it silence past either end.
constexpr int kResamplerPadding = 512;
// A WAV or AIFF piece: at least this many input frames, many against the
// padding that each side of a piece reads.
constexpr int64_t kWholePieceFrames = 16384;
// The most input one whole resampling step may take: a rate with no whole
// step within it is converted in unaligned pieces.
constexpr int64_t kMaxStepBytes = 1 << 20;
// The float samples go to the mixer's format in pieces of this many frames:
// a multiple of eight samples, aligned, so that SDL's converter takes the
// same path through each piece as through the whole buffer.
constexpr size_t kFloatPieceFrames = 8 * 1024;

size_t round_page(size_t n) { return (n + kPage - 1) / kPage * kPage; }

}  // namespace

// ---- the sink --------------------------------------------------------------

Sink::Sink(size_t limit, size_t frame) : limit_(limit), frame_(frame) {
  cap_ = round_page(limit + kSlack);
  void* p = mmap(nullptr, cap_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  base_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
  if (!base_) failed_ = true;
}

Sink::~Sink() {
  if (base_) munmap(base_, cap_);
}

bool Sink::write(const void* p, size_t n) {
  if (failed_) return false;
  if (n > cap_ - size_) {
    refuse_length();
    return false;
  }
  std::memcpy(base_ + size_, p, n);
  return grew(n);
}

bool Sink::drain(SDL_AudioStream* s) {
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

bool Sink::take(SoundPcm* out) {
  if (failed_ || size_ == 0) return false;
  const size_t keep = round_page(size_);
  if (keep < cap_) munmap(base_ + keep, cap_ - keep);
  out->data = base_;
  out->size = size_;
  out->mapped = keep;
  base_ = nullptr;
  return true;
}

bool Sink::grew(size_t n) {
  size_ += n;
  if (size_ > limit_) refuse_length();
  return !failed_;
}

// ---- the music decoders' output ----------------------------------------------

bool MusicOut::open(SDL_AudioFormat format, int channels, long rate) {
  stream_.reset();
  if (!rate_ok(rate) || !channels_ok(channels)) return false;
  stream_.reset(SDL_NewAudioStream(format, Uint8(channels), int(rate), mix_.format, Uint8(mix_.channels), mix_.freq));
  in_frame_ = size_t(frame_bytes(format, channels));
  ratio_ = double(mix_.freq) / double(rate);
  return stream_ != nullptr;
}

bool MusicOut::put(const void* data, size_t bytes) {
  if (!stream_ || !sink_.good()) return false;
  bytes -= bytes % in_frame_;
  // Pieces whose conversion (to float, inside the stream) stays small: only
  // very low rates split.
  const double out_frame = double(sizeof(float)) * mix_.channels;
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

bool MusicOut::finish() {
  if (!stream_ || SDL_AudioStreamFlush(stream_.get()) < 0) return false;
  return sink_.drain(stream_.get());
}

// ---- the WAV and AIFF output -------------------------------------------------

bool WholeOut::open(SDL_AudioFormat format, int channels, int rate) {
  if (!rate_ok(rate) || !channels_ok(channels)) return false;
  format_ = format;
  in_frame_ = size_t(frame_bytes(format, channels));
  same_ = format == mix_.format && channels == mix_.channels && rate == mix_.freq;
  if (same_) return true;
  // Only the byte order differs: the mixer swaps the bytes, nothing more.
  swap_ = channels == mix_.channels && rate == mix_.freq &&
          (format & ~SDL_AUDIO_MASK_ENDIAN) == (mix_.format & ~SDL_AUDIO_MASK_ENDIAN);
  if (swap_) return true;
  stream_.reset(SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_F32SYS, Uint8(mix_.channels), mix_.freq));
  if (!stream_) return false;
  if (rate != mix_.freq) {
    padding_ = rate > mix_.freq ? (kResamplerPadding * int64_t(rate) + mix_.freq - 1) / mix_.freq : kResamplerPadding;
  }
  int64_t step = rate / std::gcd(rate, mix_.freq);
  if (step * int64_t(in_frame_) > kMaxStepBytes) step = 1;  // no whole step within reach
  const int64_t piece = std::max<int64_t>(kWholePieceFrames, padding_);
  piece_ = size_t((piece + step - 1) / step * step);
  next_ = piece_ + size_t(padding_);
  if (mix_.format != AUDIO_F32SYS && SDL_BuildAudioCVT(&cvt_, AUDIO_F32SYS, Uint8(mix_.channels), mix_.freq,
                                                       mix_.format, Uint8(mix_.channels), mix_.freq) < 0)
    return false;
  out_piece_ = kFloatPieceFrames * size_t(mix_.channels) * sizeof(float);
  floats_.resize(out_piece_ / sizeof(float) * size_t(std::max(1, cvt_.len_mult)));
  return true;
}

bool WholeOut::add(const uint8_t* data, size_t bytes) {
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

bool WholeOut::finish() {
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

bool WholeOut::put(const uint8_t* p, size_t n) { return SDL_AudioStreamPut(stream_.get(), p, int(n)) == 0; }

bool WholeOut::write_swapped(size_t n) {
  const size_t sample = SDL_AUDIO_BITSIZE(format_) / 8;
  for (size_t i = 0; i + sample <= n; i += sample) std::reverse(&pending_[i], &pending_[i] + sample);
  if (!sink_.write(pending_.data(), n)) return false;
  pending_.erase(pending_.begin(), pending_.begin() + long(n));
  done_ += n / in_frame_;
  return true;
}

bool WholeOut::drain(bool last) {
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

}  // namespace sound_decoding

void sound_pcm_free(SoundPcm* pcm) {
  if (pcm && pcm->data) munmap(pcm->data, pcm->mapped);
  if (pcm) *pcm = SoundPcm{};
}
