// Runs the real program in a scratch folder and reads what it leaves.
#pragma once
#include "tests/common/fixtures.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mbstring.h"

namespace e2e {

inline std::string read_file(const std::string& path, bool* exists = nullptr) {
  return fixtures::ReadFile(path, exists);
}

inline void write_file(const std::string& path, const std::string& bytes) { fixtures::WriteFile(path, bytes); }

inline bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A fresh, empty folder under the build folder.
inline std::string scratch_dir(const std::string& name) {
  std::string dir = std::string(YELTWIN_BINARY_DIR) + "/test_scratch/host_" + name;
  std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) return "";
  return dir;
}

// The data generator of this build.
inline std::string datagen_path() { return std::string(YELTWIN_BINARY_DIR) + "/tools/yeltwin_datagen"; }

// A fresh folder `name` holding a data set of its own, generated; "" when it
// cannot be made.
inline std::string generated_data(const std::string& name) {
  const std::string dir = scratch_dir(name);
  if (dir.empty() || std::system(("'" + datagen_path() + "' '" + dir + "' > /dev/null").c_str()) != 0) return "";
  return dir;
}

// A fresh run folder `name` whose resources are a link to those of `data`,
// with `conf` as its settings file; "" when it cannot be made.
inline std::string run_folder_sharing(const std::string& data, const std::string& name, const std::string& conf) {
  const std::string dir = scratch_dir(name);
  if (dir.empty() || std::system(("ln -s '" + data + "/resources' '" + dir + "/resources'").c_str()) != 0) return "";
  write_file(dir + "/NimbConf.cnf", conf);
  return dir;
}

struct run_result {
  int exit_code = -1000;
  std::string err;  // standard error, converted to CP932 like the literals
  std::string out;
};

// Gives dir empty resource settings unless it has its own (no music, no
// sound effects), and links to the pictures and maps of the generated data
// set in the build's game folder, which the scenes load.
inline void ensure_resource_settings(const std::string& dir) {
  if (std::system(("mkdir -p '" + dir + "/resources/Win'").c_str()) != 0) return;
  for (const char* name : {"/resources/Win/RES.cnf", "/resources/Win/RES_XVI.cnf"}) {
    if (!file_exists(dir + name)) write_file(dir + name, "");
  }
  const std::string data = std::string(YELTWIN_BINARY_DIR) + "/game/resources/Win";
  const std::string link = "cd '" + dir + "/resources/Win' && for d in '" + data +
                           "'/*/; do [ -e \"$(basename \"$d\")\" ] || ln -s \"${d%/}\" .; done";
  if (file_exists(data)) (void)std::system(link.c_str());
}

// Runs yeltwin with `args` (already shell-quoted) in dir; with the key
// script `keys` when it is not empty. With a time limit (seconds), a run
// still going then is ended and exits with 124.
inline run_result run(const std::string& dir, const std::string& args, long quit_after = 200,
                      const std::string& keys = "", int time_limit = 0) {
  ensure_resource_settings(dir);
  std::string cmd = "cd '" + dir + "' && env YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
  if (quit_after >= 0) cmd += " YELTWIN_QUIT_AFTER=" + std::to_string(quit_after);
  if (!keys.empty()) {
    write_file(dir + "/keys.txt", keys);
    cmd += " YELTWIN_KEYS=keys.txt";
  }
  if (time_limit > 0) cmd += " timeout -k 5 " + std::to_string(time_limit);
  cmd += " '" + std::string(YELTWIN_BINARY_DIR) + "/yeltwin' " + args + " >stdout.txt 2>stderr.txt";
  run_result r;
  int st = std::system(cmd.c_str());
  if (st != -1 && WIFEXITED(st)) r.exit_code = WEXITSTATUS(st);
  r.err = platform_utf8_to_cp932(read_file(dir + "/stderr.txt"));
  r.out = read_file(dir + "/stdout.txt");
  ::unlink((dir + "/stderr.txt").c_str());
  ::unlink((dir + "/stdout.txt").c_str());
  return r;
}

// A fresh folder with the demo data set's resource settings and links to
// its stage-1 files but the sheet "st1/SPBG_ST1.bmp"; "" when it cannot be
// made.
inline std::string folder_without_the_sheet(const std::string& name) {
  const std::string dir = scratch_dir(name);
  const std::string data = std::string(YELTWIN_BINARY_DIR) + "/game/resources/Win";
  const std::string st1 = data + "/st1";
  const std::string cmd = "mkdir -p '" + dir + "/resources/Win/st1' && cp '" + data + "/RES.cnf' '" + data +
                          "/RES_XVI.cnf' '" + dir + "/resources/Win/' && cd '" + dir +
                          "/resources/Win/st1' && for f in '" + st1 +
                          "'/*; do [ \"$(basename \"$f\")\" = SPBG_ST1.bmp ] || ln -s \"$f\" .; done";
  if (dir.empty() || std::system(cmd.c_str()) != 0) return "";
  return dir;
}

}  // namespace e2e
