#include "host/resource_settings.h"

#include <cstdlib>

resource_settings_record resource_settings;

void free_resource_settings() {
  resource_settings_record& r = resource_settings;
  std::free(r.DIR_BGM);
  r.DIR_BGM = nullptr;
  std::free(r.DIR_SE);
  r.DIR_SE = nullptr;
  for (auto& row : r.bgm_file)
    for (char*& name : row) {
      std::free(name);
      name = nullptr;
    }
  for (se_definition& se : r.se) {
    std::free(se.file);
    se.file = nullptr;
  }
}
