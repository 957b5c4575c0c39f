// Input: keys, the joystick and headless key scripts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/common/fixtures.h"

namespace {

// Any nonzero state counts as held. A held key reads as 0x8000, which is negative as a short, so
// the test is != 0 rather than > 0.
bool held(int vk) { return GetAsyncKeyState(vk) != 0; }

TEST(KeyNames, NamesAndSingleCharacters) {
  struct Case {
    const char* name;
    int code;
  };
  // A code of 0 means "no such key". One letter maps to its upper-case code in either case, so "x"
  // and "X" both give 0x58, and one digit maps to its own character code. Punctuation, bytes above
  // 0x7F, the empty name, lower-case or prefixed names, and names with spaces are all unknown. F
  // takes 1 to 24 and NUMPAD takes 0 to 9, each with no leading zero. "F" alone is the letter F.
  const Case cases[] = {
      {"x", 0x58},         {"X", 0x58},      {"a", 0x41},       {"z", 0x5A},
      {"0", 0x30},         {"9", 0x39},      {"!", 0},          {"-", 0},
      {"\x82", 0},         {"", 0},          {"ENTER", 0},      {"RETURN", 13},
      {"return", 0},       {"VK_RETURN", 0}, {"RETURN ", 0},    {" RETURN", 0},
      {"ESCAPE", 0x1B},    {"KANA", 21},     {"HANGEUL", 21},   {"HANGUL", 21},
      {"HANJA", 25},       {"KANJI", 25},    {"F1", 0x70},      {"F12", 0x7B},
      {"F13", 0x7C},       {"F24", 0x87},    {"F25", 0},        {"F0", 0},
      {"F01", 0},          {"F", 0x46},      {"NUMPAD0", 0x60}, {"NUMPAD9", 0x69},
      {"NUMPAD10", 0},     {"NUMPAD", 0},    {"NUMPAD09", 0},   {"AB", 0},
      {"OEM_CLEAR", 0xFE}, {"OEM", 0},       {"SHIFT", 0x10},   {"LMENU", 0xA4},
  };
  // The name is printed between brackets so that an empty name or a stray space shows in the
  // failure message.
  for (const Case& c : cases) {
    EXPECT_EQ(platform_key_code_from_name(c.name), c.code) << "name [" << c.name << "]";
  }
  // A null name is treated like an unknown one rather than being read.
  EXPECT_EQ(platform_key_code_from_name(nullptr), 0);
}

// Every name the settings file may use, with its standard Windows value.
TEST(KeyNames, FullNameTable) {
  struct Case {
    const char* name;
    int code;
  };
  // clang-format off
  const Case cases[] = {
      {"LBUTTON", 0x01},   {"RBUTTON", 0x02},  {"CANCEL", 0x03},    {"MBUTTON", 0x04},
      {"BACK", 0x08},      {"TAB", 0x09},      {"CLEAR", 0x0C},     {"RETURN", 0x0D},
      {"SHIFT", 0x10},     {"CONTROL", 0x11},  {"MENU", 0x12},      {"PAUSE", 0x13},
      {"CAPITAL", 0x14},   {"KANA", 0x15},     {"HANGEUL", 0x15},   {"HANGUL", 0x15},
      {"JUNJA", 0x17},     {"FINAL", 0x18},    {"HANJA", 0x19},     {"KANJI", 0x19},
      {"ESCAPE", 0x1B},    {"CONVERT", 0x1C},  {"NONCONVERT", 0x1D}, {"ACCEPT", 0x1E},
      {"MODECHANGE", 0x1F}, {"SPACE", 0x20},   {"PRIOR", 0x21},     {"NEXT", 0x22},
      {"END", 0x23},       {"HOME", 0x24},     {"LEFT", 0x25},      {"UP", 0x26},
      {"RIGHT", 0x27},     {"DOWN", 0x28},     {"SELECT", 0x29},    {"PRINT", 0x2A},
      {"EXECUTE", 0x2B},   {"SNAPSHOT", 0x2C}, {"INSERT", 0x2D},    {"DELETE", 0x2E},
      {"HELP", 0x2F},      {"LWIN", 0x5B},     {"RWIN", 0x5C},      {"APPS", 0x5D},
      {"NUMPAD0", 0x60},   {"NUMPAD1", 0x61},  {"NUMPAD2", 0x62},   {"NUMPAD3", 0x63},
      {"NUMPAD4", 0x64},   {"NUMPAD5", 0x65},  {"NUMPAD6", 0x66},   {"NUMPAD7", 0x67},
      {"NUMPAD8", 0x68},   {"NUMPAD9", 0x69},  {"MULTIPLY", 0x6A},  {"ADD", 0x6B},
      {"SEPARATOR", 0x6C}, {"SUBTRACT", 0x6D}, {"DECIMAL", 0x6E},   {"DIVIDE", 0x6F},
      {"F1", 0x70},        {"F2", 0x71},       {"F3", 0x72},        {"F4", 0x73},
      {"F5", 0x74},        {"F6", 0x75},       {"F7", 0x76},        {"F8", 0x77},
      {"F9", 0x78},        {"F10", 0x79},      {"F11", 0x7A},       {"F12", 0x7B},
      {"F13", 0x7C},       {"F14", 0x7D},      {"F15", 0x7E},       {"F16", 0x7F},
      {"F17", 0x80},       {"F18", 0x81},      {"F19", 0x82},       {"F20", 0x83},
      {"F21", 0x84},       {"F22", 0x85},      {"F23", 0x86},       {"F24", 0x87},
      {"NUMLOCK", 0x90},   {"SCROLL", 0x91},   {"LSHIFT", 0xA0},    {"RSHIFT", 0xA1},
      {"LCONTROL", 0xA2},  {"RCONTROL", 0xA3}, {"LMENU", 0xA4},     {"RMENU", 0xA5},
      {"ATTN", 0xF6},      {"CRSEL", 0xF7},    {"EXSEL", 0xF8},     {"EREOF", 0xF9},
      {"PLAY", 0xFA},      {"ZOOM", 0xFB},     {"NONAME", 0xFC},    {"PA1", 0xFD},
      {"OEM_CLEAR", 0xFE},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(platform_key_code_from_name(c.name), c.code) << c.name;
  }
}

// Loading an empty script after each test replaces whatever script the test left, so the next test
// does not step it.
class KeyScript : public ::testing::Test {
 protected:
  void TearDown() override { platform_load_key_script_text(""); }
};

TEST_F(KeyScript, AcceptsNamesNumbersCommentsAndBlankLines) {
  // Each line holds a pump index, a space, then + to press or - to release, then a key. The key
  // may be a name, one character, or a decimal code. Leading blanks, tabs, CR before LF, a '#'
  // comment even with no space before it, and a last line with no newline are all accepted. Index
  // 1 carries two lines, "-X" and "+13".
  const char* text =
      "# a recorded run\n"
      "\n"
      "0 +X\r\n"
      "  1\t-X   # released again\n"
      "1 +13\n"
      "2 +x# a comment right after the key\n"
      "2 +5\n"
      "2 +065\n"
      "3 -NUMPAD9";
  ASSERT_TRUE(platform_load_key_script_text(text));
  platform_key_script_step(0);
  EXPECT_TRUE(held('X'));
  platform_key_script_step(1);
  EXPECT_FALSE(held('X'));
  EXPECT_TRUE(held(VK_RETURN));
  // At index 2, "+x" holds X again and "+5" holds the digit key '5' (0x35), not code 5. "+065" is
  // read as decimal 65, which is 'A'.
  platform_key_script_step(2);
  EXPECT_TRUE(held('X'));
  EXPECT_TRUE(held('5'));  // a single digit is the digit key
  EXPECT_FALSE(held(5));
  EXPECT_TRUE(held('A'));  // 065 as a decimal code
}

TEST_F(KeyScript, MalformedLinesAreRejectedWithTheirLineNumber) {
  // Each line fails for a different reason. There are lines with a missing or non-numeric index, a
  // negative or fractional index, and a missing, doubled or wrong sign. Others have no space
  // before the sign, a space after it, a missing key, an unknown name, or an extra token. The code
  // 256 is above the range and "00" gives code 0.
  const char* bad_lines[] = {
      "+X",    "X +X", "5 X",  "5 +",   "5 +NOPE",  "5 +X Z", "5 +256", "5 +00",
      "-1 +X", "5+X",  "5 *X", "5 + X", "5 +ENTER", "1.5 +X", "5 ++X",
  };
  // Each round first holds Z through a good script. The later check that Z is up therefore shows
  // that a refused load also drops the earlier script and the keys it held.
  for (const char* bad : bad_lines) {
    // A script that held a key before is dropped as a whole.
    ASSERT_TRUE(platform_load_key_script_text("0 +Z\n"));
    platform_key_script_step(0);
    ASSERT_TRUE(held('Z'));

    std::string text = std::string("0 +LEFT\n# comment\n") + bad + "\n4 +UP\n";
    testing::internal::CaptureStderr();
    bool ok = platform_load_key_script_text(text.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok) << bad;
    EXPECT_NE(err.find(":3:"), std::string::npos) << bad << " -> " << err;
    // Index 10 is past both good lines, so any part of the file that had been kept would now hold
    // LEFT or UP.
    platform_key_script_step(10);
    EXPECT_FALSE(held('Z')) << bad;
    EXPECT_FALSE(held(VK_LEFT)) << bad;
    EXPECT_FALSE(held(VK_UP)) << bad;
  }
}

TEST_F(KeyScript, TheTestsShortFormIsRefusedNamingItsExpander) {
  struct Case {
    const char* line;
    bool short_form;
  };
  const Case cases[] = {
      {"60 tap X", true},
      {"1760 tap S 1   # at the door", true},
      {"every 120 1720 8 2 X", true},
      {"sweep 120 1720 400", true},
      {"repeat 0 3000 500", true},
      {"end", true},
      {"quit 540", true},
      {"5 X", false},
      {"tap 60 X", false},
      {"5 +X tap", false},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const bool ok = platform_load_key_script_text((std::string("0 +LEFT\n") + c.line + "\n").c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok) << c.line;
    EXPECT_NE(err.find(":2: "), std::string::npos) << err;
    EXPECT_NE(err.find("key script not used"), std::string::npos) << err;
    const bool named = err.find("the tests' short form") != std::string::npos &&
                       err.find("scripts/e2e_keys.cpp") != std::string::npos &&
                       err.find("scripts/watch.sh") != std::string::npos;
    EXPECT_EQ(named, c.short_form) << err;
    EXPECT_EQ(err.find("malformed key script line") != std::string::npos, !c.short_form) << err;
  }
}

// The lines are not sorted. A step applies every not-yet-applied line whose index is at most the
// pump index given. Lines with the same index run in file order.
TEST_F(KeyScript, StepsByPumpIndexCatchingUpOnSkippedOnes) {
  ASSERT_TRUE(
      platform_load_key_script_text("5 +RETURN\n"
                                    "0 +X\n"
                                    "2 -X\n"
                                    "2 +LEFT\n"
                                    "3 +Z\n"
                                    "3 -Z\n"));
  EXPECT_FALSE(held('X'));  // nothing before the first pump
  platform_key_script_step(0);
  EXPECT_TRUE(held('X'));
  // No line has index 1, so step 1 changes nothing and X stays held.
  platform_key_script_step(1);
  EXPECT_TRUE(held('X'));
  EXPECT_FALSE(held(VK_LEFT));
  platform_key_script_step(2);
  EXPECT_FALSE(held('X'));
  EXPECT_TRUE(held(VK_LEFT));
  // Step 4 applies the two index-3 lines in order: +Z then -Z. Z ends up released. Index 5 is
  // still ahead, so RETURN is not yet held.
  platform_key_script_step(4);  // index 3 skipped: applied in file order
  EXPECT_FALSE(held('Z'));
  EXPECT_FALSE(held(VK_RETURN));
  // The RETURN line comes first in the file but only applies once the index reaches 5. LEFT,
  // pressed at 2, is still held.
  platform_key_script_step(5);  // the out-of-order first line
  EXPECT_TRUE(held(VK_RETURN));
  EXPECT_TRUE(held(VK_LEFT));

  // Jumping far ahead applies everything at once.
  ASSERT_TRUE(platform_load_key_script_text("0 +X\n1 +Z\n7 -X\n"));
  platform_key_script_step(100);
  EXPECT_FALSE(held('X'));
  EXPECT_TRUE(held('Z'));
}

TEST_F(KeyScript, GenericModifiersFollowEitherSide) {
  struct Case {
    const char* key;
    int generic;
    int other_side;
  };
  const Case cases[] = {
      {"LSHIFT", VK_SHIFT, VK_RSHIFT},       {"RSHIFT", VK_SHIFT, VK_LSHIFT}, {"LCONTROL", VK_CONTROL, VK_RCONTROL},
      {"RCONTROL", VK_CONTROL, VK_LCONTROL}, {"LMENU", VK_MENU, VK_RMENU},    {"RMENU", VK_MENU, VK_LMENU},
  };
  for (const Case& c : cases) {
    std::string text = std::string("0 +") + c.key + "\n";
    ASSERT_TRUE(platform_load_key_script_text(text.c_str()));
    // The side key held in the previous round no longer shows, so loading a script also releases
    // the keys the old one held.
    EXPECT_EQ(GetAsyncKeyState(c.generic), 0) << c.key;
    platform_key_script_step(0);
    // A held key reads as exactly the top bit, 0x8000. The side key itself also reads as held, but
    // the opposite side does not.
    EXPECT_EQ(GetAsyncKeyState(c.generic), static_cast<short>(0x8000)) << c.key;
    EXPECT_EQ(GetAsyncKeyState(platform_key_code_from_name(c.key)), static_cast<short>(0x8000));
    EXPECT_EQ(GetAsyncKeyState(c.other_side), 0) << c.key;
  }
  // The generic key held by itself does not hold a side.
  ASSERT_TRUE(platform_load_key_script_text("0 +SHIFT\n"));
  platform_key_script_step(0);
  EXPECT_TRUE(held(VK_SHIFT));
  EXPECT_FALSE(held(VK_LSHIFT));
}

TEST_F(KeyScript, OutOfRangeCodesAreNeverHeld) {
  // 255 is the highest code a script accepts ("+256" is refused above).
  ASSERT_TRUE(platform_load_key_script_text("0 +255\n"));
  platform_key_script_step(0);
  EXPECT_TRUE(held(255));
  // Codes below 0 or above 255 always read as up, whatever the script holds.
  for (int vk : {-1, 256, 0x10000, -0x8000}) EXPECT_EQ(GetAsyncKeyState(vk), 0) << vk;
}

TEST_F(KeyScript, LoadsFromAFileAndNamesItInMessages) {
  const std::string dir = fixtures::MakeScratchDir("keys");
  ASSERT_FALSE(dir.empty());
  std::string good = dir + "/good.txt";
  std::string bad = dir + "/bad.txt";
  ASSERT_TRUE(fixtures::WriteFile(good, "0 +DOWN\n1 -DOWN\n"));
  ASSERT_TRUE(fixtures::WriteFile(bad, "0 +DOWN\n\n\n1 DOWN\n"));

  ASSERT_TRUE(platform_load_key_script_file(good.c_str()));
  platform_key_script_step(0);
  EXPECT_TRUE(held(VK_DOWN));
  platform_key_script_step(1);
  EXPECT_FALSE(held(VK_DOWN));

  testing::internal::CaptureStderr();
  EXPECT_FALSE(platform_load_key_script_file(bad.c_str()));
  std::string err = testing::internal::GetCapturedStderr();
  // For a file, the message starts with the file's path, followed by ":line:".
  EXPECT_NE(err.find(bad + ":4:"), std::string::npos) << err;

  std::string missing = std::string(dir) + "/missing.txt";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(platform_load_key_script_file(missing.c_str()));
  err = testing::internal::GetCapturedStderr();
  // A file that cannot be opened is refused with a message that contains its path.
  EXPECT_NE(err.find(missing), std::string::npos) << err;

  fixtures::RemoveTree(dir);
}

// A fixed folder: the re-run test process writes the same files.
std::string write_keys_file(const char* name, const char* text) {
  std::string dir = std::string(YELTWIN_BINARY_DIR) + "/key_script_env";
  // The result of mkdir is not checked, because the folder already exists on a second call. A real
  // failure shows as WriteFile failing.
  mkdir(dir.c_str(), 0777);
  std::string path = dir + "/" + name;
  // On failure the path is empty, which the caller asserts against.
  return fixtures::WriteFile(path, text) ? path : "";
}

// The key script (YELTWIN_KEYS, set here by its hook) is read at the first
// use. Each case runs in a fresh process, where nothing has loaded a script yet.
TEST(KeyScriptEnvironment, LoadedAtFirstUse) {
  // The "threadsafe" style runs each EXPECT_EXIT body in a newly executed copy of the test binary
  // instead of a bare fork. This is what gives the body a process that has not loaded any script.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string good = write_keys_file("keys.txt", "0 +X\n1 -X\n");
  std::string bad = write_keys_file("bad_keys.txt", "0 +X\nbogus\n");
  ASSERT_FALSE(good.empty());
  ASSERT_FALSE(bad.empty());
  // In the child, the first held() reads the script. Nothing is held before step 0, X is held
  // after it, and X is released at step 1. std::_Exit reports the three checks as the exit code
  // without running the child's exit handlers.
  EXPECT_EXIT(
      {
        platform_set_key_script_path(good);
        bool before = held('X');
        platform_key_script_step(0);
        bool during = held('X');
        platform_key_script_step(1);
        std::_Exit(!before && during && !held('X') ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        platform_set_key_script_path(bad);
        bool first = held('X');  // loads the script
        platform_key_script_step(0);
        std::_Exit(!first && !held('X') ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "bad_keys\\.txt:2:");
  // The parent removes the files and the folder once both children have finished.
  std::remove(good.c_str());
  std::remove(bad.c_str());
  rmdir((std::string(YELTWIN_BINARY_DIR) + "/key_script_env").c_str());
}

TEST(Joystick, HeadlessHasNoDeviceAndBadIdsAreRefused) {
  // Sixteen device ids are reported in every mode. Ids from 16 up and null output pointers are
  // parameter errors before the headless check is reached.
  EXPECT_EQ(joyGetNumDevs(), 16u);
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  JOYCAPSA caps{};
  // 0xFFFFFFFF is an id past the range and is refused like 16 and 17.
  for (UINT id : {16u, 17u, 0xFFFFFFFFu}) {  // 0xFFFFFFFF: the settings' -1
    EXPECT_EQ(joyGetPosEx(id, &info), JOYERR_PARMS) << id;
    EXPECT_EQ(joyGetDevCapsA(id, &caps, sizeof caps), JOYERR_PARMS) << id;
  }
  EXPECT_EQ(joyGetPosEx(0, nullptr), JOYERR_PARMS);
  EXPECT_EQ(joyGetDevCapsA(0, nullptr, sizeof caps), JOYERR_PARMS);
  // The checks above hold in any mode. Only the remaining ones need headless, where every valid id
  // reads as unplugged.
  if (!platform_headless()) GTEST_SKIP() << "needs YELTWIN_HEADLESS=1";
  for (UINT id : {0u, 1u, 15u}) {
    EXPECT_EQ(joyGetPosEx(id, &info), JOYERR_UNPLUGGED) << id;
    EXPECT_EQ(joyGetDevCapsA(id, &caps, sizeof caps), JOYERR_UNPLUGGED) << id;
  }
}

// Runs a test as with a display (SDL's dummy drivers stay), so that the
// joystick calls reach SDL.
struct NotHeadless {
  // The environment is reread before headless is forced off.
  NotHeadless() {
    platform_reload_environment();
    platform_set_headless(false);
  }
  // The environment is reread again here, so the headless setting returns to what the environment
  // says instead of staying false.
  ~NotHeadless() { platform_reload_environment(); }
};

// A virtual SDL joystick with 6 axes, 40 buttons and a hat, attached while
// the joystick subsystem runs; -1 as index when it cannot be had.
struct VirtualPad {
  // index stays -1 when the attach fails. js stays null when either the attach or the open fails.
  int index = -1;
  SDL_Joystick* js = nullptr;
  VirtualPad() {
    // There are 40 buttons, more than the 32 that fit in dwButtons, so that the cap can be tested.
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 40, 1);
    if (index >= 0) js = SDL_JoystickOpen(index);
  }
  // The destructor closes the handle first and then detaches the device. Each step runs only if
  // its part succeeded.
  ~VirtualPad() {
    if (js) SDL_JoystickClose(js);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
};

TEST(Joystick, ReportsAxesButtonsAndHatOfAnSdlJoystick) {
  NotHeadless display;
  // A window mode and a graph mode are set before InitializeLibrary, as it requires.
  ASSERT_EQ(ChangeWindowMode(1), 0);
  ASSERT_EQ(SetGraphMode(64, 48, 32, 60), 0);
  ASSERT_EQ(InitializeLibrary(), 0);
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNALL;
  // The first call starts SDL's joystick subsystem; nothing is attached yet.
  EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
  ASSERT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
  // Two rounds are run. The second checks that a pad attached after TerminateLibrary and
  // InitializeLibrary is still read.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The dummy window never has the focus, and SDL drops joystick input
    // of unfocused windows by default (SDL_Quit forgets the hint).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    VirtualPad pad;
    ASSERT_GE(pad.index, 0) << SDL_GetError();
    ASSERT_LT(pad.index, 16);
    ASSERT_NE(pad.js, nullptr);
    const UINT id = UINT(pad.index);
    // Each axis is reported as the SDL value plus 32768. For example, -32768 gives 0, 32767 gives
    // 65535, 0 gives 32768, -1 gives 32767, 16384 gives 49152 and -16384 gives 16384.
    const Sint16 axes[6] = {-32768, 32767, 0, -1, 16384, -16384};
    for (int a = 0; a < 6; ++a) SDL_JoystickSetVirtualAxis(pad.js, a, axes[a]);
    // Buttons 0, 5 and 31 set their own bits. Button 35 is pressed too but has no bit.
    for (int b : {0, 5, 31, 35}) SDL_JoystickSetVirtualButton(pad.js, b, 1);
    // Right-down reads as 13500, which is 135 degrees in hundredths of a degree, clockwise from
    // up.
    SDL_JoystickSetVirtualHat(pad.js, 0, SDL_HAT_RIGHTDOWN);
    // The virtual changes are read by joyGetPosEx only after a pump.
    platform_input_pump();

    ASSERT_EQ(joyGetPosEx(id, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwYpos, 65535u);
    EXPECT_EQ(info.dwZpos, 32768u);
    EXPECT_EQ(info.dwRpos, 32767u);
    EXPECT_EQ(info.dwUpos, 49152u);
    EXPECT_EQ(info.dwVpos, 16384u);
    // Buttons past the 32nd have no bit.
    EXPECT_EQ(info.dwButtons, (1u << 0) | (1u << 5) | (1u << 31));
    EXPECT_EQ(info.dwPOV, 13500u);

    JOYCAPSA caps{};
    ASSERT_EQ(joyGetDevCapsA(id, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wYmin, 0u);
    EXPECT_EQ(caps.wYmax, 65535u);
    // The caps report 32 buttons although the pad has 40, matching the 32 bits of dwButtons.
    EXPECT_EQ(caps.wNumButtons, 32u);
    EXPECT_EQ(caps.wNumAxes, 6u);
    // A caps size one byte short of the structure is refused.
    EXPECT_EQ(joyGetDevCapsA(id, &caps, sizeof caps - 1), JOYERR_PARMS);

    SDL_JoystickSetVirtualHat(pad.js, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualButton(pad.js, 5, 0);
    platform_input_pump();
    ASSERT_EQ(joyGetPosEx(id, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwPOV, JOY_POVCENTERED);
    // With button 5 released, only bits 0 and 31 are left.
    EXPECT_EQ(info.dwButtons, (1u << 0) | (1u << 31));

    if (round == 0) {
      // The library ends with the device still open; a later start sees
      // the devices attached then.
      TerminateLibrary();
      // After TerminateLibrary, even the still-attached pad reads as unplugged.
      EXPECT_EQ(joyGetPosEx(id, &info), JOYERR_UNPLUGGED);
      ASSERT_EQ(InitializeLibrary(), 0);
      // Right after the new start this pad is not reported. The next round attaches a fresh pad
      // and expects it at its own index.
      EXPECT_EQ(joyGetPosEx(id, &info), JOYERR_UNPLUGGED);
    }
  }
  TerminateLibrary();
}

TEST(Joystick, AxisAndHatConversions) {
  struct Axis {
    int sdl;
    DWORD pos;
  };
  // Values outside the 16-bit range are clamped: -40000 gives 0 and 40000 gives 65535.
  for (const Axis& a :
       {Axis{-32768, 0}, Axis{0, 32768}, Axis{32767, 65535}, Axis{-1, 32767}, Axis{-40000, 0}, Axis{40000, 65535}}) {
    EXPECT_EQ(platform_joy_axis_position(a.sdl), a.pos) << a.sdl;
  }
  struct Hat {
    unsigned bits;
    DWORD pov;
  };
  // The bits are SDL's hat bits: 1 up, 2 right, 4 down, 8 left. Two neighbours give the diagonal
  // between them, for example 0x3 gives 4500. Opposite pairs, 0x5 and 0xA, read as centred.
  const Hat hats[] = {
      {0x0, JOY_POVCENTERED}, {0x1, 0},     {0x3, 4500},  {0x2, 9000},  {0x6, 13500},
      {0x4, 18000},           {0xC, 22500}, {0x8, 27000}, {0x9, 31500}, {0x5, JOY_POVCENTERED},
      {0xA, JOY_POVCENTERED},
  };
  for (const Hat& h : hats) EXPECT_EQ(platform_joy_pov_from_hat(h.bits), h.pov) << h.bits;
}

}  // namespace
