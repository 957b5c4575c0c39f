// The core log "nimb_core.log".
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

// Formatted line into the core log, flushed; nothing while it is closed. 0.
int32_t core_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Written only the first time `number` (0 to 7) is used in a run, without a
// flush. The flag is set even while the log is closed.
void core_log_once(int32_t number, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Test hook: clears every once-flag.
void core_log_reset_once_flags();
