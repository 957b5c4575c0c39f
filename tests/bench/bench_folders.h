// The tests' folder names for the benchmarks that run the whole program:
// the benchmark program is built without them, so they come from this
// file's path and the program's own. Include before the tests' runner.
#pragma once
#include <unistd.h>

#include <climits>
#include <string>

#ifndef YELTWIN_SOURCE_DIR
namespace {
const char* bench_source_dir() {
  static const std::string dir = [] {
    std::string f = __FILE__;
    return f.substr(0, f.rfind("/tests/bench/"));
  }();
  return dir.c_str();
}
const char* bench_binary_dir() {
  static const std::string dir = [] {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    return exe.substr(0, exe.rfind("/tests/"));
  }();
  return dir.c_str();
}
}  // namespace
#define YELTWIN_SOURCE_DIR bench_source_dir()
#define YELTWIN_BINARY_DIR bench_binary_dir()
#endif
