// The resource settings files and the sound files they name.
#include "tools/res_config.h"

#include <cstdio>

#include "tools/audio.h"

namespace datagen {

namespace {

// One rate for synthesis, for every encoder and for the frequency column of each effect line.
constexpr int kRate = 22050;
const char* const kBgmDir = "resources/Win/bgm";
const char* const kSeDir = "resources/Win/se";

// The last field picks Opus over Vorbis when encoding; each name here is what the settings rows
// below refer to under DIR_BGM.
const Tune kTunes[] = {
    {"title.ogg", 112, 60, 1, false},  {"st1.ogg", 140, 62, 2, false},      {"st2.ogg", 132, 57, 3, false},
    {"st3.ogg", 150, 64, 4, false},    {"st4.ogg", 126, 59, 5, false},      {"st5.ogg", 144, 55, 6, false},
    {"st6.ogg", 160, 61, 7, false},    {"boss.ogg", 168, 52, 8, false},     {"boss6.opus", 176, 50, 9, true},
    {"intm.ogg", 96, 60, 10, false},   {"clear.ogg", 120, 67, 11, false},   {"section.ogg", 150, 65, 12, false},
    {"ending.opus", 90, 60, 13, true}, {"results.ogg", 100, 64, 14, false}, {"title_xvi.opus", 120, 62, 15, true},
};

// kind and seconds drive synth_effect; priority, wait and same_rule are written as they stand into
// the effect's settings line.
struct SeRule {
  const char* name;
  const char* file;  // own file, or "ref:..." to share another effect's sound
  int kind;
  double seconds;
  int priority, wait, same_rule;
};

// A smaller priority ranks higher; the wait (frames) keeps lower-ranked
// effects out; same_rule 1 keeps an equal-ranked effect from cutting in.
const SeRule kEffects[23] = {
    {"SE_CURSOR", "cursor.wav", 0, 0.08, 5, 4, 0},
    {"SE_BLADE", "blade.wav", 1, 0.15, 4, 6, 0},
    {"SE_DASH", "dash.wav", 2, 0.25, 3, 10, 1},
    {"SE_ITEM", "item.wav", 3, 0.25, 3, 8, 0},
    {"SE_ENEMY_DOWN", "enemy_down.wav", 4, 0.30, 3, 8, 0},
    {"SE_MAGIC", "magic.wav", 5, 0.40, 2, 20, 1},
    {"SE_ENEMY_DAMAGE", "enemy_damage.wav", 7, 0.08, 4, 4, 0},
    {"SE_ENEMY_SHOT", "enemy_shot.wav", 6, 0.12, 5, 4, 1},
    {"SE_CURSOR_OK", "cursor_ok.wav", 3, 0.20, 2, 10, 0},
    {"SE_CURSOR_NG", "cursor_ng.wav", 12, 0.20, 2, 10, 0},
    {"SE_JIKI_DOWN", "jiki_down.wav", 6, 0.90, 1, 60, 1},
    {"SE_JIKI_DAMAGE", "jiki_damage.wav", 15, 0.30, 2, 20, 1},
    {"SE_STAGE_CLEAR", "stage_clear.wav", 11, 1.50, 0, 90, 1},
    {"SE_SECTION_CLEAR", "section_clear.wav", 19, 1.00, 1, 60, 1},
    {"SE_DASH_HIT", "dash_hit.wav", 23, 0.12, 3, 6, 0},
    {"SE_BOMB", "bomb.wav", 10, 0.50, 1, 30, 1},
    {"SE_BOMB_EXP", "bomb_exp.wav", 4, 1.00, 1, 40, 1},
    {"SE_JUMP", "jump.wav", 2, 0.12, 5, 4, 0},
    {"SE_STEP_WATER", "ref:SE_STEP", 0, 0, 6, 4, 1},
    {"SE_FLOW_WATER", "flow_water.wav", 31, 0.60, 6, 16, 1},
    {"SE_ON_CHARGE", "charge.wav", 18, 0.35, 4, 10, 1},
    {"SE_BOMB_CHARGE", "bomb_charge.wav", 26, 0.40, 3, 12, 1},
    {"SE_STEP", "step.wav", 7, 0.06, 6, 4, 1},
};

// One music key prefix and its four values; SILENT is written where a slot has no tune.
struct Row {
  const char* key;  // BGM_..._ prefix
  const char* main;
  const char* boss;
  const char* intm;
  const char* clear;
};

}  // namespace

// Builds the settings text; xvi changes only the header note and the title's main tune, e.g. the
// title row gives BGM_TTL_MAIN = title_xvi.opus instead of title.ogg.
std::string resource_settings_text(bool xvi) {
  std::string s;
  char line[256];
  s += "# Yeltwin demo resource settings";
  s += xvi ? " (XVI mode)\n" : "\n";
  s += "# KEY = value  # comment\n\n";
  std::snprintf(line, sizeof line, "DIR_BGM = %s\nDIR_SE  = %s\n\n", kBgmDir, kSeDir);
  s += line;
  const Row rows[8] = {
      {"BGM_TTL_", xvi ? "title_xvi.opus" : "title.ogg", "SILENT", "SILENT", "SILENT"},
      {"BGM_ST1_", "st1.ogg", "boss.ogg", "intm.ogg", "clear.ogg"},
      {"BGM_ST2_", "st2.ogg", "boss.ogg", "intm.ogg", "clear.ogg"},
      {"BGM_ST3_", "st3.ogg", "boss.ogg", "intm.ogg", "clear.ogg"},
      {"BGM_ST4_", "st4.ogg", "boss.ogg", "intm.ogg", "clear.ogg"},
      {"BGM_ST5_", "st5.ogg", "boss.ogg", "intm.ogg", "clear.ogg"},
      {"BGM_ST6_", "st6.ogg", "boss6.opus", "intm.ogg", "clear.ogg"},
      {"BGM_ED_", "ending.opus", "SILENT", "results.ogg", "SILENT"},
  };
  // Four lines per row, MAIN, BOSS, INTM and CLEAR, each key padded so that the equals signs line
  // up.
  for (const Row& r : rows) {
    std::snprintf(line, sizeof line, "%sMAIN  = %s\n%sBOSS  = %s\n%sINTM  = %s\n%sCLEAR = %s\n", r.key, r.main, r.key,
                  r.boss, r.key, r.intm, r.key, r.clear);
    s += line;
  }
  s += "# Music changes when a section begins.\n";
  s += "BGM_ST3_SEC3 = section.ogg\n";
  s += "BGM_ST5_SEC5 = section.ogg\n";
  s += "BGM_ST5_SEC7 = SILENT\n\n";
  s += "# name = (file, priority, wait frames, same-priority rule, frequency)\n";
  // Example: SE_CURSOR becomes SE_CURSOR = (cursor.wav, 5, 4, 0, 22050); a shared effect keeps its
  // ref:SE_STEP text as the file.
  for (const SeRule& e : kEffects) {
    std::snprintf(line, sizeof line, "%s = (%s, %d, %d, %d, %d)\n", e.name, e.file, e.priority, e.wait, e.same_rule,
                  kRate);
    s += line;
  }
  return s;
}

// Writes both settings files, then every tune, then every effect that has its own file; a failure
// is remembered but never stops the rest.
bool write_sounds_and_settings(Output& out) {
  bool ok = out.write_text("resources/Win/RES.cnf", resource_settings_text(false));
  ok = out.write_text("resources/Win/RES_XVI.cnf", resource_settings_text(true)) && ok;
  // Pre-incremented before use, so the first tune gets the base value plus one and each later tune
  // the next number, in kTunes order.
  int serial = 0x59454C00;  // fixed Ogg serial numbers, one per file
  for (const Tune& t : kTunes) {
    std::vector<int16_t> pcm = synth_tune(t, kRate);
    std::vector<uint8_t> bytes = t.opus ? encode_opus(pcm, kRate, ++serial) : encode_vorbis(pcm, kRate, ++serial);
    // An empty result counts as an encoding failure: the tune is skipped and ok turns false.
    if (bytes.empty()) {
      std::fprintf(stderr, "yeltwin_datagen: cannot encode %s\n", t.name.c_str());
      ok = false;
      continue;
    }
    ok = out.write(std::string(kBgmDir) + "/" + t.name, bytes) && ok;
  }
  for (const SeRule& e : kEffects) {
    // A prefix test: entries whose file starts with ref: have no sound of their own to make.
    if (std::string(e.file).rfind("ref:", 0) == 0) continue;
    // The effect is rendered for e.seconds at kRate and stored as a WAV file under the effects
    // folder.
    ok = out.write(std::string(kSeDir) + "/" + e.file, encode_wav(synth_effect(e.kind, e.seconds, kRate), kRate)) && ok;
  }
  return ok;
}

}  // namespace datagen
