// Sound files: a file through the sound loader, and through the sound
// manager as music or as a sound effect. Each loads within the decode bound
// in whole frames of the mixer's format, or is refused by both alike.
#include "classlib/dshow.h"
#include "fuzz_common.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::start(argc, argv);
  platform_sound_open();  // the dummy output
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t how = fuzz::take(data, size);
  fuzz::write_file("s.snd", data, size);
  const int handle = LoadSoundFile("s.snd", 3, -1);
  if (handle != -1) {
    const size_t bytes = platform_sound_data(handle, nullptr);
    fuzz::check(bytes > 0 && bytes <= SOUND_MAX_DECODED_BYTES && bytes % 4 == 0);
    fuzz::check(StartSound(handle, SOUND_PLAY_LOOP, 1) == 0 && HaltSound(handle) == 0);
    fuzz::check(platform_release_sound(handle) == 0);
  }
  fuzz::Logs logs;
  CDShowControl sound;
  sound.Initialize(0);
  const int slot = how & 1 ? sound.AddSE("s.snd", 127, 0) : sound.AddAudio("s.snd", 127, 1);
  fuzz::check((slot == -1) == (handle == -1));
  sound.Release();
  return 0;
}
