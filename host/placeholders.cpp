#include "host/placeholders.h"

#include <set>
#include <string>

#include "core/records.h"
#include "host/corelog.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {
// Writes "placeholder: <name>" to the core log the first time; a name used
// while the core log is closed is written when it is next called with the
// log open.
[[maybe_unused]] void note_placeholder(const char* name) {
  static std::set<std::string> written;
  if (!core_log_is_open() || written.count(name)) return;
  written.insert(name);
  core_log("placeholder: %s\n", name);
}

}  // namespace


