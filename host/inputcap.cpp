// Input capture, the input latch, and the recording and replay of a play.
#include "host/inputcap.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "classlib/logfile.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/ggame.h"
#include "host/nimbconf.h"
#include "host/numbered_path.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/input.h"

namespace {

// The first four bytes of every written header; a replay file whose first four bytes differ in any
// byte is refused.
const uint8_t kVersion[4] = {1, 0, 6, 0};

// The state of the run that a header replaced or that a recording was
// started with; valid while g_saved is set.
input_record_values g_saved_values;
// Encoded when recording starts, so the written header carries the state at the start of play, not
// at its end.
uint8_t g_saved_header[INPUT_RECORD_HEADER_BYTES];
// Guards the saved copy: input_record_finish writes a recording and restore_saved_state restores
// only while it is set.
bool g_saved = false;

void save_present_state() {
  g_saved_values = current_input_record_values();
  encode_input_record_header(g_saved_values, g_saved_header);
  g_saved = true;
}

void restore_saved_state() {
  if (!g_saved) return;
  apply_input_record_values(g_saved_values);
  g_saved = false;
}

int32_t replay_mode() { return nimb_conf().REPLAY_MODE; }

// The recording's file size that EndRecordReplay should have left.
bool recording_written(const char* path, long expected) {
  FILE* f = plat_fopen(path, "rb");
  if (!f) return false;
  // Seeks to the end and compares ftell with the expected size; any failure counts as not written.
  bool ok = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == expected;
  std::fclose(f);
  return ok;
}

// Ends the reader's recording, writing the saved header and the records.
void write_recording() {
  DICONTROL& reader = host_input_reader();
  char path[DICONTROL_PATH_BYTES];
  // Path and record count are read before EndRecordReplay, so the check below uses the values the
  // recording ended with.
  std::memcpy(path, reader.RecordPath, sizeof path);
  path[sizeof path - 1] = '\0';
  const long records = reader.Records ? reader.Records->GetCount() : 0;
  reader.EndRecordReplay(g_saved_header, INPUT_RECORD_HEADER_BYTES);
  // Example: 100 records expect INPUT_RECORD_HEADER_BYTES + 100 * SINPUTFORMAT_BYTES bytes; any
  // other size is logged.
  if (!recording_written(path, INPUT_RECORD_HEADER_BYTES + records * SINPUTFORMAT_BYTES))
    core_log("[ERROR] input_record_finish : 入力記録を保存できませんでした。[%s]\n", path);
}

void start_recording() {
  DICONTROL& reader = host_input_reader();
  // The state is saved before a file name is sought, so each failure below clears g_saved to drop
  // it.
  save_present_state();
  char path[NUMBERED_PATH_SIZE];
  int32_t found = make_numbered_path(path, INPUT_RECORD_FOLDER, INPUT_RECORD_STEM, "dat");
  if (found == NUMBERED_PATH_ALL_TAKEN) {
    core_log("[ERROR] input_record_start : 入力記録のファイル名に空きがありません。[%s]\n", INPUT_RECORD_FOLDER);
    g_saved = false;
    return;
  }
  // With NUMBERED_PATH_NO_FOLDER the path found is used once the folder is made.
  if (found == NUMBERED_PATH_NO_FOLDER && _mkdir(INPUT_RECORD_FOLDER) != 0) {
    // The recording could not be written at the end of the play.
    core_log("[ERROR] input_record_start : 入力記録のフォルダを作成できませんでした。[%s]\n", INPUT_RECORD_FOLDER);
    g_saved = false;
    return;
  }
  if (!reader.BeginRecord(path)) {
    core_log("[ERROR] input_record_start : 入力記録を開始できませんでした。[%s]\n", path);
    g_saved = false;
  }
}

// Refuses the replay file for the rest of the run.
void refuse_replay() {
  // REPLAY_MODE_OFF makes input_record_start and input_record_finish skip replay from now on; the
  // saved state is dropped, as nothing was applied yet.
  g_saved = false;
  nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
}

int32_t start_replay() {
  // Saved before the file is read so that input_record_finish can restore the run's own values
  // after the replay.
  save_present_state();
  FILE* f = plat_fopen(INPUT_REPLAY_FILE, "rb");
  if (!f) {
    core_log("[ERROR] input_record_start : 入力記録を開けませんでした。%s。[%s]\n", plat_error_text(errno),
             INPUT_REPLAY_FILE);
    // On an open failure the saved copy and replay mode stay, so the next input_record_start reads
    // the file again.
    return -1;
  }
  uint8_t header[INPUT_RECORD_HEADER_BYTES];
  size_t got = std::fread(header, 1, sizeof header, f);
  std::fclose(f);

  // A short read refuses the file without decoding the header.
  if (got < sizeof header) {
    WriteErrorToLog(&host_info_log(), "入力記録のヘッダーが不完全です。%d バイト（必要 %d バイト）[%s]\n",
                    static_cast<int>(got), INPUT_RECORD_HEADER_BYTES, INPUT_REPLAY_FILE);
    refuse_replay();
    return 0;
  }
  if (std::memcmp(header, kVersion, sizeof kVersion) != 0) {
    WriteErrorToLog(&host_info_log(), "入力記録のバージョンが異なります。プログラム:%d.%d%d, データ:%d.%d%d\n",
                    kVersion[0], kVersion[1], kVersion[2], static_cast<int8_t>(header[0]),
                    static_cast<int8_t>(header[1]), static_cast<int8_t>(header[2]));
    refuse_replay();
    return 0;
  }
  input_record_values v;
  decode_input_record_header(header, &v);
  int32_t bad_value = 0;
  // Only the ranged fields are checked; flags, bindings and xvi are taken as stored.
  if (const char* field = input_record_values_fault(v, &bad_value)) {
    WriteErrorToLog(&host_info_log(), "入力記録のヘッダーに不正な値があります。%s=%d [%s]\n", field,
                    static_cast<int>(bad_value), INPUT_REPLAY_FILE);
    refuse_replay();
    return 0;
  }
  // The header's values take effect before replay begins and stay until input_record_finish
  // restores the saved state.
  apply_input_record_values(v);
  // When the file vanished since it was read, the play runs live with the
  // header's values; they are restored when the play ends.
  host_input_reader().BeginReplay(INPUT_REPLAY_FILE, INPUT_RECORD_HEADER_BYTES);
  return 0;
}

}  // namespace

int32_t system_capture_input() {
  CGGame* game = CGGame::GetInstance();
  // On failure pad_bits and input_state stay unchanged, and end_frame skips the latch.
  if (!game || !game->UpdateInput()) {
    core_log("[ERROR] ::WinMain : 入力状態の取り込みに失敗しました。\n");
    return -1;
  }
  DICONTROL& reader = host_input_reader();
  video_regs* v = wa_video();
  int32_t bits = 0;
  if (reader.IsDown()) bits |= PAD_DOWN;
  if (reader.IsLeft()) bits |= PAD_LEFT;
  if (reader.IsRight()) bits |= PAD_RIGHT;
  if (reader.IsUp()) bits |= PAD_UP;
  if (reader.IsButton(BUTTON_A)) bits |= PAD_A;
  if (reader.IsButton(BUTTON_B)) bits |= PAD_B;
  // Only the PAD_PORT_BITS part of pad_bits is replaced; the other bits are kept.
  v->pad_bits = (v->pad_bits & ~PAD_PORT_BITS) | bits;

  input_state* in = wa_input();
  int32_t old = in->pause_held;
  in->pause_held = (GetAsyncKeyState(VK_ESCAPE) != 0 || reader.IsButton(BUTTON_PAUSE)) ? 1 : 0;
  // An edge is 1 only on the capture where the held state goes from 0 to 1.
  in->pause_edge = (old == 0 && in->pause_held == 1) ? 1 : 0;

  old = in->screenshot_held;
  in->screenshot_held = reader.IsButton(BUTTON_SCREENSHOT);
  in->screenshot_edge = (old == 0 && in->screenshot_held == 1) ? 1 : 0;

  // Masking 0x8000 reads only the key's current down state.
  const bool alt = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
  const bool enter = (GetAsyncKeyState(VK_RETURN) & 0x8000) != 0;
  // Holding Alt+Enter toggles the request on each captured frame: 1, 0, 1 and so on; releasing
  // either key sets it to 0.
  if (alt && enter)
    in->fullscreen_request = in->fullscreen_request == 0 ? 1 : 0;
  else
    in->fullscreen_request = 0;

  // Lets present_frame save one more screenshot for this capture.
  CDevsContextWin::GetInstance()->InputCaptured();
  return 0;
}

void latch_input() {
  const int32_t pad = wa_video()->pad_bits;
  input_state* in = wa_input();
  const bool up = pad & PAD_UP, down = pad & PAD_DOWN, left = pad & PAD_LEFT, right = pad & PAD_RIGHT;

  in->direction = DIR_NONE;
  // Left and right take precedence, and up or down only pick the diagonal; direction_count counts
  // frames with any direction and resets to 0 on none.
  if (left) {
    in->direction_count += 1;
    in->direction = up ? DIR_UP_LEFT : down ? DIR_DOWN_LEFT : DIR_LEFT;
  } else if (right) {
    in->direction_count += 1;
    in->direction = up ? DIR_UP_RIGHT : down ? DIR_DOWN_RIGHT : DIR_RIGHT;
  } else if (up) {
    in->direction_count += 1;
    in->direction = DIR_UP;
  } else if (down) {
    in->direction_count += 1;
    in->direction = DIR_DOWN;
  } else {
    in->direction_count = 0;
  }

  // With swap_ab set, the pad's A and B bits trade roles before counting.
  const bool swap = wa_settings()->swap_ab != 0;
  const bool a = pad & (swap ? PAD_B : PAD_A);
  const bool b = pad & (swap ? PAD_A : PAD_B);
  in->a_edge = 0;
  in->b_edge = 0;
  if (a) {
    in->a_count += 1;
    if (in->a_count == 1) in->a_edge = 1;
  } else {
    in->a_count = 0;
  }
  if (b) {
    in->b_count += 1;
    if (in->b_count == 1) in->b_edge = 1;
  } else {
    in->b_count = 0;
    // both_count is reset only when neither button is held.
    if (!a) in->both_count = 0;
  }
  // Counts while both buttons are in their first two held frames: A and B pressed together give
  // counts 1,1 then 2,2, so both_count 1 then 2 and both_edge only on the first; pressing B one
  // frame after A gives 2,1 and still an edge.
  if (in->a_count >= 1 && in->a_count <= 2 && in->b_count >= 1 && in->b_count <= 2) in->both_count += 1;
  in->both_edge = in->both_count == 1 ? 1 : 0;
}

void encode_input_record_header(const input_record_values& v, uint8_t out[INPUT_RECORD_HEADER_BYTES]) {
  // Layout, little-endian: version at 0, rand_index at 4, seven settings from 8 to 35, an 8-byte
  // binding per button from 36 (joystick button, key, three padding bytes), xvi at 292; bytes not
  // written stay zero.
  std::memset(out, 0, INPUT_RECORD_HEADER_BYTES);
  std::memcpy(out, kVersion, sizeof kVersion);
  put_le32(out + 4, uint32_t(v.rand_index));
  const game_settings& s = v.settings;
  const int32_t fields[7] = {
      s.max_sp_transfer_sets, s.max_pal_transfer_sets, s.no_sound, s.game_level, s.initial_life, s.swap_ab, s.xvi_mode};
  for (int i = 0; i < 7; ++i) put_le32(out + 8 + 4 * i, uint32_t(fields[i]));
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    uint8_t* p = out + 36 + 8 * i;
    put_le32(p, uint32_t(v.bindings[i].joystick_button));
    p[4] = v.bindings[i].key_code;
    std::memcpy(p + 5, v.bindings[i].padding, 3);
  }
  put_le32(out + 292, uint32_t(v.xvi));
}

// Does not check the version; start_replay compares it before decoding.
void decode_input_record_header(const uint8_t in[INPUT_RECORD_HEADER_BYTES], input_record_values* v) {
  v->rand_index = int32_t(get_le32(in + 4));
  game_settings& s = v->settings;
  s.max_sp_transfer_sets = int32_t(get_le32(in + 8));
  s.max_pal_transfer_sets = int32_t(get_le32(in + 12));
  s.no_sound = int32_t(get_le32(in + 16));
  s.game_level = int32_t(get_le32(in + 20));
  s.initial_life = int32_t(get_le32(in + 24));
  s.swap_ab = int32_t(get_le32(in + 28));
  s.xvi_mode = int32_t(get_le32(in + 32));
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    const uint8_t* p = in + 36 + 8 * i;
    v->bindings[i].joystick_button = int32_t(get_le32(p));
    v->bindings[i].key_code = p[4];
    std::memcpy(v->bindings[i].padding, p + 5, 3);
  }
  v->xvi = int32_t(get_le32(in + 292));
}

input_record_values current_input_record_values() {
  input_record_values v;
  v.rand_index = rand_index;
  v.settings = *wa_settings();
  std::memcpy(v.bindings, host_input_reader().Bindings, sizeof v.bindings);
  v.xvi = g_launch_options.xvi;
  return v;
}

void apply_input_record_values(const input_record_values& v) {
  rand_index = v.rand_index;
  *wa_settings() = v.settings;
  // Transfer limits from the header are clamped after the copy.
  clamp_transfer_limits(wa_settings());
  // The padding bytes carry no meaning and are not taken over.
  button_binding* b = host_input_reader().Bindings;
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    b[i].joystick_button = v.bindings[i].joystick_button;
    b[i].key_code = v.bindings[i].key_code;
  }
  g_launch_options.xvi = v.xvi;
}

// Returns the name of the first field outside its range and stores its value when value is
// non-null; null when all pass.
const char* input_record_values_fault(const input_record_values& v, int32_t* value) {
  // Lives are counted in small numbers; a huge start would overflow them.
  enum { MAX_INITIAL_LIFE = 99 };
  const game_settings& s = v.settings;
  struct range {
    const char* name;
    int32_t value, lowest, highest;
  };
  const range checks[] = {
      {"rand_index", v.rand_index, 0, 511},
      {"max_sp_transfer_sets", s.max_sp_transfer_sets, 0, SP_TRANSFER_CAPACITY},
      {"max_pal_transfer_sets", s.max_pal_transfer_sets, 0, PAL_TRANSFER_CAPACITY},
      {"game_level", s.game_level, GAME_LEVEL_EASY, GAME_LEVEL_HARD},
      {"initial_life", s.initial_life, 0, MAX_INITIAL_LIFE},
  };
  for (const range& c : checks) {
    if (c.value < c.lowest || c.value > c.highest) {
      if (value) *value = c.value;
      return c.name;
    }
  }
  return nullptr;
}

int32_t input_record_start() {
  DICONTROL& reader = host_input_reader();
  const int32_t mode = replay_mode();
  // A running recording is not restarted, nor is a running replay.
  if (mode == REPLAY_MODE_RECORD && !reader.IsRecording()) start_recording();
  if (mode == REPLAY_MODE_REPLAY && !reader.IsReplaying()) return start_replay();
  return 0;
}

int32_t input_record_finish() {
  DICONTROL& reader = host_input_reader();
  const int32_t mode = replay_mode();
  if (mode == REPLAY_MODE_RECORD) {
    // The file is written only when the recording began with a saved header; the flag is cleared
    // either way.
    if (reader.IsRecording() && g_saved) write_recording();
    g_saved = false;
  } else if (mode == REPLAY_MODE_REPLAY) {
    if (reader.IsReplaying()) reader.EndRecordReplay(nullptr, 0);
    // Ends a running replay and puts back the values saved when it began.
    restore_saved_state();
  }
  return 0;
}

void input_record_shutdown() {
  DICONTROL& reader = host_input_reader();
  // A recording still running at shutdown is written when its header was saved.
  if (reader.IsRecording()) {
    if (g_saved) {
      write_recording();
    } else {
      // Records without their header could not be replayed.
      reader.StopRecord();
    }
  }
  g_saved = false;
}

bool input_record_has_saved_copy() { return g_saved; }

void input_record_reset_for_test() { g_saved = false; }
