// Bounded sound decoding: the sniffing of a file's kind and the dispatch to
// that kind's decoder.
//
// Why the game decodes its sounds itself instead of handing the file to
// SDL_mixer's own loader: that loader decodes a whole file into memory at
// once with no bound, so a header that lies about its length costs what it
// says (a 108-byte WAV took 4.2 GB before SDL refused it) and a WAV with two
// `data` chunks overflowed the loader's conversion buffer. Here each
// format's decoder, the library and calls SDL_mixer itself uses, is called
// piece by piece, its output converted with SDL's converter in the same
// steps the mixer takes on the whole file (so an intact file gives the
// mixer's own samples, byte for byte), into one private mapping of the
// limit, and the decode stops as soon as the output passes the limit. The
// libraries' own memory is bounded by refusing, before a library sees the
// file, headers that would make it take far more than the file holds: the
// same answer every run, under the sanitizers and the fuzzer too, where a
// separate process under an address-space limit would not give one.
// libsndfile does not fit: its sample conversions differ from SDL's, so
// every sound would change, and it reads WAV and AIFF chunks its own way.
#include "platform/sound_decode.h"

#include "platform/sound_decode_formats.h"

#include <algorithm>
#include <cstring>

SoundKind sound_kind(const unsigned char* m, size_t n) {
  // "RIFF", its length and "WAVE": the shortest head that tells a kind.
  constexpr size_t kRiffHead = 12;
  // An Ogg file's first page: 27 bytes of header and one lacing value,
  // then its one packet.
  constexpr size_t kOggFirstPacket = 28;
  // A Layer III frame: 11 bits of sync, then the layer bits 01.
  constexpr unsigned char kMp3SyncMask = 0xE6, kMp3LayerThree = 0xE2;
  if (n < kRiffHead) return SoundKind::Unknown;
  if (!std::memcmp(m, "RIFF", 4) && !std::memcmp(m + 8, "WAVE", 4)) return SoundKind::Wav;
  if (!std::memcmp(m, "FORM", 4)) return SoundKind::Aiff;
  if (!std::memcmp(m, "OggS", 4))
    return n >= SOUND_KIND_BYTES && !std::memcmp(m + kOggFirstPacket, "OpusHead", 8) ? SoundKind::Opus
                                                                                     : SoundKind::Vorbis;
  if (!std::memcmp(m, "fLaC", 4)) return SoundKind::Flac;
  if (!std::memcmp(m, "ID3", 3) || (m[0] == 0xFF && (m[1] & kMp3SyncMask) == kMp3LayerThree)) return SoundKind::Mp3;
  return SoundKind::Unknown;
}

SoundDecode sound_decode(FILE* f, uint64_t file_size, const MixerFormat& mix, size_t max_bytes, SoundPcm* out) {
  using namespace sound_decoding;
  *out = SoundPcm{};
  if (!f || mix.freq <= 0 || !channels_ok(mix.channels) || mix.samples <= 0) return SoundDecode::Refused;
  File file{f, file_size};
  Sink sink(max_bytes, size_t(frame_bytes(mix.format, mix.channels)));
  if (!sink.good()) return SoundDecode::Refused;
  uint8_t head[SOUND_KIND_BYTES] = {};
  const size_t n = size_t(std::min<uint64_t>(sizeof head, file.size));
  const SoundKind kind = file.read_at(0, head, n) ? sound_kind(head, n) : SoundKind::Unknown;
  bool ok = false;
  switch (kind) {
    case SoundKind::Wav: ok = decode_wav(file, mix, max_bytes, sink); break;
    case SoundKind::Aiff: ok = decode_aiff(file, mix, max_bytes, sink); break;
    case SoundKind::Vorbis: ok = decode_vorbis(file, mix, sink); break;
    case SoundKind::Opus: ok = decode_opus(file, mix, sink); break;
    case SoundKind::Flac: ok = decode_flac(file, mix, sink); break;
    case SoundKind::Mp3: ok = decode_mp3(file, mix, sink); break;
    case SoundKind::Unknown: break;
  }
  if (ok && sink.take(out)) return SoundDecode::Decoded;
  return sink.past_limit() ? SoundDecode::PastLimit : SoundDecode::Refused;
}
