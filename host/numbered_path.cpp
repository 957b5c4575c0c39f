// Numbered file names: the first number from 00000 to 99999 whose file does
// not exist, found in one read of the folder.
#include "host/numbered_path.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"

int32_t first_free_number(const char* folder, const char* stem, const char* extension, const char* second_extension) {
  // One pass over the folder marks every number whose name is there; a
  // probe of its own per number read the folder again for each name
  // missing in its exact case.
  const std::string head = plat_folded_name(stem);
  const std::string tails[2] = {"." + plat_folded_name(extension),
                                second_extension != nullptr ? "." + plat_folded_name(second_extension) : ""};
  std::vector<bool> taken(NUMBERED_PATH_LAST + 1);
  plat_each_folded_name(folder, [&](const std::string& name) {
    if (name.size() < head.size() + 5 || name.compare(0, head.size(), head) != 0) return;
    int32_t n = 0;
    for (size_t i = head.size(); i < head.size() + 5; ++i) {
      if (name[i] < '0' || name[i] > '9') return;
      n = n * 10 + (name[i] - '0');
    }
    for (const std::string& tail : tails)
      if (!tail.empty() && name.compare(head.size() + 5, std::string::npos, tail) == 0) taken[size_t(n)] = true;
  });
  for (int32_t n = 0; n <= NUMBERED_PATH_LAST; ++n)
    if (!taken[size_t(n)]) return n;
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
  std::snprintf(out, NUMBERED_PATH_SIZE, "%s/%s%05d.%s", dir, stem, int(n), extension);
  return result;
}

int32_t make_numbered_path(char* out, const char* folder, const char* stem, const char* extension) {
  return make_numbered_path_pair(out, folder, stem, extension, nullptr);
}
