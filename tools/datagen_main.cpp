// yeltwin_datagen GAME_DIR: writes the demo data set (pictures, maps,
// resource settings, music and sound effects) into the game's working folder.
// The output is the same, byte for byte, on every run; files whose bytes
// have not changed are left untouched.
#include <chrono>
#include <cstdio>
#include <string>

#include "tools/maps.h"
#include "tools/output.h"
#include "tools/picture_files.h"
#include "tools/res_config.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s GAME_DIR\n", argc > 0 ? argv[0] : "yeltwin_datagen");
    return 2;
  }
  auto t0 = std::chrono::steady_clock::now();
  datagen::Output out(argv[1]);
  bool ok = datagen::write_pictures(out);
  for (const datagen::StageLayout& s : datagen::kStages) {
    datagen::StageMap m = datagen::build_stage_map(s);
    std::string n = std::to_string(s.number);
    std::string base = "resources/Win/st" + n + "/BG_ST" + n;
    ok = out.write(base + ".mdt", m.mdt_bytes()) && ok;
    ok = out.write(base + "_PWM.pwm", m.pwm_bytes()) && ok;
  }
  ok = datagen::write_sounds_and_settings(out) && ok;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("yeltwin_datagen: %d files written, %d unchanged, %lld bytes, %.0f ms\n", out.written(), out.unchanged(),
              out.total_bytes(), ms);
  return ok ? 0 : 1;
}
