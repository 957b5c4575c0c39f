// Stage maps: a ".mdt" cell map and a ".pwm" attribute map into the map
// store, then copies of the camera's view into background plane 1.
#include "fuzz_common.h"
#include "host/corelog.h"
#include "host/mapstore.h"
#include "records/records.h"
#include "records/units.h"

namespace {
bg_cell g_plane[64 * 64];
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t w = 1 + fuzz::take(data, size) % 160;
  const int32_t h = 1 + fuzz::take(data, size) % 160;
  const uint8_t shape = fuzz::take(data, size);
  // Sometimes the sizes given to the load differ from the allocation.
  const int32_t lw = shape & 1 ? w + (shape >> 4) - 8 : w;
  const int32_t lh = shape & 2 ? h + (shape >> 4) - 8 : h;
  int32_t cam[4];
  for (int32_t& c : cam) {
    const int32_t hi = int8_t(fuzz::take(data, size)), lo = fuzz::take(data, size);
    c = px_to_fixed(hi * 256 + lo);
  }
  const size_t mdt = size_t(w) * size_t(h) * 2;
  const size_t cut = mdt < size ? mdt : size;
  fuzz::write_file("m.mdt", data, cut);
  fuzz::write_file("m.pwm", data + cut, size - cut);

  if (open_nimb_log() != 0) abort();
  stage_context* sc = wa_stage();
  wa_video()->bg_name_table[1] = g_plane;
  if (initialize_bgmap(w, h) == 0) {
    fuzz::check(sc->map_width == w && sc->map_height == h);
    load_bgmap("m.mdt", "m.pwm", lw, lh);
    sc->camera_x = sc->prev_camera_x = cam[0];
    sc->camera_y = sc->prev_camera_y = cam[1];
    refresh_bgmap_all();
    sc->camera_x = cam[2];
    sc->camera_y = cam[3];
    refresh_bgmap();
  }
  release_bgmap();
  fuzz::check(sc->map_rows == nullptr && sc->map_width == 0);
  wa_video()->bg_name_table[1] = nullptr;
  close_nimb_log();
  return 0;
}
