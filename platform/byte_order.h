// Little- and big-endian integers in byte buffers: the files the game reads
// and writes (BMP pictures, sound headers, key-input recordings) fix their
// byte order whatever the machine's. Reads and writes at a pointer, and
// appends to a byte container (std::string, std::vector<uint8_t>).
#pragma once
#include <cstdint>

inline uint16_t get_le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t get_le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t get_be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t get_be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void put_le16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

template <class Bytes>
void append_le16(Bytes& out, uint16_t v) {
  using byte = typename Bytes::value_type;
  out.push_back(byte(v & 0xFF));
  out.push_back(byte(v >> 8));
}
template <class Bytes>
void append_le32(Bytes& out, uint32_t v) {
  append_le16(out, uint16_t(v & 0xFFFF));
  append_le16(out, uint16_t(v >> 16));
}
template <class Bytes>
void append_be16(Bytes& out, uint16_t v) {
  using byte = typename Bytes::value_type;
  out.push_back(byte(v >> 8));
  out.push_back(byte(v & 0xFF));
}
