/*
 * Logs each name at most once per run through a static set, skipping it while the log is closed.
 */
#include "core/placeholders/placeholder_log.h"

#include <set>
#include <string>

#include "host/corelog.h"

void note_placeholder(const char* name) {
  static std::set<std::string> written;
  if (!core_log_is_open() || written.count(name)) return;
  written.insert(name);
  core_log("placeholder: %s\n", name);
}
