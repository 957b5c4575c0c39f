// Synthesized music loops and sound effects.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Tune {
  std::string name;  // file name in the music folder
  int tempo;         // beats per minute
  int root;          // MIDI note of the key
  int seed;          // picks the melody
  bool opus;         // Opus instead of Vorbis
};

// Mono 16-bit PCM of a tune, one or a few bars long, looping cleanly.
std::vector<int16_t> synth_tune(const Tune& t, int rate);
// Ogg Vorbis / Ogg Opus file bytes; empty when the encoder is unavailable
// or fails. The Ogg serial number is fixed so the bytes never change.
std::vector<uint8_t> encode_vorbis(const std::vector<int16_t>& pcm, int rate, int serial);
std::vector<uint8_t> encode_opus(const std::vector<int16_t>& pcm, int rate, int serial);
// Ogg Vorbis of mono samples in [-1, 1], given to the encoder `piece` samples
// at a time, with a TITLE comment unless `title` is null (the sound tests'
// fixtures and the fuzz seeds use it too).
std::vector<uint8_t> encode_vorbis_float(const std::vector<float>& pcm, int rate, float quality, int serial,
                                         size_t piece, const char* title);

// A short effect; `kind` picks the recipe (blip, swish, rise, chime, boom...).
std::vector<int16_t> synth_effect(int kind, double seconds, int rate);
std::vector<uint8_t> encode_wav(const std::vector<int16_t>& pcm, int rate);

}  // namespace datagen
