// Little- and big-endian integers read from bytes, written to them and
// appended to byte containers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_order.h"

namespace {

// Each row holds four bytes and what each reader must make of them; the 16-bit readers use only
// the first two bytes.
TEST(ByteOrder, ReadsEachOrderWithTheHighBitsSet) {
  struct row {
    uint8_t bytes[4];
    uint16_t le16, be16;
    uint32_t le32, be32;
  };
  // Bytes of 0x80 and above catch a byte widened with its sign.
  const row rows[] = {
      {{0x12, 0x34, 0x56, 0x78}, 0x3412, 0x1234, 0x78563412u, 0x12345678u},
      {{0xFF, 0x80, 0x01, 0xFE}, 0x80FF, 0xFF80, 0xFE0180FFu, 0xFF8001FEu},
      {{0x00, 0x00, 0x00, 0x80}, 0x0000, 0x0000, 0x80000000u, 0x00000080u},
  };
  for (const row& r : rows) {
    // Traced by the little-endian 32-bit value, which differs in every row.
    SCOPED_TRACE(r.le32);
    EXPECT_EQ(get_le16(r.bytes), r.le16);
    EXPECT_EQ(get_be16(r.bytes), r.be16);
    EXPECT_EQ(get_le32(r.bytes), r.le32);
    EXPECT_EQ(get_be32(r.bytes), r.be32);
  }
}

TEST(ByteOrder, WritesAndAppendsTheBytesInOrder) {
  uint8_t b[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  // Written at offset 1 so the 0xAA bytes on each side show that exactly four bytes change, lowest
  // first.
  put_le32(b + 1, 0xFE0180FFu);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 6), (std::vector<uint8_t>{0xAA, 0xFF, 0x80, 0x01, 0xFE, 0xAA}));
  // Overwrites only the first two bytes; the third still holds 0x80 from the put_le32 above.
  put_le16(b, 0x80FF);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 3), (std::vector<uint8_t>{0xFF, 0x80, 0x80}));

  // Appends go after the existing "x"; 0x86 and 0x8B check that high bytes survive in a char
  // string.
  std::string s = "x";
  append_le16(s, 0x0201);
  append_le32(s, 0x86050403u);
  append_be16(s, 0x8B0C);
  EXPECT_EQ(s, std::string("x\x01\x02\x03\x04\x05\x86\x8B\x0C", 9));
  // The same appenders take a byte vector too.
  std::vector<uint8_t> v;
  append_le32(v, 0xFE0180FFu);
  append_be16(v, 0x80FFu);
  EXPECT_EQ(v, (std::vector<uint8_t>{0xFF, 0x80, 0x01, 0xFE, 0x80, 0xFF}));
}

}  // namespace
