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
enum { NUMBERED_PATH_SIZE = 260, NUMBERED_PATH_LAST = 99999 };
// The first free name "%s/%s%05d.%s". A name is taken when the folder holds
// an entry of that name in any letter case, whatever it is (a link too,
// dangling or not). out holds at least 260 bytes.
int32_t make_numbered_path(char* out, const char* folder, const char* stem, const char* extension);
// The same, for a number whose name is free with the second extension as
// well (the all-clear picture beside its log).
int32_t make_numbered_path_pair(char* out, const char* folder, const char* stem, const char* extension,
                                const char* second_extension);
// The first number 0 to 99999 whose name "%s%05d.%s" (stem, number,
// extension; also with second_extension unless it is null) is free in the
// folder, as above; -1 when every one is taken. The folder is read once.
int32_t first_free_number(const char* folder, const char* stem, const char* extension,
                          const char* second_extension = nullptr);
