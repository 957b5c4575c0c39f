// Helpers shared by the tests and the benchmarks: scratch folders, whole-file
// reads and writes, and small BMP pictures written on the fly. No gtest here,
// so the benchmarks can use them too.
#pragma once
// files.h first: its stat record must come before <sys/stat.h>.
#include "platform/files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tools/bmp_writer.h"

namespace fixtures {

// The whole file; "" when it cannot be opened. *exists tells the two apart.
inline std::string ReadFile(const std::string& path, bool* exists = nullptr) {
  std::string text;
  FILE* f = plat_fopen(path.c_str(), "rb");
  if (exists != nullptr) *exists = f != nullptr;
  if (f == nullptr) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// Replaces the file with `bytes`. True when all of them reached it.
inline bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = plat_fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return (std::fclose(f) == 0) && ok;
}

// True when something is at path (a link: when what it points to is).
inline bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// The folder at path, emptied or made (with the folders above it); "" when
// it cannot be.
inline std::string FreshDir(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  return !ec && std::filesystem::create_directories(path, ec) ? path : std::string();
}

// A fresh folder /tmp/yeltwin_<tag>_XXXXXX, or "" when none could be made.
inline std::string MakeScratchDir(const std::string& tag) {
  std::string templ = "/tmp/yeltwin_" + tag + "_XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  const char* dir = mkdtemp(buf.data());
  return dir != nullptr ? std::string(dir) : std::string();
}

// Removes the folder and everything below it; nothing when it is "".
inline void RemoveTree(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// The names in the folder but "." entries, sorted.
inline std::vector<std::string> ListDir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes an uncompressed 24-bit bottom-up BMP whose pixel (x, y) is
// pixel(x, y) as 0xRRGGBB. True on success.
inline bool WriteBmp(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
  bmp::Layout s;
  s.width = w;
  s.height = h;
  const size_t stride = bmp::row_bytes(w, 24);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = pixel(x, y);
      s.bits.push_back(uint8_t(c));
      s.bits.push_back(uint8_t(c >> 8));
      s.bits.push_back(uint8_t(c >> 16));
    }
    s.bits.resize(s.bits.size() + stride - size_t(w) * 3, 0);
  }
  const std::vector<uint8_t> bytes = bmp::file_bytes(s);
  return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Runs body in a child process and waits for it at most `seconds`: body's
// result (0 to 255), 128 + the signal that ended the child, or -1 when it
// had not ended in time (it is then killed). For code that might hang.
inline int ExitCodeWithin(int seconds, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -2;
  if (child == 0) std::_Exit(body());
  for (long waited_ms = 0;; waited_ms += 10) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (waited_ms >= seconds * 1000L) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    usleep(10000);
  }
}

// True while the process lives (a zombie, ended and not yet waited for,
// does not).
inline bool ProcessAlive(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t paren = stat.rfind(')');
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}

}  // namespace fixtures
