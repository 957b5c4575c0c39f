// Whole-program runs started by hand: the program started with an
// environment of the caller's choosing, its end waited for with a limit,
// waits for a condition, its child processes and a runtime folder of its
// own. No gtest and no X11 here, so the benchmarks can use it too.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace window_run {

using clock_type = std::chrono::steady_clock;

inline double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// This test program's environment without what makes a run headless or
// picks its display, sound or runtime folder, and with `extra` added.
inline std::vector<std::string> run_environment(const std::vector<std::string>& extra) {
  static const char* const kDropped[] = {"YELTWIN_", "SDL_", "DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    bool dropped = false;
    for (const char* d : kDropped) dropped = dropped || var.compare(0, std::strlen(d), d) == 0;
    if (!dropped) env.push_back(var);
  }
  // The video and X libraries SDL loads keep allocations past exit from
  // modules already unloaded, which no suppression can name; a sanitizer
  // build checks the game's own leaks in its headless runs instead.
  bool asan_options = false;
  for (std::string& var : env) {
    if (var.compare(0, 13, "ASAN_OPTIONS=") != 0) continue;
    var += ":detect_leaks=0";
    asan_options = true;
  }
  if (!asan_options) env.push_back("ASAN_OPTIONS=detect_leaks=0");
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

inline std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (std::string& s : v) out.push_back(&s[0]);
  out.push_back(nullptr);
  return out;
}

// Starts the program in dir with `args` and `env`, its output into
// stdout.txt and stderr.txt there; its pid, or -1.
inline pid_t start_program(const std::string& dir, std::vector<std::string> args, std::vector<std::string> env) {
  args.insert(args.begin(), std::string(YELTWIN_BINARY_DIR) + "/yeltwin");
  std::vector<char*> argv = c_strings(args), envp = c_strings(env);
  const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(dir.c_str()) != 0 || o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The exit code once the program has ended, 128 + the signal's number when
// a signal ended it (as a shell shows it); -1 while it runs, -3 when it has
// been waited for already.
inline int poll_exit(pid_t pid) {
  int status = 0;
  const pid_t r = waitpid(pid, &status, WNOHANG);
  if (r == 0) return -1;
  if (r != pid) return -3;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits at most `limit` seconds; the exit code, or -1 (the program is then
// killed) when it was still running.
inline int wait_exit(pid_t pid, double limit) {
  const auto start = clock_type::now();
  while (seconds_since(start) < limit) {
    const int code = poll_exit(pid);
    if (code != -1) return code;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// Waits at most `limit` seconds for `ready`; false when it never held.
template <typename F>
bool wait_until(double limit, F ready) {
  const auto start = clock_type::now();
  while (seconds_since(start) < limit) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Waits at most `limit` seconds for `ready`; false when it never held or
// the program ended first.
template <typename F>
bool wait_for(pid_t pid, double limit, F ready) {
  bool held = false;
  wait_until(limit, [&] {
    held = ready();
    return held || poll_exit(pid) != -1;
  });
  return held;
}

// Kills the program at the end of a case that stopped half-way.
struct program_guard {
  pid_t pid;
  ~program_guard() {
    if (pid > 0 && poll_exit(pid) == -1) wait_exit(pid, 0);
  }
};

inline std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (long p; in >> p;) out.push_back(pid_t(p));
  return out;
}

// A private runtime folder, so that SDL's Wayland attempt finds nothing
// and says nothing.
inline std::string runtime_folder(const std::string& dir) {
  const std::string xdg = dir + "/xdg";
  return ::mkdir(xdg.c_str(), 0700) == 0 ? xdg : "";
}

}  // namespace window_run
