// The first file the start of the game could not read or write, kept for
// the line that tells a failed start where to look.
#pragma once
#include <string>

enum start_file_use { START_FILE_READ, START_FILE_WRITE };

// Keeps `path` and its reason when no file was noted since the last clear;
// later calls change nothing. The reason is `reason` (English text) when
// given, else the system's text for the errno value `error` (0: none).
void note_start_file_failure(const char* path, start_file_use use, int error, const char* reason = nullptr);
// The path noted, or "" when none was.
const char* first_failed_start_file();
void clear_start_file_failure();
// The line for standard error after a failed start, in UTF-8 with its line
// feed: the file noted and how to start in the data folder, or where the
// reason is logged when no file was noted.
std::string start_failure_line();
