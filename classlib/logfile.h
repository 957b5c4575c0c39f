// Text log files with a level, created by their first line, and the two
// installed logs (info and error) of the library.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "classlib/utils.h"

#define YELTWIN_PRINTF(f, a) __attribute__((format(printf, f, a)))

// How often each distinct text has been written to one log. A text written
// kLimit times is written no more. After kDistinct distinct texts, every new
// text shares one count with the same limit with the other new texts of its
// format (its writer; for a "%s" line, the text), so that a writer that
// floods the table leaves room for the first lines of every later one; after
// kFormats such formats, the new texts of any further format share one last
// count. The tables stay small and the log bounded whatever its callers write.
class CLogRepeatCounter {
 public:
  static constexpr uint32_t kLimit = 1000;
  static constexpr int32_t kDistinct = 1024;
  static constexpr int32_t kFormats = 256;

  enum Verdict {
    kWrite,          // below the limit: write it
    kFirstRepeat,    // this text reached the limit just now
    kFirstOfFormat,  // the shared count of its format's new texts reached it just now
    kFirstOfMany,    // the last shared count reached it just now
    kLeftOut         // already past the limit
  };

  CLogRepeatCounter();
  CLogRepeatCounter(const CLogRepeatCounter&) = delete;
  CLogRepeatCounter& operator=(const CLogRepeatCounter&) = delete;
  ~CLogRepeatCounter();

  // Counts one more copy of the text, written by the given format (of
  // format_length bytes); kind keeps texts of different line kinds (info,
  // error) apart.
  Verdict Count(int kind, const char* format, size_t format_length, const char* text, size_t length);
  // Copies left out since the last Reset.
  uint64_t LeftOut() const { return LeftOutCount; }
  void Reset();

 private:
  struct Slot {
    uint64_t Hash;  // 0: free
    uint32_t Length;
    uint32_t Copies;
  };
  // The count of the key in a table of 2 * most slots, added while fewer
  // than most are used; null when it is not there and cannot be added.
  static uint32_t* Find(Slot* slots, int32_t most, int32_t* used, int kind, const char* key, size_t length);
  Slot* Slots;  // kDistinct * 2 text slots, then kFormats * 2 format slots, made on the first text
  int32_t Used;
  int32_t FormatsUsed;
  uint32_t SharedCopies;
  uint64_t LeftOutCount;
};

// The levels of a log: off writes nothing; info writes info and error lines
// (2 writes the same); debug also debug lines; any other value writes error
// lines only.
enum : int32_t { LOG_LEVEL_OFF = 0, LOG_LEVEL_INFO = 1, LOG_LEVEL_DEBUG = 3 };

// A log writes its lines as its level says (above). Info and error lines are
// counted (CLogRepeatCounter): past the limit a line is left out, one error
// line names it when that starts, and Close writes how many were left out.
// Debug lines, a per-frame trace asked for by level 3, are not counted.
// What is counted is a whole line, the text up to its line feed, however
// many writes it took: a text without a line feed waits for the rest of its
// line, which is then written whole or not at all; it is counted as the
// kind and writer of its first piece. A line longer than kLongestLine bytes
// is counted in parts of about that size; a text left waiting is written
// when the log closes.
class CLogFile {
 public:
  static constexpr size_t kLongestLine = 65536;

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

  // Writes the count of left-out lines when there is one, closes the file,
  // drops the name, level 0.
  void Close();
  // Creates (or empties) the named file and starts the counts anew. On
  // failure the log is closed for good.
  int Open();

  void Write(const char* format, va_list args) YELTWIN_PRINTF(2, 0);
  void Print(const char* format, va_list args) YELTWIN_PRINTF(2, 0);
  void PrintError(const char* format, va_list args) YELTWIN_PRINTF(2, 0);
  void PrintDebug(const char* format, va_list args) YELTWIN_PRINTF(2, 0);

 private:
  // Formats the text, puts prefix before it and hands it on line by line;
  // counted says whether its lines take part in the count.
  void Emit(const char* prefix, bool counted, const char* format, va_list args) YELTWIN_PRINTF(4, 0);
  // One whole line, prefix then text: counted (by its kind, error when it
  // has a prefix, and its writer, which is the text itself when null) and
  // written, or left out.
  void EmitLine(const char* prefix, const char* text, size_t length, bool counted, const char* writer);
  // Keeps a piece without its line feed for the rest of its line; false
  // when it cannot be kept (no memory, or the line grew past kLongestLine).
  bool Hold(const char* prefix, const char* text, size_t length, bool counted, const char* writer);
  // The line waiting in Held, as it stands.
  void EmitHeld();
  void DropHeld();
  void WriteText(const char* prefix, const char* text, size_t length);
  void WriteNote(const char* format, ...) YELTWIN_PRINTF(2, 3);

  char* FileName;
  FILE* File;
  int32_t Level;
  CLogRepeatCounter Repeats;
  // The start of a line still without its line feed: its bytes (the first
  // piece's prefix left out, later pieces' prefixes kept), and the first
  // piece's prefix, count and writer (an owned copy of its format, or null
  // for a line whose writer is its text).
  char* Held;
  size_t HeldLength;
  size_t HeldCapacity;
  bool HeldActive;
  const char* HeldPrefix;
  bool HeldCounted;
  char* HeldWriter;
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
