// Pattern sheets: a BMP file through one of the four sheet loaders into the
// drawing device and the device context.
#include "classlib/dgcontrol.h"
#include "fuzz_common.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/patterns.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  SetGraphMode(768, 512, 32, 60);
  ChangeWindowMode(1);
  if (InitializeLibrary() != 0 || !CDGControlBody::GetInstance()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t how = fuzz::take(data, size);
  const int32_t block = int32_t(fuzz::take(data, size) % 18) - 1;  // -1 to 16: two refused
  const int32_t bank = int32_t(fuzz::take(data, size) % 34) - 1;
  fuzz::write_file("s.bmp", data, size);
  // A variant of block 1 beside the sheet, so the all-block loaders read
  // a second file.
  fuzz::write_file("s_01.bmp", data, size / 2);

  if (open_nimb_log() != 0) abort();
  fuzz::Logs logs;
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  const int32_t quarters = how >> 7;
  switch (how & 3) {
    case 0: load_sp_pal("s.bmp", block); break;
    case 1: load_sp_allpal("s.bmp"); break;
    case 2: load_transsp("s.bmp", bank, block, quarters); break;
    case 3: load_transsp_all("s.bmp", bank, quarters); break;
  }
  CDGControlBody* dg = CDGControlBody::GetInstance();
  dg->ReleaseAllTextures();
  dev->Reset();
  close_nimb_log();
  return 0;
}
