// FLAC through libFLAC: its metadata held to the bounds below before the
// library reads it, then every frame's samples as 16 bits.
#include "platform/sound_decode_formats.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <vector>

namespace sound_decoding {

namespace {

// The channels decoded: three are mixed into two, as the mixer's decoder
// does, any other count kept.
unsigned flac_out_channels(unsigned channels) { return channels == 3 ? 2 : channels; }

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
  const unsigned out_channels = flac_out_channels(x->channels);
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
  x->info = bits_ok && x->out->open(AUDIO_S16SYS, int(flac_out_channels(x->channels)), long(x->rate));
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

}  // namespace

bool decode_flac(File& file, const MixerFormat& mix, Sink& sink) {
  if (!flac_metadata_within_bounds(file)) return false;
  MusicOut out(mix, sink);
  Flac x;
  x.file = &file, x.out = &out, x.sink = &sink;
  FLAC__StreamDecoder* d = FLAC__stream_decoder_new();
  if (!d) return false;
  bool ok = fseeko(file.f, 0, SEEK_SET) == 0 &&
            FLAC__stream_decoder_init_stream(d, flac_read, flac_seek, flac_tell, flac_length, flac_eof, flac_write,
                                             flac_metadata, flac_error, &x) == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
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

}  // namespace sound_decoding
