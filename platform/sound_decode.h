// Sound files decoded into the mixer's format, bounded while they decode.
//
// WAV (every encoding SDL's WAV loader reads), AIFF (8- and 16-bit PCM),
// Ogg Vorbis (libvorbisfile), Ogg Opus (opusfile), FLAC (libFLAC) and MP3
// (libmpg123). Each is decoded piece by piece and converted with SDL's
// converter in the same steps the mixer would take on the whole file, so
// an intact file gives the samples the mixer's own loader gives; the decode
// stops as soon as its output passes the limit it is given, and headers
// that would make a decoder library take far more memory than their file
// holds are refused before the library sees them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/sound_pcm.h"

enum class SoundDecode {
  Decoded,
  Refused,    // unknown format, a corrupt or inconsistent file, a failed conversion
  PastLimit,  // the sound passes the limit it was given
};

// A sound file's kind, from its first SOUND_KIND_BYTES bytes (all of a
// shorter file's): a WAV starts "RIFF", its length, "WAVE"; an AIFF
// "FORM"; an Ogg file "OggS", Opus when its first packet, at byte 28, is
// "OpusHead", else Vorbis; a FLAC "fLaC"; an MP3 "ID3" (a tag) or a Layer
// III frame's sync. Unknown under 12 bytes.
#define SOUND_KIND_BYTES 36u
enum class SoundKind { Unknown, Wav, Aiff, Vorbis, Opus, Flac, Mp3 };
SoundKind sound_kind(const unsigned char* head, size_t n);

// Decodes the file (read from its start to its end; `file_size`
// bytes in all) into `mix`'s format. Anything but Decoded keeps nothing;
// PastLimit when the sound passes `max_bytes` (the decode stops there).
SoundDecode sound_decode(FILE* f, uint64_t file_size, const MixerFormat& mix, size_t max_bytes, SoundPcm* out);
