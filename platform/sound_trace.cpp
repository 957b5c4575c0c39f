// The sound trace file: lines of the calls made on sound handles, by pump.
#include "platform/sound_trace.h"

#include <cstdio>
#include <map>

#include "platform/files.h"
#include "platform/headless.h"

namespace {

struct Trace {
  // The path is the switch's until the tests set one.
  Trace() : path(platform_sound_trace_path()) {}
  std::string path;
  FILE* file = nullptr;
  bool fresh = true;    // the next open starts the file anew
  bool failed = false;  // the file could not be opened: no more tries
  std::map<int, std::string> labels;
};

// Never destroyed: static objects of other files (the sound manager) end
// their handles here at exit, in whatever order their ends come.
Trace& trace() {
  static Trace* const t = new Trace;
  return *t;
}

FILE* trace_file() {
  Trace& t = trace();
  if (t.file || t.failed) return t.file;
  const std::string& path = t.path;
  if (path.empty()) return nullptr;
  t.file = plat_fopen(path.c_str(), t.fresh ? "wb" : "ab");
  if (!t.file) {
    t.failed = true;
    std::fprintf(stderr, "YELTWIN_SOUND_TRACE=%s: the file cannot be written; no sound trace\n", path.c_str());
    return nullptr;
  }
  t.fresh = false;
  return t.file;
}

std::string label_of(int handle) {
  auto it = trace().labels.find(handle);
  return it != trace().labels.end() ? it->second : "handle " + std::to_string(handle);
}

void line(const std::string& text) {
  FILE* f = trace_file();
  if (!f) return;
  std::fprintf(f, "%llu %s\n", static_cast<unsigned long long>(platform_pump_count()), text.c_str());
  // Each line at once: a run that ends abruptly keeps its trace so far.
  std::fflush(f);
}

}  // namespace

bool sound_trace_on() { return !trace().path.empty(); }

void sound_trace_set_path(const std::string& path) {
  sound_trace_close();
  trace().path = path;
  trace().fresh = true;
  trace().failed = false;
}

void sound_trace_name(int handle, const std::string& label) { trace().labels[handle] = label; }

void sound_trace_start(int handle, bool loop) {
  if (sound_trace_on()) line("start " + label_of(handle) + " loop " + (loop ? "1" : "0"));
}

void sound_trace_stop(int handle) {
  if (sound_trace_on()) line("stop " + label_of(handle));
}

void sound_trace_volume(int handle, int volume) {
  if (sound_trace_on()) line("volume " + label_of(handle) + " " + std::to_string(volume));
}

void sound_trace_forget(int handle) { trace().labels.erase(handle); }

void sound_trace_close() {
  Trace& t = trace();
  if (t.file) std::fclose(t.file);
  t.file = nullptr;
}
