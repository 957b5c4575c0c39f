// Whole-program runs outside headless mode: those of programs.h, and an X
// server of the test's own (Xvfb) with the windows it shows.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e_runner.h"
#include "programs.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace window_run {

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
