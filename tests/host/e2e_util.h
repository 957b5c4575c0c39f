// Runs the real program in a scratch folder and reads what it leaves: the
// runs of tests/e2e/e2e_runner.h in folders named for the host tests.
#pragma once
#include <cstdlib>
#include <string>

#include "tests/common/fixtures.h"
#include "tests/e2e/e2e_runner.h"

namespace e2e {

using e2e_run::datagen_path;
using e2e_run::ensure_resource_settings;
using e2e_run::file_exists;
using e2e_run::read_file;
using e2e_run::run_result;

inline void write_file(const std::string& path, const std::string& bytes) { fixtures::WriteFile(path, bytes); }

// A fresh, empty folder under the build folder.
inline std::string scratch_dir(const std::string& name) { return e2e_run::scratch_folder("host_" + name); }

// A fresh folder `name` holding a data set of its own, generated; "" when it
// cannot be made.
inline std::string generated_data(const std::string& name) {
  const std::string dir = scratch_dir(name);
  if (dir.empty() || !e2e_run::shell("'" + datagen_path() + "' '" + dir + "' > /dev/null")) return "";
  return dir;
}

// A fresh run folder `name` whose resources are a link to those of `data`,
// with `conf` as its settings file; "" when it cannot be made.
inline std::string run_folder_sharing(const std::string& data, const std::string& name, const std::string& conf) {
  return e2e_run::sharing_data(scratch_dir(name), data, conf);
}

// A bare run (e2e_run::run_bare) of yeltwin in dir.
inline run_result run(const std::string& dir, const std::string& args, long quit_after = 200,
                      const std::string& keys = "", int time_limit = 0) {
  return e2e_run::run_bare(dir, args, quit_after, keys, time_limit);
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
