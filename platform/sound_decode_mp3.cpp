// MP3 through libmpg123, the ID3v1 and APE tags at the end cut off and
// ID3v2 tags skipped unread.
#include "platform/sound_decode_formats.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace sound_decoding {

namespace {

constexpr uint64_t kId3v1Bytes = 128;     // an ID3v1 tag, "TAG" first
constexpr uint64_t kApeFooterBytes = 32;  // an APE tag's footer, "APETAGEX" first; its header as long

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

}  // namespace

bool decode_mp3(File& file, const MixerFormat& mix, Sink& sink) {
  static const bool inited = mpg123_init() == MPG123_OK;
  if (!inited) return false;
  Mp3File m{file.f, file.size};
  // An ID3v1 tag and an APE tag after it are cut off.
  uint8_t tail[kApeFooterBytes];
  if (m.end >= kId3v1Bytes && file.read_at(m.end - kId3v1Bytes, tail, 3) && !std::memcmp(tail, "TAG", 3))
    m.end -= kId3v1Bytes;
  if (m.end >= kApeFooterBytes && file.read_at(m.end - kApeFooterBytes, tail, kApeFooterBytes) &&
      !std::memcmp(tail, "APETAGEX", 8)) {
    // The tag's length counts its items and footer; a header before them
    // is flagged in the footer.
    const uint64_t len = get_le32(tail + 12) + ((tail[23] & 0x80) ? uint32_t(kApeFooterBytes) : 0u);
    if (len <= m.end) m.end -= len;
  }
  int err = 0;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return false;
  MusicOut out(mix, sink);
  std::vector<unsigned char> buf(size_t(mix.samples) * 2 * 2);  // the mixer's buffer of 16-bit stereo
  // ID3v2 tags are skipped, not parsed: their frames (cover art, or a
  // crafted tag's thousands) would all be kept in memory.
  bool ok = mpg123_replace_reader_handle(h, mp3_read, mp3_seek, nullptr) == MPG123_OK &&
            mpg123_param(h, MPG123_ADD_FLAGS, MPG123_SKIP_ID3V2, 0) == MPG123_OK && mpg123_format_none(h) == MPG123_OK;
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

}  // namespace sound_decoding
