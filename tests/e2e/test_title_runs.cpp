// The title played by the program: by a key script, every help page, the
// configuration page and its music test, and Exit, with the music and
// effect volumes of the settings file (no game starts, so nothing is
// recorded or replayed); by live keys, Exit ending the run and Start
// beginning a game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

using namespace e2e_check;

// Played here, not by KeptRun.
const bool kClaimed = own_test_plays({"help"});

// A line of the sound trace: PUMP WHAT LIST INDEX FILE [loop FLAG | VOLUME].
struct sound_call {
  long pump = -1;
  std::string what, list, file, value;
};

std::vector<sound_call> sound_calls(const std::string& trace) {
  std::vector<sound_call> calls;
  std::istringstream in(trace);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    sound_call c;
    std::string index, word;
    ls >> c.pump >> c.what >> c.list >> index >> c.file;
    while (ls >> word) c.value += (c.value.empty() ? "" : " ") + word;
    calls.push_back(c);
  }
  return calls;
}

TEST(HelpRun, EveryPageAndTheMusicTestAtTheConfiguredVolumes) {
  played_run p;
  play_run("help", p);
  if (!played()) return;
  const e2e_run::outcome& rec = p.rec;
  // Exit ends the program from the title: no game, no recording.
  EXPECT_EQ(rec.score_log, "");
  EXPECT_EQ(rec.recording, "");

  // The settings say BGM_VOLUME=200 and SE_VOLUME=90: every music plays at
  // 200 and every effect at 90; music loops, effects play once.
  const std::vector<sound_call> calls = sound_calls(rec.sound_trace);
  std::vector<std::string> music;
  bool effect = false;
  for (const sound_call& c : calls) {
    SCOPED_TRACE("pump " + std::to_string(c.pump) + " " + c.what + " " + c.file);
    ASSERT_TRUE(c.list == "music" || c.list == "se") << c.list;
    if (c.what == "volume") {
      EXPECT_EQ(c.value, c.list == "music" ? "200" : "90");
    }
    if (c.what != "start") continue;
    EXPECT_EQ(c.value, c.list == "music" ? "loop 1" : "loop 0");
    if (c.list == "music") music.push_back(c.file);
    effect = effect || c.list == "se";
  }
  EXPECT_TRUE(effect) << "no effect played";
  // The title's music, then the music test's two tracks.
  const std::string bgm = "resources/Win/bgm/";
  EXPECT_EQ(music, (std::vector<std::string>{bgm + "title.ogg", bgm + "st1.ogg", bgm + "boss.ogg"}));
  expect_expected_outputs(*p.run, rec);
}

// The scene run by the program: only live input drives it, before any
// recording starts. A play records into InputData/, so the recording shows
// whether a game began.
TEST(TitleProgram, ExitEndsTheRunAndStartBeginsAGame) {
  struct Case {
    const char* name;
    const char* keys;
    bool game;
  } cases[] = {
      // Any key opens the menu; up from Start wraps to Exit.
      {"exit", "5 +X\n7 -X\n15 +UP\n17 -UP\n25 +X\n27 -X\n", false},
      {"start", "5 +X\n7 -X\n15 +X\n17 -X\n", true},
  };
  for (const Case& c : cases) {
    std::string dir = e2e_run::empty_run_dir(std::string("title_") + c.name);
    ASSERT_FALSE(dir.empty());
    fixtures::WriteFile(dir + "/NimbConf.cnf", "REPLAY_MODE=1\n");
    // Exit must end the run long before the window closes by itself.
    e2e_run::run_result r = e2e_run::run_bare(dir, "-si", c.game ? 400 : 100000, c.keys);
    EXPECT_EQ(r.exit_code, 0) << c.name;
    EXPECT_EQ(e2e_run::file_exists(dir + "/InputData/inputdata00000.dat"), c.game) << c.name;
  }
}

}  // namespace
