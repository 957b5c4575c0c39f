// Shift-JIS (code page 932) byte strings.
//
// A byte with the high bit set is a lead byte unless it lies in 0xA1 to 0xDF
// (half-width katakana), the class library's rule; with a following non-zero
// byte it forms one two-byte character. Any other byte is a one-byte
// character, and a lead byte before the terminator counts as one byte.
#pragma once
#include <cstddef>
#include <string>

#include "platform/types.h"

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_UTF8 65001u

// 1 when the byte starts a two-byte character.
int platform_is_lead_byte(unsigned char c);
// The next character after the one at s (s + 1 or s + 2).
unsigned char* _mbsinc(const unsigned char* s);
// Compares at most n characters (not bytes), byte by byte; <0, 0 or >0.
int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t n);
// Number of characters of a string; (size_t)-1 when it ends inside a
// two-byte character.
size_t _mbstrlen(const char* s);

// Converts CP932 (CP_ACP, CP_OEMCP, 932) or UTF-8 (CP_UTF8) text into UTF-16.
// src_len -1 takes the terminator too. With dst_len 0 returns the number of
// units needed; otherwise the number written, or 0 when dst is too small.
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* src, int src_len, WCHAR* dst, int dst_len);

// CP932 bytes to UTF-8 and back; unmappable bytes become '?'.
std::string platform_cp932_to_utf8(const std::string& s);
std::string platform_utf8_to_cp932(const std::string& s);
