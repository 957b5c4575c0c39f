/*
 * Provides the title, stage set-up, stage, score-log and ending entry points as functions that log
 * their own name once and return 0 or nullptr. Only exec_stage_main does work, running empty
 * frames until the quit flag is set.
 */
#include "core/placeholders.h"

#include <set>
#include <string>

#include "host/corelog.h"
#include "host/endframe.h"

namespace {
void note_placeholder(const char* name) {
  static std::set<std::string> written;
  // A name called while the log is closed is not recorded, so it is still written on the first
  // call after the log opens.
  if (!core_log_is_open() || written.count(name)) return;
  written.insert(name);
  core_log("placeholder: %s\n", name);
}
}  // namespace

int32_t title_init() {
  note_placeholder("title_init");
  return 0;
}

section_spawn_table* stage_spawn_tables(int32_t) {
  note_placeholder("stage_spawn_tables");
  return nullptr;
}

int32_t prepare_stage_context(int32_t) {
  note_placeholder("prepare_stage_context");
  return 0;
}

int32_t exec_stage_intermission(int32_t, int32_t, int32_t) {
  note_placeholder("exec_stage_intermission");
  return 0;
}

int32_t exec_stage_opening(int32_t) {
  note_placeholder("exec_stage_opening");
  return 0;
}

int32_t exec_stage_main(int32_t) {
  note_placeholder("exec_stage_main");
  // Nothing in the loop sets quit, so it ends only if end_frame or code it reaches sets quit to 1.
  while (wa_score()->quit != 1) {
    wa_score()->frame_count += 1;
    wa_objects()->stage_count += 1;
    end_frame();
  }
  return 0;
}

int32_t open_score_log() {
  note_placeholder("open_score_log");
  return 0;
}
void close_score_log() { note_placeholder("close_score_log"); }

int32_t ending_finished;
int64_t clear_time = -1;

int32_t exec_ending() {
  note_placeholder("exec_ending");
  return 0;
}
