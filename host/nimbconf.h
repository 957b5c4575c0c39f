// The settings object: the values of "NimbConf.cnf" with their defaults.
#pragma once
#include <cstdint>

#include "classlib/dicontrol.h"
#include "classlib/utils.h"

#define NIMB_CONF_NAME "NimbConf.cnf"
// A larger settings file is refused whole (the defaults stay).
#define NIMB_CONF_MAX_BYTES 262144

// REPLAY_MODE: 1 records every play, 2 replays inputdata.dat; any other
// value neither.
enum { REPLAY_MODE_OFF = 0, REPLAY_MODE_RECORD = 1, REPLAY_MODE_REPLAY = 2 };

// The logical buttons the settings bind, by index of Bindings; the others
// stay unbound.
enum { BUTTON_A = 0, BUTTON_B = 1, BUTTON_PAUSE = 2, BUTTON_SCREENSHOT = 3, BUTTONS_BOUND = 4 };

class CNimbConfParser : public CUtils {
 public:
  CNimbConfParser();
  virtual ~CNimbConfParser() {}

  void SetDefaults();
  void Load();
  // 1 for one of the 25 keys (compared exactly), else 0.
  int SetValue(const char* key, const char* value);
  static int KeyNameToCode(const char* text);

  int32_t CONTROLLER_ID;
  int32_t TRIGGER_A;
  int32_t TRIGGER_B;
  int32_t TRIGGER_PAUSE;
  int32_t TRIGGER_SS;
  uint8_t KEYBOARD_A;
  uint8_t KEYBOARD_B;
  uint8_t KEYBOARD_PAUSE;
  uint8_t KEYBOARD_SS;
  int32_t FULLSCREEN;
  int32_t FULLSCREEN_MODE;
  int32_t FULLSCREEN_WIDTH;
  int32_t FULLSCREEN_HEIGHT;
  int32_t FULLSCREEN_DISPLAY;
  int32_t FULLSCREEN_VIRTUAL;
  int32_t WINDOWMODE_WIDTH;
  int32_t WINDOWMODE_HEIGHT;
  int32_t WAIT_VSYNC;
  int32_t BGM_VOLUME;
  int32_t SE_VOLUME;
  int32_t XVI_MODE;
  int32_t BILINEAR_FILTER;
  int32_t REPLAY_MODE;
  int32_t SCORE_LOG;
  int32_t GAME_LEVEL;

  button_binding Bindings[DICONTROL_BUTTONS];

 private:
  void BuildBindings();
};

// The static settings object.
CNimbConfParser& nimb_conf();

// A decimal number as atoi reads it, saturating at the 32-bit limits.
int32_t atoi_saturating(const char* text);
