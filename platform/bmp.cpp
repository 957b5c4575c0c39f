// Decoding a BMP file (uncompressed, RLE and bit-field forms) into pixels.
#include "platform/bmp.h"

#include "platform/byte_order.h"

namespace {

// Both limits are checked against the header's sides before the output vector is sized.
constexpr int64_t kMaxSide = BMP_MAX_SIDE;
constexpr int64_t kMaxPixels = BMP_MAX_PIXELS;

// Extracts a channel under a bit mask and scales it to 8 bits.
struct Channel {
  // shift is the position of the mask's lowest set bit and bits the length of the run of ones from
  // there: mask 0x03E0 gives shift 5, bits 5. A zero mask leaves bits 0, so get reads 0 and the
  // mask still counts as contiguous.
  int shift = 0;
  int bits = 0;
  uint32_t mask = 0;
  bool contiguous = true;  // a mask with gaps cannot be scaled to 8 bits
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!(m & 1u)) {
      m >>= 1;
      ++shift;
    }
    while (m & 1u) {
      m >>= 1;
      ++bits;
    }
    // Any bit left above the run means a gap: 0x05 stops after one bit with m = 0b10, so
    // contiguous is false.
    contiguous = m == 0;
  }
  uint32_t get(uint32_t v) const {
    if (!bits) return 0;
    uint32_t c = (v & mask) >> shift;
    // A channel of 8 or more bits keeps only its top 8.
    if (bits >= 8) return c >> (bits - 8);
    // Replicate the high bits into the low ones (5 bits 31 -> 255).
    uint32_t out = 0;
    int have = 0;
    // Trace for bits 5, c 31: out 31 (have 5), then 1023 (have 10), and 1023 >> 2 is 255. A 1-bit
    // channel repeats eight times.
    while (have < 8) {
      out = (out << bits) | c;
      have += bits;
    }
    return out >> (have - 8);
  }
};

struct Layout {
  int64_t width = 0;
  int64_t height = 0;  // absolute
  bool top_down = false;
  int bpp = 0;
  uint32_t compression = 0;
  std::vector<uint32_t> palette;
  Channel r, g, b;
};

// Walks the RLE stream with x, y as the write position; put advances x even outside the picture
// and maps an index past the palette to black. false when the bytes end before an end-of-bitmap
// mark or y runs past the picture.
bool decode_rle(const uint8_t* src, size_t n, const Layout& L, std::vector<uint32_t>* px) {
  const bool four = L.bpp == 4;
  int64_t x = 0, y = 0;  // y counted from the bottom row
  size_t i = 0;
  auto put = [&](uint32_t index) {
    if (x < L.width && y < L.height) {
      uint32_t c = index < L.palette.size() ? L.palette[index] : 0;
      (*px)[size_t((L.height - 1 - y) * L.width + x)] = c;
    }
    ++x;
  };
  while (true) {
    if (i + 2 > n) return false;
    uint8_t count = src[i], value = src[i + 1];
    i += 2;
    if (count) {
      // At 4 bits the run alternates the high and low nibble of value.
      for (int k = 0; k < count; ++k) put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (i + 2 > n) return false;
      x += src[i];
      y += src[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to a word
      // At 4 bits, value pixels take (value + 1) / 2 bytes: 5 pixels are 3 bytes.
      size_t bytes = four ? (size_t(value) + 1) / 2 : value;
      if (i + bytes > n) return false;
      for (int k = 0; k < value; ++k) {
        uint8_t b = src[i + (four ? size_t(k / 2) : size_t(k))];
        put(four ? ((k & 1) ? b & 0x0F : b >> 4) : b);
      }
      // The run is padded to an even byte count: 3 bytes advance i by 4.
      i += (bytes + 1) & ~size_t(1);
    }
    // y equal to the height is let through, so an end of line after the top row can still be
    // followed by the end mark.
    if (y > L.height) return false;
  }
}

}  // namespace

// *width, *height and *pixels are written only once the whole picture has decoded.
bool bmp_decode(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint32_t>* pixels) {
  // The 14-byte file header plus the smallest info header (12 bytes).
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t off_bits = get_le32(data + 10);
  const uint8_t* h = data + 14;
  const uint32_t hsize = get_le32(h);
  if (hsize != 12 && hsize != 40 && hsize != 52 && hsize != 56 && hsize != 64 && hsize != 108 && hsize != 124)
    return false;
  if (14 + size_t(hsize) > size) return false;

  Layout L;
  uint32_t colours_used = 0;
  size_t palette_entry = 4;
  // The core header has unsigned 16-bit sides, no compression field and 3-byte palette entries.
  if (hsize == 12) {
    L.width = get_le16(h + 4);
    L.height = get_le16(h + 6);
    if (get_le16(h + 8) != 1) return false;
    L.bpp = int(get_le16(h + 10));
    palette_entry = 3;
  } else {
    L.width = int32_t(get_le32(h + 4));
    // A negative height marks rows stored top row first.
    int64_t hh = int32_t(get_le32(h + 8));
    L.top_down = hh < 0;
    L.height = hh < 0 ? -hh : hh;
    if (get_le16(h + 12) != 1) return false;
    L.bpp = int(get_le16(h + 14));
    L.compression = get_le32(h + 16);
    colours_used = get_le32(h + 32);
  }
  if (L.width <= 0 || L.height <= 0 || L.width > kMaxSide || L.height > kMaxSide || L.width * L.height > kMaxPixels)
    return false;

  // Masks: inside V2 and later headers, or after the 40-byte header.
  size_t after_header = 14 + size_t(hsize);
  uint32_t masks[3] = {0, 0, 0};
  const bool bitfields = L.compression == 3 || L.compression == 6;
  if (bitfields) {
    // The core and 64-byte headers carry no masks, so bit fields there are refused.
    if (hsize == 12 || hsize == 64) return false;
    if (hsize >= 52) {
      masks[0] = get_le32(h + 40);
      masks[1] = get_le32(h + 44);
      masks[2] = get_le32(h + 48);
    } else {
      // Compression 6 takes 16 bytes after the header; only the first three masks are read.
      size_t extra = L.compression == 6 ? 16 : 12;
      if (after_header + extra > size) return false;
      masks[0] = get_le32(data + after_header);
      masks[1] = get_le32(data + after_header + 4);
      masks[2] = get_le32(data + after_header + 8);
      after_header += extra;
    }
  }

  // Only compressions 0, 1, 2, 3 and 6 pass; RLE needs its bit depth and bottom-up rows.
  switch (L.compression) {
    case 0: break;
    case 1:
      if (L.bpp != 8 || L.top_down) return false;
      break;
    case 2:
      if (L.bpp != 4 || L.top_down) return false;
      break;
    case 3:
    case 6:
      if (L.bpp != 16 && L.bpp != 32) return false;
      break;
    default: return false;
  }

  if (L.bpp == 1 || L.bpp == 4 || L.bpp == 8) {
    size_t max_colours = size_t(1) << L.bpp;
    // A count of 0 means the full 2^bpp entries.
    size_t count = colours_used ? colours_used : max_colours;
    if (count > max_colours) count = max_colours;
    // The palette may be cut short by the pixel data; use what is there.
    size_t end = off_bits >= after_header ? off_bits : size;
    if (end > size) return false;
    size_t room = (end - after_header) / palette_entry;
    if (count > room) count = room;
    L.palette.resize(count);
    for (size_t k = 0; k < count; ++k) {
      const uint8_t* p = data + after_header + k * palette_entry;
      L.palette[k] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  } else if (L.bpp == 16) {
    if (!bitfields) {
      // 16 bits without bit fields reads as 5-5-5.
      masks[0] = 0x7C00;
      masks[1] = 0x03E0;
      masks[2] = 0x001F;
    }
  } else if (L.bpp == 32) {
    if (!bitfields) {
      masks[0] = 0x00FF0000;
      masks[1] = 0x0000FF00;
      masks[2] = 0x000000FF;
    }
  } else if (L.bpp != 24) {
    return false;
  }
  L.r = Channel(masks[0]);
  L.g = Channel(masks[1]);
  L.b = Channel(masks[2]);
  if (!L.r.contiguous || !L.g.contiguous || !L.b.contiguous) return false;

  if (off_bits > size) return false;
  const uint8_t* src = data + off_bits;
  const size_t avail = size - off_bits;
  const bool rle = L.compression == 1 || L.compression == 2;
  // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 * 4 = 12 bytes.
  const size_t stride = size_t(((L.width * L.bpp + 31) / 32) * 4);
  // What the file holds decides before the picture is allocated: rows for
  // plain data, at least an end-of-bitmap mark for RLE.
  if (rle ? avail < 2 : stride * size_t(L.height) > avail) return false;
  // Zero-filled, so pixels an RLE stream skips stay black.
  std::vector<uint32_t> out(size_t(L.width * L.height), 0);

  if (rle) {
    if (!decode_rle(src, avail, L, &out)) return false;
  } else {
    for (int64_t row = 0; row < L.height; ++row) {
      const uint8_t* s = src + size_t(row) * stride;
      int64_t y = L.top_down ? row : L.height - 1 - row;
      uint32_t* d = out.data() + size_t(y * L.width);
      for (int64_t x = 0; x < L.width; ++x) {
        uint32_t c = 0;
        switch (L.bpp) {
          case 1:
          case 4:
          case 8: {
            int64_t bit = x * L.bpp;
            uint32_t byte = s[bit >> 3];
            // Pixels are packed from the high bits: at 4 bits x = 1 is bit 4, byte >> 0 & 0xF, the
            // low nibble.
            uint32_t index = (byte >> (8 - L.bpp - (bit & 7))) & ((1u << L.bpp) - 1);
            c = index < L.palette.size() ? L.palette[index] : 0;
            break;
          }
          case 16: {
            uint32_t v = get_le16(s + x * 2);
            c = L.r.get(v) << 16 | L.g.get(v) << 8 | L.b.get(v);
            break;
          }
          case 24: {
            const uint8_t* p = s + x * 3;
            // 24-bit pixels are stored blue, green, red; the zero masks of L.r, L.g and L.b are
            // not used here.
            c = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            break;
          }
          case 32: {
            uint32_t v = get_le32(s + x * 4);
            c = L.r.get(v) << 16 | L.g.get(v) << 8 | L.b.get(v);
            break;
          }
        }
        d[x] = c;
      }
    }
  }
  *width = int(L.width);
  *height = int(L.height);
  pixels->swap(out);
  return true;
}
