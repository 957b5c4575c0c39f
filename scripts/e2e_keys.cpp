// Turns a key script of tests/e2e/keys (the tests' short form) into
// YELTWIN_KEYS lines, with the runner the scripted runs use, and lists the
// scripted runs.
//   e2e_keys SCRIPT OUT     writes the lines to OUT, prints the quit pump
//   e2e_keys --runs         prints NAME|SCRIPT|OPTIONS|SETTINGS a run a line,
//                           the settings lines joined by ";"
// Exit 1 when the script cannot be read.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/e2e_runner.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--runs") {
    for (const e2e_run::run_entry& r : e2e_run::runs()) {
      std::string conf = r.conf;
      while (!conf.empty() && conf.back() == '\n') conf.pop_back();
      for (char& c : conf)
        if (c == '\n') c = ';';
      std::printf("%s|%s|%s|%s\n", r.name.c_str(), r.script.c_str(), r.args.c_str(), conf.c_str());
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_keys SCRIPT OUT | e2e_keys --runs\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "e2e_keys: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const e2e_run::key_script s = e2e_run::expand(text);
  if (!s.error.empty()) {
    std::fprintf(stderr, "e2e_keys: %s: bad line \"%s\"\n", argv[1], s.error.c_str());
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
