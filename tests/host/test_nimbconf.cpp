// The settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "classlib/logfile.h"
#include "host/nimbconf.h"
#include "platform/input.h"
#include "scratch_test.h"

namespace {

class Settings : public scratch::ScratchFolderTest {
 protected:
  Settings() : ScratchFolderTest("conf_") {}
};

// With no settings file in the scratch folder, Load keeps the defaults: bindings 0 to 3 get the
// listed joystick buttons and keys, and bindings 4 to 31 are unset, as joystick -1 and key 255.
TEST_F(Settings, MissingFileLeavesTheDefaultBindings) {
  CNimbConfParser conf;
  conf.Load();
  const int32_t joy[4] = {0, 1, 9, 8};
  const int key[4] = {'X', 'Z', VK_ESCAPE, 'S'};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(conf.Bindings[i].joystick_button, joy[i]) << i;
    EXPECT_EQ(conf.Bindings[i].key_code, key[i]) << i;
  }
  for (int i = 4; i < 32; ++i) {
    EXPECT_EQ(conf.Bindings[i].joystick_button, -1) << i;
    EXPECT_EQ(conf.Bindings[i].key_code, 255) << i;
  }
  EXPECT_EQ(conf.WINDOWMODE_WIDTH, 768);
  EXPECT_EQ(conf.SE_VOLUME, 127);
  EXPECT_EQ(conf.GAME_LEVEL, 1);
  EXPECT_EQ(conf.FULLSCREEN_DISPLAY, -1);
}

// Each row is a whole file written anew before a fresh Load. Row one reads the lower-case key
// letter back as 'C'. Row two has an empty CONTROLLER_ID, which keeps the default buttons 0 and 9
// despite both triggers. Row three shows that empty values give 255 for both the button and the
// key.
TEST_F(Settings, BindingsFollowTriggersUnlessThereIsNoJoystick) {
  struct row {
    const char* file;
    int32_t a_button, pause_button;
    int a_key;
  };
  const row rows[] = {
      {"TRIGGER_A=5\nTRIGGER_PAUSE=3\nKEYBOARD_A=c\n", 5, 3, 'C'},
      {"CONTROLLER_ID=\nTRIGGER_A=5\nTRIGGER_PAUSE=3\n", 0, 9, 'X'},  // keyboard only
      {"TRIGGER_A=\nKEYBOARD_A=\n", 255, 9, 255},
      {"TRIGGER_A=2\nTRIGGER_A=7\n", 7, 9, 'X'},  // the last line wins
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.file);
    fixtures::WriteFile(NIMB_CONF_NAME, r.file);
    CNimbConfParser conf;
    conf.Load();
    EXPECT_EQ(conf.Bindings[0].joystick_button, r.a_button);
    EXPECT_EQ(conf.Bindings[2].joystick_button, r.pause_button);
    EXPECT_EQ(conf.Bindings[0].key_code, r.a_key);
  }
}

// SE_VOLUME is set to 9 before Load and comes back as 127, so Load resets fields the file does not
// name rather than merging over the current values.
TEST_F(Settings, LoadStartsFromTheDefaults) {
  fixtures::WriteFile(NIMB_CONF_NAME, "BGM_VOLUME=3\n");
  CNimbConfParser conf;
  conf.SE_VOLUME = 9;
  conf.Load();
  EXPECT_EQ(conf.BGM_VOLUME, 3);
  EXPECT_EQ(conf.SE_VOLUME, 127);
}

// A file of the limit is read; one byte more and it is refused whole, with
// a line, and the defaults stay.
TEST_F(Settings, FileLargerThanTheLimitIsRefusedWhole) {
  // Both logs are installed globally at info level so the test can read what Load writes, and they
  // are detached again at the end.
  CLogFile info, error;
  ASSERT_EQ(info.SetFileName("info.log"), 1);
  ASSERT_EQ(error.SetFileName("error.log"), 1);
  info.SetLevel(LOG_LEVEL_INFO);
  error.SetLevel(LOG_LEVEL_INFO);
  SetLogFile(&info);
  SetErrorLogFile(&error);
  const std::string line = "BGM_VOLUME=3\n";
  for (size_t size : {size_t(NIMB_CONF_MAX_BYTES), size_t(NIMB_CONF_MAX_BYTES) + 1}) {
    SCOPED_TRACE(size);
    // 262144 is the limit the expected error line spells out, so the two rounds check
    // NIMB_CONF_MAX_BYTES bytes and one more against it.
    const bool fits = size <= 262144;
    // One setting line padded with newlines to exactly size bytes, for example 13 bytes of text
    // and 262131 newlines in the first round.
    fixtures::WriteFile(NIMB_CONF_NAME, line + std::string(size - line.size(), '\n'));
    CNimbConfParser conf;
    conf.Load();
    // A refused file changes nothing, so BGM_VOLUME keeps its default of 127 instead of 3.
    EXPECT_EQ(conf.BGM_VOLUME, fits ? 3 : 127);
    info.Close();
    error.Close();
    const std::string info_text = fixtures::ReadFile("info.log");
    EXPECT_EQ(info_text.find("設定ファイルが存在しませんでした。デフォルトの設定で起動します。[NimbConf.cnf]\n") !=
                  std::string::npos,
              !fits);
    EXPECT_EQ(fixtures::ReadFile("error.log"),
              fits ? ""
                   : "[error] CNimbConfParser::Load : 設定ファイルが262144バイトを超えるため読み込みません。"
                     "[NimbConf.cnf]\n");
    // The logs had to be closed to be read, so both are set up again as at the start before the
    // next size.
    ASSERT_EQ(info.SetFileName("info.log"), 1);
    ASSERT_EQ(error.SetFileName("error.log"), 1);
    info.SetLevel(LOG_LEVEL_INFO);
    error.SetLevel(LOG_LEVEL_INFO);
    unlink("error.log");
  }
  SetLogFile(nullptr);
  SetErrorLogFile(nullptr);
}

// The value is read as atoi reads it: leading spaces are skipped, a sign is taken, reading stops
// at the first non-digit, and no digits give 0. Values out of range clamp to INT32_MAX or
// INT32_MIN.
TEST(SettingsNumbers, AtoiReadingSaturates) {
  const struct {
    const char* text;
    int32_t value;
  } rows[] = {{"  42xyz", 42}, {"abc", 0}, {"", 0}, {"-7", -7}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
              {"+5", 5}};
  for (const auto& r : rows) EXPECT_EQ(atoi_saturating(r.text), r.value) << r.text;
}

}  // namespace
