// The watch on the X display: Xlib's I/O error handler and, where Xlib has
// it (1.7 and later), the exit handler that lets the game go on past the
// loss. Xlib is reached through the copy SDL loaded, by dlsym: the game
// links no X library of its own.
#include "platform/display_watch.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace {

using io_handler = int (*)(Display*);
using exit_handler = void (*)(Display*, void*);
using set_io_handler = io_handler (*)(io_handler);
using set_exit_handler = void (*)(Display*, exit_handler, void*);
using display_string = char* (*)(Display*);
using error_handler = int (*)(Display*, XErrorEvent*);
using set_error_handler = error_handler (*)(error_handler);

std::atomic<bool> g_lost{false};
bool g_watched = false;
// The display's name, kept for the line (as ":1"); plain bytes, since the
// handler may run during the process's exit, after the statics are gone.
char g_name[64] = "(unnamed)";
// The handler of protocol errors before ours (SDL's, which ends in Xlib's
// exit).
error_handler g_previous_error = nullptr;

int on_io_error(Display*) {
  // Every later call on the lost connection may come here again: one line.
  if (!g_lost.exchange(true)) {
    std::fprintf(stderr, "platform: the connection to the display %s was lost; the game ends\n", g_name);
    std::fflush(stderr);
  }
  // Without an exit handler of ours Xlib calls exit(1) once this returns.
  return 0;
}

// Returning lets the call that saw the loss return; the display is marked
// lost and Xlib's later calls on it do nothing.
void go_on(Display*, void*) {}

// Once the display is lost, the errors its libraries make up of the calls
// that follow (GLX's on a drawable it cannot find) are no reason to end
// there; before, the previous handler's answer stands.
int on_protocol_error(Display* display, XErrorEvent* error) {
  if (g_lost.load()) return 0;
  return g_previous_error ? g_previous_error(display, error) : 0;
}

}  // namespace

void platform_watch_display(SDL_Window* window) {
  if (g_watched || !window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return;
  // The library SDL loaded, not a second copy.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  const auto set_io = reinterpret_cast<set_io_handler>(dlsym(x11, "XSetIOErrorHandler"));
  const auto set_exit = reinterpret_cast<set_exit_handler>(dlsym(x11, "XSetIOErrorExitHandler"));
  const auto name_of = reinterpret_cast<display_string>(dlsym(x11, "XDisplayString"));
  const auto set_error = reinterpret_cast<set_error_handler>(dlsym(x11, "XSetErrorHandler"));
  if (!set_io) return;
  Display* display = info.info.x11.display;
  const char* name = name_of ? name_of(display) : nullptr;
  if (name && *name) std::snprintf(g_name, sizeof g_name, "%s", name);
  if (set_exit) set_exit(display, go_on, nullptr);
  set_io(on_io_error);
  if (set_error) g_previous_error = set_error(on_protocol_error);
  g_watched = true;
}

bool platform_display_lost() { return g_lost.load(); }
