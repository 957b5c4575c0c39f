// Checks shared by the scripted runs: the score log's rows, the section
// clears with their bonuses, the core log, the screenshots of a replay, and
// the outputs a run must give.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_runner.h"
#include "expected_outputs.h"

namespace e2e_check {

// Score log columns.
enum {
  kMes = 0,
  kFrame = 1,
  kStageCount = 2,
  kStage = 3,
  kSection = 4,
  kScore = 5,
  kPoint = 6,
  kLeft = 7,
  kHp = 8,
  kMp = 9,
  kTime = 11,
  kLvBlade = 12,
  kLvMagic = 13,
  kLvCharge = 14,
  kTimeBonus = 16,
  kHpBonus = 17,
  kColumns = 18
};

inline const char* score_log_header() {
  return "Mes,frame_count,stage_count,stage,section,socre,point,left,hp,mp,combo_lv,timelimit,lv_blade,lv_magic,"
         "lv_charge,bomb_charge,time_bonus,hp_bonus";
}

struct row {
  std::string mes;
  long v[kColumns] = {};
};

// The data rows of a score log, numbers parsed; false with a message on the
// first malformed one.
inline ::testing::AssertionResult parse_log(const std::string& text, std::vector<row>& out) {
  const auto cells = e2e_run::csv_rows(text);
  if (cells.empty()) return ::testing::AssertionFailure() << "empty score log";
  std::string header;
  for (size_t i = 0; i < cells[0].size(); ++i) header += (i ? "," : "") + cells[0][i];
  if (header != score_log_header()) return ::testing::AssertionFailure() << "header: " << header;
  for (size_t i = 1; i < cells.size(); ++i) {
    if (cells[i].size() != kColumns) return ::testing::AssertionFailure() << "row " << i << " has " << cells[i].size();
    row r;
    r.mes = cells[i][0];
    for (int c = 1; c < kColumns; ++c) {
      size_t used = 0;
      try {
        r.v[c] = std::stol(cells[i][c], &used);
      } catch (...) {
        used = 0;
      }
      if (used == 0 || used != cells[i][c].size())
        return ::testing::AssertionFailure() << "row " << i << " column " << c << ": " << cells[i][c];
    }
    out.push_back(r);
  }
  return ::testing::AssertionSuccess();
}

// The sections cleared, "stage.section" in the order of their rows; each
// row's bonuses are checked against the time limit, lives and hit points of
// the same row.
inline std::vector<std::string> cleared_sections(const std::vector<row>& rows) {
  std::vector<std::string> cleared;
  for (const row& r : rows) {
    if (r.mes != "section_clear") continue;
    const std::string at = std::to_string(r.v[kStage]) + "." + std::to_string(r.v[kSection]);
    cleared.push_back(at);
    EXPECT_EQ(r.v[kTimeBonus], r.v[kTime] * 500) << "time bonus at " << at;
    EXPECT_EQ(r.v[kHpBonus], r.v[kLeft] * 25000 + r.v[kHp] * 5000) << "hit-point bonus at " << at;
  }
  return cleared;
}

// Neither a full transfer queue nor any other failure was logged.
inline void expect_clean_core_log(const std::string& log) {
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
  EXPECT_EQ(log.find("placeholder"), std::string::npos) << log;
}

inline void expect_same_shots(const e2e_run::outcome& rep, const e2e_run::outcome& rec) {
  EXPECT_EQ(rep.shots, rec.shots);
  for (size_t i = 0; i < rep.shots.size() && i < rec.shots.size(); ++i) {
    SCOPED_TRACE(rec.shots[i]);
    EXPECT_FALSE(rec.shot_bytes[i].empty());
    EXPECT_TRUE(rep.shot_bytes[i] == rec.shot_bytes[i]) << "screenshots differ";
  }
}

// The all-clear log, line by line; `score` is what its score line shows.
inline void expect_all_clear_log(const std::string& text, const std::string& score, long continued,
                                 const std::string& level, int initial_life) {
  const auto lines = e2e_run::csv_rows(text);  // one cell per line: no commas in it
  ASSERT_EQ(lines.size(), 12u) << text;
  for (const auto& l : lines) ASSERT_EQ(l.size(), 1u) << text;
  const std::string dashes(50, '-');
  EXPECT_EQ(lines[0][0], "Version : Yeltwin Ver1.06 - for everyone who plays it: thank you!");
  EXPECT_EQ(lines[1][0], "Made by the Yeltwin developers");
  EXPECT_EQ(lines[2][0], dashes);
  // Headless runs keep a clock of their own from 2026-01-01 00:00:00.
  EXPECT_EQ(lines[3][0].substr(0, 26), "TIME STAMP   : 2026/01/01 ");
  EXPECT_EQ(lines[3][0].size(), 34u) << lines[3][0];
  EXPECT_EQ(lines[4][0], "SCORE        : " + score);
  EXPECT_EQ(lines[5][0], "CONTINUED    : " + std::to_string(continued));
  EXPECT_EQ(lines[6][0], "LEVEL        : " + level);
  EXPECT_EQ(lines[7][0], "INITIAL LIFE : " + std::to_string(initial_life));
  EXPECT_EQ(lines[8][0], dashes);
  EXPECT_EQ(lines[9][0], "Thank you for your playing.");
  EXPECT_EQ(lines[10][0], "Made by the Yeltwin developers");
  EXPECT_EQ(lines[11][0], "おつぺろりん.");
}

// The lines of a sound trace up to pump `last` (all of them when it is
// negative).
inline std::string trace_until(const std::string& trace, long last) {
  if (last < 0) return trace;
  std::istringstream in(trace);
  std::string line, out;
  while (std::getline(in, line) && std::atol(line.c_str()) <= last) out += line + "\n";
  return out;
}

// A replay shows and plays what its recorded run showed and played, and
// records nothing itself; the sounds are compared up to pump `sounds_until`
// (all when it is negative).
inline void expect_same_replay(const e2e_run::outcome& rep, const e2e_run::outcome& rec, long sounds_until = -1) {
  expect_same_shots(rep, rec);
  EXPECT_TRUE(rep.score_log == rec.score_log) << "score logs differ";
  EXPECT_TRUE(rep.core_log == rec.core_log) << "core logs differ";
  EXPECT_FALSE(rec.sound_trace.empty());
  EXPECT_TRUE(trace_until(rep.sound_trace, sounds_until) == trace_until(rec.sound_trace, sounds_until))
      << "sound traces differ";
  EXPECT_EQ(rep.recording, "");
}

// The run `name` of the table; it must be there.
inline const e2e_run::run_entry& run_named(const std::string& name) {
  static const e2e_run::run_entry none{};
  const e2e_run::run_entry* r = e2e_run::find_run(name);
  EXPECT_NE(r, nullptr) << "no run " << name;
  return r ? *r : none;
}

// The runs that a test of their own plays, with checks of their own beside
// the expected outputs: each test file claims its runs (own_test_plays) as
// the program starts. KeptRun plays every other run of the folder.
inline std::set<std::string>& runs_with_own_test() {
  static std::set<std::string> names;
  return names;
}

inline bool own_test_plays(std::initializer_list<std::string> names) {
  runs_with_own_test().insert(names.begin(), names.end());
  return true;
}

// The names of the runs no test of its own claims.
inline std::vector<std::string> kept_runs() {
  std::vector<std::string> names;
  for (const e2e_run::run_entry& r : e2e_run::runs())
    if (!runs_with_own_test().count(r.name)) names.push_back(r.name);
  return names;
}

// False when YELTWIN_E2E_RUNS names runs (blank- or comma-separated) and not
// this one: scripts/update_expected.sh plays only those it is given.
inline bool selected(const e2e_run::run_entry& run) {
  const char* list = std::getenv("YELTWIN_E2E_RUNS");
  if (!list || !*list) return true;
  std::string names(list);
  for (char& c : names)
    if (c == ',') c = ' ';
  std::istringstream in(names);
  std::string name;
  while (in >> name)
    if (name == run.name) return true;
  return false;
}

// The run's outputs file in its record folder.
inline std::string outputs_path(const e2e_run::outcome& rec) { return rec.dir + "/outputs.txt"; }

// Plays the run while recording, with its options and settings, and writes
// its outputs beside it (outputs_path), whatever the checks then find.
inline e2e_run::outcome record_run(const e2e_run::run_entry& run, const e2e_run::key_script& script) {
  e2e_run::outcome rec = e2e_run::record(run.name + "_rec", run.args, script, run.conf);
  if (!rec.dir.empty())
    fixtures::WriteFile(outputs_path(rec),
                        e2e_outputs::text_of(run.name, e2e_outputs::outputs_of(rec.dir, script.keys)));
  return rec;
}

// A run played by its key script while recording.
struct played_run {
  const e2e_run::run_entry* run = nullptr;
  e2e_run::key_script script;
  e2e_run::outcome rec;
};

// Plays the run `name` of the table, unless YELTWIN_E2E_RUNS leaves it out
// (the test is then skipped): its key script read, the run recorded, its
// exit, standard error and core log clean. The test goes on only when
// played() says so.
inline void play_run(const std::string& name, played_run& p) {
  p.run = &run_named(name);
  if (!selected(*p.run)) GTEST_SKIP() << "not among YELTWIN_E2E_RUNS";
  ASSERT_EQ(p.run->error, "") << p.run->script;
  p.script = e2e_run::load_script(*p.run);
  ASSERT_EQ(p.script.error, "");
  ASSERT_GT(p.script.quit_after, 0);
  p.rec = record_run(*p.run, p.script);
  ASSERT_EQ(p.rec.exit_code, 0) << p.rec.stderr_text;
  EXPECT_EQ(p.rec.stderr_text, "");
  expect_clean_core_log(p.rec.core_log);
}

inline bool played() { return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure(); }

// The recorded run gave its expected outputs: else each difference, the
// earliest first, by artefact and frame.
inline void expect_expected_outputs(const e2e_run::run_entry& run, const e2e_run::outcome& rec) {
  const std::string path = e2e_run::keys_folder() + "/" + run.name + ".expected";
  bool exists = false;
  const std::string text = e2e_run::read_file(path, &exists);
  ASSERT_TRUE(exists) << "no " << path << ": scripts/update_expected.sh " << run.name << " writes it";
  std::vector<e2e_outputs::entry> expected, actual;
  std::string bad;
  ASSERT_TRUE(e2e_outputs::parse(text, expected, bad)) << path << ": bad line \"" << bad << "\"";
  ASSERT_TRUE(e2e_outputs::parse(e2e_run::read_file(outputs_path(rec)), actual, bad)) << bad;
  ASSERT_FALSE(expected.empty()) << path;
  const std::vector<std::string> diffs = e2e_outputs::differences(expected, actual);
  if (diffs.empty()) return;
  std::string list;
  const size_t shown = std::min<size_t>(diffs.size(), 40);
  for (size_t i = 0; i < shown; ++i) list += "  " + diffs[i] + "\n";
  if (shown < diffs.size()) list += "  and " + std::to_string(diffs.size() - shown) + " more\n";
  ADD_FAILURE() << "the run " << run.name << " differs from " << path << " in " << diffs.size()
                << ", the earliest first:\n"
                << list << "Its own outputs are " << outputs_path(rec)
                << "; when the change is meant to alter what a player sees or hears, scripts/update_expected.sh "
                << run.name << " takes them over.";
}

}  // namespace e2e_check
