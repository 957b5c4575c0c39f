// The settings object: its defaults, the reading of "NimbConf.cnf" line by
// line, and the button bindings built from it.
#include "host/nimbconf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/darray.h"
#include "classlib/gstr.h"
#include "classlib/logfile.h"
#include "platform/files.h"
#include "platform/input.h"
#include "records/records.h"

// strtoll skips leading blanks and stops at the first non-digit, so "  12abc" gives 12 and "abc"
// gives 0. Values past the 32-bit range clamp, so "5000000000" gives INT32_MAX.
int32_t atoi_saturating(const char* text) {
  long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

// Defaults and bindings are set at construction, so the object can be used even when Load is never
// called.
CNimbConfParser::CNimbConfParser() {
  SetDefaults();
  BuildBindings();
}

void CNimbConfParser::SetDefaults() {
  CONTROLLER_ID = 0;
  TRIGGER_A = 0;
  TRIGGER_B = 1;
  TRIGGER_PAUSE = 9;
  TRIGGER_SS = 8;
  KEYBOARD_A = 'X';
  KEYBOARD_B = 'Z';
  KEYBOARD_PAUSE = VK_ESCAPE;
  KEYBOARD_SS = 'S';
  FULLSCREEN = 0;
  FULLSCREEN_MODE = 0;
  FULLSCREEN_WIDTH = 768;
  FULLSCREEN_HEIGHT = 512;
  FULLSCREEN_DISPLAY = -1;
  FULLSCREEN_VIRTUAL = 0;
  WINDOWMODE_WIDTH = 768;
  WINDOWMODE_HEIGHT = 512;
  WAIT_VSYNC = 0;
  BGM_VOLUME = 127;
  SE_VOLUME = 127;
  XVI_MODE = 0;
  BILINEAR_FILTER = 0;
  REPLAY_MODE = REPLAY_MODE_OFF;
  SCORE_LOG = 0;
  GAME_LEVEL = 1;
  // Every binding starts unbound: joystick button -1, key 255 and the other fields zero.
  // BuildBindings then fills only the first BUTTONS_BOUND entries.
  for (button_binding& b : Bindings) {
    std::memset(&b, 0, sizeof b);
    b.joystick_button = -1;
    b.key_code = 255;
  }
}

void CNimbConfParser::BuildBindings() {
  const uint8_t keys[BUTTONS_BOUND] = {KEYBOARD_A, KEYBOARD_B, KEYBOARD_PAUSE, KEYBOARD_SS};
  const int32_t joy[BUTTONS_BOUND] = {TRIGGER_A, TRIGGER_B, TRIGGER_PAUSE, TRIGGER_SS};
  static const int32_t keyboard_only[BUTTONS_BOUND] = {0, 1, 9, 8};
  for (int i = 0; i < BUTTONS_BOUND; ++i) {
    // A CONTROLLER_ID of -1 ignores the TRIGGER_ settings and uses the fixed buttons 0, 1, 9 and
    // 8.
    Bindings[i].joystick_button = CONTROLLER_ID == -1 ? keyboard_only[i] : joy[i];
    Bindings[i].key_code = keys[i];
  }
}

int CNimbConfParser::KeyNameToCode(const char* text) { return platform_key_code_from_name(text); }

void CNimbConfParser::Load() {
  // Defaults come first, so nothing from an earlier Load or SetValue carries over into this one.
  SetDefaults();
  PrintLog("設定ファイルの読み込みを試みます。[%s]\n", NIMB_CONF_NAME);
  std::string text;
  bool too_large = false;
  if (!plat_read_file(NIMB_CONF_NAME, &text, NIMB_CONF_MAX_BYTES, &too_large)) {
    // A file that is too large is logged and then treated like a missing one, so every default
    // stays.
    if (too_large)
      PrintErrorLog("CNimbConfParser::Load : 設定ファイルが%dバイトを超えるため読み込みません。[%s]\n",
                    NIMB_CONF_MAX_BYTES, NIMB_CONF_NAME);
    PrintLog("設定ファイルが存在しませんでした。デフォルトの設定で起動します。[%s]\n", NIMB_CONF_NAME);
  } else {
    char buf[255];
    size_t pos = 0;
    while (plat_next_line(text, &pos, buf, sizeof buf)) {
      CGStr line(buf);
      if (!line.Trim()) continue;
      const char* text = line.GetBuffer();
      if (!text || text[0] == '\0' || text[0] == '#') continue;
      CDStringArray pieces(10);
      // A line without "=" is skipped silently. A known key with an out-of-range value is not
      // refused; SetValue clamps it.
      if (!line.Split("=", pieces) || pieces.GetCount() < 2) continue;
      const char* key = pieces.GetAt(0);
      const char* value = pieces.GetAt(1);
      PrintLog("Key = [%s], value = [%s]", key, value);
      if (SetValue(key, value)) {
        PrintLog(" ... OK\n");
      } else {
        PrintLog(" ... ERROR\n");
        PrintErrorLog("[ERROR] 設定の取り込みに失敗しました。key = [%s], value = [%s]\n", key, value);
      }
    }
  }
  // Bindings are rebuilt after every Load, whether or not the file was read, so they follow the
  // key and trigger values just set.
  BuildBindings();
}

namespace {
enum rule { R_NUMBER, R_AT_LEAST_256, R_VOLUME, R_LEVEL, R_FLAG, R_TRIGGER, R_KEY, R_CONTROLLER, R_DISPLAY };
}

int CNimbConfParser::SetValue(const char* key, const char* value) {
  struct entry {
    const char* key;
    rule how;
    int32_t* field;
    uint8_t* byte;
  };
  // Keys are matched exactly, letter case included, against this table. Each rule says how the
  // value is read and clamped. The KEYBOARD_ entries write a byte instead of an int field.
  const entry table[] = {
      {"CONTROLLER_ID", R_CONTROLLER, &CONTROLLER_ID, nullptr},
      {"TRIGGER_A", R_TRIGGER, &TRIGGER_A, nullptr},
      {"TRIGGER_B", R_TRIGGER, &TRIGGER_B, nullptr},
      {"TRIGGER_PAUSE", R_TRIGGER, &TRIGGER_PAUSE, nullptr},
      {"TRIGGER_SS", R_TRIGGER, &TRIGGER_SS, nullptr},
      {"KEYBOARD_A", R_KEY, nullptr, &KEYBOARD_A},
      {"KEYBOARD_B", R_KEY, nullptr, &KEYBOARD_B},
      {"KEYBOARD_PAUSE", R_KEY, nullptr, &KEYBOARD_PAUSE},
      {"KEYBOARD_SS", R_KEY, nullptr, &KEYBOARD_SS},
      {"FULLSCREEN", R_FLAG, &FULLSCREEN, nullptr},
      {"FULLSCREEN_MODE", R_NUMBER, &FULLSCREEN_MODE, nullptr},
      {"FULLSCREEN_WIDTH", R_AT_LEAST_256, &FULLSCREEN_WIDTH, nullptr},
      {"FULLSCREEN_HEIGHT", R_AT_LEAST_256, &FULLSCREEN_HEIGHT, nullptr},
      {"FULLSCREEN_DISPLAY", R_DISPLAY, &FULLSCREEN_DISPLAY, nullptr},
      {"FULLSCREEN_VIRTUAL", R_FLAG, &FULLSCREEN_VIRTUAL, nullptr},
      {"WINDOWMODE_WIDTH", R_AT_LEAST_256, &WINDOWMODE_WIDTH, nullptr},
      {"WINDOWMODE_HEIGHT", R_AT_LEAST_256, &WINDOWMODE_HEIGHT, nullptr},
      {"WAIT_VSYNC", R_FLAG, &WAIT_VSYNC, nullptr},
      {"BGM_VOLUME", R_VOLUME, &BGM_VOLUME, nullptr},
      {"SE_VOLUME", R_VOLUME, &SE_VOLUME, nullptr},
      {"XVI_MODE", R_FLAG, &XVI_MODE, nullptr},
      {"BILINEAR_FILTER", R_FLAG, &BILINEAR_FILTER, nullptr},
      {"REPLAY_MODE", R_NUMBER, &REPLAY_MODE, nullptr},
      {"SCORE_LOG", R_NUMBER, &SCORE_LOG, nullptr},
      {"GAME_LEVEL", R_LEVEL, &GAME_LEVEL, nullptr},
  };
  const char* raw = value ? value : "";
  CGStr trimmed(raw);
  trimmed.Trim();
  // A null value reads as empty. The trimmed text t decides emptiness, flags and key names, while
  // numbers are read from raw.
  const char* t = trimmed.GetBuffer() ? trimmed.GetBuffer() : "";
  const bool empty = t[0] == '\0';

  for (const entry& e : table) {
    if (std::strcmp(key, e.key) != 0) continue;
    // An empty value gives 255, the unbound key code used in the defaults. Any other name goes
    // through platform_key_code_from_name, and its result is cut to one byte.
    if (e.byte) {
      *e.byte = empty ? 255 : (uint8_t)KeyNameToCode(t);
      PrintLog(", parsed[0x%02X]", *e.byte);
      return 1;
    }
    int32_t v = 0;
    switch (e.how) {
      case R_NUMBER: v = atoi_saturating(raw); break;
      case R_AT_LEAST_256:
        v = atoi_saturating(raw);
        // For example, "100" gives 256. Volumes clamp to 0..255 and levels to
        // GAME_LEVEL_EASY..GAME_LEVEL_HARD.
        if (v < 256) v = 256;
        break;
      case R_VOLUME:
        v = atoi_saturating(raw);
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        break;
      case R_LEVEL:
        v = atoi_saturating(raw);
        if (v < GAME_LEVEL_EASY) v = GAME_LEVEL_EASY;
        if (v > GAME_LEVEL_HARD) v = GAME_LEVEL_HARD;
        break;
      // Only the exact text TRUE sets a flag; "true" or "1" gives 0.
      case R_FLAG: v = std::strcmp(t, "TRUE") == 0 ? 1 : 0; break;
      case R_TRIGGER: v = empty ? 255 : atoi_saturating(raw); break;
      case R_CONTROLLER:
        if (empty) {
          v = -1;
        } else {
          // The number is clamped to the joysticks present, so with 2 devices "5" gives 1. With no
          // devices, any number clamps to 0 and then to devs - 1 = -1, the same as an empty value.
          v = atoi_saturating(raw);
          int32_t devs = (int32_t)joyGetNumDevs();
          if (v < 0) v = 0;
          if (v >= devs) v = devs - 1;
        }
        break;
      // The test reads the untrimmed raw text. A value whose first character is not a digit, a
      // space or a minus sign included, gives -1.
      case R_DISPLAY: v = (empty || raw[0] < '0' || raw[0] > '9') ? -1 : atoi_saturating(raw); break;
      default: break;
    }
    *e.field = v;
    PrintLog(", parsed[%d]", v);
    return 1;
  }
  // An unknown key changes nothing and returns 0, which Load logs as an error.
  PrintErrorLog("未知の設定項目が検出されました。key=[%s], value=[%s]\n", key, raw);
  return 0;
}
