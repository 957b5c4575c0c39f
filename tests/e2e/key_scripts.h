// The tests' own short form of a key script and its expansion into
// YELTWIN_KEYS lines. Standard library only, so that the scripts' small
// programs (scripts/e2e_keys.cpp) can use it too.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace e2e_run {

// A key script in the tests' own short form, one command a line ('#' starts
// a comment):
//   N +KEY / N -KEY             held / released from pump N on (as YELTWIN_KEYS)
//   N tap KEY [HOLD]            held for HOLD pumps (2) from N
//   every FROM TO STEP HOLD KEY taps KEY at FROM, FROM+STEP, ... below TO
//   sweep FROM TO PERIOD        holds RIGHT and LEFT by turns, PERIOD pumps each
//   quit N                      the run ends at pump N
//   repeat FROM TO PERIOD       the commands up to "end", their frames
//                               counted from FROM, FROM+PERIOD, ... below TO
// expand() turns it into YELTWIN_KEYS lines; in one pump releases come
// before presses, so a key released and pressed again gets a fresh edge only
// when a pump lies between.
struct key_script {
  long quit_after = -1;
  std::string keys;   // YELTWIN_KEYS text
  std::string error;  // the first line that could not be read
};

namespace detail {

struct key_event {
  long frame;
  bool press;
  size_t order;
  std::string key;
};

// One command of the short form, its frames moved by `offset`; false when it
// cannot be read.
inline bool parse_command(const std::string& text, long offset, std::vector<key_event>& ev, long& quit_after) {
  auto add = [&](long f, bool press, const std::string& key) { ev.push_back({f + offset, press, ev.size(), key}); };
  std::istringstream ls(text);
  std::string a, b;
  if (!(ls >> a)) return true;
  if (a == "every") {
    long from, to, step, hold;
    std::string key;
    if (!(ls >> from >> to >> step >> hold >> key) || step <= 0 || hold <= 0 || hold >= step) return false;
    for (long f = from; f < to; f += step) {
      add(f, true, key);
      add(f + hold, false, key);
    }
    return true;
  }
  if (a == "sweep") {
    long from, to, period;
    if (!(ls >> from >> to >> period) || period <= 0) return false;
    bool right = true;
    for (long f = from; f < to; f += period, right = !right) {
      add(f, true, right ? "RIGHT" : "LEFT");
      add(std::min(f + period, to), false, right ? "RIGHT" : "LEFT");
    }
    return true;
  }
  if (a == "quit") return static_cast<bool>(ls >> quit_after);
  char* end = nullptr;
  const long f = std::strtol(a.c_str(), &end, 10);
  if (end == a.c_str() || *end != '\0' || !(ls >> b)) return false;
  if (b == "tap") {
    std::string key;
    long hold = 2;
    if (!(ls >> key)) return false;
    ls >> hold;
    add(f, true, key);
    add(f + std::max(1L, hold), false, key);
    return true;
  }
  if ((b[0] != '+' && b[0] != '-') || b.size() < 2) return false;
  add(f, b[0] == '+', b.substr(1));
  return true;
}

}  // namespace detail

inline key_script expand(const std::string& text) {
  key_script out;
  std::vector<detail::key_event> ev;
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      lines.push_back(line);
    }
  }
  auto fail = [&](const std::string& line) {
    if (out.error.empty()) out.error = line.empty() ? "unclosed repeat" : line;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream ls(lines[i]);
    std::string word;
    ls >> word;
    if (word != "repeat") {
      if (word == "end" || !detail::parse_command(lines[i], 0, ev, out.quit_after)) fail(lines[i]);
      continue;
    }
    long from, to, period;
    if (!(ls >> from >> to >> period) || period <= 0) {
      fail(lines[i]);
      continue;
    }
    size_t j = i + 1;
    std::vector<std::string> block;
    for (; j < lines.size(); ++j) {
      std::istringstream bs(lines[j]);
      std::string w;
      bs >> w;
      if (w == "end") break;
      if (w == "repeat" || w == "quit") fail(lines[j]);
      block.push_back(lines[j]);
    }
    if (j == lines.size()) fail("");
    for (long c = from; c < to; c += period)
      for (const std::string& l : block)
        if (!detail::parse_command(l, c, ev, out.quit_after)) fail(l);
    i = j;
  }
  std::stable_sort(ev.begin(), ev.end(), [](const detail::key_event& x, const detail::key_event& y) {
    if (x.frame != y.frame) return x.frame < y.frame;
    return !x.press && y.press;
  });
  for (const detail::key_event& e : ev) out.keys += std::to_string(e.frame) + (e.press ? " +" : " -") + e.key + "\n";
  return out;
}

// A key script's text; "" when it cannot be read, *exists telling the two
// apart. Read with the standard streams, not the tests' reader, so that the
// scripts' small programs (scripts/e2e_keys.cpp) need no platform library.
inline std::string read_script(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  *exists = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The key script at `path`, read alone.
inline key_script load_script_file(const std::string& path) {
  bool exists = false;
  key_script s = expand(read_script(path, &exists));
  if (!exists) s.error = "no key script " + path;
  return s;
}

}  // namespace e2e_run
