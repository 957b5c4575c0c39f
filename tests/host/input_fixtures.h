// Scripted keys and the host's input reader, as the input tests set them up.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "classlib/dicontrol.h"
#include "host/ggame.h"
#include "host/nimbconf.h"
#include "platform/input.h"

namespace inputfix {

// Holds exactly the given keys (names separated by blanks) from now on.
inline void hold(const std::string& keys) {
  std::istringstream in(keys);
  std::string text, key;
  while (in >> key) text += "0 +" + key + "\n";
  ASSERT_TRUE(platform_load_key_script_text(text.c_str()));
  platform_key_script_step(0);
}

// The reader as the game instance sets it up with the default bindings:
// A = X, B = Z, pause = Escape, screenshot = S.
inline void setup_reader() {
  DICONTROL& r = host_input_reader();
  r.EndRecordReplay(nullptr, 0);
  r.InitJoystick(-1);
  const uint8_t no_keys[DICONTROL_BUTTONS] = {};
  r.SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, no_keys);
  r.SetButtonConfig(nimb_conf().Bindings);
  r.ClearReleaseState();
}

}  // namespace inputfix
