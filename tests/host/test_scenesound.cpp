// The scenes' sounds and music.
#include <chrono>
#include <thread>

#include "classlib/dshow.h"
#include "host/devcontext.h"
#include "host/resource_settings.h"
#include "host/scenesound.h"
#include "tests/host/res_fixtures.h"

namespace {

class SceneSound : public resfix::WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    clear_settings();
    ASSERT_TRUE(resfix::write_wav(dir_ + "/a.wav"));
    ASSERT_TRUE(resfix::write_wav(dir_ + "/b.wav"));
    CDevsContextWin::GetInstance()->bgm_volume = 200;
    CDevsContextWin::GetInstance()->se_volume = 100;
  }
  void TearDown() override {
    CDShowControl::GetInstance()->Release();
    clear_settings();
    WorkFolderTest::TearDown();
  }
  static void clear_settings() {
    free_resource_settings();
    std::memset(static_cast<void*>(&resource_settings), 0, sizeof resource_settings);
  }
  static char* dup(const std::string& s) {
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    return p;
  }
  static void set_se(int id, const char* file, int priority, int wait, int same_rule) {
    se_definition& se = resource_settings.se[id];
    std::free(se.file);
    se.file = dup(file);
    se.priority = priority;
    se.wait = wait;
    se.same_rule = same_rule;
  }
};

TEST_F(SceneSound, PathsJoinFolderAndFile) {
  struct Case {
    const char* folder;
    const char* expected;
  } cases[] = {
      {"bgm", "bgm/x.ogg"}, {"bgm/", "bgm/x.ogg"}, {"bgm\\", "bgm\\x.ogg"}, {"", "/x.ogg"}, {nullptr, "/x.ogg"}};
  for (const auto& k : cases) {
    CGStr path = make_resource_path(k.folder, "x.ogg");
    ASSERT_NE(path.GetBuffer(), nullptr);
    EXPECT_STREQ(path.GetBuffer(), k.expected) << (k.folder ? k.folder : "null");
  }
}

TEST_F(SceneSound, MusicRowGivesIndicesMarkersAndFailures) {
  resource_settings.DIR_BGM = dup(dir_);
  const char* row3[14] = {"a.wav", "b.wav", "SILENT", "silent", nullptr, "missing.wav", nullptr, "a.wav"};
  for (int c = 0; c < 14; ++c)
    if (row3[c]) resource_settings.bgm_file[3][c] = dup(row3[c]);
  resource_settings.bgm_file[2][0] = dup("b.wav");  // another row: not loaded
  const int32_t expected[14] = {0, 1, 30001, -1, 30000, -1, 30000, 2, 30000, 30000, 30000, 30000, 30000, 30000};
  for (int round = 0; round < 2; ++round) {  // the list is emptied first
    load_bgms(3);
    for (int c = 0; c < 14; ++c) EXPECT_EQ(wa_sound()->bgm_index[c], expected[c]) << "round " << round << " col " << c;
    EXPECT_EQ(CDShowControl::GetInstance()->GetMediaCount(), 3);
    ASSERT_NE(CDShowControl::GetInstance()->GetMedia(1), nullptr);
    EXPECT_EQ(CDShowControl::GetInstance()->GetMedia(1)->Volume, 200);
    EXPECT_EQ(take_log(), "load_bgms : BGMの読み込みに失敗しました。Path=" + dir_ + "/silent\n" +
                              "load_bgms : BGMの読み込みに失敗しました。Path=" + dir_ + "/missing.wav\n");
  }
  load_bgms(1);  // an empty row
  for (int c = 0; c < 14; ++c) EXPECT_EQ(wa_sound()->bgm_index[c], 30000);
  EXPECT_EQ(CDShowControl::GetInstance()->GetMediaCount(), 0);
}

TEST_F(SceneSound, EffectsLoadInIdOrderAndReferencesShareTheirIndex) {
  resource_settings.DIR_SE = dup(dir_ + "/");
  set_se(0, "a.wav", 1, 2, 3);                 // SE_CURSOR: index 0
  set_se(1, "missing.wav", 4, 5, 6);           // SE_BLADE: valid, index -1
  set_se(2, "b.wav", 7, 8, 9);                 // SE_DASH: index 1
  set_se(22, "a.wav", 10, 11, 12);             // SE_STEP: index 2
  set_se(18, "ref:SE_STEP", 13, 14, 15);       // SE_STEP_WATER shares SE_STEP
  set_se(19, "ref:SE_STEP_WATER", 16, 17, 0);  // a reference to a lower-id reference
  set_se(17, "ref:SE_FLOW_WATER", 1, 1, 1);    // SE_JUMP: a higher id is not set yet
  set_se(3, "ref:SE_FOO", 1, 1, 1);            // SE_ITEM: no such effect
  wa_sound()->se[5].valid = 1;                 // cleared by the load
  load_ses();
  struct Case {
    int id, valid, index, priority, wait, same_rule;
  } cases[] = {
      {0, 1, 0, 1, 2, 3},    {1, 1, -1, 4, 5, 6}, {2, 1, 1, 7, 8, 9}, {22, 1, 2, 10, 11, 12}, {18, 1, 2, 13, 14, 15},
      {19, 1, 2, 16, 17, 0}, {17, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0},
  };
  for (const auto& k : cases) {
    const se_slot& s = wa_sound()->se[k.id];
    EXPECT_EQ(s.valid, k.valid) << k.id;
    EXPECT_EQ(s.index, k.index) << k.id;
    EXPECT_EQ(s.priority, k.priority) << k.id;
    EXPECT_EQ(s.wait, k.wait) << k.id;
    EXPECT_EQ(s.same_rule, k.same_rule) << k.id;
  }
  EXPECT_EQ(wa_sound()->se_loaded, 1);
  ASSERT_EQ(CDShowControl::GetInstance()->GetSECount(), 3);
  EXPECT_EQ(CDShowControl::GetInstance()->GetSE(2)->Volume, 100);
  EXPECT_EQ(take_log(),
            "[ERROR] 不正な効果音名が指定されました。効果音名=[SE_FOO]\n"
            "[ERROR] 不正な効果音名が指定されました。key=[SE_FOO]\n"
            "[ERROR] 参照先の効果音が設定されていません。参照先：ref:SE_FLOW_WATER\n");
  load_ses();  // again: the list starts empty
  EXPECT_EQ(wa_sound()->se[22].index, 2);
  EXPECT_EQ(CDShowControl::GetInstance()->GetSECount(), 3);
}

// A WAV of `seconds` of silence in the mixer's own format (44 100 Hz 16-bit
// stereo), its samples a hole in the file.
bool write_long_wav(const std::string& path, uint32_t seconds) {
  const uint32_t data = seconds * 44100 * 4;
  std::string d = "RIFF";
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<char>(v >> (8 * i)));
  };
  u32(36 + data);
  d += "WAVEfmt ";
  u32(16);
  u32(1 | 2 << 16);  // PCM, stereo
  u32(44100);
  u32(44100 * 4);
  u32(4 | 16 << 16);  // block align 4, 16 bits
  d += "data";
  u32(data);
  if (!fixtures::WriteFile(path, d)) return false;
  std::error_code error;
  std::filesystem::resize_file(path, d.size() + data, error);
  return !error;
}

// Every sound loaded at once stays within SOUND_MAX_TOTAL_BYTES: a sound
// that would pass it is refused as a missing one is, with a line that says
// why. Two sounds of 599 s (105 660 000 bytes each) fit, a third does not,
// however small; the music, loaded first, leaves the effects what is left.
TEST_F(SceneSound, SoundsPastTheTotalAreRefusedWithALine) {
  ASSERT_TRUE(write_long_wav(dir_ + "/long.wav", 599));
  ASSERT_TRUE(write_long_wav(dir_ + "/too_long.wav", 601));
  resource_settings.DIR_SE = dup(dir_);
  resource_settings.DIR_BGM = dup(dir_);
  set_se(0, "too_long.wav", 1, 2, 3);  // past the bound of one sound: no line here
  for (int id = 1; id < SE_COUNT; ++id) set_se(id, "long.wav", 1, 2, 3);
  load_ses();
  const std::string path = dir_ + "/long.wav";
  std::string lines;
  for (int id = 0; id < SE_COUNT; ++id) {
    EXPECT_EQ(wa_sound()->se[id].valid, 1) << id;
    EXPECT_EQ(wa_sound()->se[id].index, id == 1 || id == 2 ? id - 1 : -1) << id;
    if (id >= 3)
      lines += "load_ses : 読み込んだ音と合わせて211680000バイトを超えるため読み込みません。Path=" + path + "\n";
  }
  EXPECT_EQ(take_log(), lines);

  // A new scene: the effects are released before the music loads.
  CDShowControl::GetInstance()->ReleaseAllSE();
  resource_settings.bgm_file[1][0] = dup("long.wav");
  resource_settings.bgm_file[1][1] = dup("a.wav");
  resource_settings.bgm_file[1][2] = dup("long.wav");
  resource_settings.bgm_file[1][3] = dup("missing.wav");
  load_bgms(1);
  set_se(0, "a.wav", 1, 2, 3);
  for (int id = 1; id < SE_COUNT; ++id) set_se(id, "missing.wav", 1, 2, 3);
  set_se(22, "long.wav", 1, 2, 3);
  load_ses();
  EXPECT_EQ(wa_sound()->bgm_index[0], 0);
  EXPECT_EQ(wa_sound()->bgm_index[1], 1);
  EXPECT_EQ(wa_sound()->bgm_index[2], 2);
  EXPECT_EQ(wa_sound()->bgm_index[3], -1);
  EXPECT_EQ(wa_sound()->se[0].index, 0);  // small enough for what is left
  EXPECT_EQ(wa_sound()->se[22].index, -1);
  EXPECT_EQ(take_log(), "load_bgms : BGMの読み込みに失敗しました。Path=" + dir_ + "/missing.wav\n" +
                            "load_ses : 読み込んだ音と合わせて211680000バイトを超えるため読み込みません。Path=" + path +
                            "\n");
  // Released, their room is free again.
  CDShowControl::GetInstance()->Release();
  load_ses();
  EXPECT_EQ(wa_sound()->se[22].index, 1);
  EXPECT_EQ(take_log(), "");
}

// The scene's music is loaded to loop and its effects to play once: a
// track of the row plays on past its end while an effect of the same short
// file (8 ms) stops by itself.
TEST_F(SceneSound, MusicOfTheSceneLoopsAndEffectsPlayOnce) {
  resource_settings.DIR_BGM = dup(dir_);
  resource_settings.DIR_SE = dup(dir_);
  resource_settings.bgm_file[5][0] = dup("a.wav");
  resource_settings.bgm_file[5][9] = dup("b.wav");
  set_se(0, "a.wav", 1, 0, 0);
  load_bgms(5);
  load_ses();
  CDShowControl* snd = CDShowControl::GetInstance();
  for (int c : {0, 9}) {
    const int32_t track = wa_sound()->bgm_index[c];
    ASSERT_GE(track, 0) << "column " << c;
    ASSERT_NE(snd->GetMedia(track), nullptr) << "column " << c;
    EXPECT_EQ(snd->GetMedia(track)->Loop, 1) << "column " << c;
  }
  const int32_t effect = wa_sound()->se[0].index;
  ASSERT_GE(effect, 0);
  ASSERT_NE(snd->GetSE(effect), nullptr);
  EXPECT_EQ(snd->GetSE(effect)->Loop, 0);

  const int32_t track = wa_sound()->bgm_index[0];
  ASSERT_EQ(snd->PlayMedia(track), 1);
  ASSERT_EQ(snd->PlaySE(effect), 1);
  // The mixer plays in real time, also on the dummy output; its thread may
  // wait long for a core on a busy machine: seconds, not minutes.
  bool effect_ended = false;
  for (int i = 0; i < 1500 && !effect_ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    effect_ended = snd->IsStopSE(effect) == 1;
  }
  ASSERT_TRUE(effect_ended) << "the effect still plays after 15 s";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(snd->IsStop(track), 0) << "the music stopped at its end";
  EXPECT_EQ(take_log(), "");
}

TEST_F(SceneSound, ReferenceToAReferenceWithAHigherIdStaysSilent) {
  resource_settings.DIR_SE = dup(dir_);
  set_se(22, "a.wav", 1, 1, 1);              // SE_STEP
  set_se(18, "ref:SE_FLOW_WATER", 2, 2, 2);  // SE_STEP_WATER -> SE_FLOW_WATER (19)
  set_se(19, "ref:SE_STEP", 3, 3, 3);        // SE_FLOW_WATER -> SE_STEP
  load_ses();
  EXPECT_EQ(wa_sound()->se[18].valid, 0);
  EXPECT_EQ(wa_sound()->se[19].valid, 1);
  EXPECT_EQ(wa_sound()->se[19].index, 0);
  EXPECT_EQ(take_log(), "[ERROR] 参照先の効果音が設定されていません。参照先：ref:SE_FLOW_WATER\n");
}

}  // namespace
