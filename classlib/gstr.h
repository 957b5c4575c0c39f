// Heap byte string in the Shift-JIS code page. A string may have no block at
// all (the empty string without storage) or a block holding only the
// terminator (an allocated empty string); the two differ under operator==.
#pragma once
#include <cstdint>

class CDStringArray;

// 1 when the byte is a one-byte half-width katakana (0xA1..0xDF), else 0.
int IsHalfWidthKana(unsigned char c);

class CGStr {
 public:
  CGStr();
  CGStr(const char* text);  // null gives no block
  CGStr(const CGStr& other);
  virtual ~CGStr();

  // Length (1 or 2) of the character that begins at p: a byte with the high
  // bit set outside 0xA1..0xDF leads a two-byte character, unless the next
  // byte is the terminator.
  static int CharLength(const char* p);

  // The block, or null when there is none.
  const char* GetBuffer() const { return Buffer; }
  char* GetBuffer() { return Buffer; }
  int32_t GetLength() const;

  int operator==(const CGStr& other) const;
  int operator==(const char* text) const;

  // Prefix test by Shift-JIS characters.
  int StartsWith(const char* text) const;
  // Suffix test by bytes; the empty text ends every string.
  int EndsWith(const char* text) const;

  // Null releases the block. 0 on allocation failure (old text kept).
  int Set(const char* text);
  int Clear();
  // On allocation failure the string is left without a block.
  CGStr& operator=(const char* text);
  CGStr& operator=(const CGStr& other);

  // Null changes nothing. 0 on allocation failure (old text kept).
  int Append(const char* text);
  int Append(const CGStr& other);
  CGStr& operator+=(const char* text);
  CGStr& operator+=(const CGStr& other);
  CGStr operator+(const char* text) const;
  CGStr operator+(const CGStr& other) const;

  // Cuts a trailing copy of text in place; returns 1 either way.
  int CutSuffix(const char* text);
  // Removes blanks, tabs, CR and LF at both ends; 0 on allocation failure.
  int Trim();
  // Replaces out's content with the pieces between separators (empty pieces
  // included). The separator is recognised only at character boundaries.
  int Split(const char* separator, CDStringArray& out) const;

 private:
  // Takes ownership of block (may be null) and releases the old one.
  void Replace(char* block);

  char* Buffer;
};
