// Writing the pictures of the data set: each sheet in its palette blocks
// (the sheet's own file is block 0; blocks 1 to 15 are tinted copies), each
// plane picture once.
#include "tools/picture_files.h"

#include <cstdio>
#include <string>

#include "tools/image.h"
#include "tools/pictures.h"

namespace datagen {

namespace {

// Writes base.bmp with the base palette and, when variants is set, fifteen more files with tinted
// palettes, e.g. block 7 gives base_07.bmp; ok stays false after any failure, while every file is
// still tried.
bool write_sheet(Output& out, const std::string& base, const Image& img, bool variants) {
  bool ok = out.write(base + ".bmp", encode_bmp(img, base_palette()));
  if (variants)
    for (int b = 1; b <= 15; ++b) {
      char suffix[24];
      std::snprintf(suffix, sizeof suffix, "_%02d.bmp", b);
      ok = out.write(base + suffix, encode_bmp(img, tinted_palette(b))) && ok;
    }
  return ok;
}

}  // namespace

bool write_pictures(Output& out) {
  const std::string root = "resources/Win/";
  bool ok = true;
  // Each call comes before && ok, so a failed file never skips the ones after it.
  ok = write_sheet(out, root + "title/SPBG_TTL", menu_definition(10, "TTL"), true) && ok;
  ok = write_sheet(out, root + "ed/SPBG_ED", menu_definition(12, "ED"), true) && ok;
  ok = write_sheet(out, root + "common/JIKI", jiki_sheet(), true) && ok;
  for (const StageLayout& s : kStages) {
    std::string n = std::to_string(s.number), dir = root + "st" + n + "/";
    ok = write_sheet(out, dir + "SPBG_ST" + n, stage_definition(s), true) && ok;
    // Stages 1 and 2 name their animation sheet BG_STn_T, the others SPBG_STn_ANIM; hues derive
    // from stage_hue, e.g. stage 3 has hue 7, so its boss sheet uses 11 and its enemy bank 9.
    std::string anim = s.number <= 2 ? "BG_ST" + n + "_T" : "SPBG_ST" + n + "_ANIM";
    ok = write_sheet(out, dir + anim, stage_anim(s.number), true) && ok;
    ok = write_sheet(out, dir + "BOSS" + n, boss_sheet(s.number, stage_hue(s.number) + 4), true) && ok;
    if (s.number == 3 || s.number == 5)
      ok = write_sheet(out, dir + "SPBG_EN" + n, enemy_bank(s.number, stage_hue(s.number) + 2), true) && ok;
    // Plane pictures are written once, without tinted copies.
    ok = write_sheet(out, dir + "TXT" + n + "_F", stage_text_plane(s), false) && ok;
  }
  // Graphic pages 0 to 3 become FRAME0_F to FRAME3_F under common.
  for (int p = 0; p < 4; ++p)
    ok = write_sheet(out, root + "common/FRAME" + std::to_string(p) + "_F", frame_picture(p), false) && ok;
  ok = write_sheet(out, root + "title/HELP_F", help_picture(), false) && ok;
  ok = write_sheet(out, root + "title/title0_F", title_picture(0), false) && ok;
  ok = write_sheet(out, root + "title/title1_F", title_picture(1), false) && ok;
  ok = write_sheet(out, root + "ed/ED_F", ending_picture(), false) && ok;
  ok = write_sheet(out, root + "ed/TRANS_F", transition_picture(), false) && ok;
  return ok;
}

}  // namespace datagen
