// The run-time switches: reading them from the environment once, and the
// hooks that set them for the tests.
#include "platform/headless.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// loaded makes env() read the variables once. pumps counts PumpWindowMessages calls and is not
// read from the environment.
struct Environment {
  bool loaded = false;
  bool headless = false;
  bool virtual_clock = false;
  std::string key_script;
  std::string sound_trace;
  int64_t quit_after = -1;
  uint64_t pumps = 0;
};

int64_t parse_quit_after(const char* q) {
  if (!q || !*q) return -1;
  char* end = nullptr;
  long long v = std::strtoll(q, &end, 10);
  // The whole text must be a non-negative decimal. LLONG_MAX is refused because strtoll also
  // returns it on overflow. For example, "12x" and "-3" are reported and give -1, while null or ""
  // give -1 silently.
  if (end && *end == 0 && v >= 0 && v != LLONG_MAX) return v;
  std::fprintf(stderr, "YELTWIN_QUIT_AFTER=%s: not a call count; ignored\n", q);
  return -1;
}

// Any non-empty value except exactly "0" switches on, so "00" and "no" count as set.
bool flag_set(const char* v) { return v && v[0] && !(v[0] == '0' && v[1] == 0); }

Environment& env() {
  static Environment e;
  if (!e.loaded) {
    e.loaded = true;
    e.headless = flag_set(std::getenv("YELTWIN_HEADLESS"));
    e.virtual_clock = flag_set(std::getenv("YELTWIN_VIRTUAL_CLOCK"));
    const char* k = std::getenv("YELTWIN_KEYS");
    e.key_script = k ? k : "";
    e.quit_after = parse_quit_after(std::getenv("YELTWIN_QUIT_AFTER"));
    const char* t = std::getenv("YELTWIN_SOUND_TRACE");
    e.sound_trace = t ? t : "";
  }
  return e;
}

}  // namespace

bool platform_headless() { return env().headless; }
// Headless runs always use the virtual clock, whatever YELTWIN_VIRTUAL_CLOCK says.
bool platform_virtual_clock() { return env().headless || env().virtual_clock; }
const std::string& platform_key_script_path() { return env().key_script; }
int64_t platform_quit_after() { return env().quit_after; }
const std::string& platform_sound_trace_path() { return env().sound_trace; }
uint64_t platform_pump_count() { return env().pumps; }
// Post-increment: the first call returns 0 and leaves the count at 1.
uint64_t platform_note_pump() { return env().pumps++; }

void platform_reload_environment() {
  // Clearing loaded makes the following env() call read every variable again, which discards any
  // values set by the test hooks.
  env().loaded = false;
  env().pumps = 0;
  env();
}

void platform_set_headless(bool headless) { env().headless = headless; }
void platform_set_virtual_clock(bool on) { env().virtual_clock = on; }
void platform_set_key_script_path(const std::string& path) { env().key_script = path; }

void platform_set_quit_after(const char* text) {
  env().quit_after = parse_quit_after(text);
  env().pumps = 0;
}
