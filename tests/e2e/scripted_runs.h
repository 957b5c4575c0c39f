// The scripted runs on the demo data: the key scripts of tests/e2e/keys,
// whose headers give each run its options and settings, and the keys each
// run plays (expected_outputs.h reads what each must give, NAME.expected).
// No gtest here, so the scripts' small programs can use it too.
#pragma once
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "key_scripts.h"

namespace e2e_run {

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

// The run of the key script `path`, from its header; without an options
// line it is a fault unless options_required is false.
inline run_entry read_run(const std::string& path, bool options_required = true) {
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
  if (!options && options_required) fault("no options line");
  if (!r.keys_of.empty() && r.error.empty()) {
    const run_entry other = read_run(r.keys_of);
    if (!other.error.empty())
      fault("keys of " + r.keys_of + ": " + other.error);
    else if (!other.keys_of.empty())
      fault("keys of " + r.keys_of + ", which plays the keys of another");
  }
  return r;
}

// Every key script NAME.txt of `folder` (hidden names aside), sorted by name.
inline std::vector<run_entry> runs_in(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string f = e.path().filename().string();
    if (f[0] != '.' && f.size() > 4 && f.compare(f.size() - 4, 4, ".txt") == 0) names.push_back(f);
  }
  std::sort(names.begin(), names.end());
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

}  // namespace e2e_run
