// What the mixer plays now, as the tests above the platform see it.
#pragma once
#include <SDL_mixer.h>

#include <vector>

namespace mixerprobe {

// Mixer volumes (0 to MIX_MAX_VOLUME) of the channels that play now.
inline std::vector<int> playing_volumes() {
  std::vector<int> volumes;
  const int channels = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < channels; ++ch) {
    if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
  }
  return volumes;
}

}  // namespace mixerprobe
