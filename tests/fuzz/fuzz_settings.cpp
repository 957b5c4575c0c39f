// The settings file "NimbConf.cnf" read by the settings object.
#include "fuzz_common.h"
#include "host/nimbconf.h"

// Writes each input as the settings file, loads it into a fresh parser, and checks that both
// volumes stay within 0 to 255 and the game level within 0 to 3.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_file(NIMB_CONF_NAME, data, size);
  fuzz::Logs logs;
  CNimbConfParser conf;
  conf.Load();
  fuzz::check(conf.BGM_VOLUME >= 0 && conf.BGM_VOLUME <= 255 && conf.SE_VOLUME >= 0 && conf.SE_VOLUME <= 255);
  fuzz::check(conf.GAME_LEVEL >= 0 && conf.GAME_LEVEL <= 3);
  return 0;
}
