// The game's sound rules: effect priority and wait, music tracks.
#pragma once
#include <cstdint>

// Sound-effect slots, bound to their names by the resource settings.
enum se_id {
  SE_CURSOR = 0,
  SE_BLADE = 1,
  SE_DASH = 2,
  SE_ITEM = 3,
  SE_ENEMY_DOWN = 4,
  SE_MAGIC = 5,
  SE_ENEMY_DAMAGE = 6,
  SE_ENEMY_SHOT = 7,
  SE_CURSOR_OK = 8,
  SE_CURSOR_NG = 9,
  SE_JIKI_DOWN = 10,
  SE_JIKI_DAMAGE = 11,
  SE_STAGE_CLEAR = 12,
  SE_SECTION_CLEAR = 13,
  SE_DASH_HIT = 14,
  SE_BOMB = 15,
  SE_BOMB_EXP = 16,
  SE_JUMP = 17,
  SE_STEP_WATER = 18,
  SE_FLOW_WATER = 19,
  SE_ON_CHARGE = 20,
  SE_BOMB_CHARGE = 21,
  SE_STEP = 22
};

// Music columns of sound_table::bgm_index.
enum { BGM_MAIN = 0, BGM_BOSS = 1, BGM_INTM = 2, BGM_CLEAR = 3, BGM_SEC0 = 4 };
enum { BGM_TRACK_NONE = 30000, BGM_TRACK_SILENT = 30001 };

void sound_play_se(int32_t slot);
// 0, or -1 on failure (logged).
int32_t sound_play_bgm(int32_t track);
// The stage's _CLEAR track, when the resource settings name one (n = stage - 1).
void sound_play_clear_bgm(int32_t n);
// Stops all music; a failure is logged with "[ERROR] BGMの再生停止に失敗しました。".
void sound_stop_all_bgm();
