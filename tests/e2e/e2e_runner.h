// The one runner of the real program's runs: the scripted runs on the demo
// data (the key scripts of tests/e2e/keys, whose headers give each run its
// options and settings; a run that records one, a replay of the recording,
// and what each run leaves), bare runs in scratch folders with their
// standard error and output, and the folders and data sets they play in.
// No gtest here, so the benchmarks and the scripts' small programs can use
// it too.
#pragma once
#include "tests/common/fixtures.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mbstring.h"

namespace e2e_run {

inline std::string read_file(const std::string& path, bool* exists = nullptr) {
  return fixtures::ReadFile(path, exists);
}

inline bool file_exists(const std::string& path) { return fixtures::FileExists(path); }

inline bool shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// A key script in the tests' own short form, one command a line ('#' starts
// a comment):
//   N +KEY / N -KEY             held / released from pump N on (as YELTWIN_KEYS)
//   N tap KEY [HOLD]            held for HOLD pumps (2) from N
//   every FROM TO STEP HOLD KEY taps KEY at FROM, FROM+STEP, ... below TO
//   sweep FROM TO PERIOD        holds RIGHT and LEFT by turns, PERIOD pumps each
//   quit N                      the run ends at pump N
//   repeat FROM TO PERIOD       the commands up to "end", their frames
//                               counted from FROM, FROM+PERIOD, ... below TO
// expand() turns it into YELTWIN_KEYS lines; in one pump releases come
// before presses, so a key released and pressed again gets a fresh edge only
// when a pump lies between.
struct key_script {
  long quit_after = -1;
  std::string keys;   // YELTWIN_KEYS text
  std::string error;  // the first line that could not be read
};

namespace detail {

struct key_event {
  long frame;
  bool press;
  size_t order;
  std::string key;
};

// One command of the short form, its frames moved by `offset`; false when it
// cannot be read.
inline bool parse_command(const std::string& text, long offset, std::vector<key_event>& ev, long& quit_after) {
  auto add = [&](long f, bool press, const std::string& key) { ev.push_back({f + offset, press, ev.size(), key}); };
  std::istringstream ls(text);
  std::string a, b;
  if (!(ls >> a)) return true;
  if (a == "every") {
    long from, to, step, hold;
    std::string key;
    if (!(ls >> from >> to >> step >> hold >> key) || step <= 0 || hold <= 0 || hold >= step) return false;
    for (long f = from; f < to; f += step) {
      add(f, true, key);
      add(f + hold, false, key);
    }
    return true;
  }
  if (a == "sweep") {
    long from, to, period;
    if (!(ls >> from >> to >> period) || period <= 0) return false;
    bool right = true;
    for (long f = from; f < to; f += period, right = !right) {
      add(f, true, right ? "RIGHT" : "LEFT");
      add(std::min(f + period, to), false, right ? "RIGHT" : "LEFT");
    }
    return true;
  }
  if (a == "quit") return static_cast<bool>(ls >> quit_after);
  char* end = nullptr;
  const long f = std::strtol(a.c_str(), &end, 10);
  if (end == a.c_str() || *end != '\0' || !(ls >> b)) return false;
  if (b == "tap") {
    std::string key;
    long hold = 2;
    if (!(ls >> key)) return false;
    ls >> hold;
    add(f, true, key);
    add(f + std::max(1L, hold), false, key);
    return true;
  }
  if ((b[0] != '+' && b[0] != '-') || b.size() < 2) return false;
  add(f, b[0] == '+', b.substr(1));
  return true;
}

}  // namespace detail

inline key_script expand(const std::string& text) {
  key_script out;
  std::vector<detail::key_event> ev;
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      lines.push_back(line);
    }
  }
  auto fail = [&](const std::string& line) {
    if (out.error.empty()) out.error = line.empty() ? "unclosed repeat" : line;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream ls(lines[i]);
    std::string word;
    ls >> word;
    if (word != "repeat") {
      if (word == "end" || !detail::parse_command(lines[i], 0, ev, out.quit_after)) fail(lines[i]);
      continue;
    }
    long from, to, period;
    if (!(ls >> from >> to >> period) || period <= 0) {
      fail(lines[i]);
      continue;
    }
    size_t j = i + 1;
    std::vector<std::string> block;
    for (; j < lines.size(); ++j) {
      std::istringstream bs(lines[j]);
      std::string w;
      bs >> w;
      if (w == "end") break;
      if (w == "repeat" || w == "quit") fail(lines[j]);
      block.push_back(lines[j]);
    }
    if (j == lines.size()) fail("");
    for (long c = from; c < to; c += period)
      for (const std::string& l : block)
        if (!detail::parse_command(l, c, ev, out.quit_after)) fail(l);
    i = j;
  }
  std::stable_sort(ev.begin(), ev.end(), [](const detail::key_event& x, const detail::key_event& y) {
    if (x.frame != y.frame) return x.frame < y.frame;
    return !x.press && y.press;
  });
  for (const detail::key_event& e : ev) out.keys += std::to_string(e.frame) + (e.press ? " +" : " -") + e.key + "\n";
  return out;
}

// A key script's text; "" when it cannot be read, *exists telling the two
// apart. Read with the standard streams, not the tests' reader, so that the
// scripts' small programs (scripts/e2e_keys.cpp) need no platform library.
inline std::string read_script(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  *exists = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder of the scripted runs' key scripts.
inline std::string keys_folder() { return std::string(YELTWIN_SOURCE_DIR) + "/tests/e2e/keys"; }

// One scripted run: the key script keys/NAME.txt and its expected outputs
// keys/NAME.expected. The script's first lines are its header, in which the
// run's options and settings stand:
//   # options: -s 1 -si -st -rs   the command line, once (it may be empty)
//   # settings: BGM_VOLUME=200    a settings line besides REPLAY_MODE; any number
//   # keys: ring_lv0.txt          that script's key lines come before its own
// The header ends at the first line of another form; a header line after it
// is an error, so a misplaced one is not taken for a comment.
struct run_entry {
  std::string name;    // its run folders are NAME_rec and NAME_rep
  std::string script;  // the key script's path
  std::string args;
  std::string conf;     // the settings lines, each with its line feed
  std::string keys_of;  // the path of the script whose keys come first, or ""
  std::string error;    // the first header fault, or ""
};

namespace detail {

// The header line's field name and its value, or false for another line.
inline bool header_line(const std::string& line, std::string& field, std::string& value) {
  static const char* const kFields[] = {"options", "settings", "keys"};
  if (line.compare(0, 2, "# ") != 0) return false;
  for (const char* f : kFields) {
    const std::string head = std::string("# ") + f + ":";
    if (line.compare(0, head.size(), head) != 0) continue;
    field = f;
    value = line.substr(head.size());
    const size_t first = value.find_first_not_of(' ');
    value = first == std::string::npos ? "" : value.substr(first);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
    return true;
  }
  return false;
}

}  // namespace detail

// The run of the key script `path`, from its header.
inline run_entry read_run(const std::string& path) {
  run_entry r;
  r.script = path;
  const size_t slash = path.rfind('/');
  r.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (r.name.size() > 4 && r.name.compare(r.name.size() - 4, 4, ".txt") == 0) r.name.resize(r.name.size() - 4);
  bool exists = false;
  std::istringstream in(read_script(path, &exists));
  auto fault = [&](const std::string& what) {
    if (r.error.empty()) r.error = what;
  };
  if (!exists) fault("no key script " + path);
  bool in_header = true, options = false;
  std::string line, field, value;
  while (std::getline(in, line)) {
    if (!detail::header_line(line, field, value)) {
      in_header = false;
      continue;
    }
    if (!in_header) {
      fault("a header line after the header: " + line);
    } else if (field == "options") {
      if (options) fault("options twice");
      options = true;
      r.args = value;
    } else if (field == "settings") {
      if (value.find('=') == std::string::npos)
        fault("not a settings line: " + line);
      else
        r.conf += value + "\n";
    } else if (!r.keys_of.empty()) {
      fault("keys twice");
    } else if (value.empty() || value.find('/') != std::string::npos) {
      fault("not a key script of the folder: " + line);
    } else {
      r.keys_of = path.substr(0, slash + 1) + value;
    }
  }
  if (!options) fault("no options line");
  if (!r.keys_of.empty() && r.error.empty()) {
    const run_entry other = read_run(r.keys_of);
    if (!other.error.empty())
      fault("keys of " + r.keys_of + ": " + other.error);
    else if (!other.keys_of.empty())
      fault("keys of " + r.keys_of + ", which plays the keys of another");
  }
  return r;
}

// Every key script NAME.txt of `folder`, sorted by name.
inline std::vector<run_entry> runs_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& f : fixtures::ListDir(folder))
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ".txt") == 0) names.push_back(f);
  std::vector<run_entry> runs;
  for (const std::string& f : names) runs.push_back(read_run(folder + "/" + f));
  return runs;
}

// Every scripted run of tests/e2e, found from keys_folder(); scripts/same_runs.sh
// plays the same ones (e2e_keys --runs prints them).
inline const std::vector<run_entry>& runs() {
  static const std::vector<run_entry> all = runs_in(keys_folder());
  return all;
}

// The run of that name; null when there is none.
inline const run_entry* find_run(const std::string& name) {
  for (const run_entry& r : runs())
    if (r.name == name) return &r;
  return nullptr;
}

// The key script at `path`, read alone.
inline key_script load_script_file(const std::string& path) {
  bool exists = false;
  key_script s = expand(read_script(path, &exists));
  if (!exists) s.error = "no key script " + path;
  return s;
}

// The key script keys/NAME of tests/e2e, read alone.
inline key_script load_script(const std::string& name) { return load_script_file(keys_folder() + "/" + name); }

// What the run plays: the keys of its keys: script, then its own lines.
inline key_script load_script(const run_entry& run) {
  if (!run.error.empty()) return key_script{-1, "", run.error};
  std::string text;
  if (!run.keys_of.empty()) {
    bool exists = false;
    text = read_script(run.keys_of, &exists);
    if (!exists) return key_script{-1, "", "no key script " + run.keys_of};
    if (!text.empty() && text.back() != '\n') text += "\n";
  }
  bool exists = false;
  text += read_script(run.script, &exists);
  if (!exists) return key_script{-1, "", "no key script " + run.script};
  return expand(text);
}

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

// Runs yeltwin (its options `args` already shell-quoted) headless in dir,
// its output into stdout.txt and stderr.txt there: the window closed at pump
// quit_after (never when negative), with the YELTWIN_KEYS text `keys` (none
// when empty), `env` (" NAME=VALUE" words) in its environment, and ended
// after time_limit seconds, exiting with 124, when that is positive. The
// exit code, or -1000 when it did not end normally.
inline int run_command(const std::string& dir, const std::string& args, long quit_after, const std::string& keys,
                       const std::string& env, int time_limit) {
  std::string cmd = "cd '" + dir + "' && env YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy" + env;
  if (quit_after >= 0) cmd += " YELTWIN_QUIT_AFTER=" + std::to_string(quit_after);
  if (!keys.empty()) {
    if (!fixtures::WriteFile(dir + "/keys.txt", keys)) return -1000;
    cmd += " YELTWIN_KEYS=keys.txt";
  }
  if (time_limit > 0) cmd += " timeout -k 5 " + std::to_string(time_limit);
  cmd += " '" + std::string(YELTWIN_BINARY_DIR) + "/yeltwin' " + args + " >stdout.txt 2>stderr.txt";
  const int st = std::system(cmd.c_str());
  return st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1000;
}

// Runs yeltwin headless in dir with `args`, the YELTWIN_KEYS text `keys`
// (none when empty) and the window closed at pump quit_after, its sounds
// traced and its options kept in args.txt. The exit code, or -1000 when it
// did not end normally.
inline int run(const std::string& dir, const std::string& args, long quit_after, const std::string& keys) {
  if (!fixtures::WriteFile(dir + "/args.txt", args + "\n")) return -1000;
  return run_command(dir, args, quit_after, keys, std::string(" YELTWIN_SOUND_TRACE=") + sound_trace_name(), 0);
}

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

// What a bare run printed and how it ended.
struct run_result {
  int exit_code = -1000;
  std::string err;  // standard error, converted to CP932 like the literals
  std::string out;
};

// Runs yeltwin with `args` (already shell-quoted) in dir, its resource
// settings those of ensure_resource_settings unless it has its own, no sound
// trace; with the key script `keys` when it is not empty. With a time limit
// (seconds), a run still going then is ended and exits with 124. Its output
// files are taken into the result and removed.
inline run_result run_bare(const std::string& dir, const std::string& args, long quit_after = 200,
                           const std::string& keys = "", int time_limit = 0) {
  ensure_resource_settings(dir);
  run_result r;
  r.exit_code = run_command(dir, args, quit_after, keys, "", time_limit);
  r.err = platform_utf8_to_cp932(read_file(dir + "/stderr.txt"));
  r.out = read_file(dir + "/stdout.txt");
  ::unlink((dir + "/stderr.txt").c_str());
  ::unlink((dir + "/stdout.txt").c_str());
  return r;
}

// What a run leaves that a replay must give again.
struct outcome {
  std::string dir;  // the run folder
  int exit_code = -1000;
  std::vector<std::string> shots;  // ScreenShot/ names
  std::vector<std::string> shot_bytes;
  std::string score_log;  // ScoreLog/score_log00000.csv
  std::string core_log;
  std::string stderr_text;
  std::string recording;       // InputData/inputdata00000.dat, when recorded
  std::string clear_log;       // ClearLog/ClearLog00000.log, after an all clear
  bool clear_picture = false;  // ClearLog/ClearLog00000.png beside it
  std::string sound_trace;
};

inline outcome collect(const std::string& dir, int exit_code) {
  outcome o;
  o.dir = dir;
  o.exit_code = exit_code;
  o.shots = fixtures::ListDir(dir + "/ScreenShot");
  for (const std::string& s : o.shots) o.shot_bytes.push_back(read_file(dir + "/ScreenShot/" + s));
  o.score_log = read_file(dir + "/ScoreLog/score_log00000.csv");
  o.core_log = read_file(dir + "/nimb_core.log");
  o.stderr_text = read_file(dir + "/stderr.txt");
  o.recording = read_file(dir + "/InputData/inputdata00000.dat");
  o.clear_log = read_file(dir + "/ClearLog/ClearLog00000.log");
  read_file(dir + "/ClearLog/ClearLog00000.png", &o.clear_picture);
  o.sound_trace = read_file(dir + "/" + sound_trace_name());
  return o;
}

// Plays `script` with `args` while recording (REPLAY_MODE 1); `conf` adds
// lines to NimbConf.cnf.
inline outcome record(const std::string& name, const std::string& args, const key_script& script,
                      const std::string& conf = "") {
  const std::string dir = run_dir(name, "REPLAY_MODE=1\n" + conf);
  if (dir.empty()) return outcome{};
  return collect(dir, run(dir, args, script.quit_after, script.keys));
}

// Replays `recording` (REPLAY_MODE 2) for quit_after pumps. The recording
// starts with the game: `keys` (YELTWIN_KEYS text) play the title before it.
inline outcome replay(const std::string& name, const std::string& args, const std::string& recording, long quit_after,
                      const std::string& keys = "", const std::string& conf = "") {
  const std::string dir = run_dir(name, "REPLAY_MODE=2\n" + conf);
  if (dir.empty() || !fixtures::WriteFile(dir + "/inputdata.dat", recording)) return outcome{};
  return collect(dir, run(dir, args, quit_after, keys));
}

// The rows of a score log, split at commas.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream ls(line);
    while (std::getline(ls, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

}  // namespace e2e_run
