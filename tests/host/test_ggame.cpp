// The game instance: the volumes of the settings file reach the sounds a
// scene loads and the platform plays them at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/dshow.h"
#include "host/devcontext.h"
#include "host/ggame.h"
#include "host/nimbconf.h"
#include "host/resource_settings.h"
#include "host/scenesound.h"
#include "platform/window.h"
#include "tests/common/mixer_probe.h"
#include "tests/host/res_fixtures.h"

namespace {

using mixerprobe::playing_volumes;

// The library started as the program starts it; the settings object, the
// device context's volumes and the resource settings are put back after.
class GameInstance : public resfix::WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    if (HasFatalFailure()) return;
    saved_conf_ = nimb_conf();
    const CDevsContextWin* dev = CDevsContextWin::GetInstance();
    saved_bgm_volume_ = dev->bgm_volume;
    saved_se_volume_ = dev->se_volume;
    clear_resource_settings();
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    started_ = true;
  }
  void TearDown() override {
    CGGame::GetInstance()->Release();
    if (started_) TerminateLibrary();
    clear_resource_settings();
    nimb_conf() = saved_conf_;
    devs_context_set_volumes(saved_bgm_volume_, saved_se_volume_);
    WorkFolderTest::TearDown();
  }
  static void clear_resource_settings() {
    free_resource_settings();
    std::memset(static_cast<void*>(&resource_settings), 0, sizeof resource_settings);
  }
  static char* dup(const std::string& s) { return strdup(s.c_str()); }

  CNimbConfParser saved_conf_;
  int32_t saved_bgm_volume_ = 0, saved_se_volume_ = 0;
  bool started_ = false;
};

// The settings file's BGM_VOLUME and SE_VOLUME (clamped to 0 to 255 as it
// is read) go through the game instance's initialisation into the device
// context, through the title's loading into its music and its effects, and
// through every play to the mixer. The platform plays volume v at
// 50 log10(v / 255) dB, an amplitude of (v / 255)^2.5 of the mixer's 128.
TEST_F(GameInstance, SettingsVolumesReachTheSoundsAScenePlays) {
  ASSERT_TRUE(resfix::write_wav(dir_ + "/music.wav", 16000));  // 2 s
  ASSERT_TRUE(resfix::write_wav(dir_ + "/effect.wav", 16000));
  struct Case {
    const char* file;
    int32_t music, effects;
    int music_mixer, effects_mixer;
  } cases[] = {
      // 128 (200/255)^2.5 = 69.7; 128 (60/255)^2.5 = 3.4.
      {"BGM_VOLUME=200\nSE_VOLUME=60\n", 200, 60, 70, 3},
      {"SE_VOLUME=255\nBGM_VOLUME=0\n", 0, 255, 0, 128},
      {"BGM_VOLUME=999\nSE_VOLUME=-5\n", 255, 0, 128, 0},
      // SE_VOLUME keeps its default 127: 128 (127/255)^2.5 = 22.4; 128 (64/255)^2.5 = 4.0.
      {"BGM_VOLUME=64\n", 64, 127, 4, 22},
  };
  CDShowControl* sound = CDShowControl::GetInstance();
  const int32_t cursor = get_se_id("SE_CURSOR");
  ASSERT_GE(cursor, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fixtures::WriteFile(dir_ + "/" NIMB_CONF_NAME, c.file);
    nimb_conf().Load();
    ASSERT_EQ(CGGame::GetInstance()->Initialize(), 1);
    const CDevsContextWin* dev = CDevsContextWin::GetInstance();
    EXPECT_EQ(dev->bgm_volume, c.music);
    EXPECT_EQ(dev->se_volume, c.effects);

    clear_resource_settings();
    resource_settings.DIR_BGM = dup(dir_);
    resource_settings.DIR_SE = dup(dir_);
    resource_settings.bgm_file[0][0] = dup("music.wav");
    resource_settings.se[cursor].file = dup("effect.wav");
    load_bgms(0);
    load_ses();
    const int32_t track = wa_sound()->bgm_index[0];
    const int32_t effect = wa_sound()->se[cursor].index;
    ASSERT_GE(track, 0);
    ASSERT_GE(effect, 0);
    ASSERT_NE(sound->GetMedia(track), nullptr);
    ASSERT_NE(sound->GetSE(effect), nullptr);
    EXPECT_EQ(sound->GetMedia(track)->Volume, c.music);
    EXPECT_EQ(sound->GetSE(effect)->Volume, c.effects);

    ASSERT_EQ(playing_volumes().size(), 0u);
    ASSERT_EQ(sound->PlayMedia(track), 1);
    EXPECT_EQ(playing_volumes(), std::vector<int>{c.music_mixer});
    ASSERT_EQ(sound->StopAllMedia(), 1);
    ASSERT_EQ(sound->PlaySE(effect), 1);
    EXPECT_EQ(playing_volumes(), std::vector<int>{c.effects_mixer});
    ASSERT_EQ(CGGame::GetInstance()->Release(), 1);
  }
}

}  // namespace
