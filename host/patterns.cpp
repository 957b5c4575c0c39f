// Pattern sheets: cutting a sheet and its palette blocks into sprites, and
// the sheets of the transfer banks.
#include "host/patterns.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "classlib/dgcontrol.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/scene_pictures.h"
#include "platform/files.h"

namespace {

// Only the exact spelling given is cut, once, from the end; s is left as it was when it does not
// end with it.
bool cut_suffix(std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n || s.compare(s.size() - n, n, suffix) != 0) return false;
  s.resize(s.size() - n);
  return true;
}

// The sprite of one 16 x 16 cell, centred at (16, 16); -1 when it cannot be
// added.
int32_t add_pattern_sprite(CDGControlBody* dg, int32_t texture, int32_t k, int32_t r) {
  int32_t sprite = dg->AddSprite(nullptr, texture, nullptr);
  if (sprite < 0) return -1;
  // Rectangle corners are inclusive pixels: cell k = 2, r = 1 covers (32, 16) to (47, 31).
  dg->SetSpriteRect(sprite, 16 * k, 16 * r, 16 * k + 15, 16 * r + 15);
  dg->SetSpriteCenter(sprite, 16, 16);
  return sprite;
}

// The sprite of quarter `part` (0 top-left, 1 bottom-left, 2 top-right,
// 3 bottom-right) of a cell; its centre stays (0, 0).
int32_t add_quarter_sprite(CDGControlBody* dg, int32_t texture, int32_t k, int32_t r, int32_t part) {
  int32_t sprite = dg->AddSprite(nullptr, texture, nullptr);
  if (sprite < 0) return -1;
  // Parts 0 and 1 are the left half and parts 2 and 3 the right half. For example, k = 1, r = 0,
  // part 3 covers (24, 8) to (31, 15).
  int32_t left = 16 * k + (part >= 2 ? 8 : 0);
  int32_t top = 16 * r + (part & 1 ? 8 : 0);
  dg->SetSpriteRect(sprite, left, top, left + 7, top + 7);
  return sprite;
}

// A file that exists but cannot be opened for reading counts as absent here.
bool file_readable(const char* path) {
  FILE* f = plat_fopen(path, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// False, with a line, for a palette block outside 0 to 15.
bool pal_block_ok(int32_t palBlock) {
  if (palBlock >= 0 && palBlock < DEVS_PAL_BLOCKS) return true;
  core_log("[ERROR] palBlockに不正な値が指定されました。palBLock = %d\n", palBlock);
  return false;
}

}  // namespace

// The three spellings are cut in turn. So "sheet.bmp" with block 3 gives "sheet_03.bmp", and
// "sheet.png" gives "sheet.png_03.bmp". A name that would not fit in PAL_FILE_NAME_SIZE leaves out
// empty and returns false.
bool make_pal_block_path(char* out, const char* sheet_path, int32_t block) {
  out[0] = '\0';
  if (!sheet_path) return false;
  std::string base(sheet_path);
  cut_suffix(base, ".bmp");
  cut_suffix(base, ".BMP");
  cut_suffix(base, ".Bmp");
  int n = std::snprintf(out, PAL_FILE_NAME_SIZE, "%s_%02d.bmp", base.c_str(), (int)block);
  if (n < 0 || n >= PAL_FILE_NAME_SIZE) {
    out[0] = '\0';
    return false;
  }
  return true;
}

int32_t load_sp_pal(const char* path, int32_t palBlock) {
  if (!pal_block_ok(palBlock)) return -1;
  CDGControlBody* dg = CDGControlBody::GetInstance();
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  if (!dg || !dev) return -1;
  int32_t texture = add_scene_picture("load_sp_pal", path, PICTURE_FOR_SPRITES);
  if (texture < 0) return -1;
  // Integer division drops partial cells, so a sheet 100 pixels wide has 6 columns.
  const int32_t cols = dg->GetTextureWidth(texture) / 16;
  const int32_t rows = dg->GetTextureHeight(texture) / 16;
  // The block is marked present as soon as its picture is added, even when the sheet is too small
  // for one cell.
  dev->pal_block_present[palBlock] = 1;

  int32_t* patterns = dev->sp_pattern[palBlock];
  int32_t cut = 0;
  for (int32_t r = 0; r < rows && cut < DEVS_PATTERNS; ++r)
    for (int32_t k = 0; k < cols && cut < DEVS_PATTERNS; ++k, ++cut) {
      // A sheet narrower than 16 cells runs past the block's entries before
      // 256 cells are cut: those cells are not used.
      const int32_t index = 16 * r + k;
      if (index >= DEVS_PATTERNS) {
        cut = DEVS_PATTERNS;
        break;
      }
      // The cell at row r, column k always goes to entry 16 * r + k. A sheet 8 cells wide fills
      // entries 0 to 7 and 16 to 23, and entries 8 to 15 keep what they held. A sprite that cannot
      // be added stores -1.
      patterns[index] = add_pattern_sprite(dg, texture, k, r);
    }

  int32_t* quarters = dev->bg_pattern[palBlock];
  int32_t q = 0;
  // Quarters come from at most the first 4 rows, four per cell in part order, until 256 are cut. A
  // sheet 16 cells wide fills them exactly from its 4 rows.
  for (int32_t r = 0; r < rows && r < 4 && q < DEVS_PATTERNS; ++r)
    for (int32_t k = 0; k < cols && q < DEVS_PATTERNS; ++k)
      for (int32_t part = 0; part < 4 && q < DEVS_PATTERNS; ++part)
        quarters[q++] = add_quarter_sprite(dg, texture, k, r, part);
  return 0;
}

int32_t load_sp_allpal(const char* path) {
  // Block 0 comes from the path itself, and it is the only block whose failure fails the whole
  // call.
  if (load_sp_pal(path, 0) != 0) {
    core_log("[ERROR] load_sp_allpal : ファイル[%s]の読み込みに失敗しました。\n", path ? path : "");
    return -1;
  }
  char file[PAL_FILE_NAME_SIZE];
  for (int32_t n = 1; n < DEVS_PAL_BLOCKS; ++n) {
    // Blocks 1 to 15 come from the "_NN.bmp" variants, and a missing or failing one is only
    // logged. The logged name falls back to path when the variant name could not be built, since
    // out is emptied then.
    if (!make_pal_block_path(file, path, n) || load_sp_pal(file, n) != 0)
      core_log("[ERROR] load_sp_allpal : ファイル[%s]の読み込みに失敗しました。\n", file[0] ? file : path);
  }
  return 0;
}

int32_t load_transsp(const char* path, int32_t bank, int32_t palBlock, int32_t quarters) {
  if (bank < 0 || bank >= DEVS_TBG_BANKS) {
    core_log("[ERROR] load_transsp : bankに不正な値が指定されました。bank = %d\n", bank);
    return -1;
  }
  if (!pal_block_ok(palBlock)) return -1;
  CDGControlBody* dg = CDGControlBody::GetInstance();
  CDevsContextWin* dev = CDevsContextWin::GetInstance();
  if (!dg || !dev) return -1;
  int32_t texture = add_scene_picture("load_transsp", path, PICTURE_FOR_SPRITES);
  if (texture < 0) {
    core_log("[ERROR] load_transsp : PCG転送処理用のパターンデータの読み込みに失敗しました。[%s]\n", path ? path : "");
    return -1;
  }
  const int32_t cols = dg->GetTextureWidth(texture) / 16;
  const int32_t rows = dg->GetTextureHeight(texture) / 16;
  tbg_block& dest = dev->tbg_buff[bank][palBlock];
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t k = 0; k < cols; ++k) {
      // Unlike load_sp_pal, cells are numbered densely row by row: with 20 columns, row 1, column
      // 3 is pattern 23.
      const int32_t n = r * cols + k;
      // Running out of entries stops the call with -1, but the sprites already stored stay set.
      if (n >= DEVS_TBG_PATTERNS) {
        core_log("[ERROR] load_transsp : 転送用キャラクタデータのパターン数が最大値256を超えました。\n");
        return -1;
      }
      int32_t sprite = add_pattern_sprite(dg, texture, k, r);
      if (sprite < 0) {
        core_log("[ERROR] load_transsp : SPの登録に失敗しました。\n");
        return -1;
      }
      dest.pattern[n] = sprite;
      // When quarters is set, cell n also gets its four 8 x 8 parts at entries 4n to 4n + 3.
      if (quarters)
        for (int32_t part = 0; part < 4; ++part)
          dest.quarter[4 * n + part] = add_quarter_sprite(dg, texture, k, r, part);
    }
  return 0;
}

int32_t load_transsp_all(const char* path, int32_t bank, int32_t quarters) {
  // A failure of block 0 is returned as it is, and no other block is tried.
  int32_t result = load_transsp(path, bank, 0, quarters);
  if (result != 0) {
    core_log("[ERROR] load_transsp : ファイル[%s]の読み込み中にエラーが発生しました。\n", path ? path : "");
    return result;
  }
  char file[PAL_FILE_NAME_SIZE];
  for (int32_t n = 1; n < DEVS_PAL_BLOCKS; ++n) {
    const char* used = file;
    if (!make_pal_block_path(file, path, n)) {
      // A name that does not fit fails this block's variant.
      core_log("[ERROR] load_transsp_all : ファイル[%s]の読み込みに失敗しました。\n", path);
      continue;
    }
    // A variant that cannot be opened is replaced by the base sheet, so that block gets the same
    // picture as block 0. Only a failure to load even that is logged.
    if (!file_readable(file)) used = path;
    if (load_transsp(used, bank, n, quarters) != 0)
      core_log("[ERROR] load_transsp_all : ファイル[%s]の読み込みに失敗しました。\n", used);
  }
  return 0;
}
