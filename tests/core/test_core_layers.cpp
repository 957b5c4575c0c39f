// The folders of core/ stack with no circle (the README's Layout shows the
// stack): a source file includes headers of its own folder and of folders
// below it only. The files directly in core/ (the core entry) are the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"

namespace {

namespace fs = std::filesystem;

// Bottom first; the folders of one level do not include each other. ""
// stands for the files directly in core/.
const std::vector<std::vector<std::string>> kStack = {
    {"base"}, {"fx"}, {"player", "enemy"}, {"boss"}, {"flow"}, {"scenes"}, {""},
};

int level_of(const std::string& folder) {
  for (size_t i = 0; i < kStack.size(); ++i)
    if (std::find(kStack[i].begin(), kStack[i].end(), folder) != kStack[i].end()) return static_cast<int>(i);
  return -1;
}

// The folder of a path below core/: its first component, "" for a file
// directly in core/.
std::string folder_of(const std::string& rel) {
  const size_t slash = rel.find('/');
  return slash == std::string::npos ? "" : rel.substr(0, slash);
}

std::string shown(const std::string& folder) { return folder.empty() ? "the core entry" : folder + "/"; }

struct layer_report {
  std::set<std::string> folders;  // every folder that holds a source file
  std::vector<std::string> faults;
};

// Reads every .h and .cpp below `core` and reports each include that does
// not go down the stack.
layer_report check_layers(const fs::path& core) {
  layer_report r;
  std::error_code ec;
  if (!fs::is_directory(core, ec)) {
    r.faults.push_back("no folder " + core.string());
    return r;
  }
  static const std::regex include_line(R"(^\s*#\s*include\s*"core/([^"]+)\")");
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(core)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
      files.push_back(fs::relative(entry.path(), core).generic_string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& rel : files) {
    const std::string from = folder_of(rel);
    r.folders.insert(from);
    const int from_level = level_of(from);
    if (from_level < 0) r.faults.push_back("core/" + rel + ": " + shown(from) + " has no place in the stack");
    std::ifstream in(core / rel);
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string target = m[1].str();
      const std::string to = folder_of(target);
      if (to == from) continue;
      const int to_level = level_of(to);
      if (to_level < 0)
        r.faults.push_back("core/" + rel + " includes core/" + target + ": " + shown(to) +
                           " has no place in the stack");
      else if (from_level >= 0 && to_level >= from_level)
        r.faults.push_back("core/" + rel + " includes core/" + target + ": " + shown(to) + " is not below " +
                           shown(from));
    }
  }
  return r;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(CoreLayers, EveryFolderIncludesOnlyFoldersBelowIt) {
  const layer_report r = check_layers(fs::path(YELTWIN_SOURCE_DIR) / "core");
  EXPECT_EQ(joined(r.faults), "");
  // Every folder of core/ has its place and every place is a folder, so a
  // new folder cannot slip past the check.
  std::set<std::string> placed;
  for (const auto& level : kStack) placed.insert(level.begin(), level.end());
  EXPECT_EQ(r.folders, placed);
}

TEST(CoreLayers, TheCheckFindsEachWrongInclude) {
  struct source {
    const char* path;
    const char* text;
  };
  struct row {
    const char* name;
    std::vector<source> files;
    std::vector<std::string> faults;
  };
  const std::vector<row> rows = {
      {"down, within a folder and outside core/ are fine",
       {{"boss/boss.cpp", "#include \"core/boss/boss.h\"\n#include \"core/enemy/enemy.h\"\n"
                          "#include \"core/base/pools.h\"\n#include \"host/corelog.h\"\n"},
        {"core_main.cpp", "#include \"core/core_main.h\"\n#include \"core/scenes/title.h\"\n"},
        {"enemy/types/type_common.cpp", "#include \"core/enemy/enemy.h\"\n#include \"core/fx/effect.h\"\n"}},
       {}},
      {"up the stack",
       {{"enemy/enemy.cpp", "#include \"core/enemy/enemy.h\"\n#include \"core/boss/boss.h\"\n"}},
       {"core/enemy/enemy.cpp includes core/boss/boss.h: boss/ is not below enemy/"}},
      {"a folder of the same level",
       {{"player/player.cpp", "#include \"core/enemy/enemy.h\"\n"}},
       {"core/player/player.cpp includes core/enemy/enemy.h: enemy/ is not below player/"}},
      {"the core entry from a folder, spelled loosely",
       {{"scenes/title.cpp", "  #  include \"core/core_main.h\"  // for the paths\n"}},
       {"core/scenes/title.cpp includes core/core_main.h: the core entry is not below scenes/"}},
      {"a folder that has no place",
       {{"stage/loop.cpp", "#include \"core/scenes/pause.h\"\n"}, {"fx/item.cpp", "#include \"core/stage/loop.h\"\n"}},
       {"core/fx/item.cpp includes core/stage/loop.h: stage/ has no place in the stack",
        "core/stage/loop.cpp: stage/ has no place in the stack"}},
      {"a nested folder counts as its top folder",
       {{"base/deep/x.h", "#include \"core/flow/sprite_build.h\"\n"}},
       {"core/base/deep/x.h includes core/flow/sprite_build.h: flow/ is not below base/"}},
      {"only sources are read", {{"base/notes.txt", "#include \"core/scenes/title.h\"\n"}}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string dir = fixtures::MakeScratchDir("layers");
    ASSERT_NE(dir, "");
    for (const source& s : r.files) {
      const fs::path p = fs::path(dir) / s.path;
      fs::create_directories(p.parent_path());
      ASSERT_TRUE(fixtures::WriteFile(p.string(), s.text));
    }
    EXPECT_EQ(joined(check_layers(dir).faults), joined(r.faults));
    fixtures::RemoveTree(dir);
  }
  EXPECT_EQ(joined(check_layers("/nonexistent/core").faults), "no folder /nonexistent/core\n");
}

}  // namespace
