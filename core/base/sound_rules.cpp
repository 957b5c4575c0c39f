// The sound rules: a sound effect by its priority and wait, a music track
// by number or by the scene's named tracks.
#include "core/base/sound_rules.h"

#include "classlib/dshow.h"
#include "host/corelog.h"
#include "host/resource_settings.h"
#include "records/records.h"

// Effects with a bad slot number, an invalid slot, or sound switched off are ignored. While
// se_wait is non-zero, a same_rule effect of the current priority is dropped. Outside xvi_mode, an
// effect with a larger priority number is dropped too. For example, with priority 2 running,
// priority 3 is skipped but priority 1 plays. A played effect takes over its own priority and
// wait.
void sound_play_se(int32_t slot) {
  sound_table* st = wa_sound();
  if (wa_settings()->no_sound == 1 || slot < 0 || slot >= SE_COUNT) return;
  const se_slot& se = st->se[slot];
  if (!se.valid) return;
  if (se.same_rule == 1 && se.priority == st->se_priority && st->se_wait != 0) return;
  if (!wa_settings()->xvi_mode && st->se_wait != 0 && se.priority > st->se_priority) return;
  CDShowControl::GetInstance()->PlaySE(se.index);
  st->se_priority = se.priority;
  st->se_wait = se.wait;
}

int32_t sound_play_bgm(int32_t track) {
  if (track < 0) {
    core_log("[ERROR] トラック番号に負の値が指定されました。track = %d\n", track);
    return -1;
  }
  // The two reserved track numbers are handled before PlayMedia. NONE leaves the current music
  // alone, and SILENT stops all media.
  if (track == BGM_TRACK_NONE) return 0;
  if (track == BGM_TRACK_SILENT) {
    if (!CDShowControl::GetInstance()->StopAllMedia()) {
      core_log("[ERROR] sound_play_bgm : SILENTによる停止処理に失敗しました。\n");
      return -1;
    }
    return 0;
  }
  if (!CDShowControl::GetInstance()->PlayMedia(track)) {
    core_log("[ERROR] BGMの再生に失敗しました。track = %d\n", track);
    return -1;
  }
  return 0;
}

void sound_stop_all_bgm() {
  if (!CDShowControl::GetInstance()->StopAllMedia()) core_log("[ERROR] BGMの再生停止に失敗しました。\n");
}

void sound_play_clear_bgm(int32_t n) {
  // Row = n + 1, so stage 1 (n = 0) checks row 1. The row picks the settings entry, but the track
  // played is always bgm_index[BGM_CLEAR], started after the current music stops.
  int32_t row = n + 1;
  if (row < 1 || row > 6 || !resource_settings.bgm_file[row][BGM_CLEAR]) return;
  sound_stop_all_bgm();
  sound_play_bgm(wa_sound()->bgm_index[BGM_CLEAR]);
}
