// The command line: the usage text, the bounded formatting of the error
// text, and the parsing of the options into launch_options.
#include "host/cmdline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/nimbconf.h"
#include "platform/mbstring.h"
#include "records/records.h"

launch_options g_launch_options;

const char* const usage_text =
    "[OPTION]\n"
    "-h         : ヘルプを表示して終了する\n"
    "-v         : バージョン表示して終了する\n"
    "-s [1～6]  : 開始ステージを強制指定する\n"
    "-lv [0～5] : 開始時のパワーアップレベルを強制指定する\n"
    "-gl [0～3] : 起動時にゲームレベル 0:EASY, 1:NOVICE, 2:NORMAL, 3:HARD\n"
    "-xvi       : XVIモードに設定する\n"
    "-st        : タイトルをスキップする\n"
    "-si        : インターミッションをスキップする\n"
    "-vd        : 垂直同期に間に合わなかったときのマークを表示する\n"
    "-ds        : 音を鳴らさない\n"
    "-rs        : スコアログを記録する（※Windows only）\n"
    "\n"
    "※-s, -lv が指定された場合、全クリアログのスコアが強制で0になります。\n"
    "\n";

// Formats into a 1024-byte scratch buffer first, so longer results are already cut there; a size
// of 0 leaves out untouched.
void format_bounded(char* out, size_t size, const char* format, ...) {
  if (size == 0) return;
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // A formatting error yields an empty text instead of an unset buffer.
  if (n < 0) buf[0] = '\0';
  // Copy whole characters only, so no lead byte is left without its trail.
  size_t pos = 0;
  // Walks whole characters and stops before one that would pass size - 1 bytes: with size 5 and
  // the text a, b, a two-byte character, c, the walk reaches 4 and stops at c, so four bytes are
  // copied.
  while (buf[pos] != '\0') {
    // A lead byte right before the terminator counts as one byte, so the walk never steps past the
    // end.
    size_t w = (platform_is_lead_byte((unsigned char)buf[pos]) && buf[pos + 1] != '\0') ? 2 : 1;
    if (pos + w > size - 1) break;
    pos += w;
  }
  std::memcpy(out, buf, pos);
  out[pos] = '\0';
}

namespace {
// The value after pieces[index]; on an error sets error_code and text.
int32_t parse_option_value(int32_t index, int32_t count, char** pieces, const char* option, int32_t lowest,
                           int32_t highest) {
  launch_options& lo = g_launch_options;
  // A value option as the last piece has nothing after it; parse_options stops on the error code
  // before using the returned 1.
  if (index + 1 >= count) {
    lo.error_code = OPTION_MISSING_VALUE;
    format_bounded(lo.error_text, sizeof lo.error_text, "パラメータの値が指定されていません。オプション=[%s]", option);
    return 1;
  }
  const int32_t value = atoi_saturating(pieces[index + 1]);
  if (lowest <= value && value <= highest) {
    lo.error_code = OPTION_OK;
    lo.error_text[0] = '\0';
    return value;
  }
  // The out-of-range value is still returned, but the caller drops it on the error code.
  lo.error_code = OPTION_OUT_OF_RANGE;
  format_bounded(lo.error_text, sizeof lo.error_text,
                 "%d から %d の間の値を指定してください。オプション=[%s], 指定された値=[%d]", lowest, highest, option,
                 value);
  return value;
}
}  // namespace

int32_t parse_options(int32_t count, char** pieces, int32_t xvi_default, int32_t level_default) {
  launch_options& lo = g_launch_options;
  // Zeroing also sets error_code to OPTION_OK, error_index to 0 and every flag off; only the three
  // defaults below differ from zero.
  std::memset(&lo, 0, sizeof lo);
  lo.xvi = xvi_default;
  lo.game_level = level_default;
  lo.start_stage = 1;

  struct ranged {
    const char* name;
    int32_t* field;
    int32_t lowest, highest;
  };
  // Each value option takes the next piece as its value; a repeated option keeps its last accepted
  // value.
  const ranged ranges[] = {{"-s", &lo.start_stage, 1, 6},
                           {"-lv", &lo.start_power_level, 0, 5},
                           {"-gl", &lo.game_level, GAME_LEVEL_EASY, GAME_LEVEL_HARD}};
  struct flag {
    const char* name;
    int32_t* field;
  };
  const flag flags[] = {
      {"-xvi", &lo.xvi},     {"-st", &lo.skip_title}, {"-si", &lo.skip_intermission}, {"-vd", &lo.show_late_frame},
      {"-ds", &lo.no_sound}, {"-rs", &lo.score_log}};

  for (int32_t i = 0; i < count; ++i) {
    const char* p = pieces[i];
    // -v and -h end the parse wherever they stand, so pieces after them are never checked.
    if (std::strcmp(p, "-v") == 0) return 1;
    if (std::strcmp(p, "-h") == 0) return 2;
    bool known = false;
    for (const ranged& r : ranges) {
      if (std::strcmp(p, r.name) != 0) continue;
      int32_t v = parse_option_value(i, count, pieces, r.name, r.lowest, r.highest);
      // A rejected value keeps the option's default, which lies in range.
      if (lo.error_code != OPTION_OK) {
        // error_index names the option's piece, not its value; a missing or rejected value returns
        // 0, which the caller tells from success only by error_code.
        lo.error_index = i;
        return 0;
      }
      *r.field = v;
      // Skips the value piece just taken.
      ++i;
      known = true;
      break;
    }
    if (known) continue;
    for (const flag& f : flags) {
      if (std::strcmp(p, f.name) == 0) {
        *f.field = 1;
        known = true;
        break;
      }
    }
    if (known) continue;
    // Any other piece, an empty one included, is unknown and stops the parse with -1.
    lo.error_code = OPTION_UNKNOWN;
    format_bounded(lo.error_text, sizeof lo.error_text, "未知のオプションが指定されました。オプション=[%s]", p);
    lo.error_index = i;
    return -1;
  }
  return 0;
}

std::string dropped_options_line(int32_t count, char** pieces) {
  const launch_options& lo = g_launch_options;
  // A missing value gives no line.
  if (lo.error_code != OPTION_OUT_OF_RANGE && lo.error_code != OPTION_UNKNOWN) return "";
  const int32_t stop = lo.error_index;
  if (stop < 0 || stop >= count) return "";
  // An empty piece last drops nothing: a start without options is one.
  if (lo.error_code == OPTION_UNKNOWN && pieces[stop][0] == '\0' && stop + 1 == count) return "";
  std::string dropped;
  // Example: pieces -s 9 -st with 9 out of range give error_index 0, and the line names "-s" and
  // lists -s 9 -st as not read.
  for (int32_t i = stop; i < count; ++i) {
    if (i > stop) dropped += ' ';
    // Empty pieces are shown as '' so they stay visible in the list.
    dropped += pieces[i][0] != '\0' ? pieces[i] : "''";
  }
  const std::string first = pieces[stop][0] != '\0' ? std::string("\"") + pieces[stop] + "\"" : "an empty one";
  // The line feed stays outside: a lead byte ending the last piece would take it.
  return platform_cp932_to_utf8("yeltwin: " + std::string(lo.error_text) + "; the options from " + first +
                                " on were not read: " + dropped) +
         "\n";
}
