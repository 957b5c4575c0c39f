#include "classlib/logfile.h"

#include <cstring>
#include <new>

#include "platform/files.h"

namespace {
// Not owned. Constant-initialised, so they stay usable while static objects
// are destroyed.
CLogFile* g_info_log = nullptr;
CLogFile* g_error_log = nullptr;
}  // namespace

CLogFile::CLogFile() : FileName(nullptr), File(nullptr), Level(0) {}

CLogFile::~CLogFile() {
  Close();
  if (g_info_log == this) g_info_log = nullptr;
  if (g_error_log == this) g_error_log = nullptr;
}

int CLogFile::SetFileName(const char* name) {
  delete[] FileName;
  FileName = nullptr;
  if (name == nullptr) return 0;
  size_t n = std::strlen(name) + 1;
  FileName = new (std::nothrow) char[n];
  if (FileName == nullptr) return 0;
  std::memcpy(FileName, name, n);
  return 1;
}

void CLogFile::Close() {
  if (File != nullptr) {
    std::fclose(File);
    File = nullptr;
  }
  delete[] FileName;
  FileName = nullptr;
  Level = 0;
}

int CLogFile::Open() {
  if (FileName == nullptr) return 0;
  if (File != nullptr) {
    std::fclose(File);
    File = nullptr;
  }
  File = plat_fopen(FileName, "wt");
  if (File == nullptr) {
    Close();
    return 0;
  }
  return 1;
}

void CLogFile::Write(const char* format, va_list args) {
  if (format == nullptr) return;
  if (File == nullptr && !Open()) return;
  std::vfprintf(File, format, args);
}

void CLogFile::Print(const char* format, va_list args) {
  if (Level < 1 || Level > 3) return;
  Write(format, args);
  if (File != nullptr) std::fflush(File);
}

void CLogFile::PrintError(const char* format, va_list args) {
  if (Level == 0 || format == nullptr) return;
  if (File == nullptr && !Open()) return;
  std::fputs("[error] ", File);
  std::fflush(File);
  Write(format, args);
  std::fflush(File);
}

void CLogFile::PrintDebug(const char* format, va_list args) {
  if (Level != 3) return;
  Write(format, args);
  if (File != nullptr) std::fflush(File);
}

int SetLogFile(CLogFile* log) {
  g_info_log = log;
  return 1;
}

int SetErrorLogFile(CLogFile* log) {
  g_error_log = log;
  return 1;
}

void PrintLog(const char* format, ...) {
  if (g_info_log == nullptr) return;
  va_list args;
  va_start(args, format);
  g_info_log->Print(format, args);
  va_end(args);
}

void PrintErrorLog(const char* format, ...) {
  if (g_error_log == nullptr) return;
  va_list args;
  va_start(args, format);
  g_error_log->PrintError(format, args);
  va_end(args);
}

void PrintDebugLog(const char* format, ...) {
  if (g_info_log == nullptr) return;
  va_list args;
  va_start(args, format);
  g_info_log->PrintDebug(format, args);
  va_end(args);
}

void WriteErrorToLog(CLogFile* log, const char* format, ...) {
  if (log == nullptr) return;
  va_list args;
  va_start(args, format);
  log->PrintError(format, args);
  va_end(args);
}
