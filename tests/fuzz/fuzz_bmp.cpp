// BMP decoding: every file decodes to its stated size within the bounds,
// or is refused.
#include "fuzz_common.h"
#include "platform/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int w = -1, h = -1;
  std::vector<uint32_t> px;
  if (bmp_decode(data, size, &w, &h, &px)) {
    fuzz::check(w >= 1 && h >= 1 && w <= BMP_MAX_SIDE && h <= BMP_MAX_SIDE);
    fuzz::check(int64_t(w) * h <= BMP_MAX_PIXELS && px.size() == size_t(w) * size_t(h));
    for (uint32_t p : px) fuzz::check(p <= 0x00FFFFFFu);
  }
  return 0;
}
