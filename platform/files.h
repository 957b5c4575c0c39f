// Files and folders. Every path the system passes is a CP932 byte string
// that may use "\" as separator ("resources\Win\st1\SPBG_ST1.bmp"); all of
// them go through platform_path on the way to the OS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The OS path for a system path: "\" bytes become "/" (a 0x5C trail byte of
// a two-byte character stays), the bytes are converted from CP932 to UTF-8,
// and when the exact name does not exist, each missing component is looked
// up case-insensitively in its folder (the first match in name order).
std::string platform_path(const char* path);

// fopen through platform_path; "t" in the mode is dropped. Only a regular
// file opens, in any mode (null and EISDIR for a folder, EINVAL for a FIFO,
// device or socket); the open never blocks.
FILE* plat_fopen(const char* path, const char* mode);
// remove through platform_path; 0 or -1.
int plat_remove(const char* path);
// The whole file into *out. false when it cannot be opened, or when it holds
// more than max_bytes (then *too_large, where given, is set, and a file
// already larger when opened is not read at all).
bool plat_read_file(const char* path, std::string* out, size_t max_bytes = SIZE_MAX,
                    bool* too_large = nullptr);
// The next piece of text from *pos on, as fgets(buf, size) gives it from a
// file: up to size - 1 bytes, through the first line feed, then a 0. false
// at the end of the text (or when size is below 2).
bool plat_next_line(const std::string& text, size_t* pos, char* buf, size_t size);

// 1 when the file or folder exists, else 0.
int PathFileExistsA(const char* path);
// Non-zero when the path is a folder, else 0.
int PathIsDirectoryA(const char* path);
// Makes a folder (mode 0777 less the umask). 0, or -1.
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
