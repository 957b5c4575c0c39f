// The short form of the key scripts, expanded into YELTWIN_KEYS lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

TEST(KeyScript, ExpandsEachCommand) {
  struct row {
    const char* name;
    const char* text;
    const char* keys;
  };
  const std::vector<row> rows = {
      {"plain lines", "5 +X\n9 -X\n", "5 +X\n9 -X\n"},
      {"tap", "3 tap Z\n10 tap S 1\n", "3 +Z\n5 -Z\n10 +S\n11 -S\n"},
      {"every stops below TO", "every 10 30 8 2 X\n", "10 +X\n12 -X\n18 +X\n20 -X\n26 +X\n28 -X\n"},
      {"sweep turns and ends at TO", "sweep 0 25 10\n", "0 +RIGHT\n10 -RIGHT\n10 +LEFT\n20 -LEFT\n20 +RIGHT\n25 -RIGHT\n"},
      {"repeat counts from each start", "repeat 100 130 20\n0 tap X\n5 +UP\nend\n",
       "100 +X\n102 -X\n105 +UP\n120 +X\n122 -X\n125 +UP\n"},
      {"comments and blank lines", "# only a comment\n\n4 tap X # held two pumps\n", "4 +X\n6 -X\n"},
      // Sorted by frame; in one frame the release first, so the key is held on.
      {"releases before presses", "2 +Z\nevery 0 5 4 2 Z\n", "0 +Z\n2 -Z\n2 +Z\n4 +Z\n6 -Z\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const e2e_run::key_script s = e2e_run::expand(r.text);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.keys, r.keys);
  }
  EXPECT_EQ(e2e_run::expand("quit 1234\n").quit_after, 1234);
  EXPECT_EQ(e2e_run::expand("1 +X\n").quit_after, -1);
}

TEST(KeyScript, ReportsTheFirstBadLine) {
  struct row {
    const char* text;
    const char* error;
  };
  const std::vector<row> rows = {
      {"5 X\n6 +X\n", "5 X"},
      {"1 +X\nfive +X\n", "five +X"},
      {"every 0 10 4 4 X\n", "every 0 10 4 4 X"},  // held as long as the step: no edges
      {"sweep 0 100\n", "sweep 0 100"},
      {"repeat 0 100 10\n1 tap X\n", "unclosed repeat"},
      {"end\n", "end"},
      {"3 +\n", "3 +"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(e2e_run::expand(r.text).error, r.error);
  }
}

// Every script kept in tests/e2e/keys.
TEST(KeyScript, KeptScriptsAreReadable) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(YELTWIN_SOURCE_DIR) + "/tests/e2e/keys"))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const e2e_run::key_script s = e2e_run::load_script(name);
    EXPECT_EQ(s.error, "");
    EXPECT_GT(s.quit_after, 0);
    EXPECT_FALSE(s.keys.empty());
  }
  EXPECT_NE(e2e_run::load_script("no_such_script.txt").error, "");
}

}  // namespace
