// The program's own texts: version, dedication and makers.
#pragma once
#include <cstddef>

enum { VERSION_MAJOR = 1, VERSION_MINOR = 0, VERSION_PATCH = 6 };
enum { VERSION_TEXT_SIZE = 256 };

// "Yeltwin Ver%d.%d%d" with the dedication, a line break and the makers'
// line; shown by "-v" and heading the all-clear log (behind "Version : ").
extern const char* const version_format;
extern const char* const dedication_text;
extern const char* const makers_text;

// The formatted version text (1.06) into out (at most `size` bytes).
void format_version_text(char* out, size_t size);
