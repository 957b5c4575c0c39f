// Placeholder until the program entry is built: reports once and ends.
#include <cstdio>

int yeltwin_main(int, char**) {
  std::fprintf(stderr, "yeltwin: placeholder program entry (not built yet)\n");
  return 0;
}
