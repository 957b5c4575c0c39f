// Numbered file names: the first free name of a series such as
// "ScoreLog/score_log00000.csv".
#pragma once
#include <cstdint>

// Results of make_numbered_path.
enum {
  NUMBERED_PATH_NO_FOLDER = 0,  // folder missing: out holds the 00000 name
  NUMBERED_PATH_OK = 1,
  NUMBERED_PATH_ALL_TAKEN = -1  // all 100000 names exist: out is empty, write nothing
};
enum { NUMBERED_PATH_SIZE = 260 };
// The first free name "%s/%s%05d.%s" (a name is taken when the file exists).
// out holds at least 260 bytes.
int32_t make_numbered_path(char* out, const char* folder, const char* stem, const char* extension);
