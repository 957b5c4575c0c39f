// The command line options.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum { LAUNCH_ERROR_TEXT_SIZE = 96 };

struct launch_options {
  int32_t start_stage;
  int32_t debug_option;
  int32_t start_power_level;
  int32_t xvi;
  int32_t skip_title;
  int32_t skip_intermission;
  int32_t show_late_frame;
  int32_t no_sound;
  int32_t score_log;
  int32_t game_level;
  int32_t error_code;
  int32_t error_index;  // the piece the parse stopped at with an error
  char error_text[LAUNCH_ERROR_TEXT_SIZE];
};

extern launch_options g_launch_options;

// Error codes of launch_options::error_code.
enum { OPTION_OK = 0, OPTION_MISSING_VALUE = 1, OPTION_NOT_INTEGER = 2, OPTION_OUT_OF_RANGE = 3, OPTION_UNKNOWN = 4 };

// 1 for "-v", 2 for "-h", -1 for a piece that is no option, else 0.
int32_t parse_options(int32_t count, char** pieces, int32_t xvi_default, int32_t level_default);

// After parse_options on the same pieces: the line for standard error, in
// UTF-8 with its line feed, telling the error of a value out of range or an
// unknown piece and which options were therefore not read; "" for no such
// error and for the one empty piece of a start without options.
std::string dropped_options_line(int32_t count, char** pieces);

// Formats into a buffer of `size` bytes; a text that does not fit is cut at
// a Shift-JIS character boundary.
void format_bounded(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

extern const char* const usage_text;
