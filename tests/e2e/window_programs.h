// Whole-program runs outside headless mode: the program started with an
// environment of the test's choosing, its end waited for with a limit, its
// child processes, and an X server of the test's own (Xvfb) with the
// windows it shows.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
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

#include "e2e_runner.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// An X server of the test's own, on the first free display number.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes clients.
    std::string number;
    const auto start = clock_type::now();
    while (pid_ > 0 && seconds_since(start) < 20) {
      pollfd p = {fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      if (c == '\n') {
        display_ = ":" + number;
        break;
      }
      number += c;
    }
    close(fds[0]);
    if (display_.empty()) stop();
  }
  ~XServer() { stop(SIGTERM); }
  // ":N", or "" when the server did not start.
  const std::string& display() const { return display_; }
  // Ends the server at once, as a crash or a killed session does.
  void kill_now() { stop(SIGKILL); }

 private:
  void stop(int sig = SIGTERM) {
    if (pid_ > 0) {
      kill(pid_, sig);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string display_;
};

// The window's WM_NAME as its bytes (SDL's box sets it as UTF-8 text).
inline std::string window_name(Display* d, Window w) {
  XTextProperty p{};
  std::string name;
  if (XGetWMName(d, w, &p) && p.value) {
    name.assign(reinterpret_cast<const char*>(p.value), p.nitems);
    XFree(p.value);
  }
  return name;
}

// A window may go between the query of the tree and the look at it.
inline int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The names of the windows shown on the display, at any depth.
inline void shown_names(Display* d, Window w, std::vector<std::string>& out) {
  Window root, parent, *kids = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable) {
      const std::string name = window_name(d, kids[i]);
      if (!name.empty()) out.push_back(name);
      shown_names(d, kids[i], out);
    }
  }
  if (kids) XFree(kids);
}

inline bool shows(Display* d, const std::string& name) {
  std::vector<std::string> names;
  shown_names(d, DefaultRootWindow(d), names);
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

}  // namespace window_run
