// Text log files: creation by the first line, levels, the count of
// repeated lines, and the two installed logs.
#include "classlib/logfile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/files.h"

namespace {
// Not owned. Constant-initialised, so they stay usable while static objects
// are destroyed.
CLogFile* g_info_log = nullptr;
// Both start null, so the module print functions do nothing until SetLogFile or SetErrorLogFile
// installs a log.
CLogFile* g_error_log = nullptr;

// Printf formats of the notes that WriteNote writes; each %.*s takes its length from ShownLength.
const char kRepeatNote[] = "CLogFile::Write : 同じ行が%u回書かれたため、これ以降は書きません。[%.*s]\n";
const char kFormatNote[] =
    "CLogFile::Write : 行の種類が%d種類を超えたため、この書式の新しい行はこれ以降書きません。[%.*s]\n";
const char kManyNote[] = "CLogFile::Write : 行の種類が%d種類を超えたため、これ以降の新しい行は書きません。\n";
const char kLeftOutNote[] = "CLogFile::Close : 書かなかった行は合わせて%llu行です。\n";

// 64-bit hash of the kind and the bytes, never 0.
uint64_t HashText(int kind, const char* text, size_t length) {
  const uint64_t k = 0x9E3779B97F4A7C15ull;
  // Length and kind are mixed in before any byte, so the same bytes written as an info line and as
  // an error line hash apart.
  uint64_t h = (uint64_t(length) << 8 | uint64_t(kind & 255)) * k;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, text + i, 8);
    h = (h ^ w) * k;
    h = (h << 31) | (h >> 33);
  }
  uint64_t tail = 0;
  // The last length % 8 bytes are packed into one word, first byte most significant.
  for (size_t j = i; j < length; ++j) tail = tail << 8 | uint8_t(text[j]);
  h = (h ^ tail) * k;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  // 0 marks a free slot in CLogRepeatCounter, so a hash of 0 is moved to 1.
  return h == 0 ? 1 : h;
}

// The length of a text as a note shows it: without its line feed.
int ShownLength(const char* text, size_t length) {
  if (length > 0 && text[length - 1] == '\n') --length;
  // Capped at INT_MAX because a %.*s precision is an int.
  return length > INT_MAX ? INT_MAX : int(length);
}

// A formatted text: the format itself when it converts nothing, the one
// argument of "%s", else printed into a buffer.
class FormattedText {
 public:
  FormattedText(const char* format, va_list args) YELTWIN_PRINTF(2, 0) {
    // A lone "%s" with a non-null argument points at that argument, and a format without any '%'
    // points at the format itself; neither copies. A null argument falls through to vsnprintf.
    if (format[0] == '%' && format[1] == 's' && format[2] == '\0') {
      va_list copy;
      va_copy(copy, args);
      const char* arg = va_arg(copy, const char*);
      va_end(copy);
      if (arg != nullptr) {
        Set(arg, std::strlen(arg));
        return;
      }
    } else if (std::strchr(format, '%') == nullptr) {
      Set(format, std::strlen(format));
      return;
    }
    va_list copy;
    va_copy(copy, args);
    // The copy leaves args unread for the second vsnprintf into the heap buffer.
    int n = std::vsnprintf(Local, sizeof Local, format, copy);
    va_end(copy);
    // On an encoding error the text stays null with length 0.
    if (n < 0) return;
    if (size_t(n) < sizeof Local) {
      Set(Local, size_t(n));
      return;
    }
    Heap.reset(new (std::nothrow) char[size_t(n) + 1]);
    if (Heap == nullptr) {
      // Without a heap buffer the text is the first 511 bytes vsnprintf already wrote to Local.
      Set(Local, sizeof Local - 1);
      return;
    }
    std::vsnprintf(Heap.get(), size_t(n) + 1, format, args);
    Set(Heap.get(), size_t(n));
  }
  // Points into Local, Heap, the format or the argument, so it is valid only while this object and
  // those strings live.
  const char* Text() const { return TextStart; }
  size_t Length() const { return TextLength; }

 private:
  void Set(const char* text, size_t length) {
    TextStart = text;
    TextLength = length;
  }
  char Local[512];
  std::unique_ptr<char[]> Heap;
  const char* TextStart = nullptr;
  size_t TextLength = 0;
};
}  // namespace

CLogRepeatCounter::CLogRepeatCounter() : Slots(nullptr), Used(0), FormatsUsed(0), SharedCopies(0), LeftOutCount(0) {}

CLogRepeatCounter::~CLogRepeatCounter() { delete[] Slots; }

void CLogRepeatCounter::Reset() {
  delete[] Slots;
  Slots = nullptr;
  Used = 0;
  FormatsUsed = 0;
  SharedCopies = 0;
  LeftOutCount = 0;
}

uint32_t* CLogRepeatCounter::Find(Slot* slots, int32_t most, int32_t* used, int kind, const char* key, size_t length) {
  // most is 1024 or 256, so count is a power of two and & (count - 1) wraps the probe index.
  const uint32_t count = 2 * uint32_t(most);  // a power of two
  const uint64_t hash = HashText(kind, key, length);
  const uint32_t length32 = length > UINT32_MAX ? UINT32_MAX : uint32_t(length);
  // Linear probing from the hash's low bits; a key is recognised by its hash and saturated length
  // alone, its bytes are not compared.
  for (uint32_t i = uint32_t(hash) & (count - 1);; i = (i + 1) & (count - 1)) {
    Slot& slot = slots[i];
    if (slot.Hash == hash && slot.Length == length32) return &slot.Copies;
    if (slot.Hash == 0) {
      // Half the slots stay free, so every search ends.
      if (*used >= most) return nullptr;
      slot = Slot{hash, length32, 0};
      ++*used;
      return &slot.Copies;
    }
  }
}

CLogRepeatCounter::Verdict CLogRepeatCounter::Count(int kind, const char* format, size_t format_length,
                                                    const char* text, size_t length) {
  // One zeroed allocation of 2 * (1024 + 256) = 2560 slots; if it fails, every text falls to the
  // shared count.
  if (Slots == nullptr) Slots = new (std::nothrow) Slot[2 * (kDistinct + kFormats)]();
  uint32_t* copies = nullptr;
  Verdict reached = kFirstRepeat;
  if (Slots != nullptr) {
    copies = Find(Slots, kDistinct, &Used, kind, text, length);
    // Only a text the full text table cannot take is looked up by its format, in the table after
    // the first 2 * kDistinct slots.
    if (copies == nullptr && format != nullptr) {
      copies = Find(Slots + 2 * kDistinct, kFormats, &FormatsUsed, kind, format, format_length);
      reached = kFirstOfFormat;
    }
  }
  if (copies == nullptr) {
    copies = &SharedCopies;
    reached = kFirstOfMany;
  }
  // With kLimit 1000, copies 1 to 1000 are written; the 1001st is left out, raises the count to
  // 1001 and returns the note verdict; every later one sees more than 1000 and returns kLeftOut.
  if (*copies < kLimit) {
    ++*copies;
    return kWrite;
  }
  ++LeftOutCount;
  if (*copies > kLimit) return kLeftOut;
  ++*copies;
  return reached;
}

CLogFile::CLogFile()
    : FileName(nullptr),
      File(nullptr),
      Level(LOG_LEVEL_OFF),
      Held(nullptr),
      HeldLength(0),
      HeldCapacity(0),
      HeldActive(false),
      HeldPrefix(nullptr),
      HeldCounted(false),
      HeldWriter(nullptr) {}

CLogFile::~CLogFile() {
  // Close writes the waiting line and the left-out note while the file is open; Held is freed only
  // here, since Close and DropHeld keep the buffer for reuse.
  Close();
  std::free(Held);
  if (g_info_log == this) g_info_log = nullptr;
  if (g_error_log == this) g_error_log = nullptr;
}

int CLogFile::SetFileName(const char* name) {
  // The old name goes first, so on any failure the log has no name and Open fails.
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
    // The waiting line goes out before the note, so its copy is counted in the number reported.
    EmitHeld();
    if (Level != LOG_LEVEL_OFF && Repeats.LeftOut() > 0)
      WriteNote(kLeftOutNote, static_cast<unsigned long long>(Repeats.LeftOut()));
    std::fclose(File);
    File = nullptr;
  }
  // With the name gone, later writes fail in Open and write nothing until SetFileName is called
  // again.
  delete[] FileName;
  FileName = nullptr;
  Level = LOG_LEVEL_OFF;
  Repeats.Reset();
}

int CLogFile::Open() {
  if (FileName == nullptr) return 0;
  if (File != nullptr) {
    EmitHeld();
    std::fclose(File);
    File = nullptr;
  }
  // The new file starts with no line waiting and with fresh counts.
  DropHeld();
  Repeats.Reset();
  // "wt" creates the file or empties an existing one.
  File = plat_fopen(FileName, "wt");
  if (File == nullptr) {
    // A log the file rules refuse (a link, a hard link, a linked folder, no
    // regular file) says so on standard output, where it can be seen; any
    // other failure (a read-only folder) drops the log without a word.
    const int why = errno;
    if (why == EINVAL || why == EMLINK || why == ELOOP) {
      std::printf("CLogFile::Open : ログファイルを開けませんでした。%s。[%s]\n", plat_error_text(why), FileName);
      std::fflush(stdout);
    }
    // Close drops the name, so no later write retries the open.
    Close();
    return 0;
  }
  return 1;
}

void CLogFile::Emit(const char* prefix, bool counted, const char* format, va_list args) {
  if (format == nullptr) return;
  // The file is created by the first line written, not by SetFileName.
  if (File == nullptr && !Open()) return;
  FormattedText text(format, args);
  // The writer of a line: its format, or the line itself when the format
  // only passes a text on ("%s": a message of a table).
  const char* writer = std::strcmp(format, "%s") == 0 && text.Text() != nullptr ? nullptr : format;
  const char* rest = text.Text();
  // A failed format leaves no text, which is then handled as an empty one.
  size_t left = rest != nullptr ? text.Length() : 0;
  // Line by line; only the text's first line carries the prefix.
  for (const char* piece_prefix = prefix;; piece_prefix = nullptr) {
    const void* feed = left > 0 ? std::memchr(rest, '\n', left) : nullptr;
    if (feed == nullptr) {
      // The start of a line waits for the rest of it; one that cannot wait
      // is written as a line of its own.
      if (left == 0 && piece_prefix == nullptr) return;
      if (!Hold(piece_prefix, rest, left, counted, writer)) {
        EmitHeld();
        // When holding fails even after the buffer was emptied (too long, or no memory), the piece
        // goes out as a line of its own.
        if (!Hold(piece_prefix, rest, left, counted, writer)) EmitLine(piece_prefix, rest, left, counted, writer);
      }
      return;
    }
    const size_t n = size_t(static_cast<const char*>(feed) - rest) + 1;
    if (!HeldActive) {
      EmitLine(piece_prefix, rest, n, counted, writer);
    } else if (Hold(piece_prefix, rest, n, counted, writer)) {
      EmitHeld();
    } else {
      EmitHeld();
      EmitLine(piece_prefix, rest, n, counted, writer);
    }
    rest += n;
    left -= n;
    if (left == 0) return;
  }
}

void CLogFile::EmitLine(const char* prefix, const char* text, size_t length, bool counted, const char* writer) {
  if (counted) {
    const char* key = writer != nullptr ? writer : text;
    const size_t key_length = writer != nullptr ? std::strlen(writer) : length;
    // Kind is 1 for a prefixed (error) line and 0 otherwise. A note verdict writes a note in place
    // of the line; kLeftOut drops it.
    switch (Repeats.Count(prefix != nullptr, key, key_length, text, length)) {
      case CLogRepeatCounter::kWrite: break;
      case CLogRepeatCounter::kFirstRepeat:
        WriteNote(kRepeatNote, CLogRepeatCounter::kLimit, ShownLength(text, length), text);
        return;
      case CLogRepeatCounter::kFirstOfFormat:
        WriteNote(kFormatNote, CLogRepeatCounter::kDistinct, ShownLength(key, key_length), key);
        return;
      case CLogRepeatCounter::kFirstOfMany: WriteNote(kManyNote, CLogRepeatCounter::kDistinct); return;
      case CLogRepeatCounter::kLeftOut: return;
    }
  }
  WriteText(prefix, text, length);
}

bool CLogFile::Hold(const char* prefix, const char* text, size_t length, bool counted, const char* writer) {
  // A later piece keeps its prefix in the line; the first one's is put
  // back when the line is written.
  const size_t prefix_length = HeldActive && prefix != nullptr ? std::strlen(prefix) : 0;
  const size_t need = HeldLength + prefix_length + length;
  // On false the caller writes what is held and starts again, which is how a line past
  // kLongestLine is counted in parts.
  if (need > kLongestLine) return false;
  if (need > HeldCapacity) {
    // Growth from empty for a need of 700: 256, 512, 1024.
    size_t capacity = HeldCapacity < 256 ? 256 : HeldCapacity;
    while (capacity < need) capacity *= 2;
    if (capacity > kLongestLine) capacity = kLongestLine;
    char* grown = static_cast<char*>(std::realloc(Held, capacity));
    if (grown == nullptr) return false;
    Held = grown;
    HeldCapacity = capacity;
  }
  if (!HeldActive) {
    // Only the first piece sets writer, prefix and counted, so the line is counted once as that
    // piece's kind and writer. The writer is copied because the format need not outlive this call.
    char* copy = nullptr;
    if (writer != nullptr) {
      const size_t n = std::strlen(writer) + 1;
      copy = static_cast<char*>(std::malloc(n));
      if (copy == nullptr) return false;
      std::memcpy(copy, writer, n);
    }
    HeldActive = true;
    HeldWriter = copy;
    HeldPrefix = prefix;
    HeldCounted = counted;
  }
  if (prefix_length > 0) std::memcpy(Held + HeldLength, prefix, prefix_length);
  if (length > 0) std::memcpy(Held + HeldLength + prefix_length, text, length);
  HeldLength = need;
  return true;
}

void CLogFile::EmitHeld() {
  if (!HeldActive) return;
  // Held has no terminator; EmitLine and WriteText use only its length.
  EmitLine(HeldPrefix, Held, HeldLength, HeldCounted, HeldWriter);
  DropHeld();
}

void CLogFile::DropHeld() {
  HeldActive = false;
  HeldLength = 0;
  HeldPrefix = nullptr;
  HeldCounted = false;
  std::free(HeldWriter);
  HeldWriter = nullptr;
}

void CLogFile::WriteText(const char* prefix, const char* text, size_t length) {
  if (prefix != nullptr) {
    std::fputs(prefix, File);
    // With a prefix, the file is flushed after both prefix and text, so error lines reach it at
    // once.
    std::fflush(File);
  }
  std::fwrite(text, 1, length, File);
  if (prefix != nullptr) std::fflush(File);
}

void CLogFile::WriteNote(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormattedText text(format, args);
  va_end(args);
  // Notes go straight to WriteText and bypass the counter, so a note is never left out.
  WriteText("[error] ", text.Text(), text.Length());
}

// Write checks no level and writes even at level 0.
void CLogFile::Write(const char* format, va_list args) { Emit(nullptr, true, format, args); }

void CLogFile::Print(const char* format, va_list args) {
  // Levels 1, 2 and 3 write info lines.
  if (Level < LOG_LEVEL_INFO || Level > LOG_LEVEL_DEBUG) return;
  Emit(nullptr, true, format, args);
  if (File != nullptr) std::fflush(File);
}

void CLogFile::PrintError(const char* format, va_list args) {
  // Every level but 0 writes error lines.
  if (Level == LOG_LEVEL_OFF) return;
  Emit("[error] ", true, format, args);
}

void CLogFile::PrintDebug(const char* format, va_list args) {
  if (Level != LOG_LEVEL_DEBUG) return;
  // Debug lines are not counted, so a repeated per-frame trace is never cut off.
  Emit(nullptr, false, format, args);
  if (File != nullptr) std::fflush(File);
}

int SetLogFile(CLogFile* log) {
  // The log is not owned; its destructor clears this pointer.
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
  // Debug lines go to the info log, not the error log.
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
