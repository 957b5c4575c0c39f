// The scripted runs of tests/e2e for the scripts that play them, read as the
// tests read them (tests/e2e/scripted_runs.h): the runs found in
// tests/e2e/keys with their options and settings, and a run's key script as
// YELTWIN_KEYS lines.
//   e2e_keys --runs         prints NAME|OPTIONS|SETTINGS a run a line, the
//                           settings lines joined by ";"
//   e2e_keys RUN OUT        writes the run's YELTWIN_KEYS lines to OUT,
//                           prints its quit pump (-1: none)
//   e2e_keys FILE OUT       the same for a key script in the short form at
//                           the path FILE (a name with a '/'), with or
//                           without a header
// Exit 1 when a run's key script cannot be read.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/scripted_runs.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--runs") {
    int status = 0;
    for (const e2e_run::run_entry& r : e2e_run::runs()) {
      if (!r.error.empty()) {
        std::fprintf(stderr, "e2e_keys: %s: %s\n", r.script.c_str(), r.error.c_str());
        status = 1;
        continue;
      }
      std::string conf = r.conf;
      while (!conf.empty() && conf.back() == '\n') conf.pop_back();
      for (char& c : conf)
        if (c == '\n') c = ';';
      std::printf("%s|%s|%s\n", r.name.c_str(), r.args.c_str(), conf.c_str());
    }
    return status;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_keys --runs | e2e_keys RUN OUT | e2e_keys FILE OUT\n");
    return 1;
  }
  const std::string name = argv[1];
  e2e_run::run_entry file_run;
  const e2e_run::run_entry* run = nullptr;
  if (name.find('/') != std::string::npos) {
    // A script with no header is its own lines alone.
    file_run = e2e_run::read_run(name, false);
    run = &file_run;
  } else {
    run = e2e_run::find_run(name);
  }
  if (!run) {
    std::fprintf(stderr, "e2e_keys: no run %s in %s\n", argv[1], e2e_run::keys_folder().c_str());
    return 1;
  }
  const e2e_run::key_script s = e2e_run::load_script(*run);
  if (!s.error.empty()) {
    std::fprintf(stderr, "e2e_keys: %s: %s\n", run->script.c_str(), s.error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << s.keys;
  if (!out.flush()) {
    std::fprintf(stderr, "e2e_keys: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%ld\n", s.quit_after);
  return 0;
}
