// The tree's shape: its folders stack with no circle (the README's Layout
// shows the stacks). At each of three levels a source file includes headers
// of its own folder and of folders below it only: the top-level layers
// (product code calls downward only; the tools, the tests and the scripts
// sit over the product), the folders of core/, and the folders of tests/.
// Within platform/, a file a concern, the files include each other with no
// circle (a header and its .cpp count as one).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"

namespace {

namespace fs = std::filesystem;

using stack = std::vector<std::vector<std::string>>;

// Bottom first; the folders of one level do not include each other. ""
// stands for the files directly in the stack's folder.
const stack kTopLayers = {
    {"platform"}, {"classlib"}, {"records"}, {"host"}, {"core"}, {"entry", "tools"}, {"tests"}, {"scripts"},
};
const stack kCoreFolders = {
    {"base"}, {"fx"}, {"player", "enemy"}, {"boss"}, {"flow"}, {"scenes"}, {""},
};
// A test folder may use the fixtures of the folders below it, as its layer
// uses the layers below. The whole-program runs stand on the shared
// fixtures alone: one runner, their own. "" holds the environment every
// test program shares.
const stack kTestFolders = {
    {"", "common"}, {"platform", "e2e"}, {"classlib"}, {"host"}, {"core", "tools", "layers"}, {"bench", "fuzz"},
};

int level_of(const stack& levels, const std::string& folder) {
  for (size_t i = 0; i < levels.size(); ++i)
    if (std::find(levels[i].begin(), levels[i].end(), folder) != levels[i].end()) return static_cast<int>(i);
  return -1;
}

// The folder of a path below the stack's root: its first component, "" for
// a file directly in the root.
std::string folder_of(const std::string& rel) {
  const size_t slash = rel.find('/');
  return slash == std::string::npos ? "" : rel.substr(0, slash);
}

bool is_source(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// A folder that holds a build (its CMakeCache.txt) or is hidden (.git, .ci)
// is no part of the sources.
bool outside_the_sources(const fs::path& dir) {
  std::error_code ec;
  return dir.filename().string().rfind('.', 0) == 0 || fs::exists(dir / "CMakeCache.txt", ec);
}

// Every .h and .cpp below root, relative to it, sorted.
std::vector<std::string> sources_below(const fs::path& root) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory() && outside_the_sources(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && is_source(it->path()))
      files.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The paths a source includes with quotes.
std::vector<std::string> includes_of(const fs::path& file) {
  static const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, include_line)) out.push_back(m[1].str());
  return out;
}

std::string shown(const std::string& prefix, const std::string& folder) {
  if (folder.empty()) return prefix.empty() ? "the top" : prefix + " itself";
  return prefix + folder + "/";
}

struct layer_report {
  std::set<std::string> folders;  // every folder that holds a source file
  std::vector<std::string> faults;
};

// Reads every source below `root` (whose includes spell its files
// `prefix`PATH) and reports each include that does not go down `levels`.
// An include that names no folder of the root is outside it (a library, a
// layer below) or beside its includer, and is not checked.
layer_report check_stack(const fs::path& root, const std::string& prefix, const stack& levels) {
  layer_report r;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    r.faults.push_back("no folder " + root.string());
    return r;
  }
  std::set<std::string> folders;
  for (const auto& level : levels) folders.insert(level.begin(), level.end());
  for (const std::string& rel : sources_below(root)) {
    const std::string from = folder_of(rel);
    r.folders.insert(from);
    const int from_level = level_of(levels, from);
    if (from_level < 0) r.faults.push_back(prefix + rel + ": " + shown(prefix, from) + " has no place in the stack");
    for (const std::string& target : includes_of(root / rel)) {
      if (target.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string below = target.substr(prefix.size());
      const std::string to = folder_of(below);
      // Without a prefix, only a path into a folder of the stack is one of
      // the root's own ("SDL.h", "vorbis/codec.h" are not).
      if (prefix.empty() && !folders.count(to)) continue;
      if (to == from) continue;
      const int to_level = level_of(levels, to);
      if (to_level < 0)
        r.faults.push_back(prefix + rel + " includes " + target + ": " + shown(prefix, to) +
                           " has no place in the stack");
      else if (from_level >= 0 && to_level >= from_level)
        r.faults.push_back(prefix + rel + " includes " + target + ": " + shown(prefix, to) + " is not below " +
                           shown(prefix, from));
    }
  }
  return r;
}

// The circles among the files directly in `dir` (its includes spelled
// `prefix`FILE), a file's header and its .cpp counted as one: each circle's
// files, sorted, joined by ", ".
std::vector<std::string> file_circles(const fs::path& dir, const std::string& prefix) {
  std::map<std::string, std::set<std::string>> edges;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || !is_source(entry.path())) continue;
    const std::string from = entry.path().stem().string();
    edges[from];
    for (const std::string& target : includes_of(entry.path())) {
      if (target.compare(0, prefix.size(), prefix) != 0) continue;
      const fs::path to(target.substr(prefix.size()));
      if (to.has_parent_path() || to.stem() == from || !fs::exists(dir / to, ec)) continue;
      edges[from].insert(to.stem().string());
    }
  }
  // Two files are in one circle when each reaches the other.
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& e : edges) {
    std::vector<std::string> todo(e.second.begin(), e.second.end());
    std::set<std::string>& seen = reach[e.first];
    while (!todo.empty()) {
      const std::string f = todo.back();
      todo.pop_back();
      if (!seen.insert(f).second) continue;
      todo.insert(todo.end(), edges[f].begin(), edges[f].end());
    }
  }
  std::set<std::string> circles;
  for (const auto& e : reach) {
    if (!e.second.count(e.first)) continue;
    std::string circle;
    for (const std::string& f : e.second)
      if (reach[f].count(e.first)) circle += (circle.empty() ? "" : ", ") + f;
    circles.insert(circle);
  }
  return std::vector<std::string>(circles.begin(), circles.end());
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

const fs::path kSource = YELTWIN_SOURCE_DIR;

// Every folder holds a place and every place is a folder, so that a new
// folder cannot slip past the check.
void expect_whole_stack(const layer_report& r, const stack& levels) {
  EXPECT_EQ(joined(r.faults), "");
  std::set<std::string> placed;
  for (const auto& level : levels) placed.insert(level.begin(), level.end());
  EXPECT_EQ(r.folders, placed);
}

TEST(Layers, EveryLayerIncludesOnlyLayersBelowIt) {
  const layer_report r = check_stack(kSource, "", kTopLayers);
  EXPECT_EQ(joined(r.faults), "");
  // The top holds no source of its own.
  std::set<std::string> placed;
  for (const auto& level : kTopLayers) placed.insert(level.begin(), level.end());
  EXPECT_EQ(r.folders, placed);
}

TEST(CoreLayers, EveryFolderIncludesOnlyFoldersBelowIt) {
  expect_whole_stack(check_stack(kSource / "core", "core/", kCoreFolders), kCoreFolders);
}

TEST(Layers, EveryTestFolderIncludesOnlyFoldersBelowIt) {
  expect_whole_stack(check_stack(kSource / "tests", "tests/", kTestFolders), kTestFolders);
}

TEST(Layers, PlatformFilesIncludeEachOtherWithNoCircle) {
  EXPECT_EQ(joined(file_circles(kSource / "platform", "platform/")), "");
}

// Sources written into a scratch folder.
struct source {
  const char* path;
  const char* text;
};

std::string write_sources(const std::vector<source>& files) {
  const std::string dir = fixtures::MakeScratchDir("layers");
  if (dir.empty()) return dir;
  for (const source& s : files) {
    const fs::path p = fs::path(dir) / s.path;
    fs::create_directories(p.parent_path());
    if (!fixtures::WriteFile(p.string(), s.text)) return "";
  }
  return dir;
}

TEST(Layers, TheCheckFindsEachWrongInclude) {
  struct row {
    const char* name;
    std::string prefix;
    const stack* levels;
    std::vector<source> files;
    std::vector<std::string> faults;
  };
  const std::vector<row> rows = {
      {"down, within a folder and outside core/ are fine",
       "core/",
       &kCoreFolders,
       {{"boss/boss.cpp",
         "#include \"core/boss/boss.h\"\n#include \"core/enemy/enemy.h\"\n"
         "#include \"core/base/pools.h\"\n#include \"host/corelog.h\"\n"},
        {"core_main.cpp", "#include \"core/core_main.h\"\n#include \"core/scenes/title.h\"\n"},
        {"enemy/types/type_common.cpp", "#include \"core/enemy/enemy.h\"\n#include \"core/fx/effect.h\"\n"}},
       {}},
      {"up the stack",
       "core/",
       &kCoreFolders,
       {{"enemy/enemy.cpp", "#include \"core/enemy/enemy.h\"\n#include \"core/boss/boss.h\"\n"}},
       {"core/enemy/enemy.cpp includes core/boss/boss.h: core/boss/ is not below core/enemy/"}},
      {"a folder of the same level",
       "core/",
       &kCoreFolders,
       {{"player/player.cpp", "#include \"core/enemy/enemy.h\"\n"}},
       {"core/player/player.cpp includes core/enemy/enemy.h: core/enemy/ is not below core/player/"}},
      {"the core entry from a folder, spelled loosely",
       "core/",
       &kCoreFolders,
       {{"scenes/title.cpp", "  #  include \"core/core_main.h\"  // for the paths\n"}},
       {"core/scenes/title.cpp includes core/core_main.h: core/ itself is not below core/scenes/"}},
      {"a folder that has no place",
       "core/",
       &kCoreFolders,
       {{"stage/loop.cpp", "#include \"core/scenes/pause.h\"\n"}, {"fx/item.cpp", "#include \"core/stage/loop.h\"\n"}},
       {"core/fx/item.cpp includes core/stage/loop.h: core/stage/ has no place in the stack",
        "core/stage/loop.cpp: core/stage/ has no place in the stack"}},
      {"a nested folder counts as its top folder",
       "core/",
       &kCoreFolders,
       {{"base/deep/x.h", "#include \"core/flow/sprite_build.h\"\n"}},
       {"core/base/deep/x.h includes core/flow/sprite_build.h: core/flow/ is not below core/base/"}},
      {"only sources are read", "core/", &kCoreFolders, {{"base/notes.txt", "#include \"core/scenes/title.h\"\n"}}, {}},
      {"layers: down, and libraries and neighbours are fine",
       "",
       &kTopLayers,
       {{"host/ggame.cpp",
         "#include \"host/ggame.h\"\n#include \"classlib/dgcontrol.h\"\n#include \"platform/window.h\"\n"},
        {"platform/sound.cpp", "#include \"SDL.h\"\n#include \"vorbis/codec.h\"\n#include \"sound_trace.h\"\n"},
        {"tests/host/test_x.cpp", "#include \"entry/entry.h\"\n#include \"tools/audio.h\"\n"}},
       {}},
      {"layers: a product layer calling up",
       "",
       &kTopLayers,
       {{"records/records.h", "#include \"host/corelog.h\"\n"},
        {"platform/files.cpp", "#include \"classlib/logfile.h\"\n"},
        {"core/flow/x.cpp", "#include \"tests/common/fixtures.h\"\n"},
        {"tools/maps.cpp", "#include \"entry/entry.h\"\n"}},
       {"core/flow/x.cpp includes tests/common/fixtures.h: tests/ is not below core/",
        "platform/files.cpp includes classlib/logfile.h: classlib/ is not below platform/",
        "records/records.h includes host/corelog.h: host/ is not below records/",
        "tools/maps.cpp includes entry/entry.h: entry/ is not below tools/"}},
      {"layers: a new top folder, and builds and hidden folders left out",
       "",
       &kTopLayers,
       {{"audio/mix.cpp", "#include \"platform/sound.h\"\n"},
        {"build/CMakeCache.txt", ""},
        {"build/CMakeFiles/id.cpp", "#include \"core/x.h\"\n"},
        {".ci/x.cpp", "#include \"tests/x.h\"\n"}},
       {"audio/mix.cpp: audio/ has no place in the stack"}},
      {"tests: the whole-program runs use no layer's fixtures",
       "tests/",
       &kTestFolders,
       {{"e2e/test_run.cpp",
         "#include \"e2e_runner.h\"\n#include \"tests/common/fixtures.h\"\n"
         "#include \"tests/host/scratch_test.h\"\n"},
        {"core/test_a.cpp", "#include \"tests/host/res_fixtures.h\"\n#include \"tests/classlib/dg_fixtures.h\"\n"},
        {"host/test_b.cpp", "#include \"tests/core/common/stage_fixture.h\"\n"}},
       {"tests/e2e/test_run.cpp includes tests/host/scratch_test.h: tests/host/ is not below tests/e2e/",
        "tests/host/test_b.cpp includes tests/core/common/stage_fixture.h: tests/core/ is not below tests/host/"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string dir = write_sources(r.files);
    ASSERT_NE(dir, "");
    EXPECT_EQ(joined(check_stack(dir, r.prefix, *r.levels).faults), joined(r.faults));
    fixtures::RemoveTree(dir);
  }
  EXPECT_EQ(joined(check_stack("/nonexistent/core", "core/", kCoreFolders).faults), "no folder /nonexistent/core\n");
}

TEST(Layers, TheCircleCheckFindsEachCircleOfFiles) {
  struct row {
    const char* name;
    std::vector<source> files;
    std::vector<std::string> circles;
  };
  const std::vector<row> rows = {
      {"a stack, a header with its own .cpp, other folders and libraries",
       {{"a.h", "#include \"platform/b.h\"\n"},
        {"a.cpp", "#include \"platform/a.h\"\n#include \"platform/c.h\"\n"},
        {"b.h", "#include <SDL.h>\n#include \"platform/c.h\"\n"},
        {"c.h", "#include \"classlib/a.h\"\n#include \"platform/sub/a.h\"\n"},
        {"sub/a.h", "#include \"platform/a.h\"\n"}},
       {}},
      // As the sound trace and the switches were: each file's .cpp
      // includes the other's header.
      {"two files through their .cpp",
       {{"headless.h", ""},
        {"headless.cpp", "#include \"platform/headless.h\"\n#include \"platform/trace.h\"\n"},
        {"trace.h", ""},
        {"trace.cpp", "#include \"platform/trace.h\"\n#include \"platform/headless.h\"\n"}},
       {"headless, trace"}},
      {"three files through headers and a .cpp, two headers, and a file missing",
       {{"a.cpp", "#include \"platform/b.h\"\n#include \"platform/gone.h\"\n"},
        {"b.h", "#include \"platform/c.h\"\n"},
        {"c.h", ""},
        {"c.cpp", "#include \"platform/a.h\"\n#include \"platform/d.h\"\n"},
        {"a.h", ""},
        {"d.h", "#include \"platform/e.h\"\n"},
        {"e.h", "#include \"platform/d.h\"\n"}},
       {"a, b, c", "d, e"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string dir = write_sources(r.files);
    ASSERT_NE(dir, "");
    EXPECT_EQ(joined(file_circles(dir, "platform/")), joined(r.circles));
    fixtures::RemoveTree(dir);
  }
}

}  // namespace
