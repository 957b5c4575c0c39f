// The key script of headless runs ("N +KEY" / "N -KEY" lines), then a few
// pumps through it.
#include "fuzz_common.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::text(data, size);
  if (platform_load_key_script_text(text.c_str()))
    for (unsigned long long pump = 0; pump < 8; ++pump) platform_key_script_step(pump * pump * 97);
  platform_load_key_script_text("");
  // The same text through the file reader.
  fuzz::write_file("keys.txt", data, size);
  platform_load_key_script_file("keys.txt");
  platform_load_key_script_text("");
  return 0;
}
