// PNG files of RGB pixels through libpng, compressed, its errors kept off
// standard error.
#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files.h"

namespace {

// Chosen by measuring the game's screens (docs/performance.md): a screen is
// the 256 x 256 picture with pixels three wide and two high, so the Up
// filter turns every second row into zeros, and zlib's level 2 then takes a
// stage frame from 1.2 MB to about 12 KB, as fast as level 1 and 4 percent
// smaller; level 3 is slower on the busiest screens, the slow levels halve
// the file for twice the time, and the adaptive filters cost three times
// as much for at most 3 percent.
constexpr int kZlibLevel = 2;
constexpr int kRowFilter = PNG_FILTER_UP;

// A libpng error ends the write by returning into write_rows; the caller
// names the failure from errno. Warnings change nothing in the file.
void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp.
bool write_rows(FILE* f, png_bytep* rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, kZlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kRowFilter);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool png_write_rgb(const char* path, const uint32_t* pixels, int width, int height, int stride, bool new_file) {
  if (!path || !pixels || width <= 0 || height <= 0 || stride < width) {
    errno = EINVAL;
    return false;
  }
  std::vector<png_byte> rgb(size_t(width) * size_t(height) * 3);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    png_bytep d = rgb.data() + size_t(y) * size_t(width) * 3;
    rows[size_t(y)] = d;
    const uint32_t* s = pixels + size_t(y) * size_t(stride);
    for (int x = 0; x < width; ++x) {
      d[0] = png_byte(s[x] >> 16);
      d[1] = png_byte(s[x] >> 8);
      d[2] = png_byte(s[x]);
      d += 3;
    }
  }
  FILE* f = plat_fopen(path, new_file ? "wbx" : "wb");
  if (!f) return false;
  errno = 0;
  bool ok = write_rows(f, rows.data(), width, height);
  int why = errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    why = errno;
  }
  if (!ok) {
    plat_remove(path);
    errno = why != 0 ? why : EIO;
  }
  return ok;
}
