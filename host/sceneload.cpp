// The scene loaders: the title's, each stage's (one table row a stage) and
// the ending's, and the unload that releases a scene.
#include "host/sceneload.h"

#include <cstring>

#include "classlib/dgcontrol.h"
#include "classlib/dshow.h"
#include "classlib/screenmode.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/mapstore.h"
#include "host/patterns.h"
#include "host/scene_pictures.h"
#include "host/scenesound.h"
#include "records/records.h"
#include "records/stage_maps.h"

namespace {

// Each path literal is joined with this prefix at compile time.
#define RES_DIR "resources\\Win\\"

const char* const kJiki = RES_DIR "common\\JIKI.bmp";
const char* const kFrames[4] = {RES_DIR "common\\FRAME0_F.bmp", RES_DIR "common\\FRAME1_F.bmp",
                                RES_DIR "common\\FRAME2_F.bmp", RES_DIR "common\\FRAME3_F.bmp"};

// Picks the stage_context field that receives a transfer sheet's bank number, and the name used
// when that sheet fails.
enum bank_field { BANK_BG_ANIM, BANK_ENEMY, BANK_BOSS };

struct transfer_sheet {
  const char* path;  // null ends the list
  // Passed to load_transsp_all. In the table only the background animation sheets set it, so only
  // they get 8 x 8 quarters.
  int32_t quarters;
  bank_field field;
};

struct stage_resources {
  // The log prefix of the stage, also passed to add_scene_picture as its writer.
  const char* name;
  const char* definition;
  transfer_sheet banks[3];  // after JIKI, in bank order
  const char* mdt;
  const char* pwm;
  const char* text_plane;
};

// Row k is stage k + 1; load_stage reads it with number - 1 and does no range check.
const stage_resources kStages[STAGE_COUNT] = {
    {"resource_load_st1",
     RES_DIR "st1\\SPBG_ST1.bmp",
     {{RES_DIR "st1\\BG_ST1_T.bmp", 1, BANK_BG_ANIM},
      {RES_DIR "st1\\BOSS1.bmp", 0, BANK_BOSS},
      {nullptr, 0, BANK_BOSS}},
     RES_DIR "st1\\BG_ST1.mdt",
     RES_DIR "st1\\BG_ST1_PWM.pwm",
     RES_DIR "st1\\TXT1_F.bmp"},
    {"resource_load_st2",
     RES_DIR "st2\\SPBG_ST2.bmp",
     {{RES_DIR "st2\\BG_ST2_T.bmp", 1, BANK_BG_ANIM},
      {RES_DIR "st2\\BOSS2.bmp", 0, BANK_BOSS},
      {nullptr, 0, BANK_BOSS}},
     RES_DIR "st2\\BG_ST2.mdt",
     RES_DIR "st2\\BG_ST2_PWM.pwm",
     RES_DIR "st2\\TXT2_F.bmp"},
    {"resource_load_st3",
     RES_DIR "st3\\SPBG_ST3.bmp",
     {{RES_DIR "st3\\SPBG_ST3_ANIM.bmp", 1, BANK_BG_ANIM},
      {RES_DIR "st3\\SPBG_EN3.bmp", 0, BANK_ENEMY},
      {RES_DIR "st3\\BOSS3.bmp", 0, BANK_BOSS}},
     RES_DIR "st3\\BG_ST3.mdt",
     RES_DIR "st3\\BG_ST3_PWM.pwm",
     RES_DIR "st3\\TXT3_F.bmp"},
    {"resource_load_st4",
     RES_DIR "st4\\SPBG_ST4.bmp",
     {{RES_DIR "st4\\SPBG_ST4_ANIM.bmp", 1, BANK_BG_ANIM},
      {RES_DIR "st4\\BOSS4.bmp", 0, BANK_BOSS},
      {nullptr, 0, BANK_BOSS}},
     RES_DIR "st4\\BG_ST4.mdt",
     RES_DIR "st4\\BG_ST4_PWM.pwm",
     RES_DIR "st4\\TXT4_F.bmp"},
    {"resource_load_st5",
     RES_DIR "st5\\SPBG_ST5.bmp",
     {{RES_DIR "st5\\SPBG_ST5_ANIM.bmp", 1, BANK_BG_ANIM},
      {RES_DIR "st5\\SPBG_EN5.bmp", 0, BANK_ENEMY},
      {RES_DIR "st5\\BOSS5.bmp", 0, BANK_BOSS}},
     RES_DIR "st5\\BG_ST5.mdt",
     RES_DIR "st5\\BG_ST5_PWM.pwm",
     RES_DIR "st5\\TXT5_F.bmp"},
    {"resource_load_st6",
     RES_DIR "st6\\SPBG_ST6.bmp",
     {{RES_DIR "st6\\SPBG_ST6_ANIM.bmp", 1, BANK_BG_ANIM},
      {RES_DIR "st6\\BOSS6.bmp", 0, BANK_BOSS},
      {nullptr, 0, BANK_BOSS}},
     RES_DIR "st6\\BG_ST6.mdt",
     RES_DIR "st6\\BG_ST6_PWM.pwm",
     RES_DIR "st6\\TXT6_F.bmp"},
};

DGRect window_viewport() {
  CGScreenMode* sm = CGScreenMode::GetInstance();
  int32_t w = sm ? sm->GetWidth() : 768;
  int32_t h = sm ? sm->GetHeight() : 512;
  // An inclusive rectangle: a 768 x 512 screen gives {0, 0, 767, 511}. Without a screen mode the
  // size falls back to 768 x 512.
  return DGRect{0, 0, w - 1, h - 1};
}

// Registers a set of plane pictures: all textures first, then all graphics,
// then all viewports, each group tested only once it is complete. 0, or the
// step that failed (1 texture, 2 graphic, 3 viewport); graphics[] holds the
// indices. `loader` names a picture past the scene's total.
int32_t add_planes(const char* loader, const char* const* paths, int32_t count, int32_t* graphics) {
  CDGControlBody* dg = CDGControlBody::GetInstance();
  if (!dg) return 1;
  // Holds at most 4 textures, so count must stay at or below 4. The callers pass 1, 2 or 4.
  int32_t textures[4];
  bool ok = true;
  for (int32_t i = 0; i < count; ++i) {
    // The assignment runs before the && test, so every picture is tried even after one fails.
    // Textures that did load are not released here; resource_unload releases them all.
    textures[i] = add_scene_picture(loader, paths[i], PICTURE_FOR_GRAPHICS);
    ok = ok && textures[i] >= 0;
  }
  if (!ok) return 1;
  for (int32_t i = 0; i < count; ++i) {
    graphics[i] = dg->AddGraphic(nullptr, textures[i], nullptr);
    ok = ok && graphics[i] >= 0;
  }
  if (!ok) return 2;
  DGRect view = window_viewport();
  // The call comes before "&& ok", so every graphic gets its viewport even after one of them
  // fails.
  for (int32_t i = 0; i < count; ++i) ok = (dg->SetGraphicRect(graphics[i], view) != 0) && ok;
  return ok ? 0 : 3;
}

// The plane failure lines: "TXT"/"GRP" with the step's text.
void log_plane_failure(const char* name, const char* plane, int32_t step) {
  static const char* const kStep[4] = {"", "の読み込みに失敗しました。", "の登録に失敗しました。",
                                       "のビューポート設定に失敗しました。"};
  // Callers pass step 1 to 3 only; entry 0 is never used.
  core_log("[ERROR] %s : %s%s\n", name, plane, kStep[step]);
}

// The clearing step that opens every loader: block 0 present, the pattern
// tables, graphic pages, text plane, tbg_count and tbg_buff 0.
void clear_scene_tables() {
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  std::memset(dev->pal_block_present, 0, sizeof dev->pal_block_present);
  // Block 0 is always present, so the renderer's palette_block, which falls back to block 0 for an
  // absent block, always finds a table.
  dev->pal_block_present[0] = 1;
  std::memset(dev->sp_pattern, 0, sizeof dev->sp_pattern);
  std::memset(dev->bg_pattern, 0, sizeof dev->bg_pattern);
  std::memset(dev->grp_graphic, 0, sizeof dev->grp_graphic);
  // The text plane too, so that no index of a released scene survives.
  dev->txt_graphic = 0;
  dev->tbg_count = 0;
  std::memset(static_cast<void*>(dev->tbg_buff), 0, sizeof dev->tbg_buff);
}

int32_t load_stage(int32_t number) {
  const stage_resources& s = kStages[number - 1];
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  stage_context* sc = wa_stage();
  video_regs* vr = wa_video();

  clear_scene_tables();
  // Adds page 0 to the enabled layers without clearing the other bits.
  vr->enable_reg |= LAYER_PAGE0;
  vr->grp_scroll[0].x = 0;
  vr->grp_scroll[0].y = 256;
  if (load_sp_allpal(s.definition) != 0) {
    core_log("[ERROR] %s : SP/BG定義の画像読み込みに失敗しました。\n", s.name);
    return -1;
  }
  // The JIKI sheet always goes to bank 0, without quarters.
  if (load_transsp_all(kJiki, 0, 0) != 0) {
    core_log("[ERROR] %s : パターン書き換え用のキャラクタ画像読み込みに失敗しました。\n", s.name);
    return -1;
  }
  sc->jiki_bank = 0;
  for (const transfer_sheet& t : s.banks) {
    if (!t.path) break;
    dev->tbg_count += 1;
    // The count is raised before each load, so the table's sheets take banks 1, 2, 3 in order.
    // Stage 3 gets animation bank 1, enemy bank 2 and boss bank 3; stage 1 gets animation bank 1
    // and boss bank 2.
    int32_t bank = dev->tbg_count;
    if (load_transsp_all(t.path, bank, t.quarters) != 0) {
      static const char* const kWhat[3] = {"BGパターン", "敵パターン", "ボスパターン"};
      core_log("[ERROR] %s : %s書き換え用のキャラクタ画像読み込みに失敗しました。\n", s.name, kWhat[t.field]);
      return -1;
    }
    if (t.field == BANK_BG_ANIM) sc->bg_anim_bank = bank;
    if (t.field == BANK_ENEMY) sc->enemy_bank = bank;
    if (t.field == BANK_BOSS) sc->boss_bank = bank;
  }
  // With this increment, tbg_count equals the number of banks in use, JIKI's included: 4 for stage
  // 3 and 3 for stage 1.
  dev->tbg_count += 1;
  if (load_bgmap(s.mdt, s.pwm, stage_map_sizes[number - 1].width, stage_map_sizes[number - 1].height) != 0) {
    core_log("[ERROR] %s : BGマップの読み込みに失敗しました。\n", s.name);
    return -1;
  }
  int32_t graphic[4];
  // The single text plane path is passed as a one-element array.
  int32_t step = add_planes(s.name, &s.text_plane, 1, graphic);
  if (step != 0) {
    log_plane_failure(s.name, "TXT", step);
    return -1;
  }
  dev->txt_graphic = graphic[0];
  // These four are set to -1 only once the text plane has loaded. An earlier failure leaves them
  // as they were.
  sc->pal_slot = sc->pal_stage = sc->pal_shop = sc->pal_intermission = -1;
  step = add_planes(s.name, kFrames, 4, graphic);
  if (step != 0) {
    log_plane_failure(s.name, "GRP", step);
    return -1;
  }
  // The four frame pictures go to pages 0 to 3 in order.
  for (int32_t i = 0; i < 4; ++i) dev->grp_graphic[i] = graphic[i];
  // The music row is the stage number, matching rows 1 to 6 of set_bgm_setting.
  load_bgms(number);
  load_ses();
  return 0;
}

}  // namespace

int32_t resource_load_title() {
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  clear_scene_tables();
  // Every shown sprite entry is moved to 0, 0 before the title loads.
  for (int32_t i = 0; i < SPRITES_SHOWN; ++i) {
    wa_video()->sprite_table[i].x = 0;
    wa_video()->sprite_table[i].y = 0;
  }
  if (load_sp_allpal(RES_DIR "title\\SPBG_TTL.bmp") != 0) {
    core_log("resource_load_st1 : SP/BG定義の画像読み込みに失敗しました。\n");
    return -1;
  }
  static const char* const kPages[2] = {RES_DIR "title\\title0_F.bmp", RES_DIR "title\\title1_F.bmp"};
  int32_t graphic[2];
  int32_t step = add_planes("resource_load_title", kPages, 2, graphic);
  if (step != 0) {
    log_plane_failure("resource_load_title", "GRP", step);
    return -1;
  }
  // Only two pictures fill the four pages: pages 0 and 1 show the first, pages 2 and 3 the second.
  dev->grp_graphic[0] = dev->grp_graphic[1] = graphic[0];
  dev->grp_graphic[2] = dev->grp_graphic[3] = graphic[1];
  static const char* const kHelp = RES_DIR "title\\HELP_F.bmp";
  step = add_planes("resource_load_title", &kHelp, 1, graphic);
  if (step != 0) {
    log_plane_failure("resource_load_title", "TXT", step);
    return -1;
  }
  dev->txt_graphic = graphic[0];
  // Row 0 is the title's music row ("BGM_TTL_").
  load_bgms(0);
  load_ses();
  return 0;
}

int32_t resource_load_ending() {
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  clear_scene_tables();
  if (load_sp_allpal(RES_DIR "ed\\SPBG_ED.bmp") != 0) {
    core_log("[ERROR] resource_load_ed : SP/BG定義の画像読み込みに失敗しました。\n");
    return -1;
  }
  int32_t graphic[1];
  static const char* const kText = RES_DIR "ed\\ED_F.bmp";
  int32_t step = add_planes("resource_load_ending", &kText, 1, graphic);
  if (step != 0) {
    log_plane_failure("resource_load_ending", "TXT", step);
    return -1;
  }
  dev->txt_graphic = graphic[0];
  static const char* const kTrans = RES_DIR "ed\\TRANS_F.bmp";
  step = add_planes("resource_load_ending", &kTrans, 1, graphic);
  if (step != 0) {
    log_plane_failure("resource_load_ending", "GRP", step);
    return -1;
  }
  dev->grp_graphic[0] = graphic[0];
  // Row 7 is the ending's music row ("BGM_ED_"). The ending loads no transfer banks, so tbg_count
  // stays 0.
  load_bgms(7);
  load_ses();
  return 0;
}

int32_t resource_load_st1() { return load_stage(1); }
int32_t resource_load_st2() { return load_stage(2); }
int32_t resource_load_st3() { return load_stage(3); }
int32_t resource_load_st4() { return load_stage(4); }
int32_t resource_load_st5() { return load_stage(5); }
int32_t resource_load_st6() { return load_stage(6); }

int32_t resource_unload() {
  CDShowControl* snd = CDShowControl::GetInstance();
  // All media and effects are stopped before they are released.
  snd->StopAllMedia();
  snd->StopAllSE();
  snd->ReleaseAllMedia();
  snd->ReleaseAllSE();
  std::memset(wa_sound(), 0, sizeof(sound_table));
  CDGControlBody* dg = CDGControlBody::GetInstance();
  if (dg) dg->ReleaseAllTextures();
  // Tables are cleared after the textures are released, so the context keeps no index of a
  // released texture.
  clear_scene_tables();
  return 0;
}
