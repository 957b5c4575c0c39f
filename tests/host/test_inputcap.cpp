// Input capture, latching, and the recording and replay of a play.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/logfile.h"
#include "entry/entry.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/ggame.h"
#include "host/inputcap.h"
#include "host/nimbconf.h"
#include "platform/input.h"
#include "records/records.h"
#include "scratch_test.h"
#include "tests/host/input_fixtures.h"

namespace {

using inputfix::hold;
using inputfix::setup_reader;

// Zeroes all of g_records. Every latch and capture case starts from it, and the tests count on it
// leaving no counts or edges from earlier rows.
void clear_records() { std::memset(static_cast<void*>(&g_records), 0, sizeof g_records); }

// The eight latched fields, in the order that read_latched fills them and that the want rows list
// them.
struct latched {
  int32_t direction, direction_count, a_count, b_count, a_edge, b_edge, both_count, both_edge;
};

// Puts all eight fields on one line, so a mismatch shows the whole latch at once. For example, {5,
// 0, 1, 0, 1, 0, 0, 0} prints "dir 5 dcount 0 a 1/1 b 0/0 both 0/0", with each button shown as
// count/edge.
std::string describe(const latched& l) {
  std::ostringstream o;
  o << "dir " << l.direction << " dcount " << l.direction_count << " a " << l.a_count << "/" << l.a_edge << " b "
    << l.b_count << "/" << l.b_edge << " both " << l.both_count << "/" << l.both_edge;
  return o.str();
}

latched read_latched() {
  const input_state* in = wa_input();
  return {in->direction, in->direction_count, in->a_count,    in->b_count,
          in->a_edge,    in->b_edge,          in->both_count, in->both_edge};
}

// Low-byte port bits as the capture writes them and the latch reads them. Higher bits are left out
// of the latch, as the 0x1200 rows show.
enum : int32_t { UP = 0x80, DOWN = 0x40, LEFT = 0x20, RIGHT = 0x10, BA = 0x02, BB = 0x04 };

// Directions latch as keypad digits, with 5 for neutral. When opposites are held together, left
// wins over right and up wins over down, so LEFT | RIGHT | UP | DOWN gives 7.
TEST(LatchInput, DirectionsGiveKeypadDigitsAndCountWhileHeld) {
  struct row {
    int32_t bits;
    int32_t direction;
  };
  // clang-format off
  const std::vector<row> rows = {
      {0, 5},           {UP, 8},          {DOWN, 2},          {LEFT, 4},           {RIGHT, 6},
      {LEFT | UP, 7},   {LEFT | DOWN, 1}, {RIGHT | UP, 9},    {RIGHT | DOWN, 3},   {LEFT | RIGHT, 4},
      {LEFT | RIGHT | UP, 7}, {LEFT | RIGHT | DOWN, 1}, {UP | DOWN, 8},  // left wins, up wins
      {LEFT | RIGHT | UP | DOWN, 7},
  };
  // clang-format on
  for (const row& c : rows) {
    SCOPED_TRACE(c.bits);
    clear_records();
    // 0x1200 sits above the low byte. The expected digit and count must match the low bits alone.
    wa_video()->pad_bits = c.bits | 0x1200;  // upper bits are not input
    latch_input();
    EXPECT_EQ(wa_input()->direction, c.direction);
    // After a clear, any held direction gives a count of 1 and neutral gives 0.
    EXPECT_EQ(wa_input()->direction_count, c.bits ? 1 : 0);
  }

  // A change of direction keeps counting; release resets.
  clear_records();
  // The count follows whether any direction is held, not which one. LEFT, LEFT | UP, UP and RIGHT
  // count 1 to 4, neutral drops it to 0, and DOWN starts again at 1.
  const int32_t seq[] = {LEFT, LEFT | UP, UP, RIGHT, 0, DOWN};
  const int32_t counts[] = {1, 2, 3, 4, 0, 1};
  for (int i = 0; i < 6; ++i) {
    wa_video()->pad_bits = seq[i];
    latch_input();
    EXPECT_EQ(wa_input()->direction_count, counts[i]) << "frame " << i;
  }
}

// A button's count grows each frame it is held, and its edge is 1 only on the first such frame. A
// second button pressed in the same frame or one frame after the first sets both_edge. Two frames
// apart leaves both at 0/0.
TEST(LatchInput, ButtonSequences) {
  struct row {
    const char* name;
    int32_t swap_ab;
    std::vector<int32_t> frames;
    std::vector<latched> want;  // direction fields ignored (all 5 / 0)
  };
  const std::vector<row> rows = {
      {"A held then released",
       0,
       {BA, BA, BA, 0},
       {{5, 0, 1, 0, 1, 0, 0, 0}, {5, 0, 2, 0, 0, 0, 0, 0}, {5, 0, 3, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 0, 0}}},
      {"A and B in the same frame",
       0,
       {BA | BB, BA | BB, BA | BB, 0},
       {{5, 0, 1, 1, 1, 1, 1, 1}, {5, 0, 2, 2, 0, 0, 2, 0}, {5, 0, 3, 3, 0, 0, 2, 0}, {5, 0, 0, 0, 0, 0, 0, 0}}},
      {"A one frame before B",
       0,
       {BA, BA | BB, BA | BB, BA | BB, BA, 0},
       {{5, 0, 1, 0, 1, 0, 0, 0},
        {5, 0, 2, 1, 0, 1, 1, 1},
        {5, 0, 3, 2, 0, 0, 1, 1},
        {5, 0, 4, 3, 0, 0, 1, 1},
        {5, 0, 5, 0, 0, 0, 1, 1},  // both_count lasts while A is held
        {5, 0, 0, 0, 0, 0, 0, 0}}},
      {"A two frames before B",
       0,
       {BA, BA, BA | BB, BA | BB},
       {{5, 0, 1, 0, 1, 0, 0, 0}, {5, 0, 2, 0, 0, 0, 0, 0}, {5, 0, 3, 1, 0, 1, 0, 0}, {5, 0, 4, 2, 0, 0, 0, 0}}},
      {"B one frame before A",
       0,
       {BB, BB | BA, 0},
       {{5, 0, 0, 1, 0, 1, 0, 0}, {5, 0, 1, 2, 1, 0, 1, 1}, {5, 0, 0, 0, 0, 0, 0, 0}}},
      {"swap_ab: bit 1 latches as B",
       1,
       {BA, BA, BB},
       {{5, 0, 0, 1, 0, 1, 0, 0}, {5, 0, 0, 2, 0, 0, 0, 0}, {5, 0, 1, 0, 1, 0, 0, 0}}},
  };
  // Every row starts from cleared records. The size check gives each frame an expected latch.
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    clear_records();
    // With swap_ab set, port bit 0x02 latches as B and 0x04 as A, as the last row shows.
    wa_settings()->swap_ab = c.swap_ab;
    ASSERT_EQ(c.frames.size(), c.want.size());
    for (size_t i = 0; i < c.frames.size(); ++i) {
      wa_video()->pad_bits = c.frames[i];
      latch_input();
      EXPECT_EQ(describe(read_latched()), describe(c.want[i])) << "frame " << i;
    }
  }
  // wa_settings outlives the test, so swap_ab goes back to 0 for the latch tests that follow.
  wa_settings()->swap_ab = 0;
}

// Capture through the real reader and the key script.
class Capture : public ::testing::Test {
 protected:
  // Default bindings with no key held: X is A, Z is B, Escape pauses and S takes a screenshot.
  void SetUp() override {
    clear_records();
    setup_reader();
    hold("");
  }
  // Releases every key so the script holds nothing into the next test.
  void TearDown() override { hold(""); }
};

// "LEFT UP X Z" gives 0x20 | 0x80 | 0x02 | 0x04 = 0xA6.
TEST_F(Capture, WritesPortBitsAndKeepsTheUpperBits) {
  struct row {
    const char* keys;
    int32_t low_bits;
  };
  const std::vector<row> rows = {
      {"", 0x00},  {"UP", 0x80}, {"DOWN", 0x40},        {"LEFT", 0x20},       {"RIGHT", 0x10},
      {"X", 0x02}, {"Z", 0x04},  {"LEFT UP X Z", 0xA6}, {"LEFT RIGHT", 0x10},  // the reader lets right win on the keyboard
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.keys);
    // The port is preset to 0x7FFF. After capture, only the 0x7F00 upper byte may remain, so stale
    // low bits such as 0xFF must be replaced and not ORed.
    wa_video()->pad_bits = 0x7F00 | 0xFF;
    hold(c.keys);
    ASSERT_EQ(system_capture_input(), 0);
    EXPECT_EQ(wa_video()->pad_bits, 0x7F00 | c.low_bits);
  }
}

// An edge is 1 only on the frame its key goes down. It drops to 0 while the key stays held and on
// release. In the last frame, both keys go down together.
TEST_F(Capture, PauseAndScreenshotEdges) {
  struct frame {
    const char* keys;
    int32_t pause_held, pause_edge, shot_held, shot_edge;
  };
  const std::vector<frame> frames = {
      {"", 0, 0, 0, 0},  {"ESCAPE", 1, 1, 0, 0}, {"ESCAPE", 1, 0, 0, 0}, {"", 0, 0, 0, 0},
      {"S", 0, 0, 1, 1}, {"S", 0, 0, 1, 0},      {"", 0, 0, 0, 0},       {"S ESCAPE", 1, 1, 1, 1},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    const frame& f = frames[i];
    hold(f.keys);
    ASSERT_EQ(system_capture_input(), 0);
    const input_state* in = wa_input();
    EXPECT_EQ(in->pause_held, f.pause_held) << "frame " << i;
    EXPECT_EQ(in->pause_edge, f.pause_edge) << "frame " << i;
    EXPECT_EQ(in->screenshot_held, f.shot_held) << "frame " << i;
    EXPECT_EQ(in->screenshot_edge, f.shot_edge) << "frame " << i;
  }
}

// The request alternates while both keys stay held. A served request (2) becomes 0 at the next
// capture, and 0 becomes 1 again, which gives 1, 0, 1, 0, 1.
TEST_F(Capture, HeldAltEnterRequestsEverySecondFrame) {
  hold("MENU RETURN");
  std::vector<int32_t> got;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(system_capture_input(), 0);
    got.push_back(wa_input()->fullscreen_request);
    // The test marks the request as served (2) between captures.
    if (wa_input()->fullscreen_request == 1) wa_input()->fullscreen_request = 2;  // as the renderer serves it
  }
  EXPECT_EQ(got, (std::vector<int32_t>{1, 0, 1, 0, 1}));

  // Either key alone, or a release, clears the request.
  for (const char* keys : {"MENU", "RETURN", ""}) {
    SCOPED_TRACE(keys);
    // A pending request of 1 is dropped whenever Alt and Enter are not both held.
    wa_input()->fullscreen_request = 1;
    hold(keys);
    ASSERT_EQ(system_capture_input(), 0);
    EXPECT_EQ(wa_input()->fullscreen_request, 0);
  }
  // The left Alt key counts as Alt.
  hold("LMENU RETURN");
  ASSERT_EQ(system_capture_input(), 0);
  EXPECT_EQ(wa_input()->fullscreen_request, 1);
}

// ---------------------------------------------------------------------------
// Header form.

input_record_values sample_values() {
  input_record_values v;
  std::memset(&v, 0, sizeof v);
  v.rand_index = 0x1A5;
  v.settings = {12, 8, 1, 3, 5, 1, 1};
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    v.bindings[i].joystick_button = i == 0 ? -1 : i == 1 ? 255 : i;
    v.bindings[i].key_code = static_cast<uint8_t>(0x41 + i);
    v.bindings[i].padding[0] = 0xCC;
  }
  v.xvi = 1;
  return v;
}

// The header is little-endian: four version bytes, rand_index at 4 (0x1A5 gives A5 01 00 00),
// seven 4-byte settings at 8, bindings from 36 with an 8-byte stride, and xvi at 292.
TEST(RecordHeader, LittleEndianLayoutAndRoundTrip) {
  const input_record_values v = sample_values();
  uint8_t h[INPUT_RECORD_HEADER_BYTES];
  encode_input_record_header(v, h);
  const uint8_t version[4] = {1, 0, 6, 0};
  EXPECT_EQ(std::memcmp(h, version, 4), 0);
  const uint8_t rand_bytes[4] = {0xA5, 0x01, 0, 0};
  EXPECT_EQ(std::memcmp(h + 4, rand_bytes, 4), 0);
  const int32_t fields[7] = {12, 8, 1, 3, 5, 1, 1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(h[8 + 4 * i], fields[i]) << i;
    // All sample settings are below 256, so the upper three bytes of each are zero.
    EXPECT_EQ(h[9 + 4 * i] | h[10 + 4 * i] | h[11 + 4 * i], 0) << i;
  }
  // Binding 0: -1, binding 1: 255, binding 5: 5; key after the number.
  const uint8_t b0[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x41};
  const uint8_t b1[5] = {0xFF, 0, 0, 0, 0x42};
  // Binding 5 starts at 36 + 5 × 8 = 76.
  const uint8_t b5[5] = {5, 0, 0, 0, 0x46};
  EXPECT_EQ(std::memcmp(h + 36, b0, 5), 0);
  EXPECT_EQ(std::memcmp(h + 44, b1, 5), 0);
  EXPECT_EQ(std::memcmp(h + 36 + 40, b5, 5), 0);
  EXPECT_EQ(h[36 + 5], 0xCC);  // the padding goes out as held
  const uint8_t xvi[4] = {1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(h + 292, xvi, 4), 0);

  input_record_values back;
  decode_input_record_header(h, &back);
  // The whole struct is compared byte for byte, padding included, so decoding must bring back the
  // 0xCC bytes too.
  EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0);
}

// Faults seen here: rand_index 512 or -1, max_sp_transfer_sets 13 or -1, max_pal_transfer_sets 9,
// game_level 4 or -1, and initial_life -3 or 0x7FFFFFFF. Zeros, the sample's 12 and 8, and any
// joystick button are accepted.
TEST(RecordHeader, ValuesThatWouldIndexOrOverflowAreFaults) {
  struct row {
    const char* field;  // null: usable
    void (*change)(input_record_values&);
    int32_t value;
  };
  // clang-format off
  const std::vector<row> rows = {
      {nullptr, [](input_record_values&) {}, 0},
      {nullptr, [](input_record_values& v) { v.rand_index = 0; v.settings.game_level = 0; v.settings.initial_life = 0; }, 0},
      {nullptr, [](input_record_values& v) { v.settings.max_sp_transfer_sets = 0; v.settings.max_pal_transfer_sets = 0; }, 0},
      // Button numbers are the reader's business: outside 0 to 31 it treats them as unbound.
      {nullptr, [](input_record_values& v) { v.bindings[0].joystick_button = 40; v.bindings[1].joystick_button = -7; }, 0},
      {"rand_index", [](input_record_values& v) { v.rand_index = 512; }, 512},
      {"rand_index", [](input_record_values& v) { v.rand_index = -1; }, -1},
      {"max_sp_transfer_sets", [](input_record_values& v) { v.settings.max_sp_transfer_sets = 13; }, 13},
      {"max_sp_transfer_sets", [](input_record_values& v) { v.settings.max_sp_transfer_sets = -1; }, -1},
      {"max_pal_transfer_sets", [](input_record_values& v) { v.settings.max_pal_transfer_sets = 9; }, 9},
      {"game_level", [](input_record_values& v) { v.settings.game_level = 4; }, 4},
      {"game_level", [](input_record_values& v) { v.settings.game_level = -1; }, -1},
      {"initial_life", [](input_record_values& v) { v.settings.initial_life = -3; }, -3},
      {"initial_life", [](input_record_values& v) { v.settings.initial_life = 0x7FFFFFFF; }, 0x7FFFFFFF},
  };
  // clang-format on
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    input_record_values v = sample_values();
    rows[i].change(v);
    // The value is seeded with 12345 so that a faulting row proves the check overwrote it with the
    // offending value.
    int32_t value = 12345;
    const char* fault = input_record_values_fault(v, &value);
    // A row with a null field expects no fault, and its value is not checked.
    if (!rows[i].field) {
      EXPECT_EQ(fault, nullptr);
    } else {
      ASSERT_NE(fault, nullptr);
      EXPECT_STREQ(fault, rows[i].field);
      EXPECT_EQ(value, rows[i].value);
    }
  }
}

// ---------------------------------------------------------------------------
// Start and finish of a play, in a scratch working folder with the core log
// and the info log open.

class RecordReplay : public scratch::ScratchFolderTest {
 protected:
  // The prefix gives the scratch folder its name, and true opens the core log there.
  RecordReplay() : ScratchFolderTest("inputcap_", true) {}
  // Saves the replay mode, launch options, current record values and rand_index for TearDown. It
  // then sets settings and rand_index to values the header check accepts, since 12 and 8 pass the
  // fault test.
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // When the base SetUp has already failed, the rest is skipped.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(host_info_log().SetFileName("nimb_win.log"));
    host_info_log().SetLevel(LOG_LEVEL_INFO);
    clear_records();
    setup_reader();
    hold("");
    input_record_reset_for_test();
    keep_conf_ = nimb_conf().REPLAY_MODE;
    keep_launch_ = g_launch_options;
    keep_bindings_ = current_input_record_values();
    keep_rand_ = rand_index;
    wa_settings()->max_sp_transfer_sets = 12;
    wa_settings()->max_pal_transfer_sets = 8;
    wa_settings()->initial_life = 3;
    rand_index = 100;
  }
  // The reader's recording or replay is ended before the saved values are put back, so no open
  // replay overrides them.
  void TearDown() override {
    host_input_reader().EndRecordReplay(nullptr, 0);
    input_record_reset_for_test();
    nimb_conf().REPLAY_MODE = keep_conf_;
    g_launch_options = keep_launch_;
    apply_input_record_values(keep_bindings_);
    rand_index = keep_rand_;
    host_info_log().Close();
    ScratchFolderTest::TearDown();
  }
  std::string core_log_text() { return fixtures::ReadFile("nimb_core.log"); }
  std::string info_log_text() { return fixtures::ReadFile("nimb_win.log"); }

  // A replay file with the given header values and `frames` records.
  void write_replay(const input_record_values& v, int frames, const uint8_t* version = nullptr) {
    uint8_t h[INPUT_RECORD_HEADER_BYTES];
    encode_input_record_header(v, h);
    if (version) std::memcpy(h, version, 4);
    std::string bytes(reinterpret_cast<char*>(h), sizeof h);
    for (int i = 0; i < frames; ++i) {
      _SINPUTFORMAT r;
      std::memset(&r, 0, sizeof r);
      r.AxisX = r.AxisY = 127;
      r.HeldMask = 1;
      uint8_t out[SINPUTFORMAT_BYTES];
      SerializeInputFormat(r, out);
      bytes.append(reinterpret_cast<char*>(out), sizeof out);
    }
    fixtures::WriteFile(INPUT_REPLAY_FILE, bytes);
  }

  int32_t keep_conf_ = 0;
  launch_options keep_launch_;
  input_record_values keep_bindings_;
  int32_t keep_rand_ = 0;
};

// The header holds the values from the start of the play. Each captured frame adds one record.
TEST_F(RecordReplay, RecordingWritesHeaderThenOneRecordPerFrame) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_RECORD;
  g_launch_options.xvi = 1;
  wa_settings()->game_level = 2;
  const input_record_values at_start = current_input_record_values();
  ASSERT_EQ(input_record_start(), 0);
  EXPECT_TRUE(host_input_reader().IsRecording());
  EXPECT_STREQ(host_input_reader().RecordPath, "InputData/inputdata00000.dat");

  // A change of rand_index after the start must not reach the header.
  rand_index = 300;  // what the play does later is not in the header
  const char* frames[] = {"LEFT", "LEFT X", ""};
  for (const char* keys : frames) {
    hold(keys);
    ASSERT_EQ(system_capture_input(), 0);
  }
  ASSERT_EQ(input_record_finish(), 0);
  EXPECT_FALSE(host_input_reader().IsRecording());
  EXPECT_FALSE(input_record_has_saved_copy());

  const std::string file = fixtures::ReadFile("InputData/inputdata00000.dat");
  // 296 header bytes plus 3 frames of 20 bytes each, which is 356.
  ASSERT_EQ(file.size(), 296u + 3 * 20u);
  uint8_t want[INPUT_RECORD_HEADER_BYTES];
  encode_input_record_header(at_start, want);
  EXPECT_EQ(file.substr(0, 296), std::string(reinterpret_cast<char*>(want), sizeof want));
  _SINPUTFORMAT r;
  // The second record (offset 296 + 20) is the "LEFT X" frame: direction 4 with bit 0 of HeldMask
  // set.
  DeserializeInputFormat(reinterpret_cast<const uint8_t*>(file.data()) + 296 + 20, &r);
  EXPECT_EQ(r.Directions, 4);  // left
  EXPECT_EQ(r.HeldMask & 1u, 1u);

  // The next play takes the next number.
  ASSERT_EQ(input_record_start(), 0);
  EXPECT_STREQ(host_input_reader().RecordPath, "InputData/inputdata00001.dat");
  ASSERT_EQ(input_record_finish(), 0);
  EXPECT_EQ(fixtures::ReadFile("InputData/inputdata00001.dat").size(), 296u);
  EXPECT_EQ(core_log_text(), "");
}

// Neither failure changes the result of start or finish. Each one adds one ERROR line to the core
// log.
TEST_F(RecordReplay, FolderAndWriteFailuresAreLogged) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_RECORD;
  // A file in the folder's place: the folder cannot be made.
  fixtures::WriteFile("InputData", "not a folder");
  // The play still starts, only without recording.
  ASSERT_EQ(input_record_start(), 0);
  EXPECT_FALSE(host_input_reader().IsRecording());
  EXPECT_EQ(core_log_text(), "[ERROR] input_record_start : 入力記録のフォルダを作成できませんでした。[InputData]\n");
  ASSERT_EQ(input_record_finish(), 0);
  ASSERT_EQ(unlink("InputData"), 0);

  // The folder vanishes during the play: the recording cannot be written.
  ASSERT_EQ(input_record_start(), 0);
  ASSERT_TRUE(host_input_reader().IsRecording());
  ASSERT_EQ(system_capture_input(), 0);
  // rmdir succeeds only on an empty folder, so the recording has not yet reached the disk during
  // the play.
  ASSERT_EQ(rmdir("InputData"), 0);
  ASSERT_EQ(input_record_finish(), 0);
  EXPECT_EQ(core_log_text(),
            "[ERROR] input_record_start : 入力記録のフォルダを作成できませんでした。[InputData]\n"
            "[ERROR] input_record_finish : 入力記録を保存できませんでした。[InputData/inputdata00000.dat]\n");
  // Finish does not make the folder again.
  EXPECT_FALSE(fixtures::FileExists("InputData"));
}

// Starting a replay loads rand_index, settings, xvi and bindings from the header. Finish brings
// back the values of the live run.
TEST_F(RecordReplay, ReplayAppliesTheHeaderAndFinishRestoresTheRun) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_REPLAY;
  const input_record_values before = current_input_record_values();
  input_record_values rec = sample_values();
  write_replay(rec, 4);

  ASSERT_EQ(input_record_start(), 0);
  EXPECT_TRUE(host_input_reader().IsReplaying());
  EXPECT_EQ(host_input_reader().Records->GetCount(), 4);
  EXPECT_EQ(rand_index, rec.rand_index);
  EXPECT_EQ(std::memcmp(wa_settings(), &rec.settings, sizeof(game_settings)), 0);
  EXPECT_EQ(g_launch_options.xvi, 1);
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    EXPECT_EQ(host_input_reader().Bindings[i].joystick_button, rec.bindings[i].joystick_button) << i;
    EXPECT_EQ(host_input_reader().Bindings[i].key_code, rec.bindings[i].key_code) << i;
  }

  // The replayed frames, not the live keys, reach the port.
  ASSERT_EQ(system_capture_input(), 0);
  latch_input();
  // Button 0 replayed, latched as B under the header's swap_ab.
  EXPECT_EQ(wa_video()->pad_bits & 0xFF, 0x02);
  EXPECT_EQ(wa_input()->b_count, 1);
  EXPECT_EQ(wa_input()->a_count, 0);

  rand_index = 7;
  ASSERT_EQ(input_record_finish(), 0);
  EXPECT_FALSE(host_input_reader().IsReplaying());
  const input_record_values after = current_input_record_values();
  EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
  EXPECT_FALSE(input_record_has_saved_copy());
  // A replay leaves REPLAY_MODE set, and it creates no recording folder.
  EXPECT_EQ(nimb_conf().REPLAY_MODE, REPLAY_MODE_REPLAY);  // the next play replays again
  EXPECT_FALSE(fixtures::FileExists("InputData"));
  EXPECT_EQ(info_log_text(), "");
}

// A missing file and a folder at the path both make start return -1, and neither starts a replay.
TEST_F(RecordReplay, MissingReplayFileFailsTheStart) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_REPLAY;
  EXPECT_EQ(input_record_start(), -1);
  EXPECT_FALSE(host_input_reader().IsReplaying());
  // A folder of that name is no replay file either: no header line.
  ASSERT_EQ(::mkdir(INPUT_REPLAY_FILE, 0755), 0);
  EXPECT_EQ(input_record_start(), -1);
  EXPECT_FALSE(host_input_reader().IsReplaying());
  EXPECT_EQ(info_log_text(), "");
}

// A replay file that cannot be opened is named with the reason, and the
// play does not start.
TEST_F(RecordReplay, ReplayFileThatIsNoFileIsNamedWithTheReason) {
  struct Case {
    const char* name;
    bool (*make)();
    const char* reason;
  } cases[] = {
      {"missing", [] { return true; }, "ファイルまたはフォルダがありません"},
      {"folder", [] { return ::mkdir(INPUT_REPLAY_FILE, 0755) == 0; }, "フォルダです"},
      {"FIFO", [] { return ::mkfifo(INPUT_REPLAY_FILE, 0644) == 0; }, "通常のファイルではありません"},
      {"device", [] { return ::symlink("/dev/zero", INPUT_REPLAY_FILE) == 0; }, "通常のファイルではありません"},
      {"link loop", [] { return ::symlink(INPUT_REPLAY_FILE, INPUT_REPLAY_FILE) == 0; }, "リンクをたどれません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with nothing at the replay path.
    ASSERT_EQ(std::system("rm -rf " INPUT_REPLAY_FILE), 0);
    ASSERT_TRUE(c.make());
    nimb_conf().REPLAY_MODE = REPLAY_MODE_REPLAY;
    EXPECT_EQ(input_record_start(), -1);
    EXPECT_FALSE(host_input_reader().IsReplaying());
    // take_core_log closes and reopens the log, so each case sees only its own line.
    EXPECT_EQ(scratch::take_core_log(), std::string("[ERROR] input_record_start : 入力記録を開けませんでした。") +
                                            c.reason + "。[inputdata.dat]\n");
    ASSERT_EQ(input_record_finish(), 0);
  }
  EXPECT_EQ(info_log_text(), "");
}

// A refused header still lets start return 0. The replay stays off, REPLAY_MODE becomes OFF, the
// live values stay unchanged, and the info log gets one error line.
TEST_F(RecordReplay, RefusedReplayFilesLeaveTheRunLive) {
  struct row {
    const char* name;
    int size;  // bytes of the file kept; -1 whole
    uint8_t version[4];
    void (*change)(input_record_values&);
    std::string line;
  };
  const auto none = [](input_record_values&) {};
  // clang-format off
  const std::vector<row> rows = {
      {"version 1.05", -1, {1, 0, 5, 0}, none,
       "入力記録のバージョンが異なります。プログラム:1.06, データ:1.05\n"},
      {"negative version byte", -1, {1, 0, 0xF9, 0}, none,
       "入力記録のバージョンが異なります。プログラム:1.06, データ:1.0-7\n"},
      {"last version byte differs", -1, {1, 0, 6, 1}, none,
       "入力記録のバージョンが異なります。プログラム:1.06, データ:1.06\n"},
      {"empty file", 0, {1, 0, 6, 0}, none, "入力記録のヘッダーが不完全です。0 バイト（必要 296 バイト）[inputdata.dat]\n"},
      {"short header", 295, {1, 0, 6, 0}, none,
       "入力記録のヘッダーが不完全です。295 バイト（必要 296 バイト）[inputdata.dat]\n"},
      {"sprite transfer limit", -1, {1, 0, 6, 0},
       [](input_record_values& v) { v.settings.max_sp_transfer_sets = 100; },
       "入力記録のヘッダーに不正な値があります。max_sp_transfer_sets=100 [inputdata.dat]\n"},
      {"game level", -1, {1, 0, 6, 0}, [](input_record_values& v) { v.settings.game_level = 7; },
       "入力記録のヘッダーに不正な値があります。game_level=7 [inputdata.dat]\n"},
      {"random index", -1, {1, 0, 6, 0}, [](input_record_values& v) { v.rand_index = 4096; },
       "入力記録のヘッダーに不正な値があります。rand_index=4096 [inputdata.dat]\n"},
      {"lives", -1, {1, 0, 6, 0}, [](input_record_values& v) { v.settings.initial_life = -2147483647 - 1; },
       "入力記録のヘッダーに不正な値があります。initial_life=-2147483648 [inputdata.dat]\n"},
  };
  // clang-format on
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    host_info_log().Close();
    // On the first row the log file may not exist yet, so ENOENT counts as success.
    ASSERT_EQ(unlink("nimb_win.log") == 0 || errno == ENOENT, true);
    ASSERT_TRUE(host_info_log().SetFileName("nimb_win.log"));
    host_info_log().SetLevel(LOG_LEVEL_INFO);
    nimb_conf().REPLAY_MODE = REPLAY_MODE_REPLAY;
    const input_record_values before = current_input_record_values();
    input_record_values rec = sample_values();
    c.change(rec);
    write_replay(rec, 3, c.version);
    // Cuts the file to 0 or 295 bytes, short of the 296-byte header.
    if (c.size >= 0) {
      std::string bytes = fixtures::ReadFile(INPUT_REPLAY_FILE);
      fixtures::WriteFile(INPUT_REPLAY_FILE, bytes.substr(0, static_cast<size_t>(c.size)));
    }

    ASSERT_EQ(input_record_start(), 0);
    EXPECT_FALSE(host_input_reader().IsReplaying());
    EXPECT_FALSE(input_record_has_saved_copy());
    EXPECT_EQ(nimb_conf().REPLAY_MODE, REPLAY_MODE_OFF);
    const input_record_values now = current_input_record_values();
    EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0);
    EXPECT_EQ(info_log_text(), "[error] " + c.line);  // an error line

    // Off for the rest of the run: the next play neither replays nor records.
    ASSERT_EQ(input_record_finish(), 0);
    ASSERT_EQ(input_record_start(), 0);
    EXPECT_FALSE(host_input_reader().IsReplaying());
    EXPECT_FALSE(host_input_reader().IsRecording());
  }
}

// Shutdown writes an open recording that has a saved header: 296 bytes plus 2 frames of 20.
TEST_F(RecordReplay, ShutdownWritesAnOpenRecordingOnlyWithItsHeader) {
  nimb_conf().REPLAY_MODE = REPLAY_MODE_RECORD;
  ASSERT_EQ(input_record_start(), 0);
  ASSERT_EQ(system_capture_input(), 0);
  ASSERT_EQ(system_capture_input(), 0);
  input_record_shutdown();
  EXPECT_FALSE(host_input_reader().IsRecording());
  const std::string file = fixtures::ReadFile("InputData/inputdata00000.dat");
  ASSERT_EQ(file.size(), 296u + 40u);
  EXPECT_EQ(file.substr(0, 4), std::string("\x01\x00\x06\x00", 4));

  // A recording without a saved header is dropped.
  ASSERT_TRUE(host_input_reader().BeginRecord("InputData/inputdata00001.dat"));
  ASSERT_EQ(system_capture_input(), 0);
  input_record_shutdown();
  EXPECT_FALSE(host_input_reader().IsRecording());
  EXPECT_FALSE(fixtures::FileExists("InputData/inputdata00001.dat"));

  // The reader's own reset afterwards writes nothing either.
  host_input_reader().EndRecordReplay(nullptr, 0);
  EXPECT_FALSE(fixtures::FileExists("InputData/inputdata00001.dat"));
}

}  // namespace
