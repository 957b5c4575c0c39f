// Shift-JIS byte strings: the character steps and comparisons, and the
// conversions to and from UTF-8.
#include "platform/mbstring.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/byte_order.h"

// Bytes 0x80 to 0xA0 and 0xE0 to 0xFF are lead bytes; for example 0x82 starts a two-byte
// character, while 0xB1 (half-width katakana) and any ASCII byte stand alone.
int platform_is_lead_byte(unsigned char c) { return c >= 0x80 && !(c >= 0xA1 && c <= 0xDF) ? 1 : 0; }

unsigned char* _mbsinc(const unsigned char* s) {
  if (s == nullptr) return nullptr;
  unsigned char* p = const_cast<unsigned char*>(s);
  // A lead byte directly before the terminator steps only one byte, so the walk never passes the
  // NUL.
  return platform_is_lead_byte(p[0]) && p[1] != 0 ? p + 2 : p + 1;
}

int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t n) {
  // A null pointer orders before any non-null string, and two nulls are equal.
  if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
  for (size_t i = 0; i < n; ++i) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
    // The trail byte is compared as part of the same character, so n counts characters: with n 1,
    // "\x82\xA0" and "\x82\xA1" differ.
    if (platform_is_lead_byte(*a)) {
      if (a[1] != b[1]) return a[1] < b[1] ? -1 : 1;
      if (a[1] == 0) return 0;
      a += 2;
      b += 2;
    } else {
      ++a;
      ++b;
    }
  }
  return 0;
}

size_t _mbstrlen(const char* s) {
  if (s == nullptr) return static_cast<size_t>(-1);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  size_t count = 0;
  while (*p != 0) {
    if (platform_is_lead_byte(*p)) {
      // A lead byte followed by the terminator is a cut-off character, reported as (size_t)-1
      // rather than counted.
      if (p[1] == 0) return static_cast<size_t>(-1);
      p += 2;
    } else {
      ++p;
    }
    ++count;
  }
  return count;
}

namespace {

enum Encoding { kCp932, kUtf8, kUtf16 };

const char* iconv_name(Encoding e) {
  switch (e) {
    case kCp932: return "CP932";
    case kUtf8: return "UTF-8";
    default: return "UTF-16LE";
  }
}

// One descriptor per direction, opened on first use and kept for the run.
iconv_t cached_descriptor(Encoding from, Encoding to) {
  // A failed iconv_open result ((iconv_t)-1) is cached too, so later calls fail at once without
  // retrying the open.
  static iconv_t table[3][3];
  static bool opened[3][3];
  if (!opened[from][to]) {
    table[from][to] = iconv_open(iconv_name(to), iconv_name(from));
    opened[from][to] = true;
  }
  return table[from][to];
}

// Bytes making up the one character at p that could not be converted, so
// that it becomes a single replacement.
size_t bad_char_length(Encoding from, const unsigned char* p, size_t left) {
  if (from == kCp932) {
    return platform_is_lead_byte(p[0]) && left >= 2 && p[1] != 0 ? 2 : 1;
  }
  size_t want = 1;
  // UTF-8 lead bytes set the expected length, but counting stops at the first byte that is not a
  // continuation byte; for E3 41 only E3 is replaced and 'A' is still converted.
  if (p[0] >= 0xC2 && p[0] <= 0xDF)
    want = 2;
  else if (p[0] >= 0xE0 && p[0] <= 0xEF)
    want = 3;
  else if (p[0] >= 0xF0 && p[0] <= 0xF4)
    want = 4;
  size_t n = 1;
  while (n < want && n < left && (p[n] & 0xC0) == 0x80) ++n;
  return n;
}

// Converts len bytes; characters that do not convert become '?'. Returns
// false only when the conversion itself is unavailable.
bool convert(Encoding from, Encoding to, const char* src, size_t len, std::string* out) {
  out->clear();
  iconv_t cd = cached_descriptor(from, to);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // The descriptor is shared across calls and kept open for the run, so its conversion state is
  // reset before each new input.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // In UTF-16LE the '?' is the two bytes 3F 00.
  const char* replacement = to == kUtf16 ? "?\0" : "?";
  const size_t replacement_len = to == kUtf16 ? 2 : 1;

  char* in = const_cast<char*>(src);
  size_t in_left = len;
  char buf[1024];
  while (in_left > 0) {
    char* o = buf;
    size_t o_left = sizeof buf;
    size_t rc = iconv(cd, &in, &in_left, &o, &o_left);
    out->append(buf, o - buf);
    if (rc != static_cast<size_t>(-1)) break;
    // E2BIG only means buf filled up; its bytes are already appended, so the loop goes on with an
    // empty buffer.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace the offending character and go on.
    size_t skip = bad_char_length(from, reinterpret_cast<const unsigned char*>(in), in_left);
    out->append(replacement, replacement_len);
    in += skip;
    in_left -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush any shift state (none for these encodings, but harmless).
  char* o = buf;
  size_t o_left = sizeof buf;
  iconv(cd, nullptr, nullptr, &o, &o_left);
  out->append(buf, o - buf);
  return true;
}

}  // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, const char* src, int src_len, WCHAR* dst, int dst_len) {
  (void)flags;
  Encoding from;
  if (code_page == CP_ACP || code_page == CP_OEMCP || code_page == 932u)
    from = kCp932;
  else if (code_page == CP_UTF8)
    from = kUtf8;
  else
    return 0;
  // Only -1 (NUL-terminated) is accepted as a negative src_len.
  if (src == nullptr || src_len == 0 || src_len < -1 || dst_len < 0) return 0;
  if (dst_len > 0 && dst == nullptr) return 0;
  // With -1 the terminator is converted too, so "A" yields 2 units: 'A' and 0.
  size_t len = src_len == -1 ? std::strlen(src) + 1 : static_cast<size_t>(src_len);

  std::string bytes;
  if (!convert(from, kUtf16, src, len, &bytes)) return 0;
  size_t units = bytes.size() / 2;
  // The count must fit the int return value.
  if (units > 0x7FFFFFFFu) return 0;
  if (dst_len == 0) return static_cast<int>(units);
  // When dst is too small nothing is written and 0 is returned.
  if (units > static_cast<size_t>(dst_len)) return 0;
  for (size_t i = 0; i < units; ++i) {
    dst[i] = static_cast<WCHAR>(get_le16(reinterpret_cast<const uint8_t*>(bytes.data()) + 2 * i));
  }
  return static_cast<int>(units);
}

std::string platform_cp932_to_utf8(const std::string& s) {
  std::string out;
  // If the conversion cannot be opened, the input is returned unchanged.
  if (!convert(kCp932, kUtf8, s.data(), s.size(), &out)) return s;
  return out;
}

std::string platform_utf8_to_cp932(const std::string& s) {
  std::string out;
  if (!convert(kUtf8, kCp932, s.data(), s.size(), &out)) return s;
  return out;
}
