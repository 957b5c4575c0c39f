// The input reader: buttons, directions, recording and replay.
#include "classlib/dicontrol.h"
#include "classlib/logfile.h"
#include "platform/files.h"
#include "platform/input.h"
#include "tests/common/fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string scratch_dir() {
  // One folder per test process: CTest runs the tests side by side.
  std::string dir = std::string(YELTWIN_BINARY_DIR) + "/scratch_dicontrol_" + std::to_string(getpid());
  if (!PathIsDirectoryA(dir.c_str())) _mkdir(dir.c_str());
  return dir;
}

std::vector<uint8_t> read_file(const std::string& path) {
  const std::string bytes = fixtures::ReadFile(path);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void write_file(const std::string& path, const std::vector<uint8_t>& data) {
  ASSERT_TRUE(fixtures::WriteFile(path, std::string(data.begin(), data.end())));
}

std::vector<uint8_t> record_bytes(const _SINPUTFORMAT& r) {
  std::vector<uint8_t> out(SINPUTFORMAT_BYTES);
  SerializeInputFormat(r, out.data());
  return out;
}

// A replay file in the scratch folder: header_bytes of 0xEE, then record k
// of `count` made by record(k), then the bytes of tail. Its path.
std::string write_replay(const std::string& name, int header_bytes, int count,
                         const std::function<_SINPUTFORMAT(int)>& record, const std::vector<uint8_t>& tail = {}) {
  const std::string path = scratch_dir() + "/" + name;
  std::vector<uint8_t> data(size_t(header_bytes), 0xEE);
  for (int k = 0; k < count; ++k) {
    const std::vector<uint8_t> r = record_bytes(record(k));
    data.insert(data.end(), r.begin(), r.end());
  }
  data.insert(data.end(), tail.begin(), tail.end());
  write_file(path, data);
  return path;
}

_SINPUTFORMAT make_record(uint16_t y, uint16_t x, uint8_t dirs, uint32_t held, uint32_t pressed, uint32_t was_up) {
  _SINPUTFORMAT r{};
  r.AxisY = y;
  r.AxisX = x;
  r.Directions = dirs;
  r.HeldMask = held;
  r.PressedMask = pressed;
  r.WasUpMask = was_up;
  return r;
}

button_binding binding(int32_t button, uint8_t key) {
  button_binding b{};
  b.joystick_button = button;
  b.key_code = key;
  return b;
}

// The host's default set-up: no joystick, arrow keys, A = X, B = Z,
// pause = Escape, screenshot = S; A on joystick button `a_button`, and only
// the first `bound` of A, B, pause and screenshot bound.
void configure_defaults(DICONTROL& reader, int32_t a_button = 0, int bound = 4) {
  reader.InitJoystick(-1);
  const uint8_t no_keys[DICONTROL_BUTTONS] = {0};
  reader.SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, no_keys);
  const button_binding defaults[] = {binding(a_button, 'X'), binding(1, 'Z'), binding(9, VK_ESCAPE), binding(8, 'S')};
  button_binding b[DICONTROL_BUTTONS];
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) b[i] = i < bound ? defaults[i] : binding(-1, 0xFF);
  reader.SetButtonConfig(b);
}

// A present joystick with the full 0 .. 65535 range on both axes.
void attach_full_range_joystick(DICONTROL& reader) {
  reader.JoystickPresent = 1;
  reader.JoystickId = 15;
  reader.JoyCaps.wXmin = reader.JoyCaps.wYmin = 0;
  reader.JoyCaps.wXmax = reader.JoyCaps.wYmax = 65535;
  reader.CentreX = reader.CentreY = 32767;
  reader.DeadZoneX = reader.DeadZoneY = 16384;
}

// Key script driving: frame k applies the script's events for index k.
class ScriptedInput : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform_load_key_script_text("")); }
  void TearDown() override { platform_load_key_script_text(""); }
  void Script(const char* text) { ASSERT_TRUE(platform_load_key_script_text(text)); }
  void Frame(DICONTROL& reader) {
    platform_key_script_step(frame_++);
    ASSERT_EQ(reader.Update(), 1);
  }
  unsigned long long frame_ = 0;
};

// A record array whose Add fails once it holds `limit` records.
class LimitedRecords : public SVALARRAY<_SINPUTFORMAT> {
 public:
  explicit LimitedRecords(int limit) : SVALARRAY<_SINPUTFORMAT>(16), limit_(limit) {}
  int Add(const _SINPUTFORMAT& r) override {
    if (GetCount() >= limit_) return -1;
    return SVALARRAY<_SINPUTFORMAT>::Add(r);
  }

 private:
  int limit_;
};

}  // namespace

TEST(InputRecordFormat, SerialisesLittleEndianWithYBeforeX) {
  _SINPUTFORMAT r = make_record(0x1234, 0xABCD, 0x0B, 0x80000001u, 0x00000102u, 0xFEDCBA98u);
  r.Reserved[0] = r.Reserved[1] = r.Reserved[2] = 0x77;  // never written
  const std::vector<uint8_t> expected = {0x34, 0x12, 0xCD, 0xAB, 0x0B, 0,    0,    0,    0x01, 0x00,
                                         0x00, 0x80, 0x02, 0x01, 0x00, 0x00, 0x98, 0xBA, 0xDC, 0xFE};
  EXPECT_EQ(record_bytes(r), expected);

  _SINPUTFORMAT back{};
  DeserializeInputFormat(expected.data(), &back);
  EXPECT_EQ(back.AxisY, 0x1234);
  EXPECT_EQ(back.AxisX, 0xABCD);
  EXPECT_EQ(back.Directions, 0x0B);
  EXPECT_EQ(back.HeldMask, 0x80000001u);
  EXPECT_EQ(back.PressedMask, 0x00000102u);
  EXPECT_EQ(back.WasUpMask, 0xFEDCBA98u);
}

TEST(RecordArray, GrowsInWholeStepsAndTruncates) {
  SVALARRAY<_SINPUTFORMAT> a(4);
  for (int i = 0; i < 9; ++i) {
    ASSERT_EQ(a.Add(make_record(static_cast<uint16_t>(i), 0, 0, 0, 0, 0)), i);
  }
  ASSERT_EQ(a.GetCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a.GetAt(i)->AxisY, i);
  a.Truncate(5);
  ASSERT_EQ(a.GetCount(), 5);
  EXPECT_EQ(a.GetAt(4)->AxisY, 4);
  a.Truncate(7);  // not below the count: nothing happens
  EXPECT_EQ(a.GetCount(), 5);
  // Adding after the cut continues at index 5, growing from whole steps again.
  for (int i = 5; i < 13; ++i) ASSERT_EQ(a.Add(make_record(static_cast<uint16_t>(100 + i), 0, 0, 0, 0, 0)), i);
  EXPECT_EQ(a.GetAt(12)->AxisY, 112);
  a.Truncate(0);
  EXPECT_EQ(a.GetCount(), 0);
  a.RemoveAll();
  EXPECT_EQ(a.Add(make_record(9, 9, 0, 0, 0, 0)), 0);
}

TEST_F(ScriptedInput, DirectionKeysWithoutJoystick) {
  struct Case {
    const char* keys;
    int up, down, left, right;
    int axis_x, axis_y;
  };
  const Case cases[] = {
      {"", 0, 0, 0, 0, 127, 127},
      {"0 +UP\n", 1, 0, 0, 0, 127, 0},
      {"0 +DOWN\n", 0, 1, 0, 0, 127, 255},
      {"0 +UP\n0 +DOWN\n", 0, 1, 0, 0, 127, 255},     // down wins over up
      {"0 +LEFT\n0 +RIGHT\n", 0, 0, 0, 1, 255, 127},  // right wins over left
      {"0 +LEFT\n0 +UP\n", 1, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    DICONTROL reader(16);
    configure_defaults(reader);
    ASSERT_EQ(reader.JoystickPresent, 0);
    Script(c.keys);
    frame_ = 0;
    Frame(reader);
    EXPECT_EQ(reader.IsUp(), c.up);
    EXPECT_EQ(reader.IsDown(), c.down);
    EXPECT_EQ(reader.IsLeft(), c.left);
    EXPECT_EQ(reader.IsRight(), c.right);
    EXPECT_EQ(reader.AxisX, c.axis_x);
    EXPECT_EQ(reader.AxisY, c.axis_y);
  }
}

TEST_F(ScriptedInput, PressNeedsTheButtonSeenUpFirst) {
  DICONTROL reader(16);
  configure_defaults(reader);
  ASSERT_EQ(reader.ButtonCount, 4);
  // X held from the very first frame, released at 3, pressed again at 4.
  Script("0 +X\n3 -X\n4 +X\n");
  struct Step {
    int held, pressed;
  };
  const Step steps[] = {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
  for (size_t k = 0; k < sizeof steps / sizeof steps[0]; ++k) {
    SCOPED_TRACE(k);
    Frame(reader);
    EXPECT_EQ(reader.IsButton(0), steps[k].held);
    EXPECT_EQ(reader.Pressed[0], steps[k].pressed);
    EXPECT_EQ(reader.IsButton(1), 0);
  }
}

TEST_F(ScriptedInput, KeysReachButtonsThroughTheirJoystickNumber) {
  DICONTROL reader(16);
  configure_defaults(reader);
  Script("0 +ESCAPE\n0 +Z\n");
  Frame(reader);
  EXPECT_EQ(reader.IsButton(0), 0);
  EXPECT_EQ(reader.IsButton(1), 1);  // Z via joystick number 1
  EXPECT_EQ(reader.IsButton(2), 1);  // Escape via joystick number 9
  EXPECT_EQ(reader.IsButton(3), 0);
}

TEST_F(ScriptedInput, PerFrameDebugLineOnlyAtLevel3) {
  // Frame 0: A held from the start (no press yet) and right; frame 1: A
  // released, B and pause newly pressed, up.
  const std::string frames =
      "DIControl : 右:1 左:0 上:0 下:0 Ａ:1 Ｂ:0 Ｃ:0 ａ:0 ｂ:0 ｃ:0\n"
      "DIControl : 右:0 左:0 上:1 下:0 Ａ:0 Ｂ:1 Ｃ:1 ａ:0 ｂ:1 ｃ:1\n";
  struct Case {
    int32_t level;
    bool file;
    std::string text;
  };
  const Case cases[] = {{3, true, frames}, {1, false, ""}, {2, false, ""}, {4, false, ""}};
  const std::string path = scratch_dir() + "/debug.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    plat_remove(path.c_str());
    CLogFile log;
    log.SetFileName(path.c_str());
    log.SetLevel(c.level);
    SetLogFile(&log);
    DICONTROL reader(16);
    configure_defaults(reader);
    Script("0 +X\n0 +RIGHT\n1 -X\n1 -RIGHT\n1 +Z\n1 +ESCAPE\n1 +UP\n");
    frame_ = 0;
    Frame(reader);
    Frame(reader);
    SetLogFile(nullptr);
    log.Close();
    bool exists = false;
    EXPECT_EQ(fixtures::ReadFile(path, &exists), c.text);
    EXPECT_EQ(exists, c.file);
  }
  plat_remove(path.c_str());
}

TEST(InputBindings, OutOfRangeJoystickNumbersAreUnbound) {
  // Each case binds button A to the number and key; B, pause and screenshot
  // keep their defaults.
  struct Case {
    int32_t number;
    int count;  // buttons polled after the set-up
  };
  const Case cases[] = {{255, 3}, {32, 3}, {1000, 3}, {-5, 3}, {0x7FFFFFFF, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    DICONTROL reader(16);
    reader.InitJoystick(-1);
    const uint8_t no_keys[DICONTROL_BUTTONS] = {0};
    reader.SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, no_keys);
    button_binding b[DICONTROL_BUTTONS];
    for (auto& x : b) x = binding(-1, 0xFF);
    b[0] = binding(c.number, 'X');
    b[1] = binding(1, 'Z');
    b[2] = binding(9, VK_ESCAPE);
    b[3] = binding(8, 'S');
    reader.SetButtonConfig(b);
    EXPECT_EQ(reader.ButtonCount, c.count);
    uint8_t expected_keys[DICONTROL_BUTTONS] = {0};
    expected_keys[1] = 'Z';
    expected_keys[9] = VK_ESCAPE;
    expected_keys[8] = 'S';
    EXPECT_EQ(0, std::memcmp(reader.ButtonKeys, expected_keys, sizeof expected_keys));
    EXPECT_EQ(reader.Bindings[0].joystick_button, c.number);
    EXPECT_EQ(reader.Bindings[0].key_code, 'X');

    // Polled, the unbound button never reads a key, even with X held.
    ASSERT_TRUE(platform_load_key_script_text("0 +X\n"));
    platform_key_script_step(0);
    reader.ButtonCount = 4;  // force the unbound button into the poll
    EXPECT_EQ(reader.Update(), 1);
    EXPECT_EQ(reader.IsButton(0), 0);
    platform_load_key_script_text("");
  }
}

TEST(InputBindings, ButtonCountNeverExceedsTheTables) {
  DICONTROL reader(16);
  uint8_t keys[DICONTROL_BUTTONS];
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) keys[i] = static_cast<uint8_t>('A' + (i % 26));
  reader.SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, keys);
  button_binding b[DICONTROL_BUTTONS];
  for (auto& x : b) x = binding(255, 0xFF);
  reader.SetButtonConfig(b);
  EXPECT_EQ(reader.ButtonCount, DICONTROL_BUTTONS);
  reader.BeginRecord((scratch_dir() + "/unused.dat").c_str());
  EXPECT_EQ(reader.Update(), 1);
  reader.EndRecordReplay(nullptr, 0);
}

TEST_F(ScriptedInput, StopRecordDropsTheRecordsAndWritesNothing) {
  const std::string path = scratch_dir() + "/stopped.dat";
  plat_remove(path.c_str());
  DICONTROL reader(4);
  configure_defaults(reader);
  Script("1 +X\n");
  ASSERT_EQ(reader.BeginRecord(path.c_str()), 1);
  for (int k = 0; k < 3; ++k) Frame(reader);
  ASSERT_EQ(reader.Records->GetCount(), 3);
  reader.StopRecord();
  EXPECT_EQ(reader.IsRecording(), 0);
  EXPECT_EQ(reader.Records->GetCount(), 0);
  EXPECT_EQ(reader.RecordPath[0], '\0');
  Frame(reader);
  EXPECT_EQ(reader.Records->GetCount(), 0);
  // Writing with a header afterwards finds no recording to write.
  const uint8_t header[] = {1, 0, 6, 0};
  reader.EndRecordReplay(header, sizeof header);
  EXPECT_FALSE(PathFileExistsA(path.c_str()));
}

TEST_F(ScriptedInput, RecordingRoundTripsByteForByte) {
  const std::string path = scratch_dir() + "/roundtrip.dat";
  plat_remove(path.c_str());
  DICONTROL reader(4);  // several grow steps
  configure_defaults(reader);
  Script("1 +X\n2 +RIGHT\n3 -X\n3 +UP\n4 +Z\n");
  ASSERT_EQ(reader.BeginRecord(path.c_str()), 1);
  std::vector<uint8_t> expected;
  const uint8_t header[] = {1, 0, 6, 0, 0xAA, 0xBB};
  expected.insert(expected.end(), header, header + sizeof header);
  for (int k = 0; k < 6; ++k) {
    Frame(reader);
    uint32_t held = 0, pressed = 0, was_up = 0;
    for (int i = 0; i < 4; ++i) {
      held |= reader.Held[i] ? 1u << i : 0;
      pressed |= reader.Pressed[i] ? 1u << i : 0;
      was_up |= reader.WasUp[i] ? 1u << i : 0;
    }
    uint8_t dirs = static_cast<uint8_t>(reader.Up | reader.Down << 1 | reader.Left << 2 | reader.Right << 3);
    auto bytes = record_bytes(make_record(reader.AxisY, reader.AxisX, dirs, held, pressed, was_up));
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  reader.EndRecordReplay(header, sizeof header);
  EXPECT_EQ(reader.IsRecording(), 0);
  const std::vector<uint8_t> file = read_file(path);
  ASSERT_EQ(file.size(), sizeof header + 6 * SINPUTFORMAT_BYTES);
  EXPECT_EQ(file, expected);
  // Frame 1: X newly held after being up in frame 0 -> held and pressed.
  const uint8_t* f1 = file.data() + sizeof header + SINPUTFORMAT_BYTES;
  const std::vector<uint8_t> frame1(f1, f1 + SINPUTFORMAT_BYTES);
  EXPECT_EQ(frame1, record_bytes(make_record(127, 127, 0, 0x1, 0x1, 0xE)));
  // Frame 3: up and right held, X released.
  const uint8_t* f3 = file.data() + sizeof header + 3 * SINPUTFORMAT_BYTES;
  const std::vector<uint8_t> frame3(f3, f3 + SINPUTFORMAT_BYTES);
  EXPECT_EQ(frame3, record_bytes(make_record(0, 255, 0x9, 0x0, 0x0, 0xF)));

  // Replaying the file reproduces the recorded frames in order.
  DICONTROL player(4);
  configure_defaults(player);
  Script("");
  ASSERT_EQ(player.BeginReplay(path.c_str(), sizeof header), 1);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(player.IsReplaying(), 1);
    ASSERT_EQ(player.Update(), 1);
    const uint8_t* rec = file.data() + sizeof header + k * SINPUTFORMAT_BYTES;
    _SINPUTFORMAT r{};
    DeserializeInputFormat(rec, &r);
    EXPECT_EQ(player.AxisY, r.AxisY);
    EXPECT_EQ(player.AxisX, r.AxisX);
    EXPECT_EQ(player.IsUp(), r.Directions & 1);
    EXPECT_EQ(player.IsRight(), (r.Directions >> 3) & 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(player.Held[i], static_cast<int>((r.HeldMask >> i) & 1));
      EXPECT_EQ(player.Pressed[i], static_cast<int>((r.PressedMask >> i) & 1));
      EXPECT_EQ(player.WasUp[i], static_cast<int>((r.WasUpMask >> i) & 1));
    }
  }
  EXPECT_EQ(player.IsReplaying(), 0);
  plat_remove(path.c_str());
}

TEST_F(ScriptedInput, RecordingIsWrittenOnlyWithItsHeader) {
  const std::string path = scratch_dir() + "/headerless.dat";
  struct Case {
    const char* name;
    bool fail_add;  // the record array refuses the third frame
    bool with_header;
    size_t expected_size;  // 0: no file
  };
  const uint8_t header[8] = {1, 0, 6, 0, 4, 3, 2, 1};
  const Case cases[] = {
      {"ended without header", false, false, 0},
      {"add failed, then finished with header", true, true, 0},
      {"whole, with header", false, true, sizeof header + 5 * SINPUTFORMAT_BYTES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat_remove(path.c_str());
    DICONTROL reader(16);
    configure_defaults(reader);
    if (c.fail_add) {
      delete reader.Records;
      reader.Records = new LimitedRecords(2);
    }
    ASSERT_EQ(reader.BeginRecord(path.c_str()), 1);
    for (int k = 0; k < 5; ++k) Frame(reader);
    EXPECT_EQ(reader.IsRecording(), c.fail_add ? 0 : 1);
    // The host finishes with the header only while the reader still records.
    if (c.with_header && reader.IsRecording()) {
      reader.EndRecordReplay(header, sizeof header);
    } else {
      reader.EndRecordReplay(nullptr, 0);
    }
    const std::vector<uint8_t> file = read_file(path);
    ASSERT_EQ(file.size(), c.expected_size);
    EXPECT_EQ(PathFileExistsA(path.c_str()), c.expected_size ? 1 : 0);
    if (c.expected_size) {
      EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + sizeof header),
                std::vector<uint8_t>(header, header + sizeof header));
    }
  }
  plat_remove(path.c_str());
}

TEST_F(ScriptedInput, ReplayOf100RecordsLasts100Frames) {
  const int header_bytes = 296;
  // A cut record at the end is ignored.
  const std::string path = write_replay(
      "hundred.dat", header_bytes, 100,
      [](int k) { return make_record(static_cast<uint16_t>(k), static_cast<uint16_t>(200 - k), 0, 0, 0, 0xF); },
      {0x55});

  DICONTROL reader(16);
  configure_defaults(reader);
  ASSERT_EQ(reader.BeginReplay(path.c_str(), header_bytes), 1);
  ASSERT_EQ(reader.Records->GetCount(), 100);
  int replayed = 0;
  for (int k = 0; k < 100; ++k) {
    ASSERT_EQ(reader.IsReplaying(), 1) << "frame " << k;
    Frame(reader);
    EXPECT_EQ(reader.AxisY, k);
    EXPECT_EQ(reader.AxisX, 200 - k);
    ++replayed;
  }
  EXPECT_EQ(replayed, 100);
  EXPECT_EQ(reader.IsReplaying(), 0);
  Frame(reader);  // live again: no key, centred stick
  EXPECT_EQ(reader.AxisY, 127);
  EXPECT_EQ(reader.AxisX, 127);
  plat_remove(path.c_str());
}

TEST_F(ScriptedInput, LivePressEndsReplayAfterTheReplayedFrame) {
  // Every record holds down-left and button B.
  const std::string path =
      write_replay("interrupt.dat", 0, 10, [](int k) { return make_record(255, 0, 0x6, 0x2, k == 0 ? 0x2 : 0, 0xD); });

  DICONTROL reader(16);
  configure_defaults(reader);
  Script("3 +X\n");
  ASSERT_EQ(reader.BeginReplay(path.c_str(), 0), 1);
  for (int k = 0; k < 3; ++k) {
    Frame(reader);
    EXPECT_EQ(reader.IsReplaying(), 1);
  }
  Frame(reader);  // X pressed live: this frame still comes from the record
  EXPECT_EQ(reader.IsReplaying(), 0);
  EXPECT_EQ(reader.IsButton(0), 0);
  EXPECT_EQ(reader.IsButton(1), 1);
  EXPECT_EQ(reader.IsDown(), 1);
  EXPECT_EQ(reader.IsLeft(), 1);
  Frame(reader);  // live
  EXPECT_EQ(reader.IsButton(0), 1);
  EXPECT_EQ(reader.IsButton(1), 0);
  EXPECT_EQ(reader.IsDown(), 0);
  EXPECT_EQ(reader.IsLeft(), 0);
  plat_remove(path.c_str());
}

TEST_F(ScriptedInput, ReplayedUnboundButtonIsNotALivePress) {
  // Button A has no joystick button (255) and a joystick is present; the
  // replayed frames hold A. That must neither end the replay nor stay held
  // once the replay is over.
  const std::string path =
      write_replay("unbound.dat", 0, 4, [](int k) { return make_record(32767, 32767, 0, 0x1, k == 0 ? 0x1 : 0, 0x2); });

  DICONTROL reader(16);
  configure_defaults(reader, 255, 2);  // A and B only
  ASSERT_EQ(reader.ButtonCount, 1);    // the later binding recounts the keys
  // A joystick that keeps its last reading (headless has none, so the poll
  // leaves JoyInfo as set here): centred, hat centred, no button.
  attach_full_range_joystick(reader);
  reader.JoyInfo.dwXpos = reader.JoyInfo.dwYpos = 32767;
  reader.JoyInfo.dwButtons = 0;
  reader.JoyInfo.dwPOV = JOY_POVCENTERED;

  ASSERT_EQ(reader.BeginReplay(path.c_str(), 0), 1);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(reader.IsReplaying(), 1);
    Frame(reader);
    EXPECT_EQ(reader.IsButton(0), 1);
  }
  EXPECT_EQ(reader.IsReplaying(), 0);
  Frame(reader);
  EXPECT_EQ(reader.IsButton(0), 0);
  EXPECT_EQ(reader.Pressed[0], 0);
  plat_remove(path.c_str());
}

TEST_F(ScriptedInput, JoystickButtonsAndHat) {
  DICONTROL reader(16);
  configure_defaults(reader);
  // No joystick headless: the failing poll leaves JoyInfo as set below.
  attach_full_range_joystick(reader);
  struct Case {
    DWORD pov;
    DWORD x, y;
    int up, down, left, right;
  };
  const Case cases[] = {
      {JOY_POVCENTERED, 32767, 32767, 0, 0, 0, 0},
      {0xABCDFFFFu, 32767, 32767, 0, 0, 0, 0},  // only the low 16 bits count
      {4500, 32767, 32767, 1, 0, 0, 1},
      {0, 32767, 32767, 1, 0, 0, 0},
      {13500, 32767, 32767, 0, 1, 0, 1},
      {22500, 32767, 32767, 0, 1, 1, 0},
      {31500, 32767, 32767, 1, 0, 1, 0},
      {35999, 32767, 32767, 1, 0, 0, 0},
      {27000, 65535, 32767, 0, 0, 1, 1},  // the hat adds, never clears
      {JOY_POVCENTERED, 10000, 60000, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pov);
    reader.JoyInfo.dwPOV = c.pov;
    reader.JoyInfo.dwXpos = c.x;
    reader.JoyInfo.dwYpos = c.y;
    reader.JoyInfo.dwButtons = (1u << 9) | (1u << 1);
    Frame(reader);
    EXPECT_EQ(reader.IsUp(), c.up);
    EXPECT_EQ(reader.IsDown(), c.down);
    EXPECT_EQ(reader.IsLeft(), c.left);
    EXPECT_EQ(reader.IsRight(), c.right);
    EXPECT_EQ(reader.IsButton(0), 0);
    EXPECT_EQ(reader.IsButton(1), 1);
    EXPECT_EQ(reader.IsButton(2), 1);
    EXPECT_EQ(reader.IsButton(3), 0);
  }
}

TEST(InputReplay, MissingFileLeavesTheReaderIdle) {
  DICONTROL reader(16);
  configure_defaults(reader);
  EXPECT_EQ(reader.BeginReplay((scratch_dir() + "/no_such_file.dat").c_str(), 296), 0);
  EXPECT_EQ(reader.IsReplaying(), 0);
  EXPECT_EQ(reader.IsRecording(), 0);
}

TEST(InputRecord, MissingOrOverlongPathIsRefusedWithItsLine) {
  const std::string log_path = scratch_dir() + "/begin_record.log";
  const std::string overlong = scratch_dir() + "/" + std::string(300, 'r') + ".dat";
  const struct {
    const char* path;
    const char* line;
  } cases[] = {
      {nullptr, "[error] DICONTROL::BeginRecord : 入力記録のファイル名が指定されていません。\n"},
      {overlong.c_str(), "[error] DICONTROL::BeginRecord : 入力記録のファイル名が長すぎます。\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CLogFile log;
    log.SetFileName(log_path.c_str());
    log.SetLevel(LOG_LEVEL_INFO);
    SetErrorLogFile(&log);
    DICONTROL reader(16);
    EXPECT_EQ(reader.BeginRecord(c.path), 0);
    EXPECT_EQ(reader.IsRecording(), 0);
    SetErrorLogFile(nullptr);
    log.Close();
    EXPECT_EQ(fixtures::ReadFile(log_path), c.line);
    plat_remove(log_path.c_str());
  }
}

// An error log in the scratch folder, installed for the test's lifetime.
class RecordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = scratch_dir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    Restart();
  }
  void TearDown() override {
    SetErrorLogFile(nullptr);
    log_.Close();
    plat_remove(path_.c_str());
  }
  // What the log holds so far; the next lines go to a fresh file.
  std::string Take() {
    SetErrorLogFile(nullptr);
    log_.Close();
    std::string text = fixtures::ReadFile(path_);
    Restart();
    return text;
  }
  void Restart() {
    plat_remove(path_.c_str());
    log_.SetFileName(path_.c_str());
    log_.SetLevel(LOG_LEVEL_INFO);
    SetErrorLogFile(&log_);
  }
  CLogFile log_;
  std::string path_;
};

const std::string kReplayLimitLine = "[error] DICONTROL::BeginReplay : 入力記録が5184000件を超えるため再生しません。[";

// A replay file of `bytes` bytes, all zero, made sparse.
std::string sparse_replay(const std::string& name, long long bytes) {
  const std::string path = scratch_dir() + "/" + name;
  plat_remove(path.c_str());
  FILE* f = plat_fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  const bool sized = ftruncate(fileno(f), bytes) == 0;
  std::fclose(f);
  return sized ? path : "";
}

// The replay reads up to the limit's records whole; a record more refuses
// the file, a cut record at the end is named and left out.
TEST_F(RecordFiles, ReplayKeepsToTheLimitAndNamesACutRecord) {
  const long long limit = DICONTROL_REPLAY_MAX_RECORDS;
  const int header = 296;
  struct Case {
    const char* name;
    long long records;
    int cut;  // bytes of a last, cut record
    int result;
    int replayed;
    std::string line;  // before the path and "]\n"
  } cases[] = {
      {"three records", 3, 0, 1, 3, ""},
      {"three records and a cut one", 3, 19, 1, 3,
       "[error] DICONTROL::BeginReplay : 入力記録が記録の途中で切れています。最後の19バイトは再生しません。["},
      {"the limit", limit, 0, 1, int(limit), ""},
      {"the limit and a cut record", limit, 7, 1, int(limit),
       "[error] DICONTROL::BeginReplay : 入力記録が記録の途中で切れています。最後の7バイトは再生しません。["},
      {"one record over", limit + 1, 0, 0, 0, kReplayLimitLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = sparse_replay("limit.dat", header + c.records * SINPUTFORMAT_BYTES + c.cut);
    ASSERT_FALSE(path.empty());
    DICONTROL reader(DICONTROL_RECORD_STEP);
    EXPECT_EQ(reader.BeginReplay(path.c_str(), header), c.result);
    EXPECT_EQ(reader.IsReplaying(), c.result);
    EXPECT_EQ(reader.Records->GetCount(), c.replayed);
    EXPECT_EQ(Take(), c.line.empty() ? "" : c.line + path + "]\n");
    plat_remove(path.c_str());
  }
}

// A recording ends when it holds as many records as a replay reads: the
// frames after are not recorded, and what it holds is written with its
// header and replays.
TEST_F(RecordFiles, RecordingEndsAtTheReplayLimitAndReplays) {
  const int limit = DICONTROL_REPLAY_MAX_RECORDS;
  const std::string path = scratch_dir() + "/full.dat";
  const uint8_t header[296] = {1, 0, 6, 0};
  const std::string full =
      "[error] DICONTROL::Update : 入力記録が5184000件に達したため、これ以降のフレームは記録しません。[" + path + "]\n";
  struct Case {
    const char* name;
    int frames;
    std::string line;
  } cases[] = {{"the limit", limit, ""}, {"one frame over", limit + 1, full}};
  ASSERT_TRUE(platform_load_key_script_text(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat_remove(path.c_str());
    {
      DICONTROL reader(DICONTROL_RECORD_STEP);
      configure_defaults(reader);
      ASSERT_EQ(reader.BeginRecord(path.c_str()), 1);
      // All but the last two frames straight into the array; the last ones
      // through the reader's update, as the game records them.
      for (int k = 0; k < c.frames - 2; ++k) ASSERT_EQ(reader.RecordFrame(), 1);
      for (int k = c.frames - 2; k < c.frames; ++k) ASSERT_EQ(reader.Update(), 1);
      EXPECT_EQ(reader.Records->GetCount(), limit);
      EXPECT_EQ(reader.IsRecording(), 1);
      EXPECT_EQ(Take(), c.line);
      // One frame more: not recorded, the line once, the recording kept.
      ASSERT_EQ(reader.Update(), 1);
      EXPECT_EQ(reader.Records->GetCount(), limit);
      EXPECT_EQ(reader.IsRecording(), 1);
      EXPECT_EQ(Take(), c.line.empty() ? full : "");
      reader.EndRecordReplay(header, sizeof header);
      EXPECT_EQ(reader.IsRecording(), 0);
      // The reader's next recording starts empty and records again.
      ASSERT_EQ(reader.BeginRecord((path + ".next").c_str()), 1);
      ASSERT_EQ(reader.Update(), 1);
      EXPECT_EQ(reader.Records->GetCount(), 1);
      reader.EndRecordReplay(nullptr, 0);
    }
    DICONTROL player(DICONTROL_RECORD_STEP);
    EXPECT_EQ(player.BeginReplay(path.c_str(), sizeof header), 1);
    EXPECT_EQ(player.Records->GetCount(), limit);
    EXPECT_EQ(Take(), "");
    plat_remove(path.c_str());
  }
}

// A recording goes only to a new file in the working folder: a name taken,
// a link, or a linked folder leaves it unwritten with a line naming why.
TEST_F(RecordFiles, RecordingIsWrittenOnlyToANewFileInside) {
  const std::string run = scratch_dir() + "/record_run";
  const std::string outside = scratch_dir() + "/record_outside";
  ASSERT_EQ(std::system(("rm -rf '" + run + "' '" + outside + "' && mkdir '" + run + "' '" + outside + "'").c_str()),
            0);
  ASSERT_TRUE(fixtures::WriteFile(run + "/taken.dat", "kept"));
  ASSERT_EQ(symlink((outside + "/made.dat").c_str(), (run + "/dangling.dat").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), (run + "/Out").c_str()), 0);
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(run.c_str()), 0);
  const uint8_t header[4] = {1, 0, 6, 0};
  struct Case {
    const char* path;
    const char* reason;  // null: written
  } cases[] = {
      {"fresh.dat", nullptr},
      {"taken.dat", "同じ名前のファイルがすでにあります"},
      {"dangling.dat", "通常のファイルではありません"},
      {"Out/made.dat", "リンクをたどれません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DICONTROL reader(16);
    configure_defaults(reader);
    ASSERT_EQ(reader.BeginRecord(c.path), 1);
    ASSERT_EQ(reader.Update(), 1);
    reader.EndRecordReplay(header, sizeof header);
    const std::string expected =
        c.reason == nullptr
            ? ""
            : std::string("[error] DICONTROL::EndRecordReplay : 入力記録のファイルを作れませんでした。") + c.reason +
                  "。[" + c.path + "]\n";
    EXPECT_EQ(Take(), expected);
  }
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(fixtures::ReadFile(run + "/fresh.dat").size(), sizeof header + SINPUTFORMAT_BYTES);
  EXPECT_EQ(fixtures::ReadFile(run + "/taken.dat"), "kept");
  EXPECT_EQ(fixtures::ListDir(outside), std::vector<std::string>{});
  fixtures::RemoveTree(run);
  fixtures::RemoveTree(outside);
}
