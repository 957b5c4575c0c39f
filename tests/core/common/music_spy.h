// Music that really plays: short looped WAV tracks in the sound manager, so
// a test can tell which music a stage started and whether it was stopped.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/dshow.h"
#include "host/resource_settings.h"
#include "tests/host/res_fixtures.h"

namespace stagetest {

// Empties the sound manager and loads n looped tracks, indices 0 to n - 1;
// false when a track cannot be loaded.
inline bool load_music_tracks(int n) {
  CDShowControl* sound = CDShowControl::GetInstance();
  sound->Release();
  if (!resfix::write_wav("track.wav")) return false;
  for (int i = 0; i < n; ++i)
    if (sound->AddAudio("track.wav", 255, 1) != i) return false;
  return true;
}

inline bool music_playing(int track) { return CDShowControl::GetInstance()->IsStop(track) == 0; }

// Names a music file in the resource settings, as a RES.cnf line would.
inline void name_music_file(int row, int column, const char* file) {
  std::free(resource_settings.bgm_file[row][column]);
  resource_settings.bgm_file[row][column] = strdup(file);
}

// Stops and drops every track and every named music file.
inline void release_music() {
  CDShowControl::GetInstance()->Release();
  free_resource_settings();
}

}  // namespace stagetest
