// PNG writing with libpng. Internal to the platform layer.
#pragma once
#include <cstdint>

// Writes width x height 0x00RRGGBB pixels (row-major, `stride` pixels a row)
// as a compressed 8-bit RGB PNG to the system path (CP932,
// "\" separators allowed), through plat_fopen: a new_file refuses a name
// that exists. true on success; on failure errno tells why (EIO for a
// failure of libpng's own) and a file the write made is removed. libpng's
// errors and warnings are not printed.
bool png_write_rgb(const char* path, const uint32_t* pixels, int width, int height, int stride, bool new_file = false);
