// Each format's decoder: WAV and AIFF in sound_decode_riff.cpp, Ogg Vorbis
// and Opus in sound_decode_ogg.cpp, FLAC in sound_decode_flac.cpp, MP3 in
// sound_decode_mp3.cpp; sound_decode.cpp picks one by the file's kind.
#pragma once
#include "platform/sound_decode_out.h"
#include "platform/sound_decode_shared.h"

#include <cstddef>

namespace sound_decoding {

// Each format's decoder: true when the whole sound went to the sink.
// `max_bytes` lets a WAV or AIFF whose header says more be refused before
// it is decoded.
bool decode_wav(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink);
bool decode_aiff(File& file, const MixerFormat& mix, size_t max_bytes, Sink& sink);
bool decode_vorbis(File& file, const MixerFormat& mix, Sink& sink);
bool decode_opus(File& file, const MixerFormat& mix, Sink& sink);
bool decode_flac(File& file, const MixerFormat& mix, Sink& sink);
bool decode_mp3(File& file, const MixerFormat& mix, Sink& sink);

}  // namespace sound_decoding
