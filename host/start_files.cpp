// The first file the start could not read or write, and the line that says so.
#include "host/start_files.h"

#include <cstring>

#include "platform/mbstring.h"

namespace {
struct noted_file {
  bool noted = false;
  std::string path, reason;
  start_file_use use = START_FILE_READ;
};
noted_file& noted() {
  static noted_file n;
  return n;
}
}  // namespace

void note_start_file_failure(const char* path, start_file_use use, int error, const char* reason) {
  noted_file& n = noted();
  if (n.noted || !path) return;
  n.noted = true;
  n.path = path;
  n.use = use;
  n.reason = reason ? reason : error ? std::strerror(error) : "";
}

const char* first_failed_start_file() { return noted().path.c_str(); }

void clear_start_file_failure() { noted() = noted_file(); }

std::string start_failure_line() {
  const noted_file& n = noted();
  if (!n.noted) return "yeltwin: the game could not start; nimb_core.log says why\n";
  // Paths are Shift-JIS bytes like every name the game uses.
  std::string line = std::string("yeltwin: cannot ") + (n.use == START_FILE_WRITE ? "write " : "read ") +
                     platform_cp932_to_utf8(n.path);
  if (!n.reason.empty()) line += " (" + n.reason + ")";
  line += n.use == START_FILE_WRITE ? "; start the game in a folder it may write to that holds resources/"
                                    : "; start the game in the folder that holds resources/";
  return line + ", or with scripts/play.sh\n";
}
