// The keyboard state over SDL and the scripted keys, and the joystick
// interface.
#include "platform/input.h"

#include "platform/files.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace {

// A larger key script is not used; the longest script of a whole game is
// some 30 KB.
constexpr size_t kKeyScriptMaxBytes = size_t(16) << 20;

// ---- key names ------------------------------------------------------------

struct KeyName {
  const char* name;
  int code;
};

// clang-format off
const KeyName kKeyNames[] = {
    {"LBUTTON", VK_LBUTTON},   {"RBUTTON", VK_RBUTTON},     {"CANCEL", VK_CANCEL},
    {"MBUTTON", VK_MBUTTON},   {"BACK", VK_BACK},           {"TAB", VK_TAB},
    {"CLEAR", VK_CLEAR},       {"RETURN", VK_RETURN},       {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL},   {"MENU", VK_MENU},           {"PAUSE", VK_PAUSE},
    {"CAPITAL", VK_CAPITAL},   {"KANA", VK_KANA},           {"HANGEUL", VK_KANA},
    {"HANGUL", VK_KANA},       {"JUNJA", VK_JUNJA},         {"FINAL", VK_FINAL},
    {"HANJA", VK_KANJI},       {"KANJI", VK_KANJI},         {"ESCAPE", VK_ESCAPE},
    {"CONVERT", VK_CONVERT},   {"NONCONVERT", VK_NONCONVERT}, {"ACCEPT", VK_ACCEPT},
    {"MODECHANGE", VK_MODECHANGE}, {"SPACE", VK_SPACE},     {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},         {"END", VK_END},             {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},         {"UP", VK_UP},               {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},         {"SELECT", VK_SELECT},       {"PRINT", VK_PRINT},
    {"EXECUTE", VK_EXECUTE},   {"SNAPSHOT", VK_SNAPSHOT},   {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},     {"HELP", VK_HELP},           {"LWIN", VK_LWIN},
    {"RWIN", VK_RWIN},         {"APPS", VK_APPS},           {"MULTIPLY", VK_MULTIPLY},
    {"ADD", VK_ADD},           {"SEPARATOR", VK_SEPARATOR}, {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL},   {"DIVIDE", VK_DIVIDE},       {"NUMLOCK", VK_NUMLOCK},
    {"SCROLL", VK_SCROLL},     {"LSHIFT", VK_LSHIFT},       {"RSHIFT", VK_RSHIFT},
    {"LCONTROL", VK_LCONTROL}, {"RCONTROL", VK_RCONTROL},   {"LMENU", VK_LMENU},
    {"RMENU", VK_RMENU},       {"ATTN", VK_ATTN},           {"CRSEL", VK_CRSEL},
    {"EXSEL", VK_EXSEL},       {"EREOF", VK_EREOF},         {"PLAY", VK_PLAY},
    {"ZOOM", VK_ZOOM},         {"NONAME", VK_NONAME},       {"PA1", VK_PA1},
    {"OEM_CLEAR", VK_OEM_CLEAR},
};
// clang-format on

// "NUMPAD0".."NUMPAD9" and "F1".."F24": a prefix and a number, no leading zero.
int numbered_key(const char* name, const char* prefix, int first, int low, int high) {
  // For example, "F12" gives VK_F1 + 11 and "NUMPAD0" gives VK_NUMPAD0. "F0" is below low, "F05"
  // has a leading zero, and "F" has no digit, so each gives 0.
  size_t n = std::strlen(prefix);
  if (std::strncmp(name, prefix, n) != 0) return 0;
  const char* p = name + n;
  if (*p < '0' || *p > '9' || (*p == '0' && p[1] != 0)) return 0;
  int value = 0;
  for (; *p; ++p) {
    // Stopping once value passes 100 ends a long digit string before it can overflow, since every
    // range here ends at 24 or below.
    if (*p < '0' || *p > '9' || value > 100) return 0;
    value = value * 10 + (*p - '0');
  }
  if (value < low || value > high) return 0;
  return first + value - low;
}

// ---- keyboard --------------------------------------------------------------

// SDL scancodes of a virtual-key code, at most two (either side).
struct Scancodes {
  SDL_Scancode a = SDL_SCANCODE_UNKNOWN;
  SDL_Scancode b = SDL_SCANCODE_UNKNOWN;
};

Scancodes scancodes_of(int vk) {
  Scancodes s;
  // Letters and digits are their own ASCII codes as virtual keys. SDL lists 0 after 9, so '0' is
  // handled apart from '1' to '9'.
  if (vk >= 'A' && vk <= 'Z') {
    s.a = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
    return s;
  }
  if (vk >= '1' && vk <= '9') {
    s.a = static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
    return s;
  }
  if (vk == '0') {
    s.a = SDL_SCANCODE_0;
    return s;
  }
  if (vk >= VK_F1 && vk <= VK_F1 + 11) {
    s.a = static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - VK_F1));
    return s;
  }
  // SDL's F13 to F24 do not follow F12, so the second twelve function keys start from
  // SDL_SCANCODE_F13.
  if (vk >= VK_F1 + 12 && vk <= VK_F1 + 23) {
    s.a = static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + (vk - VK_F1 - 12));
    return s;
  }
  // SDL puts keypad 0 after keypad 9, so VK_NUMPAD0 is mapped in the switch below.
  if (vk >= VK_NUMPAD0 + 1 && vk <= VK_NUMPAD0 + 9) {
    s.a = static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (vk - VK_NUMPAD0 - 1));
    return s;
  }
  switch (vk) {
    case VK_NUMPAD0: s.a = SDL_SCANCODE_KP_0; break;
    case VK_BACK: s.a = SDL_SCANCODE_BACKSPACE; break;
    case VK_TAB: s.a = SDL_SCANCODE_TAB; break;
    case VK_CLEAR: s.a = SDL_SCANCODE_CLEAR; break;
    // The generic Enter, Shift, Control and Alt codes stand for either physical key; the
    // side-specific codes below map to one key only.
    case VK_RETURN:
      s.a = SDL_SCANCODE_RETURN;
      s.b = SDL_SCANCODE_KP_ENTER;
      break;
    case VK_SHIFT:
      s.a = SDL_SCANCODE_LSHIFT;
      s.b = SDL_SCANCODE_RSHIFT;
      break;
    case VK_CONTROL:
      s.a = SDL_SCANCODE_LCTRL;
      s.b = SDL_SCANCODE_RCTRL;
      break;
    case VK_MENU:
      s.a = SDL_SCANCODE_LALT;
      s.b = SDL_SCANCODE_RALT;
      break;
    case VK_PAUSE: s.a = SDL_SCANCODE_PAUSE; break;
    case VK_CAPITAL: s.a = SDL_SCANCODE_CAPSLOCK; break;
    case VK_KANA: s.a = SDL_SCANCODE_LANG3; break;
    case VK_KANJI: s.a = SDL_SCANCODE_LANG5; break;
    case VK_CONVERT: s.a = SDL_SCANCODE_INTERNATIONAL4; break;
    case VK_NONCONVERT: s.a = SDL_SCANCODE_INTERNATIONAL5; break;
    case VK_ESCAPE: s.a = SDL_SCANCODE_ESCAPE; break;
    case VK_SPACE: s.a = SDL_SCANCODE_SPACE; break;
    case VK_PRIOR: s.a = SDL_SCANCODE_PAGEUP; break;
    case VK_NEXT: s.a = SDL_SCANCODE_PAGEDOWN; break;
    case VK_END: s.a = SDL_SCANCODE_END; break;
    case VK_HOME: s.a = SDL_SCANCODE_HOME; break;
    case VK_LEFT: s.a = SDL_SCANCODE_LEFT; break;
    case VK_UP: s.a = SDL_SCANCODE_UP; break;
    case VK_RIGHT: s.a = SDL_SCANCODE_RIGHT; break;
    case VK_DOWN: s.a = SDL_SCANCODE_DOWN; break;
    case VK_SELECT: s.a = SDL_SCANCODE_SELECT; break;
    case VK_EXECUTE: s.a = SDL_SCANCODE_EXECUTE; break;
    case VK_SNAPSHOT: s.a = SDL_SCANCODE_PRINTSCREEN; break;
    case VK_INSERT: s.a = SDL_SCANCODE_INSERT; break;
    case VK_DELETE: s.a = SDL_SCANCODE_DELETE; break;
    case VK_HELP: s.a = SDL_SCANCODE_HELP; break;
    case VK_LWIN: s.a = SDL_SCANCODE_LGUI; break;
    case VK_RWIN: s.a = SDL_SCANCODE_RGUI; break;
    case VK_APPS: s.a = SDL_SCANCODE_APPLICATION; break;
    case VK_MULTIPLY: s.a = SDL_SCANCODE_KP_MULTIPLY; break;
    case VK_ADD: s.a = SDL_SCANCODE_KP_PLUS; break;
    case VK_SEPARATOR: s.a = SDL_SCANCODE_KP_COMMA; break;
    case VK_SUBTRACT: s.a = SDL_SCANCODE_KP_MINUS; break;
    case VK_DECIMAL: s.a = SDL_SCANCODE_KP_PERIOD; break;
    case VK_DIVIDE: s.a = SDL_SCANCODE_KP_DIVIDE; break;
    case VK_NUMLOCK: s.a = SDL_SCANCODE_NUMLOCKCLEAR; break;
    case VK_SCROLL: s.a = SDL_SCANCODE_SCROLLLOCK; break;
    case VK_LSHIFT: s.a = SDL_SCANCODE_LSHIFT; break;
    case VK_RSHIFT: s.a = SDL_SCANCODE_RSHIFT; break;
    case VK_LCONTROL: s.a = SDL_SCANCODE_LCTRL; break;
    case VK_RCONTROL: s.a = SDL_SCANCODE_RCTRL; break;
    case VK_LMENU: s.a = SDL_SCANCODE_LALT; break;
    case VK_RMENU: s.a = SDL_SCANCODE_RALT; break;
    case VK_CRSEL: s.a = SDL_SCANCODE_CRSEL; break;
    case VK_EXSEL: s.a = SDL_SCANCODE_EXSEL; break;
    case VK_OEM_CLEAR: s.a = SDL_SCANCODE_CLEARAGAIN; break;
    // Any other code maps to no scancode, and keyboard_held reports it as up.
    default: break;
  }
  return s;
}

bool keyboard_held(int vk) {
  switch (vk) {
    // The three mouse-button codes read SDL's mouse state instead of the keyboard.
    case VK_LBUTTON: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    case VK_RBUTTON: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
    case VK_MBUTTON: return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_MMASK) != 0;
    default: break;
  }
  Scancodes s = scancodes_of(vk);
  if (s.a == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (!state) return false;
  // A scancode is used only when it lies inside the array SDL returned.
  if (s.a < count && state[s.a]) return true;
  return s.b != SDL_SCANCODE_UNKNOWN && s.b < count && state[s.b];
}

// ---- key script ------------------------------------------------------------

struct KeyEvent {
  unsigned long long pump;
  int vk;
  bool down;
};

struct KeyScript {
  bool loaded = false;
  std::vector<KeyEvent> events;  // sorted by pump index, file order kept
  size_t next = 0;               // first event not yet applied
  // held is indexed by virtual-key code; every code a script line can give is 1 to 255.
  bool held[256] = {};
};

KeyScript& script() {
  static KeyScript s;
  return s;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A key of a script line: a key name, else a decimal code 1 to 255
// (a single digit is the digit key by the name rule).
int parse_script_key(const std::string& key) {
  // Names come first, so "5" is the digit key 5 (code 53), while "65" is decimal 65 and "256"
  // gives 0.
  int code = platform_key_code_from_name(key.c_str());
  if (code != 0) return code;
  if (key.empty() || key.size() > 3) return 0;
  int value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value <= 255 ? value : 0;
}

// One line, comment already cut. False for a malformed line; *empty for a
// line with nothing on it.
bool parse_script_line(std::string line, KeyEvent* out, bool* empty) {
  // A line reads "N +KEY" or "N -KEY": a pump index, blanks, then a sign joined to a key with no
  // blank inside. For example, "120 +RETURN" presses Enter at pump 120, while "120 + RETURN" is
  // malformed.
  size_t b = 0, e = line.size();
  while (b < e && is_blank(line[b])) ++b;
  while (e > b && is_blank(line[e - 1])) --e;
  line = line.substr(b, e - b);
  *empty = line.empty();
  if (line.empty()) return true;
  size_t i = 0;
  unsigned long long n = 0;
  if (line[0] < '0' || line[0] > '9') return false;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    // Checking n before multiplying keeps n * 10 + 9 within 64 bits.
    if (n > 100000000000000000ull) return false;
    n = n * 10 + static_cast<unsigned>(line[i] - '0');
    ++i;
  }
  if (i >= line.size() || !is_blank(line[i])) return false;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i >= line.size() || (line[i] != '+' && line[i] != '-')) return false;
  bool down = line[i] == '+';
  ++i;
  std::string key = line.substr(i);
  for (char c : key) {
    if (is_blank(c)) return false;
  }
  int vk = parse_script_key(key);
  if (vk == 0) return false;
  out->pump = n;
  out->vk = vk;
  out->down = down;
  return true;
}

// A line of the tests' short form (tests/e2e/key_scripts.h), which only its
// expander reads: "N tap KEY", "every ...", "sweep ...", "repeat ...", "end",
// "quit N".
bool short_form_line(const std::string& body) {
  const char* const blanks = " \t\r\n";  // as is_blank
  const size_t first = body.find_first_not_of(blanks);
  if (first == std::string::npos) return false;
  // first_end may be npos. compare then takes the rest of the string, so a line that is one word
  // is matched whole.
  const size_t first_end = body.find_first_of(blanks, first);
  for (const char* w : {"every", "sweep", "repeat", "end", "quit"})
    if (body.compare(first, first_end - first, w) == 0) return true;
  const size_t second = body.find_first_not_of(blanks, first_end);
  return second != std::string::npos && body.compare(second, body.find_first_of(blanks, second) - second, "tap") == 0;
}

bool load_script(const std::string& text, const char* source) {
  KeyScript& s = script();
  // The old script is cleared and every key released before parsing, so a failed load leaves an
  // empty script instead of a partial one.
  s.loaded = true;
  s.events.clear();
  s.next = 0;
  std::memset(s.held, 0, sizeof s.held);
  std::vector<KeyEvent> events;
  size_t pos = 0;
  int line_no = 0;
  // The <= also takes a last line that has no line feed; empty text is read as one empty line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    ++line_no;
    pos = end + 1;
    // Everything from the first '#' on is a comment.
    std::string body = line.substr(0, line.find('#'));
    KeyEvent ev{};
    bool empty = false;
    if (!parse_script_line(body, &ev, &empty)) {
      while (!line.empty() && is_blank(line.back())) line.pop_back();
      const bool short_form = short_form_line(body);
      std::fprintf(stderr, "%s:%d: %s\"%s\"%s; key script not used\n", source, line_no,
                   short_form ? "" : "malformed key script line ", line.c_str(),
                   short_form ? " is the tests' short form (tap, every, sweep, repeat, quit), not a key script line: "
                                "expand it first (scripts/e2e_keys.cpp: e2e_keys FILE OUT), or watch a run of "
                                "tests/e2e/keys with scripts/watch.sh RUN"
                              : "");
      return false;
    }
    if (!empty) events.push_back(ev);
  }
  // A stable sort keeps file order within a pump index. For example, "5 +A" followed by "5 -A"
  // leaves A up after pump 5.
  std::stable_sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.pump < b.pump; });
  s.events = std::move(events);
  return true;
}

void ensure_script() {
  // The script is looked for once. An unset path leaves no events, so scripted keys stay up.
  if (script().loaded) return;
  script().loaded = true;
  const std::string& path = platform_key_script_path();
  if (!path.empty()) platform_load_key_script_file(path.c_str());
}

// ---- joystick --------------------------------------------------------------

constexpr UINT kJoySlots = 16;

struct Joysticks {
  // tried makes SDL's joystick subsystem be tried once until platform_input_close clears it.
  bool tried = false;
  bool ready = false;
  SDL_Joystick* open[kJoySlots] = {};
};

Joysticks& joysticks() {
  static Joysticks j;
  return j;
}

bool joystick_subsystem() {
  Joysticks& j = joysticks();
  // Headless runs never touch the joystick subsystem. A subsystem someone else already started is
  // used as it is.
  if (platform_headless()) return false;
  if (!j.tried) {
    j.tried = true;
    j.ready = SDL_WasInit(SDL_INIT_JOYSTICK) != 0 || SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  }
  return j.ready;
}

// The joystick in slot id, opened on first use; null when none is there.
SDL_Joystick* joystick_at(UINT id) {
  if (!joystick_subsystem()) return nullptr;
  Joysticks& j = joysticks();
  // Slot id is also the SDL device index the stick is opened by. Callers check id against
  // kJoySlots.
  SDL_Joystick*& js = j.open[id];
  // A stick that was unplugged is closed, and the slot then opens whatever device now has that
  // index.
  if (js && !SDL_JoystickGetAttached(js)) {
    SDL_JoystickClose(js);
    js = nullptr;
  }
  if (!js) {
    if (static_cast<int>(id) >= SDL_NumJoysticks()) return nullptr;
    js = SDL_JoystickOpen(static_cast<int>(id));
  }
  return js;
}

DWORD axis_of(SDL_Joystick* js, int axis) {
  // An axis the device does not have reads 32767, one below the 32768 that a centred axis (0) maps
  // to.
  if (axis >= SDL_JoystickNumAxes(js)) return 32767;
  return platform_joy_axis_position(SDL_JoystickGetAxis(js, axis));
}

}  // namespace

int platform_key_code_from_name(const char* name) {
  if (!name || !name[0]) return 0;
  // Single letters and digits stand for themselves, lower-case letters folded to upper case.
  // Longer names must match the table exactly, so "return" gives 0.
  if (!name[1]) {
    char c = name[0];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return 0;
  }
  for (const KeyName& k : kKeyNames) {
    if (std::strcmp(name, k.name) == 0) return k.code;
  }
  if (int code = numbered_key(name, "NUMPAD", VK_NUMPAD0, 0, 9)) return code;
  if (int code = numbered_key(name, "F", VK_F1, 1, 24)) return code;
  return 0;
}

short GetAsyncKeyState(int vk) {
  // Codes outside 0 to 255 are never down, which also keeps the held index in range.
  if (vk < 0 || vk > 255) return 0;
  ensure_script();
  const bool* held = script().held;
  // A key is down when the script holds it or it is held on the real keyboard or mouse.
  bool down = held[vk] || keyboard_held(vk);
  if (!down) {
    switch (vk) {
      // Scripts may press one side of a modifier; the generic code then reads as down too.
      case VK_SHIFT: down = held[VK_LSHIFT] || held[VK_RSHIFT]; break;
      case VK_CONTROL: down = held[VK_LCONTROL] || held[VK_RCONTROL]; break;
      case VK_MENU: down = held[VK_LMENU] || held[VK_RMENU]; break;
      default: break;
    }
  }
  // Only the "held now" bit is ever set; nothing records presses between calls.
  return down ? static_cast<short>(0x8000) : 0;
}

// Null text loads an empty script.
bool platform_load_key_script_text(const char* text) { return load_script(text ? text : "", "key script"); }

bool platform_load_key_script_file(const char* path) {
  std::string text;
  bool too_large = false;
  if (!plat_read_file(path, &text, kKeyScriptMaxBytes, &too_large)) {
    if (too_large)
      std::fprintf(stderr, "%s: key script larger than %zu bytes; key script not used\n", path, kKeyScriptMaxBytes);
    else
      std::fprintf(stderr, "%s: cannot open the key script; key script not used\n", path);
    // The empty load still marks the script loaded and releases every key, so the file is not
    // retried.
    load_script("", path);
    return false;
  }
  return load_script(text, path);
}

void platform_key_script_step(unsigned long long pump_index) {
  ensure_script();
  KeyScript& s = script();
  // Every event at or before this pump index is applied, in sorted order, so the last one for a
  // key wins. Events with an index already passed are applied on the next step.
  while (s.next < s.events.size() && s.events[s.next].pump <= pump_index) {
    const KeyEvent& ev = s.events[s.next++];
    s.held[ev.vk] = ev.down;
  }
}

void platform_input_pump() {
  ensure_script();
  // SDL's joystick state is refreshed only when the subsystem started.
  if (joysticks().ready) SDL_JoystickUpdate();
}

void platform_input_close() {
  Joysticks& j = joysticks();
  for (SDL_Joystick*& js : j.open) {
    if (js) SDL_JoystickClose(js);
    js = nullptr;
  }
  // Clearing tried lets the next joystick call start the subsystem again.
  j.tried = false;
  j.ready = false;
}

DWORD platform_joy_axis_position(int value) {
  if (value < -32768) value = -32768;
  if (value > 32767) value = 32767;
  // SDL's -32768 to 32767 maps onto 0 to 65535; for example, 0 becomes 32768.
  return static_cast<DWORD>(value + 32768);
}

DWORD platform_joy_pov_from_hat(unsigned hat) {
  // The low four bits are SDL's hat bits: up 1, right 2, down 4, left 8. Directions are hundredths
  // of a degree clockwise from up; any other mix of bits reads as centred.
  switch (hat & 0x0Fu) {
    case 0x1: return 0;      // up
    case 0x3: return 4500;   // up right
    case 0x2: return 9000;   // right
    case 0x6: return 13500;  // right down
    case 0x4: return 18000;  // down
    case 0xC: return 22500;  // down left
    case 0x8: return 27000;  // left
    case 0x9: return 31500;  // left up
    default: return JOY_POVCENTERED;
  }
}

// The count is fixed whether or not sticks are attached; joyGetDevCapsA and joyGetPosEx report an
// empty slot as unplugged.
UINT joyGetNumDevs() { return kJoySlots; }

MMRESULT joyGetDevCapsA(UINT id, JOYCAPSA* caps, UINT size) {
  // size must hold at least a whole JOYCAPSA, since the whole struct is zeroed and filled.
  if (id >= kJoySlots || !caps || size < sizeof(JOYCAPSA)) return JOYERR_PARMS;
  SDL_Joystick* js = joystick_at(id);
  if (!js) return JOYERR_UNPLUGGED;
  std::memset(caps, 0, sizeof *caps);
  caps->wMid = SDL_JoystickGetVendor(js);
  caps->wPid = SDL_JoystickGetProduct(js);
  const char* name = SDL_JoystickName(js);
  if (name) std::snprintf(caps->szPname, sizeof caps->szPname, "%s", name);
  caps->wXmax = caps->wYmax = caps->wZmax = 65535;
  caps->wRmax = caps->wUmax = caps->wVmax = 65535;
  int buttons = std::max(0, SDL_JoystickNumButtons(js));
  int axes = std::max(0, SDL_JoystickNumAxes(js));
  // Counts are capped at 32 buttons and 6 axes, the most the fields carry. The wCaps axis bits
  // below use the uncapped count.
  caps->wNumButtons = static_cast<UINT>(std::min(buttons, 32));
  caps->wMaxButtons = 32;
  caps->wNumAxes = static_cast<UINT>(std::min(axes, 6));
  caps->wMaxAxes = 6;
  caps->wPeriodMin = 10;
  caps->wPeriodMax = 1000;
  // JOYCAPS_HASZ, HASR, HASU, HASV, HASPOV, POV4DIR
  if (axes > 2) caps->wCaps |= 0x01;
  if (axes > 3) caps->wCaps |= 0x02;
  if (axes > 4) caps->wCaps |= 0x04;
  if (axes > 5) caps->wCaps |= 0x08;
  if (SDL_JoystickNumHats(js) > 0) caps->wCaps |= 0x10 | 0x20;
  return JOYERR_NOERROR;
}

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
  if (id >= kJoySlots || !info) return JOYERR_PARMS;
  SDL_Joystick* js = joystick_at(id);
  if (!js) return JOYERR_UNPLUGGED;
  info->dwXpos = axis_of(js, 0);
  info->dwYpos = axis_of(js, 1);
  info->dwZpos = axis_of(js, 2);
  info->dwRpos = axis_of(js, 3);
  info->dwUpos = axis_of(js, 4);
  info->dwVpos = axis_of(js, 5);
  DWORD mask = 0, count = 0;
  // The cap keeps each button's bit inside the 32-bit mask. A negative count from SDL runs no
  // loop.
  int buttons = std::min(SDL_JoystickNumButtons(js), 32);
  for (int b = 0; b < buttons; ++b) {
    if (SDL_JoystickGetButton(js, b)) {
      mask |= 1u << b;
      ++count;
    }
  }
  info->dwButtons = mask;
  info->dwButtonNumber = count;
  // Only the first hat is reported.
  info->dwPOV = SDL_JoystickNumHats(js) > 0 ? platform_joy_pov_from_hat(SDL_JoystickGetHat(js, 0)) : JOY_POVCENTERED;
  return JOYERR_NOERROR;
}
