// Ogg Vorbis and Ogg Opus: the file read once through libogg's page reader
// and held to the bounds below before libvorbisfile or opusfile sees it,
// then either library's 16-bit samples through one loop.
#include "platform/sound_decode_formats.h"

#include <ogg/ogg.h>
#include <opusfile.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace sound_decoding {

namespace {

// What libvorbisfile and opusfile may be given. Each keeps every stream's
// headers and opens them one by one (libvorbisfile recursing once per
// chained stream), and unpacks what the headers declare before it checks
// it, so a file is read once through libogg's own page reader, and refused,
// before a library sees it, when it passes any of these.
constexpr int kMaxOggStreams = 16;                  // streams begun (an intact file has one)
constexpr uint64_t kMaxOggHeaderBytes = 8 << 20;    // header packets, all streams: tags with cover art
constexpr uint64_t kMaxOggComments = 16384;         // comments declared, all streams
constexpr uint64_t kMaxVorbisBookValues = 1 << 20;  // codebook entries x (dimensions + 1), all streams
constexpr uint64_t kMaxOggPacketBytes = 1 << 20;    // one sound packet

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

uint32_t le32_at(const std::vector<uint8_t>& p, size_t at) { return at + 4 <= p.size() ? get_le32(&p[at]) : 0; }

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
  const uint32_t crc = get_le32(&page[22]);
  ogg_page og;
  og.header = page.data();
  og.header_len = 27 + head[26];
  og.body = page.data() + og.header_len;
  og.body_len = long(body);
  ogg_page_checksum_set(&og);
  return get_le32(&page[22]) == crc;
}

struct OggStream {
  uint32_t serial = 0;
  int headers_left = 0;   // header packets still to come
  uint64_t packet = 0;    // bytes of the sound packet being laced
  bool sound = false;     // a page after the headers has come
  ogg_stream_state os{};  // while its headers come
  vorbis_info vi{};       // a Vorbis stream's headers, checked by libvorbis
  vorbis_comment vc{};
};

// The file within the bounds above: every page that begins a stream lies
// where libogg's reader finds pages (none inside another page's data, where
// a seek could find it), every page belongs to a stream begun before it,
// the headers and sound packets of the codec's streams stay within their
// limits, and every Vorbis stream's headers are whole and read by
// libvorbis, and every Vorbis stream but the last has a page of sound.
// (libvorbisfile, when a later stream of a chain fails to open, loses the
// headers of every stream before it; a stream with no sound is one it fails
// to open.)
bool ogg_within_bounds(File& file, OggCodec codec) {
  // Every place that looks like the start of a stream's first page.
  std::vector<uint64_t> begins;
  {
    std::vector<uint8_t> buf(kReadPiece + 5);
    for (uint64_t at = 0; at < file.size; at += kReadPiece) {
      const size_t n = size_t(std::min<uint64_t>(buf.size(), file.size - at));
      if (!file.read_at(at, buf.data(), n)) return false;
      for (size_t i = 0; i + 6 <= n && i < kReadPiece; ++i) {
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
      char* to = ogg_sync_buffer(&oy, long(kReadPiece));
      const size_t got = to ? std::fread(to, 1, kReadPiece, file.f) : 0;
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
    st->sound = true;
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
    if (codec == OggCodec::Vorbis && &x != &streams.back()) ok = ok && x.sound;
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

// opusfile decodes every stream at 48 kHz, whatever rate its header names.
constexpr long kOpusRate = 48000;

// What the shared loop asks of an Ogg codec's library, open on the file.
class OggDecoder {
 public:
  virtual ~OggDecoder() = default;
  // The current link's channels and rate; false when the library has none.
  virtual bool format(int* channels, long* rate) = 0;
  // Back to the first sample.
  virtual void rewind() = 0;
  // Up to `count` 16-bit samples in the system's byte order: the bytes
  // read, 0 at the end, below 0 for a hole or a bad packet; `link` is set
  // to the link they come from.
  virtual long read(int16_t* buf, size_t count, int* link) = 0;
};

// The samples from the first to the end, each link's in its own format; a
// hole or a bad packet ends the sound there.
bool decode_ogg(OggDecoder& d, const MixerFormat& mix, Sink& sink) {
  MusicOut out(mix, sink);
  std::vector<int16_t> buf;
  int channels = 0;
  long rate = 0;
  auto update = [&]() {
    int now_channels = 0;
    long now_rate = 0;
    if (!d.format(&now_channels, &now_rate)) return false;
    if (now_channels == channels && now_rate == rate) return true;
    channels = now_channels, rate = now_rate;
    if (!out.open(AUDIO_S16SYS, channels, rate)) return false;
    buf.resize(size_t(mix.samples) * size_t(channels));
    return true;
  };
  bool ok = update();
  if (ok) d.rewind();
  int section = -1;
  bool ended = false;
  while (ok && !ended) {
    int now = section;
    const long got = d.read(buf.data(), buf.size(), &now);
    if (got < 0) break;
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
  return ok && sink.good();
}

size_t file_read(void* p, size_t size, size_t count, void* f) {
  return std::fread(p, size, count, static_cast<FILE*>(f));
}
int file_seek(void* f, ogg_int64_t at, int whence) { return fseeko(static_cast<FILE*>(f), off_t(at), whence); }
long file_tell(void* f) { return long(ftello(static_cast<FILE*>(f))); }

class VorbisDecoder : public OggDecoder {
 public:
  explicit VorbisDecoder(OggVorbis_File& vf) : vf_(vf) {}
  ~VorbisDecoder() override { ov_clear(&vf_); }
  bool format(int* channels, long* rate) override {
    const vorbis_info* vi = ov_info(&vf_, -1);
    if (!vi) return false;
    *channels = vi->channels, *rate = vi->rate;
    return true;
  }
  void rewind() override { ov_time_seek(&vf_, 0.0); }
  long read(int16_t* buf, size_t count, int* link) override {
    return ov_read(&vf_, reinterpret_cast<char*>(buf), int(count * sizeof *buf), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                   link);
  }

 private:
  OggVorbis_File& vf_;
};

int op_file_read(void* f, unsigned char* p, int n) { return int(std::fread(p, 1, size_t(n), static_cast<FILE*>(f))); }
int op_file_seek(void* f, opus_int64 at, int whence) { return fseeko(static_cast<FILE*>(f), off_t(at), whence); }
opus_int64 op_file_tell(void* f) { return ftello(static_cast<FILE*>(f)); }

class OpusDecoder : public OggDecoder {
 public:
  explicit OpusDecoder(OggOpusFile* of) : of_(of) {}
  ~OpusDecoder() override { op_free(of_); }
  bool format(int* channels, long* rate) override {
    const OpusHead* head = op_head(of_, -1);
    if (!head) return false;
    *channels = head->channel_count, *rate = kOpusRate;
    return true;
  }
  void rewind() override { op_pcm_seek(of_, 0); }
  long read(int16_t* buf, size_t count, int* link) override {
    const int frames = op_read(of_, buf, int(count), link);
    if (frames <= 0) return frames;
    const OpusHead* head = op_head(of_, *link);
    return long(frames) * (head ? head->channel_count : 0) * long(sizeof *buf);
  }

 private:
  OggOpusFile* of_;
};

}  // namespace

bool decode_vorbis(File& file, const MixerFormat& mix, Sink& sink) {
  if (!ogg_within_bounds(file, OggCodec::Vorbis)) return false;
  OggVorbis_File vf;
  ov_callbacks cb = {file_read, file_seek, nullptr, file_tell};
  if (fseeko(file.f, 0, SEEK_SET) != 0 || ov_open_callbacks(file.f, &vf, nullptr, 0, cb) < 0) return false;
  VorbisDecoder d(vf);
  return decode_ogg(d, mix, sink);
}

bool decode_opus(File& file, const MixerFormat& mix, Sink& sink) {
  OpusFileCallbacks cb = {op_file_read, op_file_seek, op_file_tell, nullptr};
  int err = 0;
  if (!ogg_within_bounds(file, OggCodec::Opus) || fseeko(file.f, 0, SEEK_SET) != 0) return false;
  OggOpusFile* of = op_open_callbacks(file.f, &cb, nullptr, 0, &err);
  if (!of) return false;
  OpusDecoder d(of);
  return op_seekable(of) && decode_ogg(d, mix, sink);
}

}  // namespace sound_decoding
