// The resource settings file "RES.cnf" into the resource settings record.
#include <cstring>

#include "fuzz_common.h"
#include "host/corelog.h"
#include "host/resource_settings.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file("RES.cnf", data, size);
  // The core log is written anew for each input.
  if (open_nimb_log() != 0) abort();
  fuzz::check(load_resource_settings("RES.cnf") == 0);
  const resource_settings_record& r = resource_settings;
  for (const se_definition& se : r.se)
    if (se.file) fuzz::check(std::strlen(se.file) < 256);
  free_resource_settings();
  close_nimb_log();
  return 0;
}
