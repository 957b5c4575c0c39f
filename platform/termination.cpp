// The termination signals: a handler that raises a flag and writes one byte
// into a wake-up pipe (both async-signal-safe), and the wait for a child
// process that such a signal ends.
#include "platform/termination.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// How often the wait for a child looks whether it has ended.
constexpr int kChildCheckMs = 10;

// The first termination signal that came while caught; 0 before.
volatile sig_atomic_t g_requested = 0;
// The wake-up pipe; -1 while there is none.
volatile sig_atomic_t g_wake_write = -1;
int g_wake_read = -1;

int g_depth = 0;
struct sigaction g_previous[kSignalCount];
bool g_caught[kSignalCount];

void on_termination(int sig) {
  const int saved = errno;
  if (g_requested == 0) g_requested = sig;
  const int fd = g_wake_write;
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe wakes its reader all the same.
    const ssize_t n = write(fd, &byte, 1);
    (void)n;
  }
  errno = saved;
}

void make_wake_pipe() {
  if (g_wake_read >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_wake_read = fds[0];
  g_wake_write = fds[1];
}

void drain_wake_pipe() {
  char buf[64];
  if (g_wake_read >= 0)
    while (read(g_wake_read, buf, sizeof buf) > 0) {
    }
}

// A signal the program was started with ignored (nohup, a background job)
// stays ignored.
bool ignored(int sig) {
  struct sigaction now {};
  return sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// True once the child has ended and been reaped.
bool reaped(pid_t pid) {
  int status = 0;
  pid_t r;
  do r = waitpid(pid, &status, WNOHANG);
  while (r < 0 && errno == EINTR);
  return r == pid || (r < 0 && errno == ECHILD);
}

void reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

pid_t spawn_in_own_group(const char* path, char* const argv[]) {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return -1;
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int i = 0; i < kSignalCount; ++i)
    if (g_caught[i]) sigaddset(&defaults, kSignals[i]);
  // Its own group: the terminal's Ctrl+C reaches this process alone, and
  // the group ends the child's own children with it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  pid_t pid = -1;
  const int err = posix_spawn(&pid, path, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  return err == 0 ? pid : -1;
}

}  // namespace

void platform_catch_termination() {
  if (g_depth++ > 0) return;
  make_wake_pipe();
  struct sigaction sa {};
  sa.sa_handler = on_termination;
  sigemptyset(&sa.sa_mask);
  // Reads and writes of the game go on across a signal.
  sa.sa_flags = SA_RESTART;
  for (int i = 0; i < kSignalCount; ++i) {
    g_caught[i] = !ignored(kSignals[i]) && sigaction(kSignals[i], &sa, &g_previous[i]) == 0;
  }
}

void platform_release_termination() {
  if (g_depth == 0 || --g_depth > 0) return;
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_caught[i]) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_caught[i] = false;
  }
}

bool platform_termination_requested() { return g_requested != 0; }

int platform_termination_signal() { return g_requested; }

void platform_end_by_termination_signal() {
  const int sig = g_requested;
  if (sig == 0) return;
  std::fflush(nullptr);
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  // Not reached unless the signal is held off elsewhere: the shell's code
  // for it all the same.
  _exit(128 + sig);
}

void platform_reset_termination() {
  drain_wake_pipe();
  g_requested = 0;
}

platform_child_end platform_run_child_until_termination(const char* path, char* const argv[]) {
  platform_catch_termination();
  platform_child_end end = CHILD_NOT_STARTED;
  const pid_t pid = g_requested ? -1 : spawn_in_own_group(path, argv);
  if (pid > 0) {
    end = CHILD_EXITED;
    while (!reaped(pid)) {
      if (g_requested) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);  // in case the group was not made
        reap(pid);
        end = CHILD_TERMINATED;
        break;
      }
      // The wake-up pipe ends the wait at once; its end by itself is seen
      // at the next look.
      pollfd wake = {g_wake_read, POLLIN, 0};
      poll(&wake, g_wake_read >= 0 ? 1 : 0, kChildCheckMs);
    }
  }
  platform_release_termination();
  return end;
}
