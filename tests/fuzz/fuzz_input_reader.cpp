// The input reader: a recording file replayed frame by frame and recorded
// again gives the same file, less the bits that carry no meaning.
#include <cstdio>
#include <cstring>
#include <vector>

#include "classlib/dicontrol.h"
#include "fuzz_common.h"

namespace {

// Copies the replayed state of one frame into the recording reader.
void copy_frame(const DICONTROL& from, DICONTROL* to) {
  to->AxisX = from.AxisX;
  to->AxisY = from.AxisY;
  to->Up = from.Up;
  to->Down = from.Down;
  to->Left = from.Left;
  to->Right = from.Right;
  std::memcpy(to->Held, from.Held, sizeof to->Held);
  std::memcpy(to->Pressed, from.Pressed, sizeof to->Pressed);
  std::memcpy(to->WasUp, from.WasUp, sizeof to->WasUp);
}

void all_buttons(DICONTROL* r) {
  button_binding b[DICONTROL_BUTTONS];
  for (button_binding& x : b) x = button_binding{255, 0xFF, {0, 0, 0}};
  r->SetButtonConfig(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int header = fuzz::take(data, size) % 64;
  fuzz::write_file("in.dat", data, size);
  fuzz::Logs logs;
  DICONTROL replay(7), record(5);  // small grow steps: many grows
  all_buttons(&replay);
  all_buttons(&record);
  fuzz::check(replay.BeginReplay("in.dat", header) == 1);
  std::remove("out.dat");  // a recording is written to a new file only
  fuzz::check(record.BeginRecord("out.dat") == 1);
  int frames = 0;
  while (replay.ReplayFrame()) {
    copy_frame(replay, &record);
    fuzz::check(record.RecordFrame() == 1);
    ++frames;
  }
  // With no records at all the reader replays nothing; Update ends it.
  fuzz::check(!replay.IsReplaying() || frames == 0);
  const size_t whole = size > size_t(header) ? (size - header) / SINPUTFORMAT_BYTES : 0;
  fuzz::check(size_t(frames) == whole);
  const uint8_t head[4] = {1, 0, 6, 0};
  record.EndRecordReplay(head, sizeof head);

  std::vector<uint8_t> expected(head, head + sizeof head);
  for (size_t i = 0; i < whole; ++i) {
    uint8_t r[SINPUTFORMAT_BYTES];
    std::memcpy(r, data + header + i * SINPUTFORMAT_BYTES, sizeof r);
    r[4] &= 0x0F;  // direction bits
    r[5] = r[6] = r[7] = 0;
    expected.insert(expected.end(), r, r + sizeof r);
  }
  FILE* f = std::fopen("out.dat", "rb");
  fuzz::check(f != nullptr);
  std::vector<uint8_t> got(expected.size() + 1);
  const size_t n = std::fread(got.data(), 1, got.size(), f);
  std::fclose(f);
  got.resize(n);
  fuzz::check(got == expected);
  return 0;
}
