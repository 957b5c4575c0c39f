// Text log files with a level, created by their first line, and the two
// installed logs (info and error) of the library.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "classlib/utils.h"

#define YELTWIN_PRINTF(f, a) __attribute__((format(printf, f, a)))

// Level 0 writes nothing; 1 and 2 write info and error lines; 3 also debug
// lines; any other value writes error lines only.
class CLogFile {
 public:
  CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;
  // Closes, and uninstalls the log where it is installed, so that later
  // writers through the module functions find no log.
  virtual ~CLogFile();

  // Keeps a copy of name; an open file stays in use. 0 (and no name) when the
  // copy cannot be made or name is null.
  int SetFileName(const char* name);
  void SetLevel(int32_t level) { Level = level; }
  int32_t GetLevel() const { return Level; }
  const char* GetFileName() const { return FileName; }
  int IsOpen() const { return File != nullptr; }

  // Closes the file, drops the name, level 0.
  void Close();
  // Creates (or empties) the named file. On failure the log is closed for good.
  int Open();

  void Write(const char* format, va_list args) YELTWIN_PRINTF(2, 0);
  void Print(const char* format, va_list args) YELTWIN_PRINTF(2, 0);
  void PrintError(const char* format, va_list args) YELTWIN_PRINTF(2, 0);
  void PrintDebug(const char* format, va_list args) YELTWIN_PRINTF(2, 0);

 private:
  char* FileName;
  FILE* File;
  int32_t Level;
};

// Install (or, with null, uninstall) the info and error logs; return 1.
int SetLogFile(CLogFile* log);
int SetErrorLogFile(CLogFile* log);

// Info line to the info log; error line ("[error] " first) to the error log;
// debug line to the info log. Nothing while no log is installed.
void PrintLog(const char* format, ...) YELTWIN_PRINTF(1, 2);
void PrintErrorLog(const char* format, ...) YELTWIN_PRINTF(1, 2);
void PrintDebugLog(const char* format, ...) YELTWIN_PRINTF(1, 2);
// Error line to the given log (nothing for null).
void WriteErrorToLog(CLogFile* log, const char* format, ...) YELTWIN_PRINTF(2, 3);
