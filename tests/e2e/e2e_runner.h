// The one runner of the real program's runs: headless runs in a run folder
// with a key script, bare runs in scratch folders with their standard error
// and output, a run that records and a replay of the recording, and what
// each run leaves. It includes what its users need besides: the key scripts
// and the scripted runs (scripted_runs.h) and the folders (run_folders.h).
// No gtest here, so the benchmarks and the scripts' small programs can use
// it too.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "key_scripts.h"
#include "platform/mbstring.h"
#include "run_folders.h"
#include "scripted_runs.h"

namespace e2e_run {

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
// traced and its options kept in args.txt; with a time limit (seconds) as
// run_command's. The exit code, or -1000 when it did not end normally.
inline int run(const std::string& dir, const std::string& args, long quit_after, const std::string& keys,
               int time_limit = 0) {
  if (!fixtures::WriteFile(dir + "/args.txt", args + "\n")) return -1000;
  return run_command(dir, args, quit_after, keys, std::string(" YELTWIN_SOUND_TRACE=") + sound_trace_name(),
                     time_limit);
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
