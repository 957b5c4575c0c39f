// BMP files as bytes, in any of the layouts the platform's reader meets:
// the data generator's sheets and the tests' pictures, well formed or not,
// are all written here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_order.h"

namespace bmp {

struct Layout {
  int32_t width = 0;
  int32_t height = 0;  // negative: the rows top-down
  int bpp = 24;
  uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
  // 12: the old core header (16-bit sizes, 3-byte colours); 40: the info
  // header; 52 and more: a later header, zero past its first 40 bytes but
  // for the bit-field masks.
  uint32_t header_size = 40;
  // The colour table as 0x00RRGGBB, or under bit fields the three masks
  // (after a 40-byte header, inside a later one).
  std::vector<uint32_t> colours;
  std::vector<uint8_t> bits;  // the pixel data exactly as stored
};

// The whole file: the file header, the info header, the colours or masks,
// the pixel data.
inline std::vector<uint8_t> file_bytes(const Layout& s) {
  const bool core = s.header_size == 12, fields = s.compression == 3;
  const bool masks_after = fields && s.header_size == 40;
  const uint32_t entry = core ? 3 : 4;
  const uint32_t table = masks_after ? 12 : fields ? 0 : uint32_t(s.colours.size()) * entry;
  const uint32_t offset = 14 + s.header_size + table;
  std::vector<uint8_t> b = {'B', 'M'};
  append_le32(b, offset + uint32_t(s.bits.size()));
  append_le32(b, 0);
  append_le32(b, offset);
  append_le32(b, s.header_size);
  if (core) {
    append_le16(b, uint16_t(s.width));
    append_le16(b, uint16_t(s.height < 0 ? -s.height : s.height));
    append_le16(b, 1);
    append_le16(b, uint16_t(s.bpp));
  } else {
    append_le32(b, uint32_t(s.width));
    append_le32(b, uint32_t(s.height));
    append_le16(b, 1);
    append_le16(b, uint16_t(s.bpp));
    append_le32(b, s.compression);
    append_le32(b, uint32_t(s.bits.size()));
    append_le32(b, 2835);  // 72 dots per inch
    append_le32(b, 2835);
    append_le32(b, fields ? 0 : uint32_t(s.colours.size()));
    append_le32(b, 0);
    if (s.header_size > 40) {
      for (int i = 0; i < 3; ++i) append_le32(b, fields ? s.colours[size_t(i)] : 0);
      b.resize(14 + s.header_size, 0);
    }
  }
  if (masks_after) {
    for (int i = 0; i < 3; ++i) append_le32(b, s.colours[size_t(i)]);
  } else if (!fields) {
    for (uint32_t c : s.colours) {
      b.push_back(uint8_t(c));
      b.push_back(uint8_t(c >> 8));
      b.push_back(uint8_t(c >> 16));
      if (!core) b.push_back(0);
    }
  }
  b.insert(b.end(), s.bits.begin(), s.bits.end());
  return b;
}

// The bytes of one row of w pixels of bpp bits, padded to whole 32-bit
// words.
inline size_t row_bytes(int w, int bpp) { return size_t((w * bpp + 31) / 32) * 4; }

}  // namespace bmp
