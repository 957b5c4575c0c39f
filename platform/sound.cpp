// Sound handles: loading a sound file within the decode bounds, the play
// buffers of each handle on the mixer's channels, volumes, and the device.
#include "platform/sound.h"

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/sound_decode.h"
#include "platform/sound_trace.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int kFirstHandle = 0x40000000;
constexpr int kChannelStep = 16;
constexpr int kMixerSamples = 1024;  // the mixer's buffer, in sample frames

struct Play {
  int channel;
  unsigned long long serial;  // start order, to find the oldest
};

struct Sound {
  Mix_Chunk* chunk = nullptr;  // null for a silent sound (no mixer at all)
  SoundPcm pcm;                // the chunk's samples, ours
  int buffers = 1;
  int volume = 255;
  std::vector<Play> plays;
};

struct ChannelOwner {
  int handle = -1;
  unsigned long long serial = 0;
};

// A file whose sound passed `limit`: the same file is refused again at once
// for any limit as low (a scene whose effects all name one long file would
// otherwise decode it up to its limit for each).
struct LongFile {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  struct timespec mtime {};
  size_t limit = 0;
  bool same(const struct stat& st) const {
    return st.st_dev == dev && st.st_ino == ino && st.st_size == size && st.st_mtim.tv_sec == mtime.tv_sec &&
           st.st_mtim.tv_nsec == mtime.tv_nsec;
  }
};

struct Mixer {
  bool tried = false;      // platform_sound_open has run (and not been closed)
  bool open = false;       // the mixer is open (real device or dummy output)
  bool silent = false;     // no real device: the mixer runs on dummy output
  bool own_audio = false;  // we initialised SDL's audio subsystem
  int next_handle = kFirstHandle;
  unsigned long long next_serial = 1;
  size_t loaded_bytes = 0;         // decoded bytes of every loaded sound
  bool refused_for_total = false;  // the last load's refusal
  LongFile longest;                // the last file refused as too long
  std::map<int, Sound> sounds;
  std::vector<ChannelOwner> channels;
};

// Never destroyed, like the sound trace: a static object's end may release
// its sounds at exit after this file's static objects would have gone.
Mixer& mixer() {
  static Mixer* const m = new Mixer;
  return *m;
}

int clamp_volume(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

bool try_open_mixer() {
  // Headless, the dummy driver unless the environment names one.
  if (platform_headless()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    mixer().own_audio = true;
  }
  return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kMixerSamples) == 0;
}

void quit_audio_subsystem() {
  for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_AUDIO); ++i) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer().own_audio = false;
}

Sound* find_sound(int handle) {
  auto it = mixer().sounds.find(handle);
  return it == mixer().sounds.end() ? nullptr : &it->second;
}

bool channel_plays(const Sound& s, int handle, int channel) {
  const Mixer& m = mixer();
  if (channel < 0 || channel >= static_cast<int>(m.channels.size())) return false;
  if (m.channels[channel].handle != handle) return false;
  return Mix_Playing(channel) && Mix_GetChunk(channel) == s.chunk;
}

// Drops the plays that have ended or whose channel went to another sound.
void prune_plays(Sound& s, int handle) {
  s.plays.erase(std::remove_if(s.plays.begin(), s.plays.end(),
                               [&](const Play& p) { return !channel_plays(s, handle, p.channel); }),
                s.plays.end());
}

int free_channel() {
  Mixer& m = mixer();
  int count = static_cast<int>(m.channels.size());
  for (int ch = 0; ch < count; ++ch) {
    if (!Mix_Playing(ch)) return ch;
  }
  int grown = Mix_AllocateChannels(count + kChannelStep);
  if (grown <= count) return -1;
  m.channels.resize(static_cast<size_t>(grown));
  return count;
}

void halt_plays(Sound& s, int handle) {
  for (const Play& p : s.plays) {
    if (!channel_plays(s, handle, p.channel)) continue;  // ended, or another sound's now
    Mix_HaltChannel(p.channel);
    mixer().channels[p.channel].handle = -1;
  }
  s.plays.clear();
}

void free_sound(int handle, Sound& s) {
  sound_trace_forget(handle);
  if (s.chunk) {
    halt_plays(s, handle);
    Mix_FreeChunk(s.chunk);
    s.chunk = nullptr;
  }
  mixer().loaded_bytes -= s.pcm.size;
  sound_pcm_free(&s.pcm);
}

Uint32 chunk_ms(const Mix_Chunk* chunk) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  Uint32 frame = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  if (frame == 0) return 0;
  return static_cast<Uint32>(static_cast<uint64_t>(chunk->alen) / frame * 1000 / static_cast<Uint32>(freq));
}

}  // namespace

double platform_volume_db(int volume) {
  volume = clamp_volume(volume);
  if (volume == 0) return -100.0;
  double db = 50.0 * std::log10(volume / 255.0);
  return db < -100.0 ? -100.0 : db;
}

double platform_volume_gain(int volume) { return std::pow(10.0, platform_volume_db(volume) / 20.0); }

int platform_mixer_volume(int volume) {
  int v = static_cast<int>(std::lround(platform_volume_gain(volume) * MIX_MAX_VOLUME));
  return v < 0 ? 0 : (v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v);
}

int platform_sound_open() {
  Mixer& m = mixer();
  if (m.tried) return m.open && !m.silent ? 0 : -1;
  m.tried = true;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS | MIX_INIT_MP3);
  m.open = try_open_mixer();
  if (!m.open) {
    std::fprintf(stderr, "sound: no audio device (%s); sounds play silently\n", SDL_GetError());
    // The dummy driver mixes in real time without output, so plays still
    // take their exact durations.
    quit_audio_subsystem();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    m.open = try_open_mixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m.silent = true;
    if (!m.open) {
      std::fprintf(stderr, "sound: no silent output either (%s)\n", SDL_GetError());
      if (m.own_audio) quit_audio_subsystem();
      return -1;
    }
  }
  m.channels.assign(static_cast<size_t>(std::max(0, Mix_AllocateChannels(-1))), ChannelOwner{});
  return m.silent ? -1 : 0;
}

void platform_release_all_sounds() {
  Mixer& m = mixer();
  for (auto& entry : m.sounds) free_sound(entry.first, entry.second);
  m.sounds.clear();
}

void platform_sound_close() {
  Mixer& m = mixer();
  platform_release_all_sounds();
  if (m.open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (m.own_audio) quit_audio_subsystem();
  m.open = false;
  m.silent = false;
  m.tried = false;
  m.channels.clear();
}

size_t platform_sound_data(int handle, const unsigned char** data) {
  const Sound* s = find_sound(handle);
  if (data) *data = s ? s->pcm.data : nullptr;
  return s ? s->pcm.size : 0;
}

bool platform_is_sound_handle(int handle) { return handle >= kFirstHandle; }

int platform_release_sound(int handle) {
  Sound* s = find_sound(handle);
  if (!s) return -1;
  free_sound(handle, *s);
  mixer().sounds.erase(handle);
  return 0;
}

namespace {

// The sound of the file in the mixer's format, decoded within
// SOUND_MAX_DECODED_BYTES and what the loaded sounds leave of
// SOUND_MAX_TOTAL_BYTES; false when it cannot be decoded or passes either.
bool decode_bounded(FILE* f, const struct stat& st, Sound& s) {
  Mixer& m = mixer();
  MixerFormat mix;
  if (!Mix_QuerySpec(&mix.freq, &mix.format, &mix.channels)) return false;
  mix.samples = kMixerSamples;
  const size_t left = SOUND_MAX_TOTAL_BYTES - std::min<size_t>(m.loaded_bytes, SOUND_MAX_TOTAL_BYTES);
  const size_t limit = std::min<size_t>(SOUND_MAX_DECODED_BYTES, left);
  const bool known = m.longest.same(st) && limit <= m.longest.limit;
  const SoundDecode got = known ? SoundDecode::PastLimit : sound_decode(f, uint64_t(st.st_size), mix, limit, &s.pcm);
  m.refused_for_total = got == SoundDecode::PastLimit && limit < SOUND_MAX_DECODED_BYTES;
  if (got == SoundDecode::PastLimit && !known)
    m.longest = LongFile{st.st_dev, st.st_ino, st.st_size, st.st_mtim, limit};
  if (got != SoundDecode::Decoded) return false;
  s.chunk = Mix_QuickLoad_RAW(s.pcm.data, Uint32(s.pcm.size));
  if (!s.chunk) {
    sound_pcm_free(&s.pcm);
    return false;
  }
  m.loaded_bytes += s.pcm.size;
  return true;
}

}  // namespace

bool platform_sound_refused_for_total() { return mixer().refused_for_total; }

int LoadSoundFile(const char* path, int buffers, int /*reserved*/) {
  Mixer& m = mixer();
  m.refused_for_total = false;
  if (!path) return -1;
  if (!m.tried) platform_sound_open();
  buffers = std::max(1, std::min(buffers, 16));

  // Read through the file, never whole into memory; no file of a sound
  // within the bound is larger than SOUND_MAX_FILE_BYTES.
  FILE* f = plat_fopen(path, "rb");
  if (!f) return -1;
  struct stat st;
  unsigned char head[SOUND_KIND_BYTES] = {};
  size_t got = 0;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= SOUND_MAX_FILE_BYTES)
    got = std::fread(head, 1, sizeof head, f);
  Sound s;
  s.buffers = buffers;
  bool ok = got > 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok && m.open) {
    ok = decode_bounded(f, st, s);
  } else if (ok) {
    // Without any mixer a file is accepted when it is of a kind decoded.
    ok = sound_kind(head, got) != SoundKind::Unknown;
  }
  std::fclose(f);
  if (!ok) return -1;
  int handle = m.next_handle;
  m.next_handle = m.next_handle == 0x7FFFFFFF ? kFirstHandle : m.next_handle + 1;
  m.sounds[handle] = std::move(s);
  return handle;
}

int StartSound(int handle, int play_type, int /*from_top*/) {
  sound_trace_start(handle, play_type == SOUND_PLAY_LOOP);
  Sound* s = find_sound(handle);
  if (!s) return -1;
  if (play_type != SOUND_PLAY_NORMAL && play_type != SOUND_PLAY_BACKGROUND && play_type != SOUND_PLAY_LOOP) {
    return -1;
  }
  if (!s->chunk) return 0;
  Mixer& m = mixer();
  prune_plays(*s, handle);
  int channel;
  if (static_cast<int>(s->plays.size()) >= s->buffers) {
    auto oldest = std::min_element(s->plays.begin(), s->plays.end(),
                                   [](const Play& a, const Play& b) { return a.serial < b.serial; });
    channel = oldest->channel;
    s->plays.erase(oldest);
    Mix_HaltChannel(channel);
  } else {
    channel = free_channel();
    if (channel < 0) return -1;
  }
  Mix_Volume(channel, platform_mixer_volume(s->volume));
  int loops = play_type == SOUND_PLAY_LOOP ? -1 : 0;
  if (Mix_PlayChannel(channel, s->chunk, loops) != channel) {
    m.channels[channel].handle = -1;
    return -1;
  }
  unsigned long long serial = m.next_serial++;
  m.channels[channel] = ChannelOwner{handle, serial};
  s->plays.push_back(Play{channel, serial});
  if (play_type == SOUND_PLAY_NORMAL) {
    // Real time even on the headless virtual clock: the mixer runs on it.
    // Bounded by the sound's length and a second, should the mixer stall.
    Uint32 limit = chunk_ms(s->chunk) + 1000;
    Uint32 start = SDL_GetTicks();
    while (channel_plays(*s, handle, channel) && SDL_GetTicks() - start < limit) SDL_Delay(1);
  }
  return 0;
}

int HaltSound(int handle) {
  sound_trace_stop(handle);
  Sound* s = find_sound(handle);
  if (!s) return -1;
  if (s->chunk) halt_plays(*s, handle);
  return 0;
}

int SetSoundHandleVolume(int handle, int volume) {
  sound_trace_volume(handle, volume);
  Sound* s = find_sound(handle);
  if (!s) return -1;
  s->volume = clamp_volume(volume);
  if (s->chunk) {
    prune_plays(*s, handle);
    for (const Play& p : s->plays) Mix_Volume(p.channel, platform_mixer_volume(s->volume));
  }
  return 0;
}

int IsSoundPlaying(int handle) {
  Sound* s = find_sound(handle);
  if (!s) return -1;
  if (!s->chunk) return 0;
  for (const Play& p : s->plays) {
    if (channel_plays(*s, handle, p.channel)) return 1;
  }
  return 0;
}
