// The command line options.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/cmdline.h"
#include "platform/mbstring.h"

namespace {

// Splits at every blank, empty pieces included, as the program entry does.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ' ')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// A line's pieces and the argv pointing into them.
struct Args {
  std::vector<std::string> pieces;
  std::vector<char*> argv;
  explicit Args(const std::string& line) : pieces(split(line)) {
    for (std::string& p : pieces) argv.push_back(&p[0]);
  }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
  int32_t count() const { return (int32_t)argv.size(); }
};

int32_t parse(const std::string& line, int32_t xvi = 0, int32_t level = 1) {
  Args a(line);
  return parse_options(a.count(), a.argv.data(), xvi, level);
}

TEST(ParseOptions, ResultsFieldsAndErrorCodes) {
  struct row {
    const char* line;
    int32_t result, code;
    int32_t stage, power, level, xvi, st, si, vd, ds, rs;
    const char* text;
  };
  const row rows[] = {
      {"", -1, 4, 1, 0, 1, 0, 0, 0, 0, 0, 0, "未知のオプションが指定されました。オプション=[]"},
      {"-s 3 -si", 0, 0, 3, 0, 1, 0, 0, 1, 0, 0, 0, ""},
      {"-lv 5 -gl 0 -xvi -st -vd -ds -rs", 0, 0, 1, 5, 0, 1, 1, 0, 1, 1, 1, ""},
      {"-st -v", 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, ""},
      {"-h -s", 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, ""},
      {"-lv", 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, "パラメータの値が指定されていません。オプション=[-lv]"},
      {"-si -s", 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, "パラメータの値が指定されていません。オプション=[-s]"},
      // Out of range: the option keeps its default, so no stage 0 or 9 is ever started.
      {"-s 0", 0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0,
       "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[0]"},
      {"-s 9 -si", 0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0,
       "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[9]"},
      {"-s abc", 0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0,
       "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[0]"},
      {"-gl 99999999999", 0, 3, 1, 0, 1, 0, 0, 0, 0, 0, 0,
       "0 から 3 の間の値を指定してください。オプション=[-gl], 指定された値=[2147483647]"},
      {"-st  -si", -1, 4, 1, 0, 1, 0, 1, 0, 0, 0, 0, "未知のオプションが指定されました。オプション=[]"},
      {"-S 2", -1, 4, 1, 0, 1, 0, 0, 0, 0, 0, 0, "未知のオプションが指定されました。オプション=[-S]"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parse(c.line), c.result);
    const launch_options& lo = g_launch_options;
    EXPECT_EQ(lo.error_code, c.code);
    EXPECT_STREQ(lo.error_text, c.text);
    EXPECT_EQ(lo.start_stage, c.stage);
    EXPECT_EQ(lo.start_power_level, c.power);
    EXPECT_EQ(lo.game_level, c.level);
    EXPECT_EQ(lo.xvi, c.xvi);
    EXPECT_EQ(lo.skip_title, c.st);
    EXPECT_EQ(lo.skip_intermission, c.si);
    EXPECT_EQ(lo.show_late_frame, c.vd);
    EXPECT_EQ(lo.no_sound, c.ds);
    EXPECT_EQ(lo.score_log, c.rs);
    EXPECT_EQ(lo.debug_option, 0);
  }
}

TEST(ParseOptions, DefaultsComeFromTheSettings) {
  EXPECT_EQ(parse("-st", 1, 3), 0);
  EXPECT_EQ(g_launch_options.xvi, 1);
  EXPECT_EQ(g_launch_options.game_level, 3);
  // -xvi cannot turn XVI mode off.
  EXPECT_EQ(parse("-xvi", 1, 0), 0);
  EXPECT_EQ(g_launch_options.xvi, 1);
}

TEST(ParseOptions, LongUnknownPieceIsCutOnACharacterBoundary) {
  // The message head is 46 bytes in Shift-JIS, so a plain cut at 95 bytes
  // would split the 25th two-byte character of the piece.
  std::string piece;
  for (int i = 0; i < 60; ++i) piece += "あ";
  EXPECT_EQ(parse(piece), -1);
  const char* t = g_launch_options.error_text;
  size_t len = std::strlen(t);
  EXPECT_EQ(len, 94u);                  // the last whole character that fits
  EXPECT_NE(_mbstrlen(t), (size_t)-1);  // no half character at the end
  EXPECT_EQ(std::string(t).rfind("未知のオプションが指定されました。オプション=[ああ", 0), 0u);
}

// The line for standard error after parsing: the message in UTF-8 and the
// pieces from the one the parse stopped at.
TEST(DroppedOptionsLine, SaysTheErrorAndWhatWasNotRead) {
  struct row {
    const char* line;
    std::string said;  // "" for no line
  };
  const std::string head = "yeltwin: ";
  const row rows[] = {
      {"-s 9", head + "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[9]" +
                   "; the options from \"-s\" on were not read: -s 9\n"},
      {"-s 9 -st -si", head + "1 から 6 の間の値を指定してください。オプション=[-s], 指定された値=[9]" +
                           "; the options from \"-s\" on were not read: -s 9 -st -si\n"},
      {"-st -lv 9 -si", head + "0 から 5 の間の値を指定してください。オプション=[-lv], 指定された値=[9]" +
                            "; the options from \"-lv\" on were not read: -lv 9 -si\n"},
      {"-gl 7", head + "0 から 3 の間の値を指定してください。オプション=[-gl], 指定された値=[7]" +
                    "; the options from \"-gl\" on were not read: -gl 7\n"},
      {"-st -zz -si", head + "未知のオプションが指定されました。オプション=[-zz]" +
                          "; the options from \"-zz\" on were not read: -zz -si\n"},
      // An empty piece with options after it drops them too.
      {"-st  -si", head + "未知のオプションが指定されました。オプション=[]" +
                       "; the options from an empty one on were not read: '' -si\n"},
      // A start without options, or an empty piece last, drops nothing.
      {"", ""},
      {"-st ", ""},
      {"-s 3 -si", ""},
      {"-v -zz", ""},
      {"-h", ""},
      // The program ends with its box instead.
      {"-st -s", ""},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.line);
    Args a(c.line);
    parse_options(a.count(), a.argv.data(), 0, 1);
    EXPECT_EQ(dropped_options_line(a.count(), a.argv.data()), platform_cp932_to_utf8(c.said));
  }
}

TEST(FormatBounded, CutsOnlyWhenTooLong) {
  char buf[8];
  format_bounded(buf, sizeof buf, "%s", "abcdefghij");
  EXPECT_STREQ(buf, "abcdefg");
  format_bounded(buf, sizeof buf, "%d", 42);
  EXPECT_STREQ(buf, "42");
  // "ab" then two-byte characters: 7 bytes of room hold "ab" and two of them.
  format_bounded(buf, sizeof buf, "ab%s", "ああああ");
  EXPECT_EQ(std::strlen(buf), 6u);
}

}  // namespace
