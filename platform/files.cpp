#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/mbstring.h"

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

bool ascii_iequal(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

// The first name in dir (sorted by bytes) equal to name ignoring ASCII case;
// empty when there is none.
std::string find_folded(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::string();
  std::string best;
  while (struct dirent* e = readdir(d)) {
    if (!ascii_iequal(e->d_name, name.c_str())) continue;
    if (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0) best = e->d_name;
  }
  closedir(d);
  return best;
}

// Resolves each missing component of a "/"-separated UTF-8 path in its
// folder; from the first component found nowhere on, the rest stays as given.
std::string resolve_case(const std::string& path) {
  std::string out;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool lost = false;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string comp = path.substr(pos, end - pos);
    if (!comp.empty()) {
      std::string base = out;
      std::string candidate = base + comp;
      if (!lost && comp != "." && comp != ".." && !exists(candidate)) {
        std::string found = find_folded(base, comp);
        if (found.empty()) lost = true;
        else candidate = base + found;
      }
      out = candidate;
    }
    if (slash == std::string::npos) break;
    out += '/';
    pos = slash + 1;
  }
  return out;
}

}  // namespace

std::string platform_path(const char* path) {
  if (path == nullptr) return std::string();
  std::string mapped;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(path);
  while (*p != 0) {
    if (platform_is_lead_byte(*p) && p[1] != 0) {
      mapped += static_cast<char>(p[0]);
      mapped += static_cast<char>(p[1]);
      p += 2;
    } else {
      mapped += *p == 0x5C ? '/' : static_cast<char>(*p);
      ++p;
    }
  }
  std::string os = platform_cp932_to_utf8(mapped);
  if (os.empty() || exists(os)) return os;
  return resolve_case(os);
}

FILE* plat_fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  std::string m;
  for (const char* c = mode; *c != 0; ++c) {
    if (*c != 't') m += *c;
  }
  FILE* f = std::fopen(platform_path(path).c_str(), m.c_str());
  // Linux opens a folder for reading; the runtime this stands in for does not.
  struct stat st;
  if (f != nullptr && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

bool plat_read_file(const char* path, std::string* out, size_t max_bytes) {
  out->clear();
  FILE* f = plat_fopen(path, "rb");
  if (f == nullptr) return false;
  char buf[65536];
  size_t n;
  bool fits = true;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (n > max_bytes - out->size()) {
      fits = false;
      break;
    }
    out->append(buf, n);
  }
  std::fclose(f);
  return fits;
}

int plat_remove(const char* path) {
  if (path == nullptr) return -1;
  return std::remove(platform_path(path).c_str()) == 0 ? 0 : -1;
}

int PathFileExistsA(const char* path) {
  if (path == nullptr) return 0;
  return exists(platform_path(path)) ? 1 : 0;
}

int PathIsDirectoryA(const char* path) {
  if (path == nullptr) return 0;
  struct stat st;
  return stat(platform_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int _mkdir(const char* path) {
  if (path == nullptr) return -1;
  return mkdir(platform_path(path).c_str(), 0777) == 0 ? 0 : -1;
}

int _stat64i32(const char* path, struct _stat64i32* out) {
  if (path == nullptr || out == nullptr) return -1;
  struct stat st;
  if (stat(platform_path(path).c_str(), &st) != 0) return -1;
  std::memset(out, 0, sizeof *out);
  out->st_dev = static_cast<uint32_t>(st.st_dev);
  out->st_ino = static_cast<uint16_t>(st.st_ino);
  uint16_t mode = static_cast<uint16_t>(st.st_mode & 0777);
  if (S_ISDIR(st.st_mode)) mode |= _S_IFDIR;
  else if (S_ISREG(st.st_mode)) mode |= _S_IFREG;
  out->st_mode = mode;
  out->st_nlink = static_cast<int16_t>(st.st_nlink);
  out->st_uid = static_cast<int16_t>(st.st_uid);
  out->st_gid = static_cast<int16_t>(st.st_gid);
  out->st_rdev = static_cast<uint32_t>(st.st_rdev);
  // The record holds a 32-bit size; larger files read as the largest value.
  out->st_size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
  out->st_atime_sec = static_cast<int64_t>(st.st_atim.tv_sec);
  out->st_mtime_sec = static_cast<int64_t>(st.st_mtim.tv_sec);
  out->st_ctime_sec = static_cast<int64_t>(st.st_ctim.tv_sec);
  return 0;
}
