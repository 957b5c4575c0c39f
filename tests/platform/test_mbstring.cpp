// Shift-JIS text.
#include "platform/mbstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(MbString, LeadByteRanges) {
  struct Case {
    unsigned char byte;
    int lead;
  } cases[] = {
      {0x00, 0}, {0x5C, 0}, {0x7F, 0}, {0x80, 1}, {0x81, 1}, {0x9F, 1}, {0xA0, 1},
      {0xA1, 0}, {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 1}, {0xFF, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform_is_lead_byte(c.byte), c.lead) << std::hex << int(c.byte);
  }
}

TEST(MbString, IncStepsByCharacter) {
  // 'a', a two-byte character whose trail byte is 0x5C, a half-width kana.
  const char* s = "a表ｱ";
  ASSERT_EQ(std::strlen(s), 4u);
  const unsigned char* p = U(s);
  p = _mbsinc(p);
  EXPECT_EQ(p, U(s) + 1);
  p = _mbsinc(p);
  EXPECT_EQ(p, U(s) + 3);
  p = _mbsinc(p);
  EXPECT_EQ(p, U(s) + 4);

  // A lead byte right before the terminator is one byte; it never steps
  // over the terminator.
  const char* lone = "x\x95";
  EXPECT_EQ(_mbsinc(U(lone) + 1), U(lone) + 2);
  EXPECT_EQ(*_mbsinc(U(lone) + 1), 0);
  EXPECT_EQ(_mbsinc(nullptr), nullptr);
}

TEST(MbString, StrlenCountsCharacters) {
  struct Case {
    const char* text;
    size_t length;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"表示", 2},
      {"aｱ表b", 4},
      {"\x95\x5C\\", 2},
      {"a\x95", static_cast<size_t>(-1)},
      {"\xE0", static_cast<size_t>(-1)},
      {"\xA0\xFD", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_mbstrlen(c.text), c.length) << c.text;
  }
}

TEST(MbString, NcmpCountsCharactersNotBytes) {
  // clang-format off
  struct Case {
    const char* a;
    const char* b;
    size_t n;
    int expected_sign;
  } cases[] = {
      {"表a", "表b", 1, 0},    // one character covers both bytes of 表
      {"表a", "表b", 2, -1},
      {"ab", "ac", 1, 0},
      {"ab", "ac", 2, -1},
      {"\x95\x5C", "\x95\x5D", 1, -1},  // differ in the trail byte
      {"a", "ab", 2, -1},
      {"ab", "a", 5, 1},
      {"abc", "abc", 10, 0},
      {"x", "y", 0, 0},
      {"\x95", "\x95", 3, 0},  // lone lead bytes at the end
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(sign(_mbsncmp(U(c.a), U(c.b), c.n)), c.expected_sign) << c.a << " / " << c.b << " n=" << c.n;
  }
}

TEST(MbString, WideConversionSizes) {
  // With dst_len 0 the count of units needed, terminator included for -1.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "表示", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, u8"\U0001F600", -1, nullptr, 0), 3);

  WCHAR buf[8];
  std::fill(std::begin(buf), std::end(buf), WCHAR(0xFFFF));
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "a表示", -1, buf, 4), 4);
  EXPECT_EQ(buf[0], u'a');
  EXPECT_EQ(buf[1], u'表');
  EXPECT_EQ(buf[2], u'示');
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[4], 0xFFFF);

  // Too small a buffer: 0 and nothing written.
  std::fill(std::begin(buf), std::end(buf), WCHAR(0xFFFF));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a表示", -1, buf, 3), 0);
  EXPECT_EQ(buf[0], 0xFFFF);

  // Explicit length: no terminator is added.
  std::fill(std::begin(buf), std::end(buf), WCHAR(0xFFFF));
  ASSERT_EQ(MultiByteToWideChar(932u, 0, "表示", 2, buf, 8), 1);
  EXPECT_EQ(buf[0], u'表');
  EXPECT_EQ(buf[1], 0xFFFF);

  // UTF-8 source, a character outside the basic plane as a surrogate pair.
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, u8"表\U0001F600", -1, buf, 8), 4);
  EXPECT_EQ(buf[0], u'表');
  EXPECT_EQ(buf[1], 0xD83D);
  EXPECT_EQ(buf[2], 0xDE00);
  EXPECT_EQ(buf[3], 0);

  ASSERT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "ｱ~\\", -1, buf, 8), 4);
  EXPECT_EQ(buf[0], 0xFF71);
  EXPECT_EQ(buf[1], u'~');
  EXPECT_EQ(buf[2], u'\\');
}

TEST(MbString, WideConversionRejectsBadArguments) {
  WCHAR buf[4];
  EXPECT_EQ(MultiByteToWideChar(1252u, 0, "abc", -1, buf, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, buf, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 0, buf, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -2, buf, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 4), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, buf, -1), 0);
}

TEST(MbString, UnmappableBecomesOneQuestionMark) {
  // 0x85 0x40 is an unassigned two-byte code: one '?', and its trail byte
  // is not read as '@'.
  // clang-format off
  struct Case {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"a\x85\x40" "b", "a?b"},
      {"a\xA0" "b", "a?"},
      {"a\x95", "a?"},
      {"表示ｱ\\~", u8"表示ｱ\\~"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(platform_cp932_to_utf8(c.cp932), c.utf8);
  }

  WCHAR buf[8];
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                "a\x85\x40"
                                "b",
                                -1, buf, 8),
            4);
  EXPECT_EQ(buf[1], u'?');
  EXPECT_EQ(buf[2], u'b');
}

TEST(MbString, Utf8ToCp932) {
  struct Case {
    std::string utf8;
    std::string cp932;
  } cases[] = {
      {u8"表示ｱabc", "表示ｱabc"},
      {u8"a\U0001F600b", "a?b"},  // not in the code page: one '?'
      {u8"한", "?"},
      {"a\xC3"
       "b",
       "a?b"},  // broken UTF-8
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform_utf8_to_cp932(c.utf8), c.cp932);
  }
  // And back.
  EXPECT_EQ(platform_cp932_to_utf8(platform_utf8_to_cp932(u8"ファイル名.txt")), u8"ファイル名.txt");
}

}  // namespace
