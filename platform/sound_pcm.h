// A decoded sound and the mixer's format it is decoded into: what the sound
// decoder (sound_decode.h) hands the sound handles.
#pragma once
#include <cstddef>
#include <cstdint>

// The mixer's output format.
struct MixerFormat {
  int freq = 0;
  uint16_t format = 0;  // an SDL audio format
  int channels = 0;
  int samples = 0;  // the mixer's buffer, in sample frames
};

// A decoded sound; its bytes are mapped for it alone.
struct SoundPcm {
  uint8_t* data = nullptr;
  size_t size = 0;    // bytes of sound
  size_t mapped = 0;  // bytes mapped at data
};

// Gives the sound's bytes back (defined beside the sink that maps them, in
// sound_decode_out.cpp); the record is left empty.
void sound_pcm_free(SoundPcm* pcm);
