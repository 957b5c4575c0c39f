// The folders the real program plays in: scratch folders under the build,
// the demo data generated once for all runs, run folders linked to it, data
// sets of their own, and the files a run finds and leaves there. No gtest
// here, so the benchmarks can use it too.
#pragma once
#include "tests/common/fixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace e2e_run {

// Shorthands of the runs' tests: a whole file ("" when it cannot be read,
// *exists telling the two apart), whether a path exists, a shell command
// that succeeded.
inline std::string read_file(const std::string& path, bool* exists = nullptr) {
  return fixtures::ReadFile(path, exists);
}

inline bool file_exists(const std::string& path) { return fixtures::FileExists(path); }

inline bool shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// The data generator of this build.
inline std::string datagen_path() { return std::string(YELTWIN_BINARY_DIR) + "/tools/yeltwin_datagen"; }

// A fresh, empty folder `name` under the build's test_scratch; "" when it
// cannot be made.
inline std::string scratch_folder(const std::string& name) {
  return fixtures::FreshDir(std::string(YELTWIN_BINARY_DIR) + "/test_scratch/" + name);
}

// The fresh folder `dir` with a link to the resources of the data set in
// `data` and `conf` as NimbConf.cnf; "" when either is missing or it cannot
// be set up.
inline std::string sharing_data(const std::string& dir, const std::string& data, const std::string& conf) {
  if (dir.empty() || data.empty() || !shell("ln -s '" + data + "/resources' '" + dir + "/resources'") ||
      !fixtures::WriteFile(dir + "/NimbConf.cnf", conf))
    return "";
  return dir;
}

// The demo data, generated once for all runs of this build: the folder holds
// "resources", which every run folder links to.
inline std::string demo_data() {
  const std::string base = std::string(YELTWIN_BINARY_DIR) + "/test_scratch";
  const std::string dir = base + "/e2e_data";
  const std::string gen = datagen_path();
  const std::string stamp = "/resources/Win/RES.cnf";
  // Data older than the generator are made again.
  auto fresh = [&] {
    struct stat d, g;
    return ::stat((dir + stamp).c_str(), &d) == 0 && ::stat(gen.c_str(), &g) == 0 && d.st_mtime >= g.st_mtime;
  };
  if (fresh()) return dir;
  // Another test program may generate them at the same time: build aside and
  // rename, which only one of them wins.
  const std::string mine = dir + "." + std::to_string(::getpid());
  if (!shell("mkdir -p '" + base + "' && rm -rf '" + mine + "' && '" + gen + "' '" + mine + "' >/dev/null 2>&1"))
    return "";
  if (!fresh()) {
    const std::string old = mine + ".old";
    const bool moved = std::rename(dir.c_str(), old.c_str()) == 0;
    if (std::rename(mine.c_str(), dir.c_str()) != 0) fixtures::RemoveTree(mine);
    if (moved) fixtures::RemoveTree(old);
  } else {
    fixtures::RemoveTree(mine);
  }
  return file_exists(dir + stamp) ? dir : "";
}

// Where the run `name` plays.
inline std::string run_folder(const std::string& name) {
  return std::string(YELTWIN_BINARY_DIR) + "/test_scratch/e2e_" + name;
}

// A fresh, empty run folder `name` (run_folder); "" when it cannot be made.
inline std::string empty_run_dir(const std::string& name) { return scratch_folder("e2e_" + name); }

// A fresh run folder with the demo data and `conf` as NimbConf.cnf.
inline std::string run_dir(const std::string& name, const std::string& conf) {
  const std::string data = demo_data();
  if (data.empty()) return "";
  return sharing_data(empty_run_dir(name), data, conf);
}

// A fresh folder, run_folder(name), holding a data set of its own,
// generated; "" when it cannot be made.
inline std::string generated_data(const std::string& name) {
  const std::string dir = empty_run_dir(name);
  if (dir.empty() || !shell("'" + datagen_path() + "' '" + dir + "' > /dev/null")) return "";
  return dir;
}

// A fresh run folder with the demo data's resource settings and links to
// its stage-1 files but the sheet "st1/SPBG_ST1.bmp"; "" when it cannot be
// made.
inline std::string folder_without_the_sheet(const std::string& name) {
  const std::string dir = empty_run_dir(name);
  const std::string data = demo_data();
  if (dir.empty() || data.empty()) return "";
  const std::string win = data + "/resources/Win";
  return shell("mkdir -p '" + dir + "/resources/Win/st1' && cp '" + win + "/RES.cnf' '" + win + "/RES_XVI.cnf' '" +
               dir + "/resources/Win/' && cd '" + dir + "/resources/Win/st1' && for f in '" + win +
               "/st1'/*; do [ \"$(basename \"$f\")\" = SPBG_ST1.bmp ] || ln -s \"$f\" .; done")
             ? dir
             : "";
}

// The sound trace each run writes in its folder.
inline const char* sound_trace_name() { return "sound_trace.txt"; }

// Gives dir empty resource settings unless it has its own (no music, no
// sound effects), and links to the pictures and maps of the generated data
// set in the build's game folder, which the scenes load.
inline void ensure_resource_settings(const std::string& dir) {
  if (!shell("mkdir -p '" + dir + "/resources/Win'")) return;
  for (const char* name : {"/resources/Win/RES.cnf", "/resources/Win/RES_XVI.cnf"}) {
    if (!file_exists(dir + name)) fixtures::WriteFile(dir + name, "");
  }
  const std::string data = std::string(YELTWIN_BINARY_DIR) + "/game/resources/Win";
  const std::string link = "cd '" + dir + "/resources/Win' && for d in '" + data +
                           "'/*/; do [ -e \"$(basename \"$d\")\" ] || ln -s \"${d%/}\" .; done";
  if (file_exists(data)) (void)std::system(link.c_str());
}

}  // namespace e2e_run
