// Checks shared by the scripted runs: the score log's rows, the section
// clears with their bonuses, the core log and the screenshots of a replay.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_runner.h"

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

// A replay shows what its recorded run showed and records nothing itself.
inline void expect_same_replay(const e2e_run::outcome& rep, const e2e_run::outcome& rec) {
  expect_same_shots(rep, rec);
  EXPECT_TRUE(rep.score_log == rec.score_log) << "score logs differ";
  EXPECT_TRUE(rep.core_log == rec.core_log) << "core logs differ";
  EXPECT_EQ(rep.recording, "");
}

}  // namespace e2e_check
