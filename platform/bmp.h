// BMP decoding into 0x00RRGGBB pixels. Internal to the platform layer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes a whole BMP file held in memory: the file header, then a core
// (12-byte), info (40), OS/2 (64), V2 (52), V3 (56), V4 (108) or V5 (124)
// header; 1, 4 and 8 bits with a palette, 16, 24 and 32 bits, uncompressed,
// bit fields or RLE8/RLE4; bottom-up or top-down. The pixels come out
// row-major from the top. false for anything corrupt or truncated; nothing
// outside data[0, size) is read. A picture wider or taller than
// BMP_MAX_SIDE, or of more than BMP_MAX_PIXELS pixels, is refused before
// anything is allocated (the largest picture the game uses is 1024 x 1024).
enum : int64_t { BMP_MAX_SIDE = 4096, BMP_MAX_PIXELS = int64_t(1) << 22 };
// The largest picture file read: the most pixels at 32 bits, and 1 MB for
// the headers, the palette and a gap before the pixels.
enum : int64_t { BMP_MAX_FILE_BYTES = BMP_MAX_PIXELS * 4 + (int64_t(1) << 20) };
bool bmp_decode(const uint8_t* data, size_t size, int* width, int* height, std::vector<uint32_t>* pixels);
