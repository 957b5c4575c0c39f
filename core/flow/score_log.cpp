// The section bonuses and the play's score log: a "frame" row every 16
// frames, a "section_clear" row at each clear.
#include "core/flow/score_log.h"

#include <algorithm>
#include <cstdio>

#include "core/base/digits.h"
#include "host/cmdline.h"
#include "host/numbered_path.h"
#include "platform/files.h"
#include "records/records.h"

namespace {

// A "frame" row on the frames whose frame_count is a multiple of 16.
enum { SCORE_LOG_FRAME_MASK = 15 };

FILE* score_log_file = nullptr;

void write_row(const char* mes, int32_t time_bonus, int32_t hp_bonus) {
  if (!score_log_file) return;
  const score_status* sc = wa_score();
  const stage_context* ctx = wa_stage();
  const object_work* ow = wa_objects();
  std::fprintf(score_log_file, "%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", mes, sc->frame_count,
               ow->stage_count, ctx->stage, ctx->section, digits_value(sc->socre), digits_value(sc->point), sc->left,
               sc->hp, sc->mp, ow->combo_lv, digits_value(ow->timelimit), sc->lv_blade, sc->lv_magic, sc->lv_charge,
               sc->bomb_charge, time_bonus, hp_bonus);
  std::fflush(score_log_file);
}

}  // namespace

void section_clear_score() {
  object_work* ow = wa_objects();
  score_status* sc = wa_score();
  ow->time_bonus = digits_value(ow->timelimit) * 500;
  ow->hp_bonus = sc->left * 25000 + sc->hp * 5000;
  // The score stays at all nines rather than wrapping past them.
  const int64_t s = static_cast<int64_t>(digits_value(sc->socre)) + ow->hp_bonus + ow->time_bonus;
  digits_set(sc->socre, static_cast<int32_t>(std::clamp<int64_t>(s, 0, digits_max(sc->socre))));
  if (g_launch_options.score_log) write_row("section_clear", ow->time_bonus, ow->hp_bonus);
}

int32_t open_score_log() {
  close_score_log();
  static const char kFolder[] = "ScoreLog";
  char path[NUMBERED_PATH_SIZE];
  const int32_t found = make_numbered_path(path, kFolder, "score_log", "csv");
  if (found == NUMBERED_PATH_ALL_TAKEN) {
    std::printf("open_score_log : ファイルを開けませんでした。ファイル名に空きがありません。[%s]\n", kFolder);
    return -1;
  }
  if (found == NUMBERED_PATH_NO_FOLDER) _mkdir(kFolder);
  // A new file: a name taken since it was chosen is left alone.
  score_log_file = plat_fopen(path, "wtx");
  if (!score_log_file) {
    std::printf("open_score_log : ファイルを開けませんでした。[%s]\n", path);
    return -1;
  }
  std::fputs(
      "Mes,frame_count,stage_count,stage,section,socre,point,left,hp,mp,combo_lv,timelimit,lv_blade,"
      "lv_magic,lv_charge,bomb_charge,time_bonus,hp_bonus\n",
      score_log_file);
  std::fflush(score_log_file);
  return 0;
}

void close_score_log() {
  if (score_log_file) std::fclose(score_log_file);
  score_log_file = nullptr;
}

bool score_log_is_open() { return score_log_file != nullptr; }

void write_score_log_frame_row() {
  if (g_launch_options.score_log && (wa_score()->frame_count & SCORE_LOG_FRAME_MASK) == 0) write_row("frame", 0, 0);
}
