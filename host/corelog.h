// The core log "nimb_core.log" and numbered file names.
#pragma once
#include <cstdint>

#define NIMB_CORE_LOG_NAME "nimb_core.log"

// Opens the core log with mode "wt" (closing an open one first) and clears
// the once-flags 0 to 3. Its texts are counted as those of the info and
// error logs (CLogFile): past the limit a text is left out, and closing
// writes how many were. 0, or -1 when it cannot be opened (both messages
// then go to standard output).
int32_t open_nimb_log();
void close_nimb_log();
bool core_log_is_open();

// Formatted line into the core log, flushed; nothing while it is closed. 0.
int32_t core_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Written only the first time `number` (0 to 7) is used in a run, without a
// flush. The flag is set even while the log is closed.
void core_log_once(int32_t number, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Test hook: clears every once-flag.
void core_log_reset_once_flags();

// Results of make_numbered_path.
enum {
  NUMBERED_PATH_NO_FOLDER = 0,  // folder missing: out holds the 00000 name
  NUMBERED_PATH_OK = 1,
  NUMBERED_PATH_ALL_TAKEN = -1  // all 100000 names exist: out is empty, write nothing
};
enum { NUMBERED_PATH_SIZE = 260 };
// The first free name "%s/%s%05d.%s" (a name is taken when the file exists).
// out holds at least 260 bytes.
int32_t make_numbered_path(char* out, const char* folder, const char* stem, const char* extension);
