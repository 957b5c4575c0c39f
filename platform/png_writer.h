// PNG writing with libpng. Internal to the platform layer.
#pragma once
#include <cstdint>

// Writes width x height 0x00RRGGBB pixels (row-major, `stride` pixels a row)
// as an 8-bit RGB PNG at compression level 0 to the system path (CP932,
// "\" separators allowed). true on success; a failed write removes the file.
bool png_write_rgb(const char* path, const uint32_t* pixels, int width, int height, int stride);
