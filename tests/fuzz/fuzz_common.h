// What every fuzz target shares: a headless platform, a private working
// folder, and files written from the fuzzer's bytes.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/logfile.h"

namespace fuzz {

// Headless platform and a fresh working folder of this process, in memory
// where the system has /dev/shm (a disk file system writes a rewritten file
// back at each close, which would bound the speed); call once from
// LLVMFuzzerInitialize. The folder is removed at exit.
inline std::string& work_dir() {
  static std::string dir;
  return dir;
}
inline void remove_work_dir() {
  if (!work_dir().empty() && chdir("/") == 0) std::system(("rm -rf '" + work_dir() + "'").c_str());
}
// The fuzzer reads its corpus and writes its findings after this, so the
// relative paths among its arguments are made absolute first.
inline void absolute_arguments(int* argc, char*** argv) {
  static std::vector<std::string> kept;
  char cwd[4096];
  if (!argc || !argv || !getcwd(cwd, sizeof cwd)) return;
  kept.reserve(size_t(*argc));
  for (int i = 1; i < *argc; ++i) {
    std::string a = (*argv)[i];
    size_t at = 0;
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="})
      if (a.compare(0, std::strlen(flag), flag) == 0) at = std::strlen(flag);
    if ((at == 0 && a[0] == '-') || a.size() == at || a[at] == '/') continue;
    kept.push_back(a.substr(0, at) + cwd + "/" + a.substr(at));
    (*argv)[i] = &kept.back()[0];
  }
}
inline void start(int* argc, char*** argv) {
  absolute_arguments(argc, argv);
  setenv("YELTWIN_HEADLESS", "1", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  char shm[] = "/dev/shm/yeltwin_fuzz_XXXXXX";
  char tmp[] = "/tmp/yeltwin_fuzz_XXXXXX";
  const char* dir = mkdtemp(shm);
  if (!dir) dir = mkdtemp(tmp);
  if (!dir || chdir(dir) != 0) abort();
  work_dir() = dir;
  std::atexit(remove_work_dir);
}

inline void write_file(const char* path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) abort();
  if (size && std::fwrite(data, 1, size, f) != size) abort();
  if (std::fclose(f) != 0) abort();
}

// A NUL-terminated copy of the bytes.
inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Takes the first byte (0 when there is none).
inline uint8_t take(const uint8_t*& data, size_t& size) {
  if (!size) return 0;
  --size;
  return *data++;
}

// The info and error logs of the class library, written to one file that
// each run starts afresh; installed while the object lives.
class Logs {
 public:
  Logs() {
    log_.SetFileName("fuzz.log");
    log_.SetLevel(LOG_LEVEL_DEBUG);
    SetLogFile(&log_);
    SetErrorLogFile(&log_);
  }
  ~Logs() {
    SetLogFile(nullptr);
    SetErrorLogFile(nullptr);
    log_.Close();
  }

 private:
  CLogFile log_;
};

// A finding that is a wrong result rather than a crash.
inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace fuzz
