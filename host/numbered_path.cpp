// Numbered file names: the first number from 00000 to 99999 whose file does
// not exist.
#include "host/numbered_path.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

int32_t make_numbered_path(char* out, const char* folder, const char* stem, const char* extension) {
  struct _stat64i32 st;
  int32_t result = (_stat64i32(folder, &st) == 0 && (st.st_mode & _S_IFDIR)) ? 1 : 0;

  char dir[NUMBERED_PATH_SIZE];
  std::snprintf(dir, sizeof dir, "%s", folder);
  size_t len = std::strlen(dir);
  if (len > 0 && (dir[len - 1] == '\\' || dir[len - 1] == '/')) dir[len - 1] = '\0';

  char name[NUMBERED_PATH_SIZE * 2 + 32];
  for (int n = 0; n <= 99999; ++n) {
    std::snprintf(name, sizeof name, "%s/%s%05d.%s", dir, stem, n, extension);
    // Taken when it exists, readable or not: an unreadable file is never
    // overwritten.
    if (!PathFileExistsA(name)) {
      size_t n_len = std::strlen(name);
      if (n_len > NUMBERED_PATH_SIZE - 1) n_len = NUMBERED_PATH_SIZE - 1;
      std::memcpy(out, name, n_len);
      out[n_len] = '\0';
      return result;
    }
  }
  out[0] = '\0';
  return NUMBERED_PATH_ALL_TAKEN;
}
