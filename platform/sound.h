// Sound handles: a sound file decoded into memory, playable on up to a given
// number of overlapping play buffers.
//
// WAV, AIFF, Ogg Vorbis, Ogg Opus, FLAC and MP3 files are accepted (see
// sound_decode.h), played through SDL2_mixer. Sound
// handles share ReleaseHandle (graphics.h) with graphs. Results are 0 for
// success and -1 for failure unless said otherwise.
#pragma once
#include <cstddef>

#define SOUND_PLAY_NORMAL 0      // plays and waits until the sound ends
#define SOUND_PLAY_BACKGROUND 1  // plays once, returns at once
#define SOUND_PLAY_LOOP 3        // plays looped, returns at once

// The most one sound may decode to: ten minutes of 16-bit stereo at
// 44 100 Hz, the mixer's format (105 840 000 bytes).
#define SOUND_MAX_DECODED_BYTES (600u * 44100u * 2u * 2u)
// The largest sound file read: room for such a sound as a WAV in the
// mixer's format, with its header and tags.
#define SOUND_MAX_FILE_BYTES (SOUND_MAX_DECODED_BYTES + 1024u * 1024u)
// The most all loaded sounds together may decode to (a scene's music and
// effects, and the title's music test beside them): twenty minutes of
// 16-bit stereo at 44 100 Hz (211 680 000 bytes).
#define SOUND_MAX_TOTAL_BYTES (2u * SOUND_MAX_DECODED_BYTES)

// Loads a sound file (CP932 path, see files.h) with `buffers` play buffers
// (1 to 16, clamped; 3 in this system); the third argument is reserved (-1).
// Handle (0x40000000 and up, never a graph's), or -1 when the file cannot be
// read or decoded, when it is larger than SOUND_MAX_FILE_BYTES, or when its
// sound passes SOUND_MAX_DECODED_BYTES in the mixer's format or would take
// the loaded sounds past SOUND_MAX_TOTAL_BYTES: the decode stops there (a
// WAV or AIFF whose header says so is refused before it is decoded). The
// file is read as it is decoded, never whole. Without a working sound
// device a file is still read and decoded, and plays silently (see
// platform_sound_open). Opens the sound device first when
// platform_sound_open has not run.
int LoadSoundFile(const char* path, int buffers, int reserved);
// Starts the sound on a free play buffer (the oldest one when all play),
// from the beginning (from_top 0 plays from the beginning too).
// SOUND_PLAY_NORMAL blocks, in real time, until the play ends. 0, or -1 for
// an unknown handle or play type.
int StartSound(int handle, int play_type, int from_top);
// Stops every play buffer of the sound. 0 or -1.
int HaltSound(int handle);
// Volume 0 (silent) to 255 (full) for the handle's next and current plays:
// attenuated by 50 * log10(volume / 255) dB, never by more than 100 dB.
// Values outside 0 to 255 are clamped. 0 or -1.
int SetSoundHandleVolume(int handle, int volume);
// 1 while one of the sound's play buffers plays, 0 when none does, -1 for an
// unknown handle.
int IsSoundPlaying(int handle);

// Platform extensions.
// The attenuation in dB for a volume (0 gives -100).
double platform_volume_db(int volume);
// The linear gain 0.0 to 1.0 for a volume (10^(dB/20); -100 dB is 1e-5).
double platform_volume_gain(int volume);
// The mixer's channel volume 0 to 128 for a volume (-100 dB gives 0).
int platform_mixer_volume(int volume);
// Used by ReleaseHandle. platform_is_sound_handle is true for every value in
// the sound handles' range, live or not; platform_release_sound then gives 0,
// or -1 for a handle that is not (or no longer) loaded.
bool platform_is_sound_handle(int handle);
int platform_release_sound(int handle);
// The decoded bytes of a loaded sound in the mixer's format, *data pointing
// at them; 0 for an unknown handle or a sound loaded without a mixer.
size_t platform_sound_data(int handle, const unsigned char** data);
// True when the last LoadSoundFile refused its file because the loaded
// sounds and it together would pass SOUND_MAX_TOTAL_BYTES.
bool platform_sound_refused_for_total();
// Releases every sound; platform_sound_close does so first.
void platform_release_all_sounds();
// Opens and closes the sound device; called by InitializeLibrary and
// TerminateLibrary. platform_sound_open returns 0, or -1 when no device
// could be had: the mixer then runs on SDL's dummy output, so sounds load
// and "play" silently with exact durations. Should even that fail, files
// that look like sound files load, plays start and IsSoundPlaying gives 0.
// After platform_sound_close every handle is gone (calls on it give -1).
int platform_sound_open();
void platform_sound_close();
