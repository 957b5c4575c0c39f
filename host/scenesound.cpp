// The scene loaders' sound side: each scene's music and effects loaded from
// the resource settings into the sound manager and sound_table.
#include "host/scenesound.h"

#include <cstring>

#include "classlib/dshow.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/resource_settings.h"
#include "platform/sound.h"
#include "records/records.h"

namespace {

void fill_se_slot(se_slot& slot, int32_t index, const se_definition& def) {
  slot.valid = 1;
  slot.index = index;
  slot.priority = def.priority;
  slot.wait = def.wait;
  slot.same_rule = def.same_rule;
}

// Why a sound was refused, when the reason is the total of all sounds (a
// missing or broken file has the sound manager's lines alone).
void log_past_total(const char* loader, const char* path) {
  if (!platform_sound_refused_for_total()) return;
  core_log("%s : 読み込んだ音と合わせて%uバイトを超えるため読み込みません。Path=%s\n", loader,
           unsigned(SOUND_MAX_TOTAL_BYTES), path);
}

}  // namespace

// Example: ("bgm", "a.wav") and ("bgm/", "a.wav") both give "bgm/a.wav".
CGStr make_resource_path(const char* folder, const char* file) {
  CGStr path(folder ? folder : "");
  if (!path.EndsWith("\\") && !path.EndsWith("/")) path.Append("/");
  path.Append(file);
  return path;
}

void load_bgms(int32_t row) {
  CDShowControl* snd = CDShowControl::GetInstance();
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  sound_table* st = wa_sound();
  // The old music is stopped and released before any column is read, so columns left unset here
  // keep nothing from the previous scene.
  snd->StopAllMedia();
  snd->ReleaseAllMedia();
  for (int32_t c = 0; c < BGM_COLUMNS; ++c) {
    // A row outside the table leaves every column unset, so each gets BGM_INDEX_NONE.
    const char* f = (row >= 0 && row < RESOURCE_SCENE_ROWS) ? resource_settings.bgm_file[row][c] : nullptr;
    if (!f) {
      st->bgm_index[c] = BGM_INDEX_NONE;
    } else if (std::strcmp(f, "SILENT") == 0) {
      st->bgm_index[c] = BGM_INDEX_SILENT;
    } else {
      CGStr path = make_resource_path(resource_settings.DIR_BGM, f);
      const char* p = path.GetBuffer() ? path.GetBuffer() : "";
      st->bgm_index[c] = snd->AddAudio(p, dev->bgm_volume, 1);
      if (st->bgm_index[c] < 0) {
        // Any negative result becomes -1, which cannot be confused with the two sentinels 30000
        // and 30001.
        st->bgm_index[c] = -1;
        log_past_total("load_bgms", p);
        core_log("load_bgms : BGMの読み込みに失敗しました。Path=%s\n", p);
      }
    }
  }
}

void load_ses() {
  CDShowControl* snd = CDShowControl::GetInstance();
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  sound_table* st = wa_sound();
  snd->ReleaseAllSE();
  // Zeroing clears valid in every slot, so ids with no file, or with a reference that fails, stay
  // invalid.
  std::memset(st->se, 0, sizeof st->se);
  for (int32_t id = 0; id < SE_COUNT; ++id) {
    const se_definition& def = resource_settings.se[id];
    // The first pass loads only real files, so that every "ref:" target already has its slot when
    // the second pass runs.
    if (!def.file || std::strncmp(def.file, "ref:", 4) == 0) continue;
    CGStr path = make_resource_path(resource_settings.DIR_SE, def.file);
    const char* p = path.GetBuffer() ? path.GetBuffer() : "";
    int32_t index = snd->AddSE(p, dev->se_volume, 0);
    if (index < 0) log_past_total("load_ses", p);
    // A failed load still marks the slot valid with index -1, so a reference to it resolves
    // silently to -1.
    fill_se_slot(st->se[id], index < 0 ? -1 : index, def);
  }
  for (int32_t id = 0; id < SE_COUNT; ++id) {
    const se_definition& def = resource_settings.se[id];
    if (!def.file || std::strncmp(def.file, "ref:", 4) != 0) continue;
    const char* name = def.file + 4;
    int32_t ref = get_se_id(name);
    if (ref < 0) {
      core_log("[ERROR] 不正な効果音名が指定されました。key=[%s]\n", name);
      continue;
    }
    // Slots are filled in id order, so a reference to another "ref:" entry resolves only when that
    // entry has a lower id.
    if (!st->se[ref].valid) {
      core_log("[ERROR] 参照先の効果音が設定されていません。参照先：%s\n", def.file);
      continue;
    }
    fill_se_slot(st->se[id], st->se[ref].index, def);
  }
  // Set even when some loads failed.
  st->se_loaded = 1;
}
