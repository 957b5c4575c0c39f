// What a scripted run showed and played, as hashes that depend on nothing of
// the machine, and their comparison with the run's expected outputs
// (tests/e2e/keys/NAME.expected, written by scripts/update_expected.sh).
//
// One line an entry, "ARTEFACT FRAME HASH" (64-bit FNV-1a, hex):
//   shot PUMP            the pixels of the screenshot of the S tap at PUMP
//   untapped_shot N      the N-th screenshot beyond the S taps
//   sound PUMP           the sound-trace lines of pumps PUMP to PUMP + 999
//   score_logNNNNN.csv F the rows of that score log of frames F to F + 999
//   ClearLogNNNNN.log -  the all-clear log; ClearLogNNNNN.png its pixels
// A screenshot is hashed by its decoded pixels, not its PNG bytes, which
// another libpng or zlib could write differently.
#pragma once
#include <png.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e_runner.h"

namespace e2e_outputs {

// The frames one hash of the sound trace or a score log covers.
constexpr long kWindow = 1000;

struct entry {
  std::string artefact;
  long frame = -1;  // -1: the artefact as a whole
  std::string hash;
};

inline uint64_t fnv1a(const std::string& bytes, uint64_t h = 0xcbf29ce484222325ull) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

inline std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// The hash of a PNG's size and 8-bit RGB pixels; "undecodable" when libpng
// cannot read it.
inline std::string picture_hash(const std::string& png) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return "undecodable";
  image.format = PNG_FORMAT_RGB;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, &pixels[0], 0, nullptr)) {
    png_image_free(&image);
    return "undecodable";
  }
  return hex(fnv1a(pixels, fnv1a(std::to_string(image.width) + "x" + std::to_string(image.height) + "\n")));
}

// The pumps of the S presses in YELTWIN_KEYS text, in order.
inline std::vector<long> s_taps(const std::string& keys) {
  std::vector<long> taps;
  std::istringstream in(keys);
  long frame;
  std::string key;
  while (in >> frame >> key)
    if (key == "+S") taps.push_back(frame);
  return taps;
}

// The lines of `text` hashed by windows of kWindow frames, the frame being
// the number in column `column` (split at `separator`); a line without one
// (a header) goes with the lines before it, the first window.
inline void add_windows(std::vector<entry>& out, const std::string& artefact, const std::string& text, char separator,
                        int column) {
  std::vector<entry> windows;
  std::istringstream in(text);
  std::string line;
  long window = 0;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string cell;
    int read = 0;
    while (read <= column && std::getline(cells, cell, separator)) ++read;
    char* end = nullptr;
    const long frame = std::strtol(cell.c_str(), &end, 10);
    if (read == column + 1 && !cell.empty() && *end == '\0' && frame >= 0) window = frame / kWindow * kWindow;
    if (windows.empty() || windows.back().frame != window) windows.push_back({artefact, window, ""});
    windows.back().hash += line + "\n";
  }
  for (entry& w : windows) w.hash = hex(fnv1a(w.hash));
  out.insert(out.end(), windows.begin(), windows.end());
}

// Shots and sounds first, by pump; then the score logs by file and frame;
// then the rest.
inline bool earlier(const entry& a, const entry& b) {
  auto rank = [](const entry& e) {
    if (e.artefact == "shot" || e.artefact == "sound") return 0;
    if (e.artefact == "untapped_shot") return 1;
    return e.artefact.compare(0, 9, "score_log") == 0 ? 2 : 3;
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb;
  if (ra == 0) return std::tie(a.frame, a.artefact) < std::tie(b.frame, b.artefact);
  return std::tie(a.artefact, a.frame) < std::tie(b.artefact, b.frame);
}

// The entries of what the run left in `dir`; `keys` is the YELTWIN_KEYS text
// it played, whose S taps give the screenshots their pumps.
inline std::vector<entry> outputs_of(const std::string& dir, const std::string& keys) {
  std::vector<entry> out;
  const std::vector<long> taps = s_taps(keys);
  const std::vector<std::string> shots = fixtures::ListDir(dir + "/ScreenShot");
  for (size_t i = 0; i < shots.size(); ++i) {
    const std::string hash = picture_hash(e2e_run::read_file(dir + "/ScreenShot/" + shots[i]));
    if (i < taps.size())
      out.push_back({"shot", taps[i], hash});
    else
      out.push_back({"untapped_shot", long(i), hash});
  }
  add_windows(out, "sound", e2e_run::read_file(dir + "/" + e2e_run::sound_trace_name()), ' ', 0);
  for (const std::string& log : fixtures::ListDir(dir + "/ScoreLog"))
    add_windows(out, log, e2e_run::read_file(dir + "/ScoreLog/" + log), ',', 1);
  for (const std::string& file : fixtures::ListDir(dir + "/ClearLog")) {
    const std::string bytes = e2e_run::read_file(dir + "/ClearLog/" + file);
    const bool picture = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    out.push_back({file, -1, picture ? picture_hash(bytes) : hex(fnv1a(bytes))});
  }
  std::stable_sort(out.begin(), out.end(), earlier);
  return out;
}

inline std::string text_of(const std::string& run, const std::vector<entry>& entries) {
  std::string text = "# The outputs of the scripted run " + run +
                     ": written by scripts/update_expected.sh; see tests/e2e/expected_outputs.h.\n";
  for (const entry& e : entries)
    text += e.artefact + " " + (e.frame < 0 ? std::string("-") : std::to_string(e.frame)) + " " + e.hash + "\n";
  return text;
}

// The entries of an expected file; false with the first bad line.
inline bool parse(const std::string& text, std::vector<entry>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    entry e;
    std::string frame, rest;
    if (!(ls >> e.artefact >> frame >> e.hash) || (ls >> rest)) {
      error = line;
      return false;
    }
    char* end = nullptr;
    e.frame = frame == "-" ? -1 : std::strtol(frame.c_str(), &end, 10);
    if (frame != "-" && (frame.empty() || *end != '\0' || e.frame < 0)) {
      error = line;
      return false;
    }
    out.push_back(e);
  }
  return true;
}

// What an entry stands for, for the messages.
inline std::string describe(const entry& e) {
  const std::string to = std::to_string(e.frame + kWindow - 1);
  if (e.artefact == "shot") return "the screenshot of pump " + std::to_string(e.frame);
  if (e.artefact == "untapped_shot") return "screenshot " + std::to_string(e.frame) + " (beyond the S taps)";
  if (e.artefact == "sound") return "the sounds of pumps " + std::to_string(e.frame) + " to " + to;
  if (e.frame >= 0) return e.artefact + " at frames " + std::to_string(e.frame) + " to " + to;
  return e.artefact;
}

// Every difference, the earliest first; empty when the run gave what was
// expected.
inline std::vector<std::string> differences(std::vector<entry> expected, std::vector<entry> actual) {
  // earlier() orders by (artefact, frame): two entries neither of which
  // is earlier are the same artefact and frame.
  std::stable_sort(expected.begin(), expected.end(), earlier);
  std::stable_sort(actual.begin(), actual.end(), earlier);
  std::vector<std::string> out;
  size_t i = 0, j = 0;
  while (i < expected.size() || j < actual.size()) {
    if (j == actual.size() || (i < expected.size() && earlier(expected[i], actual[j]))) {
      out.push_back(describe(expected[i]) + ": expected, but the run has none");
      ++i;
    } else if (i == expected.size() || earlier(actual[j], expected[i])) {
      out.push_back(describe(actual[j]) + ": not expected");
      ++j;
    } else {
      if (expected[i].hash != actual[j].hash)
        out.push_back(describe(actual[j]) + ": " + actual[j].hash + ", expected " + expected[i].hash);
      ++i;
      ++j;
    }
  }
  return out;
}

}  // namespace e2e_outputs
