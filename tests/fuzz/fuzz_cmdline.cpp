// The command line: the pieces are the input's bytes split at NUL bytes.
#include <cstring>
#include <vector>

#include "fuzz_common.h"
#include "host/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t xvi = fuzz::take(data, size), level = fuzz::take(data, size);
  std::string all = fuzz::text(data, size);
  std::vector<char*> pieces;
  std::vector<std::string> store;
  size_t at = 0;
  while (at <= all.size() && store.size() < 64) {
    size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    store.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  for (std::string& s : store) pieces.push_back(&s[0]);
  std::memset(&g_launch_options, 0, sizeof g_launch_options);
  const int32_t r = parse_options(int32_t(pieces.size()), pieces.data(), xvi & 1, level & 3);
  fuzz::check(r >= -1 && r <= 2);
  const launch_options& o = g_launch_options;
  fuzz::check(o.error_code >= OPTION_OK && o.error_code <= OPTION_UNKNOWN);
  fuzz::check(std::memchr(o.error_text, '\0', sizeof o.error_text) != nullptr);
  // Text that does not fit is cut, never written past the buffer.
  char small[7];
  format_bounded(small, sizeof small, "%s", store[0].c_str());
  fuzz::check(std::strlen(small) < sizeof small);
  return 0;
}
