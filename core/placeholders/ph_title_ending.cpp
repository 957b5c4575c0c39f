// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/scenes/title.h"
#include "core/scenes/ending.h"

int32_t title_init() {
  note_placeholder("title_init");
  return 0;
}
int32_t exec_ending() {
  note_placeholder("exec_ending");
  return 0;
}
int32_t ending_finished;
int64_t clear_time = -1;
