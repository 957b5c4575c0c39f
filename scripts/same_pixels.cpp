// Compares two PNG files by their pictures: the size and every pixel, not
// the bytes, so that the same picture written at another compression
// compares the same.
//   same_pixels A.png B.png
// Exit 0 when both hold the same picture, 1 when they differ (the first
// difference printed), 2 when either cannot be read as a PNG.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Picture {
  png_uint_32 width = 0, height = 0;
  std::vector<png_byte> rgba;
};

bool read(const char* path, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_RGBA;
  out->width = image.width;
  out->height = image.height;
  out->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: same_pixels A.png B.png\n");
    return 2;
  }
  Picture a, b;
  for (int i : {1, 2}) {
    if (!read(argv[i], i == 1 ? &a : &b)) {
      std::printf("%s is not a readable PNG\n", argv[i]);
      return 2;
    }
  }
  if (a.width != b.width || a.height != b.height) {
    std::printf("%ux%u against %ux%u\n", unsigned(a.width), unsigned(a.height), unsigned(b.width), unsigned(b.height));
    return 1;
  }
  for (size_t k = 0; k < a.rgba.size(); k += 4) {
    if (std::memcmp(&a.rgba[k], &b.rgba[k], 4) != 0) {
      const size_t pixel = k / 4;
      std::printf("pixels differ from (%zu, %zu)\n", pixel % a.width, pixel / a.width);
      return 1;
    }
  }
  return 0;
}
