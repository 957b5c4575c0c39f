// Files and folders: system paths mapped to the OS, regular files only,
// whole-file reads with a limit, and writes kept inside the working folder.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/mbstring.h"

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ascii_iequal(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (ascii_lower(*a) != ascii_lower(*b)) return false;
    if (*a == 0) return true;
  }
}

// ASCII letters of the name in lower case, in place: what ascii_iequal
// compares.
void fold_ascii(std::string* name) {
  for (char& c : *name) c = ascii_lower(c);
}

// The first name in dir (sorted by bytes) equal to name ignoring ASCII case;
// empty when there is none.
std::string find_folded(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return std::string();
  std::string best;
  while (struct dirent* e = readdir(d)) {
    if (!ascii_iequal(e->d_name, name.c_str())) continue;
    if (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0) best = e->d_name;
  }
  closedir(d);
  return best;
}

// Resolves each missing component of a "/"-separated UTF-8 path in its
// folder; from the first component found nowhere on, the rest stays as given.
std::string resolve_case(const std::string& path) {
  std::string out;
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool lost = false;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string comp = path.substr(pos, end - pos);
    if (!comp.empty()) {
      std::string base = out;
      std::string candidate = base + comp;
      if (!lost && comp != "." && comp != ".." && !exists(candidate)) {
        std::string found = find_folded(base, comp);
        if (found.empty())
          lost = true;
        else
          candidate = base + found;
      }
      out = candidate;
    }
    if (slash == std::string::npos) break;
    out += '/';
    pos = slash + 1;
  }
  return out;
}

// The components of a "/"-separated path, without empty and "." ones.
std::vector<std::string> components(const std::string& path) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    size_t end = slash == std::string::npos ? path.size() : slash;
    std::string comp = path.substr(pos, end - pos);
    if (!comp.empty() && comp != ".") out.push_back(comp);
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return out;
}

// Opens the folder into which a write of the OS path goes, and names the
// entry to write in it (*leaf, "" for the working folder or "/"). A
// relative path is walked from the working folder without following a link
// on the way; an absolute one names its folder itself. -1 with errno when
// the folder cannot be reached under these rules.
int open_write_folder(const std::string& os, std::string* leaf) {
  leaf->clear();
  if (os.empty()) {
    errno = ENOENT;
    return -1;
  }
  std::vector<std::string> comps = components(os);
  for (const std::string& c : comps) {
    if (c == "..") {
      errno = EPERM;
      return -1;
    }
  }
  if (!comps.empty()) {
    *leaf = comps.back();
    comps.pop_back();
  }
  if (os[0] == '/') {
    std::string folder = "/";
    for (const std::string& c : comps) folder += c + "/";
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (size_t i = 0; fd >= 0 && i < comps.size(); ++i) {
    const int next = ::openat(fd, comps[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int why = errno;
    struct stat st;
    // Linux answers a link under O_DIRECTORY | O_NOFOLLOW with ENOTDIR.
    if (next < 0 && why == ENOTDIR && fstatat(fd, comps[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
      why = ELOOP;
    ::close(fd);
    fd = next;
    errno = why;
  }
  return fd;
}

// Whether the entry in the folder is a link.
bool is_link_at(int folder, const std::string& name) {
  struct stat st;
  return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The files that "w" and "a" made in this run, by OS path, the last
// kMadeFilesKept of them: an open that writes into a file that is there
// already ("a", "r+") takes only one of these. Each is held open, so that
// its inode cannot be freed and come back as another file.
constexpr size_t kMadeFilesKept = 16;
struct MadeFile {
  std::string os;
  int held;
  dev_t dev;
  ino_t ino;
};
std::mutex g_made_lock;
// Never destroyed: a writer during the process's end still finds it.
std::vector<MadeFile>& made_files() {
  static std::vector<MadeFile>* files = new std::vector<MadeFile>;
  return *files;
}

void remember_made(const std::string& os, int fd, const struct stat& st) {
  const int held = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held < 0) return;  // not known as made here: it is not appended to
  std::lock_guard<std::mutex> lock(g_made_lock);
  std::vector<MadeFile>& files = made_files();
  auto same = std::find_if(files.begin(), files.end(), [&](const MadeFile& f) { return f.os == os; });
  if (same == files.end() && files.size() >= kMadeFilesKept) same = files.begin();
  if (same != files.end()) {
    ::close(same->held);
    files.erase(same);
  }
  files.push_back({os, held, st.st_dev, st.st_ino});
}

bool made_here(const struct stat& st) {
  std::lock_guard<std::mutex> lock(g_made_lock);
  for (const MadeFile& f : made_files())
    if (f.dev == st.st_dev && f.ino == st.st_ino) return true;
  return false;
}

// How often an open to write makes its name again when another process
// puts something under it each time it was freed.
constexpr int kWriteTries = 16;

// Opens the OS path to write under the rules in files.h; -1 with errno.
// *made tells a file that this open created. "w" (O_TRUNC in flags) never
// opens the file that is there: it removes a regular file under the name
// and creates the name anew.
int open_for_write(const std::string& os, int flags, bool* made) {
  *made = false;
  std::string leaf;
  const int folder = open_write_folder(os, &leaf);
  if (folder < 0) return -1;
  if (leaf.empty() || os.back() == '/') {
    ::close(folder);
    errno = EISDIR;
    return -1;
  }
  const bool anew = (flags & O_TRUNC) != 0;
  const bool creates = (flags & O_CREAT) != 0;
  const bool exclusive = (flags & O_EXCL) != 0;
  flags &= ~(O_TRUNC | O_CREAT | O_EXCL);
  int fd = -1;
  int why = EEXIST;
  for (int i = 0; i < kWriteTries && fd < 0 && why == EEXIST; ++i) {
    if (creates) {
      fd = ::openat(folder, leaf.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
      why = errno;
      *made = fd >= 0;
      if (fd >= 0 || why != EEXIST || exclusive) break;
    }
    if (!anew) {
      // "a" or "r+": the file there, checked by the caller.
      fd = ::openat(folder, leaf.c_str(), flags | O_NOFOLLOW);
      why = errno;
      if (fd < 0 && why == ENOENT && creates) why = EEXIST;  // gone again: try to make it
      continue;
    }
    // "w": a regular file under the name, perhaps a hard link to a file
    // outside, loses this name only; anything else is refused below.
    struct stat st;
    if (fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      why = errno == ENOENT ? EEXIST : errno;  // gone already
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;  // a link, a FIFO, a device
      break;
    }
    if (unlinkat(folder, leaf.c_str(), 0) != 0 && errno != ENOENT) {
      why = errno;
      break;
    }
  }
  // A link is no file to write: O_NOFOLLOW says ELOOP, O_EXCL EEXIST.
  if (fd < 0 && (why == ELOOP || why == EEXIST) && is_link_at(folder, leaf)) why = EINVAL;
  ::close(folder);
  errno = why;
  return fd;
}

}  // namespace

std::string platform_path(const char* path) {
  if (path == nullptr) return std::string();
  std::string mapped;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(path);
  while (*p != 0) {
    if (platform_is_lead_byte(*p) && p[1] != 0) {
      mapped += static_cast<char>(p[0]);
      mapped += static_cast<char>(p[1]);
      p += 2;
    } else {
      mapped += *p == 0x5C ? '/' : static_cast<char>(*p);
      ++p;
    }
  }
  std::string os = platform_cp932_to_utf8(mapped);
  if (os.empty() || exists(os)) return os;
  return resolve_case(os);
}

FILE* plat_fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  std::string m;
  int flags = 0;
  for (const char* c = mode; *c != 0; ++c) {
    if (*c == 't') continue;
    if (*c != 'x') m += *c;
    if (*c == 'r')
      flags = O_RDONLY;
    else if (*c == 'w')
      flags = O_WRONLY | O_CREAT | O_TRUNC;  // made anew: see open_for_write
    else if (*c == 'a')
      flags = O_WRONLY | O_CREAT | O_APPEND;
    else if (*c == '+')
      flags = (flags & ~O_ACCMODE) | O_RDWR;
    else if (*c == 'x')
      flags |= O_EXCL;
  }
  if (m.empty() || (m[0] != 'r' && m[0] != 'w' && m[0] != 'a')) {
    errno = EINVAL;
    return nullptr;
  }
  // Non-blocking, so that a FIFO without a writer (or reader) cannot hang
  // the open; only regular files are used, in any mode: a FIFO or a device
  // could block a read or a write, or never end. (Linux opens a folder for
  // reading; the runtime this stands in for does not.)
  const std::string os = platform_path(path);
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  bool made = false;
  int fd = writes ? open_for_write(os, flags | O_NONBLOCK | O_CLOEXEC, &made)
                  : ::open(os.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  const auto refuse = [fd](int why) -> FILE* {
    ::close(fd);
    errno = why;
    return nullptr;
  };
  struct stat st;
  const bool got = fstat(fd, &st) == 0;
  if (!got || !S_ISREG(st.st_mode)) return refuse(got && S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  // A file that was there already is written only when this run made it:
  // a name that is a hard link to a file outside when it is opened may lose
  // its other name again before the fstat, so the count of names alone
  // would not tell.
  if (writes && !made) {
    if (st.st_nlink > 1) return refuse(EMLINK);
    if (!made_here(st)) return refuse(EEXIST);
  }
  if (made && (flags & O_EXCL) == 0) remember_made(os, fd, st);
  const int status = fcntl(fd, F_GETFL);
  if (status == -1 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    ::close(fd);
    return nullptr;
  }
  FILE* f = fdopen(fd, m.c_str());
  if (f == nullptr) ::close(fd);
  return f;
}

plat_read_result plat_read_file_result(const char* path, std::string* out, size_t max_bytes) {
  out->clear();
  FILE* f = plat_fopen(path, "rb");
  if (f == nullptr) return PLAT_READ_NOT_OPENED;
  struct stat st;
  if (fstat(fileno(f), &st) != 0) {
    const int why = errno;
    std::fclose(f);
    errno = why;
    return PLAT_READ_FAILED;
  }
  plat_read_result result = uint64_t(st.st_size) <= max_bytes ? PLAT_READ_OK : PLAT_READ_TOO_LARGE;
  char buf[65536];
  while (result == PLAT_READ_OK) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n > max_bytes - out->size()) {
      result = PLAT_READ_TOO_LARGE;
    } else {
      out->append(buf, n);
      if (n < sizeof buf) {
        // A short read is the end of the file, or a failure.
        if (std::ferror(f)) result = PLAT_READ_FAILED;
        break;
      }
    }
  }
  const int why = errno;
  std::fclose(f);
  if (result != PLAT_READ_OK) out->clear();
  errno = result == PLAT_READ_TOO_LARGE ? EFBIG : why;
  return result;
}

bool plat_read_file(const char* path, std::string* out, size_t max_bytes, bool* too_large) {
  const plat_read_result result = plat_read_file_result(path, out, max_bytes);
  if (too_large != nullptr) *too_large = result == PLAT_READ_TOO_LARGE;
  return result == PLAT_READ_OK;
}

bool plat_next_line(const std::string& text, size_t* pos, char* buf, size_t size) {
  if (size < 2 || *pos >= text.size()) return false;
  size_t n = std::min(size - 1, text.size() - *pos);
  const void* feed = std::memchr(text.data() + *pos, '\n', n);
  if (feed != nullptr) n = size_t(static_cast<const char*>(feed) - (text.data() + *pos)) + 1;
  std::memcpy(buf, text.data() + *pos, n);
  buf[n] = '\0';
  *pos += n;
  return true;
}

int plat_remove(const char* path) {
  if (path == nullptr) return -1;
  std::string leaf;
  const int folder = open_write_folder(platform_path(path), &leaf);
  if (folder < 0) return -1;
  // As remove(): a file or a link is unlinked, an empty folder removed.
  int rc = leaf.empty() ? (errno = EINVAL, -1) : unlinkat(folder, leaf.c_str(), 0);
  if (rc != 0 && errno == EISDIR) rc = unlinkat(folder, leaf.c_str(), AT_REMOVEDIR);
  const int why = errno;
  ::close(folder);
  errno = why;
  return rc == 0 ? 0 : -1;
}

const char* plat_error_text(int error) {
  switch (error) {
    case 0: return "原因はわかりません";
    case ENOENT: return "ファイルまたはフォルダがありません";
    case EISDIR: return "フォルダです";
    case EINVAL: return "通常のファイルではありません";
    case ELOOP: return "リンクをたどれません";
    case ENOTDIR: return "途中の名前がフォルダではありません";
    case EEXIST: return "同じ名前のファイルがすでにあります";
    case EMLINK: return "ほかの名前からもリンクされたファイルです";
    case EACCES:
    case EPERM: return "許可されていません";
    case EROFS: return "読み取り専用の場所です";
    case ENOSPC: return "ディスクの空きが足りません";
    case EFBIG: return "ファイルが大きすぎます";
    case EIO: return "入出力エラーが起きました";
    case ENAMETOOLONG: return "名前が長すぎます";
    default: return std::strerror(error);
  }
}

bool plat_each_folded_name(const char* folder, const std::function<void(const std::string&)>& take) {
  const std::string dir = platform_path(folder);
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  std::string name;
  while (struct dirent* e = readdir(d)) {
    name.assign(e->d_name);
    fold_ascii(&name);
    take(name);
  }
  closedir(d);
  return true;
}

std::string plat_folded_name(const char* name) {
  std::string folded = name != nullptr ? platform_cp932_to_utf8(name) : std::string();
  fold_ascii(&folded);
  return folded;
}

int PathFileExistsA(const char* path) {
  if (path == nullptr) return 0;
  return exists(platform_path(path)) ? 1 : 0;
}

int PathIsDirectoryA(const char* path) {
  if (path == nullptr) return 0;
  struct stat st;
  return stat(platform_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int _mkdir(const char* path) {
  if (path == nullptr) return -1;
  std::string leaf;
  const int folder = open_write_folder(platform_path(path), &leaf);
  if (folder < 0) return -1;
  const int rc = leaf.empty() ? (errno = EEXIST, -1) : mkdirat(folder, leaf.c_str(), 0777);
  const int why = errno;
  ::close(folder);
  errno = why;
  return rc == 0 ? 0 : -1;
}

int _stat64i32(const char* path, struct _stat64i32* out) {
  if (path == nullptr || out == nullptr) return -1;
  struct stat st;
  if (stat(platform_path(path).c_str(), &st) != 0) return -1;
  std::memset(out, 0, sizeof *out);
  out->st_dev = static_cast<uint32_t>(st.st_dev);
  out->st_ino = static_cast<uint16_t>(st.st_ino);
  uint16_t mode = static_cast<uint16_t>(st.st_mode & 0777);
  if (S_ISDIR(st.st_mode))
    mode |= _S_IFDIR;
  else if (S_ISREG(st.st_mode))
    mode |= _S_IFREG;
  out->st_mode = mode;
  out->st_nlink = static_cast<int16_t>(st.st_nlink);
  out->st_uid = static_cast<int16_t>(st.st_uid);
  out->st_gid = static_cast<int16_t>(st.st_gid);
  out->st_rdev = static_cast<uint32_t>(st.st_rdev);
  // The record holds a 32-bit size; larger files read as the largest value.
  out->st_size = st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
  out->st_atime_sec = static_cast<int64_t>(st.st_atim.tv_sec);
  out->st_mtime_sec = static_cast<int64_t>(st.st_mtim.tv_sec);
  out->st_ctime_sec = static_cast<int64_t>(st.st_ctim.tv_sec);
  return 0;
}
