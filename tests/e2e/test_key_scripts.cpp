// The key scripts: their headers, which give each run its options and
// settings, and their short form, expanded into YELTWIN_KEYS lines.
#include <gtest/gtest.h>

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
      {"sweep turns and ends at TO", "sweep 0 25 10\n",
       "0 +RIGHT\n10 -RIGHT\n10 +LEFT\n20 -LEFT\n20 +RIGHT\n25 -RIGHT\n"},
      {"repeat counts from each start", "repeat 100 130 20\n0 tap X\n5 +UP\nend\n",
       "100 +X\n102 -X\n105 +UP\n120 +X\n122 -X\n125 +UP\n"},
      {"comments and blank lines", "# only a comment\n\n4 tap X # held two pumps\n", "4 +X\n6 -X\n"},
      // Sorted by frame; in one frame the release first, so the key is held on.
      {"releases before presses", "2 +Z\nevery 0 5 4 2 Z\n", "0 +Z\n2 -Z\n2 +Z\n4 +Z\n6 -Z\n"},
  };
  // The rows show how each form expands. "N tap K D" presses at N and releases at N + D, with D
  // defaulting to 2. "every FROM TO STEP HOLD K" presses at each FROM + k*STEP below TO. "sweep"
  // alternates RIGHT and LEFT every STEP and cuts the last at TO. "repeat FROM TO STEP … end"
  // shifts the body by each start below TO, so 100 and 120 but not 140.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const e2e_run::key_script s = e2e_run::expand(r.text);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.keys, r.keys);
  }
  // "quit N" sets quit_after, and a script without it gives -1.
  EXPECT_EQ(e2e_run::expand("quit 1234\n").quit_after, 1234);
  EXPECT_EQ(e2e_run::expand("1 +X\n").quit_after, -1);
}

TEST(KeyScript, ReportsTheFirstBadLine) {
  struct row {
    const char* text;
    const char* error;
  };
  // The error is the text of the first bad line. A repeat with no end reports "unclosed repeat"
  // instead.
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

// The header of a run's key script: its options, its settings lines and
// the script whose keys it plays; each fault of a header named.
TEST(KeyScript, HeaderGivesTheRunsOptionsSettingsAndKeys) {
  const std::string dir = fixtures::MakeScratchDir("key_headers");
  ASSERT_NE(dir, "");
  struct file {
    const char* name;
    const char* text;
  };
  const file files[] = {
      {"a.txt",
       "# options: -s 1 -rs\n# settings: BGM_VOLUME=200\n# settings: SE_VOLUME=90 \n"
       "# A comment: options: none.\n10 tap X\nquit 50\n"},
      {"a.expected", "not a run\n"},
      {"b.txt", "# options:\n# keys: a.txt\n20 tap Z\n"},
      {"chain.txt", "# options: -st\n# keys: b.txt\n"},
      {"late.txt", "# options: -st\n# The run.\n# settings: SCORE_LOG=1\n"},
      {"missing.txt", "# options:\n# keys: none.txt\n"},
      {"no_options.txt", "# settings: SCORE_LOG=1\n5 tap X\n"},
      {"outside.txt", "# options:\n# keys: ../a.txt\n"},
      {"setting.txt", "# options:\n# settings: LOUD\n"},
      {"twice.txt", "# options: -st\n# options: -si\n"},
  };
  // a.expected has no .txt ending, so it is not a run. That is why ten files give nine rows.
  for (const file& f : files) ASSERT_TRUE(fixtures::WriteFile(dir + "/" + f.name, f.text));

  struct row {
    const char* name;
    const char* args;
    const char* conf;
    std::string keys_of;
    std::string error;
  };
  // A header needs exactly one options line. Settings must be KEY=VALUE, with trailing spaces
  // trimmed. A comment that only mentions "options:" is not a header line. A header line after
  // another comment is an error. A keys: line must name a script in the same folder that has no
  // keys: line of its own. A faulty header still keeps what it read, as "twice" keeps -si.
  const std::vector<row> rows = {
      {"a", "-s 1 -rs", "BGM_VOLUME=200\nSE_VOLUME=90\n", "", ""},
      {"b", "", "", dir + "/a.txt", ""},
      {"chain", "-st", "", dir + "/b.txt", "keys of " + dir + "/b.txt, which plays the keys of another"},
      {"late", "-st", "", "", "a header line after the header: # settings: SCORE_LOG=1"},
      {"missing", "", "", dir + "/none.txt", "keys of " + dir + "/none.txt: no key script " + dir + "/none.txt"},
      {"no_options", "", "SCORE_LOG=1\n", "", "no options line"},
      {"outside", "", "", "", "not a key script of the folder: # keys: ../a.txt"},
      {"setting", "", "", "", "not a settings line: # settings: LOUD"},
      {"twice", "-si", "", "", "options twice"},
  };
  // The runs come back in name order, the same order as the rows.
  const std::vector<e2e_run::run_entry> runs = e2e_run::runs_in(dir);
  ASSERT_EQ(runs.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const row& r = rows[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(runs[i].name, r.name);
    EXPECT_EQ(runs[i].script, dir + "/" + r.name + ".txt");
    EXPECT_EQ(runs[i].args, r.args);
    EXPECT_EQ(runs[i].conf, r.conf);
    EXPECT_EQ(runs[i].keys_of, r.keys_of);
    EXPECT_EQ(runs[i].error, r.error);
  }

  // A run plays the keys of its keys: script, then its own; a faulty header
  // plays nothing.
  const e2e_run::key_script a = e2e_run::load_script(runs[0]), b = e2e_run::load_script(runs[1]);
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(a.keys, "10 +X\n12 -X\n");
  EXPECT_EQ(a.quit_after, 50);
  EXPECT_EQ(b.error, "");
  // b plays a's keys first and then its own, and takes a's quit frame of 50.
  EXPECT_EQ(b.keys, "10 +X\n12 -X\n20 +Z\n22 -Z\n");
  EXPECT_EQ(b.quit_after, 50);
  // A run whose header has an error loads with that same error and no keys.
  EXPECT_EQ(e2e_run::load_script(runs[2]).error, runs[2].error);
  EXPECT_EQ(e2e_run::load_script(runs[2]).keys, "");
  fixtures::RemoveTree(dir);
}

// Every run of tests/e2e/keys: its header and its keys readable.
TEST(KeyScript, KeptScriptsAreReadable) {
  ASSERT_FALSE(e2e_run::runs().empty());
  for (const e2e_run::run_entry& run : e2e_run::runs()) {
    SCOPED_TRACE(run.name);
    EXPECT_EQ(run.error, "");
    const e2e_run::key_script s = e2e_run::load_script(run);
    EXPECT_EQ(s.error, "");
    // Every kept script must end with a quit frame, so that each run stops.
    EXPECT_GT(s.quit_after, 0);
    EXPECT_FALSE(s.keys.empty());
  }
  // Loading a script file that does not exist must report an error.
  EXPECT_NE(e2e_run::load_script("no_such_script.txt").error, "");
}

}  // namespace
