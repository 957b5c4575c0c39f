// The core log: formatted lines, counted as the class library's logs are,
// and the messages written once a run.
#include "host/corelog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "classlib/logfile.h"
#include "host/start_files.h"

namespace {
// Counted as the info and error logs are: a text written 1000 times is
// written no more, and closing counts what was left out. Never destroyed, so
// that writers during shutdown find it.
CLogFile& core_file() {
  static CLogFile* file = new CLogFile;
  return *file;
}
int32_t g_once_flags[8];
}  // namespace

int32_t open_nimb_log() {
  close_nimb_log();
  for (int i = 0; i < 4; ++i) g_once_flags[i] = 0;
  CLogFile& file = core_file();
  file.SetLevel(LOG_LEVEL_INFO);
  errno = 0;
  if (!file.SetFileName(NIMB_CORE_LOG_NAME) || !file.Open()) {
    const int why = errno;
    file.Close();
    note_start_file_failure(NIMB_CORE_LOG_NAME, START_FILE_WRITE, why);
    std::printf("open_nimb_log : ファイルを開けませんでした。[%s]\n", NIMB_CORE_LOG_NAME);
    std::printf("nimb_logを開けませんでした。");
    std::fflush(stdout);
    return -1;
  }
  return 0;
}

void close_nimb_log() { core_file().Close(); }

int32_t core_log(const char* format, ...) {
  CLogFile& file = core_file();
  if (!file.IsOpen()) return 0;
  va_list ap;
  va_start(ap, format);
  file.Print(format, ap);  // flushed
  va_end(ap);
  return 0;
}

void core_log_once(int32_t number, const char* format, ...) {
  if (number < 0 || number > 7 || g_once_flags[number]) return;
  g_once_flags[number] = 1;
  CLogFile& file = core_file();
  if (!file.IsOpen()) return;
  va_list ap;
  va_start(ap, format);
  file.Write(format, ap);
  va_end(ap);
}

void core_log_reset_once_flags() {
  for (auto& f : g_once_flags) f = 0;
}
