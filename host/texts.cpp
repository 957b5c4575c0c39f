// The program's own texts and the version line made from them.
#include "host/texts.h"

#include <cstdio>

const char* const dedication_text = " - for everyone who plays it: thank you!";
const char* const makers_text = "Made by the Yeltwin developers";
const char* const version_format = "Yeltwin Ver%d.%d%d%s\n%s";

void format_version_text(char* out, size_t size) {
  if (size == 0) return;
  std::snprintf(out, size, version_format, VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, dedication_text, makers_text);
}
