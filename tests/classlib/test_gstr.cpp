// The string class.
#include "classlib/gstr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/darray.h"

namespace {

std::string Text(const CGStr& s) { return s.GetBuffer() ? std::string(s.GetBuffer()) : std::string("<none>"); }

std::vector<std::string> Pieces(const CDStringArray& a) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < a.GetCount(); ++i) out.push_back(a.GetAt(i));
  return out;
}

TEST(GStrChars, LeadBytesAndHalfWidthKana) {
  struct Case {
    const char* text;
    int length;
  } cases[] = {
      {"A", 1},        {"\xB1", 1},      // half-width katakana
      {"\xA1x", 1},    {"\xDFx", 1},     //
      {"\x82\xA0", 2}, {"\xE0\x40", 2},  //
      {"\xA0\x41", 2}, {"\x80\x41", 2},  // high bit outside the kana range
      {"\x82", 1},                       // a lead byte before the terminator
  };
  for (const Case& c : cases) EXPECT_EQ(CGStr::CharLength(c.text), c.length) << c.text;
  EXPECT_EQ(IsHalfWidthKana(0xA0), 0);
  EXPECT_EQ(IsHalfWidthKana(0xA1), 1);
  EXPECT_EQ(IsHalfWidthKana(0xDF), 1);
  EXPECT_EQ(IsHalfWidthKana(0xE0), 0);
}

TEST(GStrCompare, NoBlockDiffersFromAllocatedEmpty) {
  CGStr none;
  CGStr fromNull(nullptr);
  CGStr empty("");
  EXPECT_EQ(none.GetBuffer(), nullptr);
  EXPECT_EQ(fromNull.GetBuffer(), nullptr);
  ASSERT_NE(empty.GetBuffer(), nullptr);
  EXPECT_EQ(none.GetLength(), 0);
  EXPECT_EQ(empty.GetLength(), 0);

  EXPECT_EQ(none == fromNull, 1);
  EXPECT_EQ(none == static_cast<const char*>(nullptr), 1);
  EXPECT_EQ(none == empty, 0);
  EXPECT_EQ(empty == none, 0);
  EXPECT_EQ(none == "", 0);
  EXPECT_EQ(empty == "", 1);
  EXPECT_EQ(empty == static_cast<const char*>(nullptr), 0);

  CGStr a("abc");
  EXPECT_EQ(a == "abc", 1);
  EXPECT_EQ(a == "ab", 0);
  EXPECT_EQ(a == "abcd", 0);
  EXPECT_EQ(a == "ABC", 0);
  EXPECT_EQ(a == CGStr("abc"), 1);
}

TEST(GStrCompare, StartsWithByCharacters) {
  struct Case {
    const char* str;  // null: no block
    const char* prefix;
    int expected;
  } cases[] = {
      {"ref:SE_JUMP", "ref:", 1},
      {"re", "ref:", 0},
      {"ref:", "ref:", 1},
      {"表x", "#", 0},
      {"表x", "表", 1},
      {"表x", "表x", 1},
      {"ソ", "\x83", 0},  // only the lead byte of the first character
      {"\x83", "ソ", 0},  // a lead byte at the end is not a whole character
      {"abc", "", 1},
      {"", "", 1},
      {nullptr, "", 1},
      {nullptr, "a", 0},
  };
  for (const Case& c : cases) {
    CGStr s(c.str);
    EXPECT_EQ(s.StartsWith(c.prefix), c.expected) << (c.str ? c.str : "<none>") << " / " << c.prefix;
  }
  EXPECT_EQ(CGStr("abc").StartsWith(nullptr), 0);
}

TEST(GStrCompare, EndsWithByBytes) {
  struct Case {
    const char* str;
    const char* suffix;
    int expected;
  } cases[] = {
      {"dir/", "/", 1}, {"dir", "/", 0},  {"bc", "abc", 0},  {"abc", "abc", 1},    {"abc", "", 1},
      {"", "", 1},      {nullptr, "", 1}, {nullptr, "a", 0}, {"a.bmp", ".bmp", 1}, {"a.BMP", ".bmp", 0},
  };
  for (const Case& c : cases) {
    CGStr s(c.str);
    EXPECT_EQ(s.EndsWith(c.suffix), c.expected) << (c.str ? c.str : "<none>") << " / " << c.suffix;
  }
}

TEST(GStrChange, CutSuffixCutsOnlyAnExactTrailingCopy) {
  // clang-format off
  struct Case {
    const char* str;
    const char* suffix;
    const char* expected;
  } cases[] = {
      {"a.bmp", ".bmp", "a"},
      {"a.BMP", ".bmp", "a.BMP"},
      {".bmp", ".bmp", ""},
      {"a.bmp.bmp", ".bmp", "a.bmp"},
      {"bmp", ".bmp", "bmp"},
      {"abc", "", "abc"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CGStr s(c.str);
    EXPECT_EQ(s.CutSuffix(c.suffix), 1);
    EXPECT_EQ(Text(s), c.expected) << c.str;
  }
  CGStr none;
  EXPECT_EQ(none.CutSuffix(".bmp"), 1);
  EXPECT_EQ(none.GetBuffer(), nullptr);
  CGStr keep("x");
  EXPECT_EQ(keep.CutSuffix(nullptr), 1);
  EXPECT_EQ(Text(keep), "x");
}

TEST(GStrChange, AssignFromOwnBuffer) {
  // The source lies in the block being replaced; ASan reports a use after
  // free if the old block is released first.
  CGStr s("settings value");
  s = s.GetBuffer();
  EXPECT_EQ(Text(s), "settings value");
  EXPECT_EQ(s.Set(s.GetBuffer() + 9), 1);
  EXPECT_EQ(Text(s), "value");
  EXPECT_EQ(s.Set(s.GetBuffer()), 1);
  EXPECT_EQ(Text(s), "value");
  CGStr& self = s;
  s = self;
  EXPECT_EQ(Text(s), "value");
}

TEST(GStrChange, SetClearAndAssign) {
  CGStr s("abc");
  EXPECT_EQ(s.Set(nullptr), 1);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.Set(""), 1);
  EXPECT_EQ(s == "", 1);
  EXPECT_EQ(s.Clear(), 1);
  EXPECT_EQ(s.GetBuffer(), nullptr);

  CGStr t("old");
  t = CGStr();  // a blockless source leaves no block
  EXPECT_EQ(t.GetBuffer(), nullptr);
  t = "new";
  CGStr u(t);
  t = "changed";
  EXPECT_EQ(Text(u), "new");  // copies do not share blocks
}

TEST(GStrChange, AppendAndConcatenate) {
  CGStr a("a");
  EXPECT_EQ(a.Append(static_cast<const char*>(nullptr)), 1);
  EXPECT_EQ(Text(a), "a");
  CGStr ab = a + "b";
  EXPECT_EQ(Text(ab), "ab");
  EXPECT_EQ(Text(a), "a");
  EXPECT_EQ(Text(a + CGStr("表")), "a表");
  EXPECT_EQ(Text(a), "a");

  CGStr none;
  none += "x";
  EXPECT_EQ(Text(none), "x");
  none += CGStr("yz");
  EXPECT_EQ(Text(none), "xyz");
  none += CGStr();
  EXPECT_EQ(Text(none), "xyz");
  CGStr joined = CGStr("resources\\Win\\") + "st1" + "\\SPBG.bmp";
  EXPECT_EQ(Text(joined), "resources\\Win\\st1\\SPBG.bmp");
  // Appending to itself reads the old block while building the new one.
  CGStr twice("ab");
  twice.Append(twice);
  EXPECT_EQ(Text(twice), "abab");
  twice += twice.GetBuffer();
  EXPECT_EQ(Text(twice), "abababab");
}

TEST(GStrTrim, RemovesWhiteAtBothEndsKeepingWholeCharacters) {
  // clang-format off
  struct Case {
    const char* str;
    const char* expected;
  } cases[] = {
      {"abc \r\n", "abc"},
      {"  abc", "abc"},
      {"\t a b \t", "a b"},
      {"abc", "abc"},
      {" 表", "表"},
      {"ソ ", "ソ"},       // trail byte 0x5C
      {"\tー\n", "ー"},   // 0x81 0x5B
      {"a　", "a　"},     // the full-width space is not white
      {"x\x82 ", "x\x82 "},  // trail byte equal to a blank
      {"x\x82\t", "x\x82\t"},
      {"x\x82\r\n", "x\x82\r"},  // the CR is the trail of the character
      {"a \x82", "a \x82"},  // lead byte at the end
      {" \xB1 ", "\xB1"},     // half-width kana is one byte
  };
  // clang-format on
  for (const Case& c : cases) {
    CGStr s(c.str);
    EXPECT_EQ(s.Trim(), 1);
    EXPECT_EQ(Text(s), c.expected) << c.str;
  }
}

TEST(GStrTrim, AllWhiteBecomesAllocatedEmpty) {
  CGStr s(" \t\r\n ");
  EXPECT_EQ(s.Trim(), 1);
  ASSERT_NE(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s == CGStr(), 0);
  EXPECT_EQ(s == "", 1);

  CGStr none;
  EXPECT_EQ(none.Trim(), 1);
  EXPECT_EQ(none.GetBuffer(), nullptr);
  CGStr empty("");
  EXPECT_EQ(empty.Trim(), 1);
  EXPECT_EQ(empty == "", 1);
}

TEST(GStrSplit, PiecesBetweenSeparators) {
  struct Case {
    const char* str;  // null: no block
    const char* sep;
    std::vector<std::string> expected;
  } cases[] = {
      {"a  b", " ", {"a", "", "b"}},
      {"a ", " ", {"a", ""}},
      {"", " ", {""}},
      {nullptr, " ", {""}},
      {" ", " ", {"", ""}},
      {"=x", "=", {"", "x"}},
      {"k=v=w", "=", {"k", "v", "w"}},
      {"-st -xvi 3", " ", {"-st", "-xvi", "3"}},
      {"a::b:::c", "::", {"a", "b", ":c"}},
      {"k\x82=v", "=", {"k\x82=v"}},           // 0x3D as a trail byte
      {"a　b@c", "@", {"a　b", "c"}},          // 0x40 trail of the full-width space
      {"ソ\\表\\x", "\\", {"ソ", "表", "x"}},  // 0x5C trail bytes
      {"ーx[y", "[", {"ーx", "y"}},            // 0x5B trail byte
      {"x\x82 y", " ", {"x\x82 y"}},           // trail byte equal to a blank
      {"a \x82", " ", {"a", "\x82"}},          // lead byte at the end
      {"\xB1=1", "=", {"\xB1", "1"}},          // half-width kana then a separator
  };
  for (const Case& c : cases) {
    CGStr s(c.str);
    CDStringArray out(10);
    EXPECT_EQ(s.Split(c.sep, out), 1);
    EXPECT_EQ(Pieces(out), c.expected) << (c.str ? c.str : "<none>");
    EXPECT_EQ(Text(s), c.str ? c.str : "<none>");  // the string is not changed
  }
}

TEST(GStrSplit, ReplacesEarlierContentOfOut) {
  CDStringArray out(10);
  out.Add("stale1");
  out.Add("stale2");
  out.Add("stale3");
  EXPECT_EQ(CGStr("KEY=1").Split("=", out), 1);
  EXPECT_EQ(Pieces(out), (std::vector<std::string>{"KEY", "1"}));
}

TEST(GStrSplit, EmptySeparatorGivesTheWholeText) {
  CDStringArray out(10);
  EXPECT_EQ(CGStr("a b").Split("", out), 1);
  EXPECT_EQ(Pieces(out), (std::vector<std::string>{"a b"}));
  EXPECT_EQ(CGStr("a b").Split(nullptr, out), 1);
  EXPECT_EQ(Pieces(out), (std::vector<std::string>{"a b"}));
}

}  // namespace
