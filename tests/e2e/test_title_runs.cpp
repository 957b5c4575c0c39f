// The title played by a key script: every help page, the configuration page
// and its music test, and Exit, with the music and effect volumes of the
// settings file. No game starts, so nothing is recorded or replayed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_runner.h"
#include "run_checks.h"

namespace {

using namespace e2e_check;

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

}  // namespace
