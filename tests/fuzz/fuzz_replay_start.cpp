// A whole replay start from a recording file "inputdata.dat": the header is
// checked and applied, the records replayed through the input capture, and
// the end of the play restores the run's own values.
#include <cstring>

#include "classlib/logfile.h"
#include "fuzz_common.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/ggame.h"
#include "host/inputcap.h"
#include "host/nimbconf.h"
#include "platform/input.h"
#include "records/records.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  DICONTROL& r = host_input_reader();
  r.InitJoystick(-1);
  const uint8_t no_keys[DICONTROL_BUTTONS] = {};
  r.SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, no_keys);
  r.SetButtonConfig(nimb_conf().Bindings);
  r.ClearReleaseState();
  platform_load_key_script_text("");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file(INPUT_REPLAY_FILE, data, size);
  if (open_nimb_log() != 0) abort();
  host_info_log().SetFileName("nimb_win.log");
  host_info_log().SetLevel(LOG_LEVEL_INFO);

  nimb_conf().REPLAY_MODE = REPLAY_MODE_REPLAY;
  rand_index = 17;
  wa_settings()->max_sp_transfer_sets = 12;
  wa_settings()->max_pal_transfer_sets = 8;
  wa_settings()->initial_life = 3;
  const game_settings before = *wa_settings();
  const int32_t xvi = g_launch_options.xvi;

  fuzz::check(input_record_start() == 0);
  for (int frame = 0; frame < 200; ++frame) {
    fuzz::check(system_capture_input() == 0);
    latch_input();
  }
  input_record_finish();
  fuzz::check(!host_input_reader().IsReplaying() && !input_record_has_saved_copy());
  fuzz::check(rand_index == 17 && g_launch_options.xvi == xvi);
  fuzz::check(std::memcmp(wa_settings(), &before, sizeof before) == 0);

  host_info_log().Close();
  close_nimb_log();
  return 0;
}
