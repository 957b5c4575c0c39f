// Numbered file names: the first number from 00000 to 99999 whose file does
// not exist, found against one read of the folder.
#include "host/numbered_path.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"

int32_t first_free_number(const char* folder, const char* stem, const char* extension,
                          const char* second_extension) {
  // Each probe asks the names read once: a probe of its own per number read
  // the folder again for every name missing in its exact case.
  const plat_folder_names names(folder);
  char leaf[NUMBERED_PATH_SIZE];
  for (int32_t n = 0; n <= NUMBERED_PATH_LAST; ++n) {
    std::snprintf(leaf, sizeof leaf, "%s%05d.%s", stem, int(n), extension);
    if (names.contains(leaf)) continue;
    if (second_extension != nullptr) {
      std::snprintf(leaf, sizeof leaf, "%s%05d.%s", stem, int(n), second_extension);
      if (names.contains(leaf)) continue;
    }
    return n;
  }
  return -1;
}

int32_t make_numbered_path_pair(char* out, const char* folder, const char* stem, const char* extension,
                                const char* second_extension) {
  struct _stat64i32 st;
  int32_t result = (_stat64i32(folder, &st) == 0 && (st.st_mode & _S_IFDIR)) ? 1 : 0;

  char dir[NUMBERED_PATH_SIZE];
  std::snprintf(dir, sizeof dir, "%s", folder);
  size_t len = std::strlen(dir);
  if (len > 0 && (dir[len - 1] == '\\' || dir[len - 1] == '/')) dir[len - 1] = '\0';

  // Taken when it exists, readable or not: an unreadable file is never
  // overwritten.
  const int32_t n = first_free_number(dir, stem, extension, second_extension);
  if (n < 0) {
    out[0] = '\0';
    return NUMBERED_PATH_ALL_TAKEN;
  }
  char name[NUMBERED_PATH_SIZE * 2 + 32];
  std::snprintf(name, sizeof name, "%s/%s%05d.%s", dir, stem, int(n), extension);
  size_t n_len = std::strlen(name);
  if (n_len > NUMBERED_PATH_SIZE - 1) n_len = NUMBERED_PATH_SIZE - 1;
  std::memcpy(out, name, n_len);
  out[n_len] = '\0';
  return result;
}

int32_t make_numbered_path(char* out, const char* folder, const char* stem, const char* extension) {
  return make_numbered_path_pair(out, folder, stem, extension, nullptr);
}
