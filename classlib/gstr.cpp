// The heap byte string: construction, assignment, comparison, trimming and
// the Shift-JIS character steps.
#include "classlib/gstr.h"

#include <cstring>
#include <new>

#include "classlib/darray.h"

namespace {

// A new block holding n bytes of text and a terminator; null on failure.
char* NewBlock(const char* text, size_t n) {
  // Nothrow new turns an allocation failure into a null return, which each caller passes on as a 0
  // result instead of an exception. With n of 0 the block holds only the terminator: an allocated
  // empty string.
  char* block = new (std::nothrow) char[n + 1];
  if (block == nullptr) return nullptr;
  if (n > 0) std::memcpy(block, text, n);
  block[n] = '\0';
  return block;
}

// Only these four single bytes count as blanks; a two-byte character is never tested as one.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int IsHalfWidthKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF ? 1 : 0; }

int CGStr::CharLength(const char* p) {
  unsigned char c = static_cast<unsigned char>(p[0]);
  // A lead byte followed directly by the terminator counts as one byte, so no step runs past the
  // end: "\x82" alone has length 1, "\x82\xA0" has length 2.
  if (c < 0x80 || IsHalfWidthKana(c) || p[1] == '\0') return 1;
  return 2;
}

CGStr::CGStr() : Buffer(nullptr) {}

CGStr::CGStr(const char* text) : Buffer(nullptr) {
  if (text != nullptr) Buffer = NewBlock(text, std::strlen(text));
}

CGStr::CGStr(const CGStr& other) : Buffer(nullptr) {
  if (other.Buffer != nullptr) Buffer = NewBlock(other.Buffer, std::strlen(other.Buffer));
}

CGStr::~CGStr() { delete[] Buffer; }

void CGStr::Replace(char* block) {
  delete[] Buffer;
  Buffer = block;
}

int32_t CGStr::GetLength() const { return Buffer == nullptr ? 0 : static_cast<int32_t>(std::strlen(Buffer)); }

int CGStr::operator==(const CGStr& other) const { return *this == other.Buffer; }

int CGStr::operator==(const char* text) const {
  // Two strings without a block are equal, but a string without a block and an allocated empty one
  // are not: null against "" gives 0.
  if (Buffer == nullptr || text == nullptr) return Buffer == nullptr && text == nullptr ? 1 : 0;
  return std::strcmp(Buffer, text) == 0 ? 1 : 0;
}

int CGStr::StartsWith(const char* text) const {
  if (text == nullptr) return 0;
  // An empty prefix matches even a string without a block.
  if (text[0] == '\0') return 1;
  if (Buffer == nullptr) return 0;
  // Character by character: a two-byte character matches only a whole one.
  const char* s = Buffer;
  for (const char* t = text; *t != '\0';) {
    int n = CharLength(t);
    // For text "\x82" against a string starting "\x82\xA0" the lengths are 1 and 2, so the test
    // fails. When the string ends first, its terminator is compared with a text byte and cannot
    // match.
    if (CharLength(s) != n || std::memcmp(s, t, static_cast<size_t>(n)) != 0) return 0;
    s += n;
    t += n;
  }
  return 1;
}

int CGStr::EndsWith(const char* text) const {
  if (text == nullptr) return 0;
  size_t n = std::strlen(text);
  size_t len = static_cast<size_t>(GetLength());
  if (n > len) return 0;
  // Because of the n > len test, Buffer is non-null whenever memcmp runs; an empty text returns 1
  // here even for a string without a block.
  if (n == 0) return 1;
  return std::memcmp(Buffer + len - n, text, n) == 0 ? 1 : 0;
}

int CGStr::Set(const char* text) {
  if (text == nullptr) {
    Replace(nullptr);
    return 1;
  }
  // Copy before releasing: text may lie in our own block.
  char* block = NewBlock(text, std::strlen(text));
  if (block == nullptr) return 0;
  Replace(block);
  return 1;
}

int CGStr::Clear() {
  Replace(nullptr);
  return 1;
}

CGStr& CGStr::operator=(const char* text) {
  // Unlike a failed Set, which keeps the old text, a failed copy here leaves the string without a
  // block.
  if (!Set(text)) Replace(nullptr);
  return *this;
}

CGStr& CGStr::operator=(const CGStr& other) {
  // A source without a block leaves this string without one too, through Set(nullptr).
  if (this != &other) *this = other.Buffer;
  return *this;
}

int CGStr::Append(const char* text) {
  if (text == nullptr) return 1;
  size_t a = static_cast<size_t>(GetLength());
  size_t b = std::strlen(text);
  // The new block is filled before Replace frees the old one, so text may point into this string's
  // own block. Appending "" to a string without a block gives it an allocated empty block.
  char* block = new (std::nothrow) char[a + b + 1];
  if (block == nullptr) return 0;
  if (a > 0) std::memcpy(block, Buffer, a);
  std::memcpy(block + a, text, b + 1);
  Replace(block);
  return 1;
}

// A string without a block appends like a null text: nothing changes.
int CGStr::Append(const CGStr& other) { return Append(other.Buffer); }

CGStr& CGStr::operator+=(const char* text) {
  Append(text);
  return *this;
}

CGStr& CGStr::operator+=(const CGStr& other) {
  Append(other);
  return *this;
}

CGStr CGStr::operator+(const char* text) const {
  CGStr result(*this);
  // A failed Append is not reported; the result is then an unchanged copy.
  result.Append(text);
  return result;
}

CGStr CGStr::operator+(const CGStr& other) const {
  CGStr result(*this);
  result.Append(other);
  return result;
}

int CGStr::CutSuffix(const char* text) {
  if (text != nullptr && text[0] != '\0' && EndsWith(text)) {
    // For "abc.txt" and ".txt" the index is 7 - 4 = 3, where the dot was. EndsWith returned 1 for
    // a nonempty text, so Buffer is non-null.
    Buffer[std::strlen(Buffer) - std::strlen(text)] = '\0';
  }
  return 1;
}

int CGStr::Trim() {
  if (Buffer == nullptr || Buffer[0] == '\0') return 1;
  const char* start = Buffer;
  while (*start != '\0' && IsWhite(*start)) ++start;
  if (*start == '\0') {
    // An all-blank string becomes an allocated empty block, not a string without a block.
    char* block = NewBlock("", 0);
    if (block == nullptr) return 0;
    Replace(block);
    return 1;
  }
  // End of the last character whose first byte is not white; trail bytes
  // are never mistaken for blanks.
  const char* end = start;
  for (const char* p = start; *p != '\0';) {
    int n = CharLength(p);
    if (!IsWhite(*p)) end = p + n;
    p += n;
  }
  // For "  ab \t", start is at 'a', end lands just after 'b', and the new block holds the 2 bytes
  // "ab".
  char* block = NewBlock(start, static_cast<size_t>(end - start));
  if (block == nullptr) return 0;
  Replace(block);
  return 1;
}

int CGStr::Split(const char* separator, CDStringArray& out) const {
  // Pieces are cut by writing a temporary terminator, so the work is done on a copy and this
  // string's block is left alone; out is unchanged when the copy cannot be made.
  char* work = NewBlock(Buffer != nullptr ? Buffer : "", static_cast<size_t>(GetLength()));
  if (work == nullptr) return 0;
  out.RemoveAll();
  // With a null or empty separator nothing matches and the whole string is one piece.
  size_t seplen = separator != nullptr ? std::strlen(separator) : 0;
  int result = 1;
  char* piece = work;
  for (;;) {
    char* p = piece;
    while (*p != '\0' && !(seplen > 0 && std::strncmp(p, separator, seplen) == 0)) p += CharLength(p);
    char saved = *p;
    *p = '\0';
    int32_t added = out.Add(piece);
    *p = saved;
    // When Add fails, out keeps the pieces added before it and the result is 0.
    if (added < 0) {
      result = 0;
      break;
    }
    // "a,,b" split at "," gives "a", "", "b"; "a," gives "a" and a final ""; an empty string gives
    // one empty piece.
    if (saved == '\0') break;
    piece = p + seplen;
  }
  delete[] work;
  return result;
}
