// The input reader: polling, logical buttons, and recording and replay of
// the frames.
#include "classlib/dicontrol.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "classlib/logfile.h"
#include "platform/byte_order.h"
#include "platform/files.h"

namespace {

bool key_down(int vk) {
  if (vk == 0 || vk == 0xFF) return false;  // no key bound
  return GetAsyncKeyState(vk) != 0;
}

// Records serialised per write when a recording is saved.
constexpr int kWriteChunk = 4096;

}  // namespace

void SerializeInputFormat(const _SINPUTFORMAT& r, uint8_t out[SINPUTFORMAT_BYTES]) {
  put_le16(out + 0, r.AxisY);
  put_le16(out + 2, r.AxisX);
  out[4] = r.Directions;
  out[5] = out[6] = out[7] = 0;
  put_le32(out + 8, r.HeldMask);
  put_le32(out + 12, r.PressedMask);
  put_le32(out + 16, r.WasUpMask);
}

void DeserializeInputFormat(const uint8_t in[SINPUTFORMAT_BYTES], _SINPUTFORMAT* r) {
  r->AxisY = get_le16(in + 0);
  r->AxisX = get_le16(in + 2);
  r->Directions = in[4];
  r->Reserved[0] = r->Reserved[1] = r->Reserved[2] = 0;
  r->HeldMask = get_le32(in + 8);
  r->PressedMask = get_le32(in + 12);
  r->WasUpMask = get_le32(in + 16);
}

// Starts with no joystick: the axes rest at 127 with a dead zone of 63, so an axis reads as a
// direction only outside 64..190, and a direction key moves it to 0 or 255.
DICONTROL::DICONTROL(int step)
    : Replaying(0),
      Recording(0),
      RecordingFull(0),
      ReplayPosition(0),
      Records(nullptr),
      JoystickPresent(0),
      ButtonCount(0),
      JoystickId(0),
      CentreX(127),
      CentreY(127),
      DeadZoneX(63),
      DeadZoneY(63),
      AxisY(127),
      AxisX(127),
      Pov(JOY_POVCENTERED),
      Up(0),
      Down(0),
      Left(0),
      Right(0) {
  std::memset(RecordPath, 0, sizeof RecordPath);
  std::memset(&JoyCaps, 0, sizeof JoyCaps);
  std::memset(&JoyInfo, 0, sizeof JoyInfo);
  // Keyboard-only ranges until InitJoystick runs.
  JoyCaps.wXmax = 255;
  JoyCaps.wYmax = 255;
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    Held[i] = Pressed[i] = WasUp[i] = 0;
    Bindings[i].joystick_button = -1;
    Bindings[i].key_code = 0xFF;
    std::memset(Bindings[i].padding, 0, sizeof Bindings[i].padding);
  }
  // The allocation does not throw. On failure Records stays null and the constructor returns
  // early, so every record and replay path checks Records before using it.
  Records = new (std::nothrow) SVALARRAY<_SINPUTFORMAT>(step);
  if (!Records) {
    PrintErrorLog("DICONTROL::DICONTROL : 入力情報オブジェクトの構築に失敗しました。\n");
    return;
  }
  Records->RemoveAll();
  const uint8_t no_keys[DICONTROL_BUTTONS] = {0};
  // The default keys are the four arrow keys with no button keys, so ButtonCount starts at 0.
  SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, no_keys);
  ClearReleaseState();
}

DICONTROL::~DICONTROL() {
  // Passing no header means a recording still in progress is dropped, not written.
  EndRecordReplay(nullptr, 0);
  delete Records;
  Records = nullptr;
}

void DICONTROL::InitJoystick(int joystick) {
  // Changing joysticks ends any recording or replay and drops its records.
  EndRecordReplay(nullptr, 0);
  JoystickPresent = 0;
  std::memset(&JoyInfo, 0, sizeof JoyInfo);
  JoyInfo.dwSize = sizeof(JOYINFOEX);
  JoyInfo.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNPOV | JOY_RETURNBUTTONS;
  // -1 (no joystick configured) becomes an invalid joystick number here.
  UINT id = static_cast<UINT>(joystick);
  // If the device cannot be read, the reader falls back to the keyboard-only range 0..255 and
  // JoystickPresent stays 0.
  if (joyGetPosEx(id, &JoyInfo) != JOYERR_NOERROR) {
    JoystickId = 0;
    CentreX = CentreY = 127;
    DeadZoneX = DeadZoneY = 63;
    JoyCaps.wXmin = JoyCaps.wYmin = 0;
    JoyCaps.wXmax = JoyCaps.wYmax = 255;
    return;
  }
  JoystickPresent = 1;
  JoystickId = joystick;
  joyGetDevCapsA(id, &JoyCaps, sizeof(JOYCAPSA));
  // Example: a range of 0..65535 gives a centre of 32767 and a dead zone of (65535-32767)/2 =
  // 16384, so Right is set only when X is above 49151.
  CentreX = static_cast<uint16_t>((JoyCaps.wXmin + JoyCaps.wXmax) / 2);
  CentreY = static_cast<uint16_t>((JoyCaps.wYmin + JoyCaps.wYmax) / 2);
  long dx = static_cast<long>(JoyCaps.wXmax) - CentreX;
  long dy = static_cast<long>(JoyCaps.wYmax) - CentreY;
  DeadZoneX = static_cast<uint16_t>((dx < 0 ? -dx : dx) / 2);
  DeadZoneY = static_cast<uint16_t>((dy < 0 ? -dy : dy) / 2);
  // A device whose range is a single value would otherwise get a zero dead zone. The minimum of 1
  // keeps exactly centred input neutral.
  if (DeadZoneX == 0) DeadZoneX = 1;
  if (DeadZoneY == 0) DeadZoneY = 1;
}

void DICONTROL::SetKeyConfig(int up, int down, int left, int right, const uint8_t keys[DICONTROL_BUTTONS]) {
  DirectionKeys[0] = static_cast<uint8_t>(up);
  DirectionKeys[1] = static_cast<uint8_t>(down);
  DirectionKeys[2] = static_cast<uint8_t>(left);
  DirectionKeys[3] = static_cast<uint8_t>(right);
  ButtonCount = 0;
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    // A null key array clears every button key, and ButtonCount counts only the non-zero keys.
    ButtonKeys[i] = keys ? keys[i] : 0;
    if (ButtonKeys[i] != 0) ++ButtonCount;
  }
}

void DICONTROL::SetButtonConfig(const button_binding bindings[DICONTROL_BUTTONS]) {
  if (!bindings) return;
  // All 32 entries are copied. Each entry other than -1, including 255, is passed to SetButtonKey,
  // which stores its key under the joystick button number.
  std::memcpy(Bindings, bindings, sizeof Bindings);
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    if (Bindings[i].joystick_button != -1) {
      SetButtonKey(Bindings[i].joystick_button, Bindings[i].key_code);
    }
  }
}

void DICONTROL::SetButtonKey(int button, int key) {
  if (button < 0 || button >= DICONTROL_BUTTONS) {
    // Any number without a joystick button counts like 255: no key stored.
    if (button != 255) {
      PrintErrorLog("DICONTROL::SetButtonKey : ボタン番号が範囲外のため割り当てません。button = %d\n", button);
    }
    if (ButtonCount < DICONTROL_BUTTONS) ++ButtonCount;
    return;
  }
  ButtonKeys[button] = static_cast<uint8_t>(key);
  // The count is rebuilt from scratch, so a key of 0 unbinds the button and lowers ButtonCount.
  ButtonCount = 0;
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) {
    if (ButtonKeys[i] != 0) ++ButtonCount;
  }
}

void DICONTROL::ClearReleaseState() {
  for (int i = 0; i < DICONTROL_BUTTONS; ++i) WasUp[i] = 0;
}

// Both -1 and 255 fall outside 0..31 and map to -1.
int DICONTROL::JoystickButtonOf(int i) const {
  int b = Bindings[i].joystick_button;
  return b >= 0 && b < DICONTROL_BUTTONS ? b : -1;
}

int DICONTROL::Update() {
  // Clamps ButtonCount to 0..32. Only the first n logical buttons are polled.
  const int n = ButtonCount < 0 ? 0 : (ButtonCount > DICONTROL_BUTTONS ? DICONTROL_BUTTONS : ButtonCount);

  // Live poll. A button without a joystick button is never held live; only a
  // replayed frame sets it, and that must not count as a live press.
  for (int i = n; i < DICONTROL_BUTTONS; ++i) Held[i] = 0;
  if (JoystickPresent) {
    // Uses the id stored by InitJoystick. Only the low 16 bits of each axis are kept.
    joyGetPosEx(static_cast<UINT>(JoystickId), &JoyInfo);
    AxisX = static_cast<uint16_t>(JoyInfo.dwXpos & 0xFFFF);
    AxisY = static_cast<uint16_t>(JoyInfo.dwYpos & 0xFFFF);
    Pov = JoyInfo.dwPOV;
    for (int i = 0; i < n; ++i) {
      int b = JoystickButtonOf(i);
      // Logical button i is held when bit b of the joystick's button mask is set.
      Held[i] = b >= 0 && (JoyInfo.dwButtons >> b) & 1u ? 1 : 0;
    }
  } else {
    AxisX = CentreX;
    AxisY = CentreY;
    for (int i = 0; i < n; ++i) Held[i] = 0;
  }

  // Direction keys; down wins over up and right over left.
  if (GetAsyncKeyState(DirectionKeys[0])) AxisY = static_cast<uint16_t>(JoyCaps.wYmin);
  // Example with the default range: holding right sets AxisX to 255, which exceeds 127 + 63, so
  // Right is set below.
  if (GetAsyncKeyState(DirectionKeys[1])) AxisY = static_cast<uint16_t>(JoyCaps.wYmax);
  if (GetAsyncKeyState(DirectionKeys[2])) AxisX = static_cast<uint16_t>(JoyCaps.wXmin);
  if (GetAsyncKeyState(DirectionKeys[3])) AxisX = static_cast<uint16_t>(JoyCaps.wXmax);

  for (int i = 0; i < n; ++i) {
    int b = JoystickButtonOf(i);
    // ButtonKeys is indexed by the joystick button number, matching where SetButtonKey stores
    // keys. A pressed key can only add a press to the joystick state; it never clears one.
    if (b >= 0 && key_down(ButtonKeys[b])) Held[i] = 1;
  }

  // Copies the axes into ints so that the centre ± dead zone comparisons are done in int
  // arithmetic.
  const int ax = AxisX, ay = AxisY;
  Right = ax > CentreX + DeadZoneX ? 1 : 0;
  Left = ax < CentreX - DeadZoneX ? 1 : 0;
  Down = ay > CentreY + DeadZoneY ? 1 : 0;
  Up = ay < CentreY - DeadZoneY ? 1 : 0;

  // A POV hat that is not centred (low word other than 0xFFFF) only adds directions and never
  // clears those already set by the axes. Example: p = 4500 falls in 2250..6749 and sets Up and
  // Right. Values are hundredths of a degree in 45-degree sectors.
  if (JoystickPresent && (Pov & 0xFFFFu) != 0xFFFFu) {
    const DWORD p = Pov;
    if (p < 2250) {
      Up = 1;
    } else if (p < 6750) {
      Up = Right = 1;
    } else if (p < 11250) {
      Right = 1;
    } else if (p < 15750) {
      Right = Down = 1;
    } else if (p < 20250) {
      Down = 1;
    } else if (p < 24750) {
      Down = Left = 1;
    } else if (p < 29250) {
      Left = 1;
    } else if (p < 33750) {
      Left = Up = 1;
    } else {
      Up = 1;
    }
  }

  // Pressed is the rising edge. A button held with WasUp set reads Pressed = 1 in that frame only,
  // and the next held frame reads 0 because WasUp was cleared.
  int live = 0;
  for (int i = 0; i < n; ++i) {
    Pressed[i] = WasUp[i] ? Held[i] : 0;
    WasUp[i] = Held[i] ? 0 : 1;
    if (Held[i]) live = 1;
  }

  if (Replaying) {
    // The recorded frame overwrites the live axes, directions and buttons that were just computed.
    // The replay ends when no record is left.
    if (!ReplayFrame()) EndRecordReplay(nullptr, 0);
    // A live press ends the replay once this frame has been replayed.
    if (live) EndRecordReplay(nullptr, 0);
  }

  // Recording runs after the replay step, so it stores the final state of the frame.
  if (Recording && !RecordingFull && !RecordFrame()) {
    if (Records && Records->GetCount() >= DICONTROL_REPLAY_MAX_RECORDS) {
      // As long as a replay may be: the recording ends here and is written
      // whole when the play finishes, so that it replays.
      RecordingFull = 1;
      PrintErrorLog("DICONTROL::Update : 入力記録が%d件に達したため、これ以降のフレームは記録しません。[%s]\n",
                    DICONTROL_REPLAY_MAX_RECORDS, RecordPath);
    } else {
      PrintErrorLog("DICONTROL::Update : 入力記録を追加できませんでした。記録を破棄します。\n");
      // Ending with no header drops every record, so nothing is written.
      EndRecordReplay(nullptr, 0);
    }
  }

  // Logs the directions, plus held and pressed state for the first three buttons only.
  PrintDebugLog("DIControl : 右:%d 左:%d 上:%d 下:%d Ａ:%d Ｂ:%d Ｃ:%d ａ:%d ｂ:%d ｃ:%d\n", Right, Left, Up, Down,
                Held[0], Held[1], Held[2], Pressed[0], Pressed[1], Pressed[2]);
  return 1;
}

int DICONTROL::RecordFrame() {
  if (!Records || Records->GetCount() >= DICONTROL_REPLAY_MAX_RECORDS) return 0;
  const int n = ButtonCount > DICONTROL_BUTTONS ? DICONTROL_BUTTONS : ButtonCount;
  _SINPUTFORMAT r;
  // Zeroing first leaves Reserved and every mask bit beyond n at 0.
  std::memset(&r, 0, sizeof r);
  r.AxisY = AxisY;
  r.AxisX = AxisX;
  // Example: Up and Right give 1 | 8 = 9.
  r.Directions = static_cast<uint8_t>((Up ? 1 : 0) | (Down ? 2 : 0) | (Left ? 4 : 0) | (Right ? 8 : 0));
  for (int i = 0; i < n; ++i) {
    const uint32_t bit = 1u << i;
    if (Held[i]) r.HeldMask |= bit;
    if (Pressed[i]) r.PressedMask |= bit;
    if (WasUp[i]) r.WasUpMask |= bit;
  }
  // Add returns a negative value when the array cannot grow.
  return Records->Add(r) < 0 ? 0 : 1;
}

int DICONTROL::ReplayFrame() {
  if (!Records || ReplayPosition >= Records->GetCount()) return 0;
  // Copies the record before advancing, because EndRecordReplay below frees the array.
  const _SINPUTFORMAT r = *Records->GetAt(ReplayPosition);
  ++ReplayPosition;
  AxisY = r.AxisY;
  AxisX = r.AxisX;
  Up = r.Directions & 1 ? 1 : 0;
  Down = r.Directions & 2 ? 1 : 0;
  Left = r.Directions & 4 ? 1 : 0;
  Right = r.Directions & 8 ? 1 : 0;
  const int n = ButtonCount > DICONTROL_BUTTONS ? DICONTROL_BUTTONS : ButtonCount;
  for (int i = 0; i < n; ++i) {
    Held[i] = (r.HeldMask >> i) & 1u ? 1 : 0;
    Pressed[i] = (r.PressedMask >> i) & 1u ? 1 : 0;
    WasUp[i] = (r.WasUpMask >> i) & 1u ? 1 : 0;
  }
  // Ending at the last record means the next Update no longer sees Replaying.
  if (ReplayPosition >= Records->GetCount()) EndRecordReplay(nullptr, 0);
  return 1;
}

int DICONTROL::BeginRecord(const char* path) {
  // Any earlier replay or unsaved recording is dropped first.
  EndRecordReplay(nullptr, 0);
  if (!path) {
    PrintErrorLog("DICONTROL::BeginRecord : 入力記録のファイル名が指定されていません。\n");
    return 0;
  }
  // A cut path would write the recording somewhere else.
  if (std::strlen(path) >= sizeof RecordPath) {
    PrintErrorLog("DICONTROL::BeginRecord : 入力記録のファイル名が長すぎます。\n");
    return 0;
  }
  // The length check above guarantees the path and its terminator fit.
  std::memcpy(RecordPath, path, std::strlen(path) + 1);
  Recording = 1;
  return 1;
}

int DICONTROL::BeginReplay(const char* path, int header_bytes) {
  EndRecordReplay(nullptr, 0);
  if (!path) return 0;
  FILE* f = plat_fopen(path, "rb");
  if (!f) return 0;
  // A negative header size is treated as 0.
  const long start = header_bytes > 0 ? header_bytes : 0;
  long size = -1;
  // If seeking to the end fails, size stays -1 and the replay is refused below.
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  // Example: a 1010-byte file with a 100-byte header has a 910-byte body. That gives 45 records,
  // and the 10 remaining bytes are logged and skipped.
  const long body = size > start ? size - start : 0;
  const long records = body / SINPUTFORMAT_BYTES;
  if (records > DICONTROL_REPLAY_MAX_RECORDS) {
    PrintErrorLog("DICONTROL::BeginReplay : 入力記録が%d件を超えるため再生しません。[%s]\n",
                  DICONTROL_REPLAY_MAX_RECORDS, path);
  }
  if (size < 0 || records > DICONTROL_REPLAY_MAX_RECORDS || std::fseek(f, start, SEEK_SET) != 0) {
    std::fclose(f);
    return 0;
  }
  if (body % SINPUTFORMAT_BYTES != 0) {
    PrintErrorLog("DICONTROL::BeginReplay : 入力記録が記録の途中で切れています。最後の%dバイトは再生しません。[%s]\n",
                  int(body % SINPUTFORMAT_BYTES), path);
  }
  uint8_t buf[SINPUTFORMAT_BYTES];
  // Stops at the first short read, so a trailing partial record is never decoded.
  for (long n = 0; n < DICONTROL_REPLAY_MAX_RECORDS && std::fread(buf, 1, sizeof buf, f) == sizeof buf; ++n) {
    // Without an array, the file is still read through, and the replay starts with no records. The
    // first ReplayFrame then returns 0 and ends it.
    if (!Records) continue;
    _SINPUTFORMAT r;
    DeserializeInputFormat(buf, &r);
    Records->Add(r);  // a record that cannot be added is dropped
  }
  std::fclose(f);
  // Set even when no record was read; Update ends such a replay on its first frame.
  Replaying = 1;
  return 1;
}

int DICONTROL::WriteRecording(const void* header, int header_bytes) {
  // A new file: one that took the name since it was chosen is kept.
  FILE* f = plat_fopen(RecordPath, "wbx");
  if (!f) {
    PrintErrorLog("DICONTROL::EndRecordReplay : 入力記録のファイルを作れませんでした。%s。[%s]\n",
                  plat_error_text(errno), RecordPath);
    return 0;
  }
  // The caller passes a positive header_bytes. The header goes first so that a reader can skip it
  // by size.
  bool ok = std::fwrite(header, 1, static_cast<size_t>(header_bytes), f) == static_cast<size_t>(header_bytes);
  const int count = Records ? Records->GetCount() : 0;
  // One buffer of 4096 × 20 = 81920 bytes is reused for every chunk.
  uint8_t* chunk = ok && count > 0 ? new (std::nothrow) uint8_t[kWriteChunk * SINPUTFORMAT_BYTES] : nullptr;
  if (count > 0 && !chunk) ok = false;
  for (int i = 0; ok && i < count; i += kWriteChunk) {
    // Example: 10000 records are written as chunks of 4096, 4096 and 1808.
    const int m = count - i < kWriteChunk ? count - i : kWriteChunk;
    for (int k = 0; k < m; ++k) SerializeInputFormat(*Records->GetAt(i + k), chunk + k * SINPUTFORMAT_BYTES);
    const size_t bytes = static_cast<size_t>(m) * SINPUTFORMAT_BYTES;
    ok = std::fwrite(chunk, 1, bytes, f) == bytes;
  }
  delete[] chunk;
  // Data still buffered can fail when the file is closed, so a failed close also counts as a
  // failed write.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) {
    // A cut recording would replay wrongly: leave no file.
    plat_remove(RecordPath);
    PrintErrorLog("DICONTROL::EndRecordReplay : 入力記録を書き込めませんでした。[%s]\n", RecordPath);
    return 0;
  }
  return 1;
}

void DICONTROL::StopRecord() {
  if (!Recording) return;
  // Recording is cleared first, so EndRecordReplay skips the write and only drops the records.
  Recording = 0;
  EndRecordReplay(nullptr, 0);
}

void DICONTROL::EndRecordReplay(const void* header, int header_bytes) {
  // Without its header a recording cannot be replayed (its records would be
  // read as the header), so it is only written together with one.
  if (Recording && header && header_bytes > 0) WriteRecording(header, header_bytes);
  // The records and path are cleared whether or not the write succeeded.
  if (Records) Records->RemoveAll();
  std::memset(RecordPath, 0, sizeof RecordPath);
  Recording = 0;
  RecordingFull = 0;
  Replaying = 0;
  ReplayPosition = 0;
}
