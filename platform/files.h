// Files and folders. Every path the system passes is a CP932 byte string
// that may use "\" as separator ("resources\Win\st1\SPBG_ST1.bmp"); all of
// them go through platform_path on the way to the OS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// The OS path for a system path: "\" bytes become "/" (a 0x5C trail byte of
// a two-byte character stays), the bytes are converted from CP932 to UTF-8,
// and when the exact name does not exist, each missing component is looked
// up case-insensitively in its folder (the first match in name order).
std::string platform_path(const char* path);

// Writes stay in the working folder. A relative path that is written
// (plat_fopen with "w", "a" or "+", _mkdir, plat_remove) is walked from the
// working folder one folder at a time: no folder on the way may be a link
// (ELOOP), the written name itself is never a link (EINVAL, as for any
// other file that is not a regular one), and ".." is refused anywhere in
// the path (EPERM). An absolute path is taken as naming its folder itself
// (the OS resolves that folder; only the program's own fixed names and
// tests' scratch folders are absolute, never a name from the data), under
// the same rules for its written name and "..". Reads follow links.

// fopen through platform_path; "t" in the mode is dropped, "x" (with "w")
// refuses a name that exists (EEXIST; a link under it counts as a link).
// Only a regular file opens, in any mode (null and EISDIR for a folder,
// EINVAL for a FIFO, device or socket); the open never blocks. A file
// opened to write is one this run made: "w" removes a regular file under
// the name (a hard link loses this name only; the file keeps its other
// names and bytes) and creates the name exclusively, again when something
// comes back under it, at most a few times (then EEXIST). "a" creates a
// missing name the same way; "a" and "r+" open a file that is there only
// when "w" or "a" made it in this run (the last few such names are kept
// known), else EEXIST, or EMLINK when it has another name as well.
FILE* plat_fopen(const char* path, const char* mode);
// remove through platform_path; 0 or -1. A link is removed, not followed.
int plat_remove(const char* path);

// Why a function here failed, from the errno it left: a short text for a
// log line, in the logs' Japanese ("通常のファイルではありません" for EINVAL).
const char* plat_error_text(int error);

enum plat_read_result {
  PLAT_READ_OK,
  PLAT_READ_NOT_OPENED,  // errno tells why
  PLAT_READ_TOO_LARGE,
  PLAT_READ_FAILED  // a read went wrong part way; errno tells why
};
// The whole file into *out (emptied unless the result is PLAT_READ_OK). A
// file already larger than max_bytes when opened is not read at all.
plat_read_result plat_read_file_result(const char* path, std::string* out, size_t max_bytes);
// The same as true or false; *too_large, where given, tells a file refused
// for its size.
bool plat_read_file(const char* path, std::string* out, size_t max_bytes = SIZE_MAX, bool* too_large = nullptr);
// The next piece of text from *pos on, as fgets(buf, size) gives it from a
// file: up to size - 1 bytes, through the first line feed, then a 0. false
// at the end of the text (or when size is below 2).
bool plat_next_line(const std::string& text, size_t* pos, char* buf, size_t size);

// The entries of a folder (a system path), read once, each passed to `take`
// as its OS name folded to ASCII lower case: a name of the system is there
// when plat_folded_name of it is among them, as platform_path finds names
// ignoring case. Every entry counts, a link (dangling or not) as well as a
// file, "." and "..". false, and no call, when the folder cannot be read.
bool plat_each_folded_name(const char* folder, const std::function<void(const std::string&)>& take);
// A system name (CP932, no separator) in the form of those names.
std::string plat_folded_name(const char* name);

// 1 when the file or folder exists, else 0.
int PathFileExistsA(const char* path);
// Non-zero when the path is a folder, else 0.
int PathIsDirectoryA(const char* path);
// Makes a folder (mode 0777 less the umask), under the rules for writes
// above. 0, or -1.
int _mkdir(const char* path);

struct _stat64i32 {
  uint32_t st_dev;
  uint16_t st_ino;
  uint16_t st_mode;
  int16_t st_nlink;
  int16_t st_uid;
  int16_t st_gid;
  uint32_t st_rdev;
  int32_t st_size;
  int64_t st_atime_sec;  // <sys/stat.h> owns the plain names as macros
  int64_t st_mtime_sec;
  int64_t st_ctime_sec;
};
#define _S_IFDIR 0x4000
#define _S_IFREG 0x8000
// 0 and the file's data, or -1 when it does not exist.
int _stat64i32(const char* path, struct _stat64i32* out);
