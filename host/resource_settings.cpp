// The resource settings record and the parser of its file.
#include "host/resource_settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/corelog.h"
#include "host/start_files.h"
#include "platform/files.h"

// A namespace-scope object is zero-initialized, so every string pointer starts null;
// free_resource_settings and or_null both accept that state before any file is loaded.
resource_settings_record resource_settings;

namespace {

// clang-format off
const char* const kSeNames[RESOURCE_SE_COUNT] = {
    "SE_CURSOR",    "SE_BLADE",        "SE_DASH",        "SE_ITEM",          "SE_ENEMY_DOWN",
    "SE_MAGIC",     "SE_ENEMY_DAMAGE", "SE_ENEMY_SHOT",  "SE_CURSOR_OK",     "SE_CURSOR_NG",
    "SE_JIKI_DOWN", "SE_JIKI_DAMAGE",  "SE_STAGE_CLEAR", "SE_SECTION_CLEAR", "SE_DASH_HIT",
    "SE_BOMB",      "SE_BOMB_EXP",     "SE_JUMP",        "SE_STEP_WATER",    "SE_FLOW_WATER",
    "SE_ON_CHARGE", "SE_BOMB_CHARGE",  "SE_STEP",
};
// clang-format on

resource_text_allocator g_allocate = std::malloc;

// A heap copy of `len` bytes of text, or null.
char* copy_text(const char* text, size_t len) {
  // One byte more than len for the terminator. Only len bytes are read, so text need not be
  // terminated; set_se_setting relies on this to copy the file name out of the middle of a value.
  char* out = static_cast<char*>(g_allocate(len + 1));
  if (!out) return nullptr;
  std::memcpy(out, text, len);
  out[len] = '\0';
  return out;
}

// Replaces *slot with a copy of the text; on a failed copy the old value
// stays. True on success.
bool replace_text(char** slot, const char* text, size_t len) {
  char* copy = copy_text(text, len);
  if (!copy) return false;
  // The old string is freed only after the copy exists, so text may even point into *slot itself.
  std::free(*slot);
  *slot = copy;
  return true;
}

// Only strlen(prefix) bytes are compared, so the key may go on past the prefix: "BGM_ST1_MAIN"
// starts with "BGM_".
bool starts_with(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// Trailing trimming also drops CR and LF left by the line reader. Leading skipping (is_blank)
// covers only space and tab.
bool is_trailing_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Copies [begin, end) without trailing white into out (256 bytes).
void copy_trimmed(char* out, const char* begin, const char* end) {
  while (end > begin && is_trailing_white(end[-1])) --end;
  size_t n = (size_t)(end - begin);
  // The cap keeps the terminator inside the 256-byte key or value. Longer text is cut to its first
  // 255 bytes without a log line.
  if (n > 255) n = 255;
  std::memcpy(out, begin, n);
  out[n] = '\0';
}

// The log text for a string that was never set.
const char* or_null(const char* s) { return s ? s : "NULL"; }

// A decimal integer in the manner of atoi, saturating instead of overflowing.
int32_t read_int(const char* s) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  // Leading space is skipped as isspace does (space, \t to \r). Text with no digits gives 0, and
  // scanning stops at the first non-digit.
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (v <= INT32_MAX) v = v * 10 + (*s - '0');
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (int32_t)v;
}

// Only the exact keys DIR_BGM and DIR_SE are accepted. Any other key that starts with "DIR_" is an
// error.
int32_t set_dir(const resource_line& line) {
  char** slot = nullptr;
  if (std::strcmp(line.key, "DIR_BGM") == 0) slot = &resource_settings.DIR_BGM;
  if (std::strcmp(line.key, "DIR_SE") == 0) slot = &resource_settings.DIR_SE;
  if (!slot) {
    core_log("[ERROR] リソース設定に不明なキーが指定されました。key = [%s]\n", line.key);
    return -1;
  }
  return replace_text(slot, line.value, std::strlen(line.value)) ? 0 : -1;
}

// Writes all 2 folders, all 8 x 14 music slots and all 23 effects, null slots included.
void dump_settings() {
  const resource_settings_record& r = resource_settings;
  core_log("DIR_BGM : %s\n", or_null(r.DIR_BGM));
  core_log("DIR_SE  : %s\n", or_null(r.DIR_SE));
  for (int32_t row = 0; row < RESOURCE_SCENE_ROWS; ++row)
    for (int32_t col = 0; col < RESOURCE_BGM_COLUMNS; ++col) {
      if (r.bgm_file[row][col])
        core_log("BGM[%d][%d] : %s\n", row, col, r.bgm_file[row][col]);
      else
        core_log("BGM[%d][%d] : NULL\n", row, col);
    }
  for (int32_t id = 0; id < RESOURCE_SE_COUNT; ++id) {
    const se_definition& se = r.se[id];
    core_log("SE[%d] : (%s, %d, %d, %d, %d)\n", id, or_null(se.file), se.priority, se.wait, se.same_rule, se.frequency);
  }
}

}  // namespace

void set_resource_text_allocator(resource_text_allocator allocate) { g_allocate = allocate ? allocate : std::malloc; }

int32_t get_se_id(const char* name) {
  // A null name skips the search and reaches the error line as "NULL".
  if (name)
    for (int32_t id = 0; id < RESOURCE_SE_COUNT; ++id)
      if (std::strcmp(name, kSeNames[id]) == 0) return id;
  core_log("[ERROR] 不正な効果音名が指定されました。効果音名=[%s]\n", or_null(name));
  return -1;
}

resource_line split_resource_line(const char* text) {
  resource_line line;
  // Zeroing makes every early return an invalid line with an empty key and value.
  std::memset(&line, 0, sizeof line);
  if (!text) return line;
  const char* p = text;
  while (is_blank(*p)) ++p;
  // Once leading blanks are skipped, a '#' or a line end means the line is a comment or empty.
  if (*p == '#' || *p == '\n' || *p == '\r' || *p == '\0') return line;
  // Only the first '=' splits the line; any later '=' stays in the value. A line such as "=x"
  // still gives a valid line with an empty key.
  const char* eq = std::strchr(p, '=');
  if (!eq) return line;
  copy_trimmed(line.key, p, eq);
  const char* v = eq + 1;
  while (is_blank(*v)) ++v;
  // A '#' anywhere in the value starts a comment, so a value can never hold '#'. For example,
  // "DIR_SE = se\\win # effects" gives the key "DIR_SE" and the value "se\\win".
  const char* end = std::strchr(v, '#');
  if (!end) end = v + std::strlen(v);
  copy_trimmed(line.value, v, end);
  line.valid = 1;
  return line;
}

int32_t set_bgm_setting(const resource_line& line) {
  static const char* const kRows[] = {"BGM_TTL_", "BGM_ED_",  "BGM_ST1_", "BGM_ST2_",
                                      "BGM_ST3_", "BGM_ST4_", "BGM_ST5_", "BGM_ST6_"};
  // Maps each prefix to its scene row: the title is row 0, stages 1 to 6 are rows 1 to 6, and the
  // ending is row 7. These are the same numbers the scene loaders pass to load_bgms.
  static const int32_t kRowNumbers[] = {0, 7, 1, 2, 3, 4, 5, 6};
  int32_t row = -1;
  for (int i = 0; i < 8 && row < 0; ++i)
    if (starts_with(line.key, kRows[i])) row = kRowNumbers[i];
  if (row < 0) {
    core_log("[ERROR] リソース設定で、BGMに無効なキーが指定されました。key = [%s]\n", line.key);
    return -1;
  }
  static const char* const kNames[] = {"_MAIN", "_BOSS", "_INTM", "_CLEAR"};
  int32_t col = -1;
  for (int i = 0; i < 4 && col < 0; ++i)
    if (std::strstr(line.key, kNames[i])) col = i;
  for (int d = 0; d < 10; ++d) {
    char sec[8];
    std::snprintf(sec, sizeof sec, "_SEC%d", d);
    // A "_SECd" anywhere overrides the name and gives column 4 + d, at most 13. For example,
    // "BGM_ST3_BOSS_SEC2" ends at row 3, column 6.
    if (std::strstr(line.key, sec)) col = 4 + d;
  }
  if (col < 0) {
    core_log("[ERROR] リソース設定で、BGMに不正なpostfixが指定されました。key = [%s]\n", line.key);
    return -1;
  }
  if (!replace_text(&resource_settings.bgm_file[row][col], line.value, std::strlen(line.value))) {
    core_log("[ERROR] リソース設定で、BGMのファイル名を格納するためのメモリを確保できませんでした。key = [%s]\n",
             line.key);
    return -1;
  }
  return 0;
}

int32_t set_se_setting(const resource_line& line) {
  int32_t id = get_se_id(line.key);
  if (id < 0) {
    core_log("[ERROR] リソース設定で、SEの設定に無効なキーが指定されました。key = [%s]\n", line.key);
    return -1;
  }
  se_definition& se = resource_settings.se[id];
  const char* v = line.value;
  // The expected value is "(file, priority, wait, same_rule, frequency)".
  if (v[0] != '(') {
    core_log("[ERROR] SE設定の書式が不正です。key=[%s], value=[%s]\n", line.key, v);
    return -1;
  }
  const char* file = v + 1;
  const char* c1 = std::strchr(file, ',');
  if (!c1) {
    core_log("[ERROR] SE設定でファイル名の区切り文字を見つけられませんでした。key=[%s], value=[%s]\n", line.key, v);
    return -1;
  }
  size_t file_len = 0;
  while (file + file_len < c1 && file[file_len] != '\t' && file[file_len] != ' ' && file[file_len] != ')') ++file_len;
  // The file name is stored before any number is read. A later failure keeps the new file name and
  // any numbers read before it.
  if (!replace_text(&se.file, file, file_len)) return -1;

  // The numbers follow the file name, each up to its separator.
  struct field {
    int32_t* value;
    char separator;
    const char* what;
  };
  const field fields[] = {{&se.priority, ',', "優先度"},
                          {&se.wait, ',', "待ちフレーム数"},
                          {&se.same_rule, ',', "優先度同一判定"},
                          {&se.frequency, ')', "周波数"}};
  const char* start = c1;
  for (const field& f : fields) {
    // Each field is read after the previous separator and needs its own separator further on.
    // read_int ignores blanks before the number and stops at the first non-digit. For example,
    // "(a.wav, 3, 10, 1, 44100)" gives 3, 10, 1 and 44100.
    const char* next = std::strchr(start + 1, f.separator);
    if (!next) {
      core_log("[ERROR] SE設定で%sの区切り文字を見つけられませんでした。key=[%s], value=[%s]\n", f.what, line.key, v);
      return -1;
    }
    *f.value = read_int(start + 1);
    start = next;
  }
  return 0;
}

int32_t load_resource_settings(const char* path) {
  std::string text;
  const plat_read_result read =
      path ? plat_read_file_result(path, &text, RESOURCE_SETTINGS_MAX_BYTES) : PLAT_READ_NOT_OPENED;
  // errno is taken at once, before the log calls below can change it.
  const int why = errno;
  if (read != PLAT_READ_OK) {
    if (read == PLAT_READ_TOO_LARGE)
      core_log("load_resource_settings : ファイルが%dバイトを超えるため読み込みません。[%s]\n",
               RESOURCE_SETTINGS_MAX_BYTES, path);
    // A file that cannot be read whole is not used: its lines would be a
    // guess.
    if (read == PLAT_READ_FAILED)
      core_log("load_resource_settings : ファイルを読み込めませんでした。%s。[%s]\n", plat_error_text(why), path);
    // This general line follows the specific one for every kind of failure, a null path included.
    core_log("ファイルを開けませんでした。\n");
    const std::string too_large = "larger than " + std::to_string(RESOURCE_SETTINGS_MAX_BYTES) + " bytes";
    note_start_file_failure(path, START_FILE_READ, why, read == PLAT_READ_TOO_LARGE ? too_large.c_str() : nullptr);
    return -1;
  }
  // An empty file is still parsed (to nothing), dumped and answered with 0.
  if (text.empty()) core_log("load_resource_settings : ファイルが空です。[%s]\n", path);
  char buf[255];
  size_t pos = 0;
  while (plat_next_line(text, &pos, buf, sizeof buf)) {
    resource_line line = split_resource_line(buf);
    // Comments, blank lines and lines without '=' are skipped without a line.
    if (!line.valid) continue;
    int32_t result;
    if (starts_with(line.key, "DIR_"))
      result = set_dir(line);
    else if (starts_with(line.key, "BGM_"))
      result = set_bgm_setting(line);
    else if (starts_with(line.key, "SE_"))
      result = set_se_setting(line);
    else
      result = -1;
    // A failed line is logged and loading goes on. The result stays 0 whenever the file was read.
    if (result != 0) core_log("値の取り込みに失敗しました。key = [%s], value=[%s]\n", line.key, line.value);
  }
  dump_settings();
  return 0;
}

void free_resource_settings() {
  resource_settings_record& r = resource_settings;
  std::free(r.DIR_BGM);
  r.DIR_BGM = nullptr;
  std::free(r.DIR_SE);
  r.DIR_SE = nullptr;
  for (auto& row : r.bgm_file)
    for (char*& name : row) {
      std::free(name);
      // Resetting each pointer makes a second call, or a later load, start from a record with no
      // strings.
      name = nullptr;
    }
  for (se_definition& se : r.se) {
    std::free(se.file);
    se.file = nullptr;
  }
}
