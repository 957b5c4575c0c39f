// The music test of the title's configuration page: stepping through the
// music table's playable entries, loading and playing the chosen file, and
// releasing it.
#include "core/scenes/music_test.h"

#include <cstdio>
#include <cstring>

#include "classlib/dshow.h"
#include "core/base/sound_rules.h"
#include "core/scenes/scene_input.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/resource_settings.h"
#include "records/records.h"

// These index resource_settings.bgm_file by scene row and music column.
int32_t sound_test_row;
int32_t sound_test_column;
int32_t sound_test_track = -1;

namespace {

enum { MUSIC_PATH_SIZE = 260 };

const char* music_entry(int32_t row, int32_t column) { return resource_settings.bgm_file[row][column]; }

// An entry is playable when it has a name and that name is not "SILENT".
bool playable(int32_t row, int32_t column) {
  const char* name = music_entry(row, column);
  return name && std::strcmp(name, "SILENT") != 0;
}

void resource_release_bgm_single(int32_t track) {
  CDShowControl* sound = CDShowControl::GetInstance();
  // If stopping fails, the track is not removed and stays loaded.
  if (sound->StopAllMedia() == 0) {
    core_log("resource_release_bgm_single : 再生停止に失敗しました。\n");
    return;
  }
  if (sound->RemoveMedia(track) == 0)
    core_log("resource_release_bgm_single : メディアのリリースに失敗しました。index=%d\n", track);
}

int32_t sound_test_step(int32_t depth, int32_t delta) {
  // Each call moves one entry, so the search visits at most 113 entries (depth 0 to 112) before it
  // gives up.
  if (depth > 112) return 0;
  int32_t row = sound_test_row, column = sound_test_column;
  sound_test_column += delta;
  // Columns wrap into the next or previous row, and rows wrap at both ends of the table.
  if (sound_test_column >= RESOURCE_BGM_COLUMNS) {
    sound_test_column = 0;
    if (++sound_test_row >= RESOURCE_SCENE_ROWS) sound_test_row = 0;
  } else if (sound_test_column < 0) {
    sound_test_column = RESOURCE_BGM_COLUMNS - 1;
    if (--sound_test_row < 0) sound_test_row = RESOURCE_SCENE_ROWS - 1;
  }
  if (playable(sound_test_row, sound_test_column)) return 1;
  if (sound_test_step(depth + 1, delta) == 1) return 1;
  // On failure each level puts back the position it started from, so the outermost call leaves the
  // selection where it was.
  sound_test_row = row;
  sound_test_column = column;
  return 0;
}

void release_test_track() {
  if (sound_test_track >= 0) {
    resource_release_bgm_single(sound_test_track);
    sound_test_track = -1;
  }
}

// The music folder joined with the entry's file name; false when there is no
// name or the two do not fit the buffer.
bool music_test_path(char* out, const char* file) {
  // With no folder set, the separator is still "/", giving a path of "/" plus the file name.
  const char* dir = resource_settings.DIR_BGM ? resource_settings.DIR_BGM : "";
  size_t n = std::strlen(dir);
  const char* sep = (n > 0 && (dir[n - 1] == '\\' || dir[n - 1] == '/')) ? "" : "/";
  if (!file) return false;
  int len = std::snprintf(out, MUSIC_PATH_SIZE, "%s%s%s", dir, sep, file);
  // A negative result or one that reached the buffer size means the path did not fit.
  return len >= 0 && len < MUSIC_PATH_SIZE;
}

void play_music_test_entry() {
  char path[MUSIC_PATH_SIZE] = "";
  bool ok = music_test_path(path, music_entry(sound_test_row, sound_test_column));
  // The music stops and the old track is released even when the path is bad, so a failed A still
  // silences the test.
  sound_stop_all_bgm();
  release_test_track();
  if (!ok) {
    core_log("config_move_sound : BGMリソースの読み込みに失敗しました。path=%s\n", path);
    return;
  }
  // The track loads at the device's BGM volume; a negative index means the load failed.
  sound_test_track = CDShowControl::GetInstance()->AddAudio(path, CDevsContextWin::GetInstance()->bgm_volume, 1);
  if (sound_test_track < 0) {
    core_log("config_move_sound : BGMリソースの読み込みに失敗しました。path=%s\n", path);
    sound_test_track = -1;
    return;
  }
  sound_play_bgm(sound_test_track);
}

}  // namespace

int32_t sound_test_next(int32_t depth) { return sound_test_step(depth, 1); }
int32_t sound_test_prev(int32_t depth) { return sound_test_step(depth, -1); }

int32_t config_move_sound() {
  input_state* in = wa_input();
  // The selection moves only in the first frame of a direction press, once per press.
  if (pressed_first_frame()) {
    if (in->direction == DIR_RIGHT && sound_test_next(0) == 0)
      core_log("config_move_sound : 次トラックの選択に失敗しました。\n");
    if (in->direction == DIR_LEFT && sound_test_prev(0) == 0)
      core_log("config_move_sound : 前トラックの選択に失敗しました。\n");
  }
  if (in->a_edge) {
    play_music_test_entry();
    if (sound_test_track < 0) return -1;
  }
  // B stops the music and releases the test track, leaving the selection in place.
  if (in->b_edge) {
    sound_stop_all_bgm();
    release_test_track();
  }
  return 0;
}

// Nothing is released here; music_test_close releases the track first.
void music_test_reset() {
  sound_test_row = sound_test_column = 0;
  sound_test_track = -1;
}

void music_test_close() {
  if (sound_test_track >= 0) {
    sound_stop_all_bgm();
    resource_release_bgm_single(sound_test_track);
  }
  music_test_reset();
}
