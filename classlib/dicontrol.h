// Keyboard and joystick reader with input recording and replay.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "classlib/utils.h"
#include "platform/input.h"

// A logical button's joystick button number (0 to 31 a button, -1 unbound,
// 255 no joystick button) and virtual-key code (255 or 0 none). 8 bytes, as
// the settings object, the reader and the recording header hold it.
struct button_binding {
  int32_t joystick_button;
  uint8_t key_code;
  uint8_t padding[3];
};
static_assert(sizeof(button_binding) == 8, "button_binding is 8 bytes");

// One frame of input, and one record of a key-input recording file.
struct _SINPUTFORMAT {
  uint16_t AxisY;
  uint16_t AxisX;
  uint8_t Directions;  // bit 0 up, 1 down, 2 left, 3 right
  uint8_t Reserved[3];
  uint32_t HeldMask;
  uint32_t PressedMask;
  uint32_t WasUpMask;
};

// Size of a record in a recording file.
#define SINPUTFORMAT_BYTES 20
// Little-endian file form of a record; independent of the struct's layout.
void SerializeInputFormat(const _SINPUTFORMAT& record, uint8_t out[SINPUTFORMAT_BYTES]);
void DeserializeInputFormat(const uint8_t in[SINPUTFORMAT_BYTES], _SINPUTFORMAT* record);

// Growable array of plain records; its block always holds whole steps.
template <typename T>
class SVALARRAY {
 public:
  explicit SVALARRAY(int step) : Block(nullptr), Step(step > 0 ? step : 1), Count(0) {}
  virtual ~SVALARRAY() { std::free(Block); }

  virtual void Truncate(int n) {
    if (!Block || n < 0 || n >= Count) return;
    Count = n;
    size_t steps = (static_cast<size_t>(n) + Step - 1) / Step;
    if (steps == 0) {
      std::free(Block);
      Block = nullptr;
      return;
    }
    void* p = std::realloc(Block, steps * Step * sizeof(T));
    if (p) Block = static_cast<T*>(p);
  }
  virtual void RemoveAll() {
    std::free(Block);
    Block = nullptr;
    Count = 0;
  }
  virtual int Add(const T& record) {
    if (Count % Step == 0) {
      size_t old_size = static_cast<size_t>(Count) * sizeof(T);
      size_t new_size = old_size + static_cast<size_t>(Step) * sizeof(T);
      void* p = std::realloc(Block, new_size);
      if (!p) return -1;
      Block = static_cast<T*>(p);
      std::memset(static_cast<char*>(p) + old_size, 0, new_size - old_size);
    }
    Block[Count] = record;
    return Count++;
  }
  virtual T* GetAt(int i) { return Block + i; }
  virtual int GetCount() { return Count; }

 protected:
  T* Block;
  int Step;
  int Count;

 private:
  SVALARRAY(const SVALARRAY&) = delete;
  SVALARRAY& operator=(const SVALARRAY&) = delete;
};

#define DICONTROL_BUTTONS 32
#define DICONTROL_PATH_BYTES 260
// Records per grow step of the reader's array.
#define DICONTROL_RECORD_STEP 216000
// The most records a replay reads: 24 hours at 60 frames a second. A longer
// recording is not replayed, and a recording ends when it holds this many.
#define DICONTROL_REPLAY_MAX_RECORDS 5184000

class DICONTROL : public CUtils {
 public:
  explicit DICONTROL(int step = DICONTROL_RECORD_STEP);
  virtual ~DICONTROL();

  void InitJoystick(int joystick);
  void SetKeyConfig(int up, int down, int left, int right, const uint8_t keys[DICONTROL_BUTTONS]);
  // Takes a copy of the 32 bindings.
  void SetButtonConfig(const button_binding bindings[DICONTROL_BUTTONS]);
  void SetButtonKey(int button, int key);
  void ClearReleaseState();
  // Once per frame; 1.
  int Update();

  int IsUp() const { return Up ? 1 : 0; }
  int IsDown() const { return Down ? 1 : 0; }
  int IsLeft() const { return Left ? 1 : 0; }
  int IsRight() const { return Right ? 1 : 0; }
  int IsButton(int i) const { return i >= 0 && i < DICONTROL_BUTTONS && Held[i] ? 1 : 0; }
  int IsReplaying() const { return Replaying; }
  int IsRecording() const { return Recording; }

  int BeginRecord(const char* path);
  // Reads the records after header_bytes; 0 when the file cannot be read or
  // holds more than DICONTROL_REPLAY_MAX_RECORDS records (with a line). A
  // cut record at the end is not replayed (with a line).
  int BeginReplay(const char* path, int header_bytes);
  // Writes a recording that has a header to a new file (a file of the name
  // is left alone, with a line), then returns to idle.
  void EndRecordReplay(const void* header, int header_bytes);
  // Ends a recording without writing anything: its records are dropped.
  void StopRecord();
  // 1, or 0 when the record cannot be added: no memory, or the recording
  // already holds DICONTROL_REPLAY_MAX_RECORDS.
  int RecordFrame();
  int ReplayFrame();

  int Replaying;
  int Recording;
  // 1 once a recording has reached DICONTROL_REPLAY_MAX_RECORDS: it has
  // ended, and keeps its records until EndRecordReplay writes them.
  int RecordingFull;
  int ReplayPosition;
  SVALARRAY<_SINPUTFORMAT>* Records;
  char RecordPath[DICONTROL_PATH_BYTES];
  int JoystickPresent;
  int ButtonCount;
  JOYCAPSA JoyCaps;
  JOYINFOEX JoyInfo;
  int JoystickId;
  uint16_t CentreX, CentreY;
  uint16_t DeadZoneX, DeadZoneY;
  uint16_t AxisY, AxisX;
  DWORD Pov;
  int Up, Down, Left, Right;
  int Held[DICONTROL_BUTTONS];
  int Pressed[DICONTROL_BUTTONS];
  int WasUp[DICONTROL_BUTTONS];
  uint8_t DirectionKeys[4];
  uint8_t ButtonKeys[DICONTROL_BUTTONS];
  button_binding Bindings[DICONTROL_BUTTONS];

 private:
  DICONTROL(const DICONTROL&) = delete;
  DICONTROL& operator=(const DICONTROL&) = delete;
  // The joystick button of logical button i, or -1 when it has none.
  int JoystickButtonOf(int i) const;
  int WriteRecording(const void* header, int header_bytes);
};
