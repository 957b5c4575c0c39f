// Files and paths: name mapping, regular files only, read limits, writes
// that stay in the working folder.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/common/fixtures.h"

// POSIX access to the scratch folder, bypassing the functions under test.
#include <sys/stat.h>

namespace {

bool os_exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

void os_write(const std::string& p, const std::string& data) {
  std::ofstream f(p, std::ios::binary);
  f << data;
}

std::string os_read(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixtures::MakeScratchDir("files");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fixtures::RemoveTree(dir_); }

  // A system path ("\" separators) below the scratch folder.
  std::string sys(const std::string& rel) const { return dir_ + "\\" + rel; }
  std::string os(const std::string& rel) const { return dir_ + "/" + rel; }

  void os_mkdirs(const std::string& rel) {
    std::string path = dir_;
    std::stringstream ss(rel);
    std::string part;
    while (std::getline(ss, part, '/')) {
      path += "/" + part;
      mkdir(path.c_str(), 0777);
    }
  }

  std::string dir_;
};

TEST_F(Files, PathMapsSeparatorsAndConvertsToUtf8) {
  // Nothing below the scratch folder exists, so only mapping applies.
  struct Case {
    std::string system;
    std::string os;
  } cases[] = {
      {"a\\b", "a/b"},
      {"resources\\Win\\st1\\SPBG_ST1.bmp", "resources/Win/st1/SPBG_ST1.bmp"},
      {"a/b\\c", "a/b/c"},
      {"\x95\x5C.txt", u8"表.txt"},  // 0x5C is the trail byte of 表
      {"\x95\x5C\\x", u8"表/x"},     // ...and a real separator after it
      {"d\\\x95\x5C\\f", u8"d/表/f"},
      {"ｱ\\b", u8"ｱ/b"},  // half-width kana is one byte
      {"表示\\ファイル.txt", u8"表示/ファイル.txt"},
      {"a\x95", "a?"},  // lone lead byte at the end
      {"dir\\", "dir/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform_path(sys(c.system).c_str()), os(c.os)) << c.os;
  }
}

TEST_F(Files, RelativePathStaysRelative) {
  EXPECT_EQ(platform_path("yeltwin_no_such_dir_q7\\sub\\f.txt"), "yeltwin_no_such_dir_q7/sub/f.txt");
  EXPECT_EQ(platform_path(".\\yeltwin_no_such_dir_q7"), "./yeltwin_no_such_dir_q7");
  EXPECT_EQ(platform_path(""), "");
  EXPECT_EQ(platform_path(nullptr), "");

  // A relative path is resolved against the working folder.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  os_mkdirs("Resources/Win");
  os_write(os("Resources/Win/RES.cnf"), "x");
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  std::string mapped = platform_path("resources\\win\\res.CNF");
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(mapped, "Resources/Win/RES.cnf");
}

TEST_F(Files, MissingComponentsFoundIgnoringCase) {
  os_mkdirs("Resources/win/ST1");
  os_write(os("Resources/win/ST1/spbg_st1.BMP"), "sheet");
  os_mkdirs(u8"日本/Data");
  os_write(os(u8"日本/Data/abc.txt"), "jp");

  EXPECT_EQ(platform_path(sys("resources\\Win\\st1\\SPBG_ST1.bmp").c_str()), os("Resources/win/ST1/spbg_st1.BMP"));
  EXPECT_EQ(platform_path(sys("日本\\data\\ABC.TXT").c_str()), os(u8"日本/Data/abc.txt"));

  FILE* f = plat_fopen(sys("RESOURCES\\WIN\\st1\\spbg_ST1.bmp").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  EXPECT_EQ(fread(buf, 1, sizeof buf, f), 5u);
  fclose(f);
  EXPECT_STREQ(buf, "sheet");

  // A file about to be created: existing folders resolve, the new name
  // keeps its case; the missing part is kept as given from there on.
  EXPECT_EQ(platform_path(sys("RESOURCES\\New.Log").c_str()), os("Resources/New.Log"));
  EXPECT_EQ(platform_path(sys("resources\\NoDir\\win\\x").c_str()), os("Resources/NoDir/win/x"));
}

TEST_F(Files, CaseLookupPrefersExactThenFirstInNameOrder) {
  os_mkdirs("Dup");
  os_mkdirs("dUP");
  os_mkdirs("dup");
  os_write(os("Dup/a.txt"), "1");
  os_write(os("dUP/a.txt"), "2");
  os_write(os("dup/a.txt"), "3");

  // Exact name wins when it exists.
  EXPECT_EQ(platform_path(sys("dUP\\a.txt").c_str()), os("dUP/a.txt"));
  // Otherwise the first match in byte order: "DUP" < "Dup" < "dUP" < "dup".
  EXPECT_EQ(platform_path(sys("DUP\\a.txt").c_str()), os("Dup/a.txt"));
  EXPECT_EQ(platform_path(sys("DUP\\A.TXT").c_str()), os("Dup/a.txt"));
}

// Every letter matches its other case, both ways, in a lookup and in a
// folded name; the characters beside the letters ("@" "[" "`" "{") match
// only themselves.
TEST_F(Files, EveryLetterOfTheAlphabetFoldsAndNothingBesideIt) {
  os_mkdirs("low");
  os_mkdirs("UP");
  os_mkdirs("edge");
  // The letter c as a name in lower case and in upper case.
  const auto both_cases = [](char c) { return std::make_pair(std::string(1, c), std::string(1, char(c - 'a' + 'A'))); };
  for (char c = 'a'; c <= 'z'; ++c) {
    const auto [lower, upper] = both_cases(c);
    os_write(os("low/" + lower), lower);
    os_write(os("UP/" + upper), upper);
  }
  for (char c = 'a'; c <= 'z'; ++c) {
    const auto [lower, upper] = both_cases(c);
    SCOPED_TRACE(upper);
    EXPECT_EQ(platform_path(sys("low\\" + upper).c_str()), os("low/" + lower));
    EXPECT_EQ(platform_path(sys("up\\" + lower).c_str()), os("UP/" + upper));
    EXPECT_EQ(fixtures::ReadFile(sys("LOW\\" + upper)), lower);
    EXPECT_EQ(plat_folded_name(upper.c_str()), lower);
    EXPECT_EQ(plat_folded_name(lower.c_str()), lower);
  }
  EXPECT_EQ(plat_folded_name("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "abcdefghijklmnopqrstuvwxyz");
  std::vector<std::string> names;
  EXPECT_TRUE(plat_each_folded_name(sys("UP").c_str(), [&](const std::string& n) { names.push_back(n); }));
  std::sort(names.begin(), names.end());
  std::vector<std::string> want = {".", ".."};
  for (char c = 'a'; c <= 'z'; ++c) want.push_back(std::string(1, c));
  EXPECT_EQ(names, want);

  for (const char* edge : {"@", "["}) os_write(os(std::string("edge/") + edge), edge);
  const std::pair<const char*, const char*> beside[] = {{"`", "@"}, {"{", "["}};
  for (const auto& b : beside) {
    SCOPED_TRACE(b.first);
    EXPECT_EQ(platform_path(sys(std::string("edge\\") + b.first).c_str()), os(std::string("edge/") + b.first));
    EXPECT_EQ(plat_folded_name(b.second), b.second);
    EXPECT_EQ(plat_folded_name(b.first), b.first);
  }
}

TEST_F(Files, OpenWriteReadAndRemoveThroughSystemNames) {
  // A Japanese name becomes a UTF-8 file on disk.
  std::string name = sys("表示.txt");
  FILE* f = plat_fopen(name.c_str(), "wt");
  ASSERT_NE(f, nullptr);
  fputs("a\nb", f);
  fclose(f);
  ASSERT_TRUE(os_exists(os(u8"表示.txt")));
  EXPECT_EQ(os_read(os(u8"表示.txt")), "a\nb");  // no line-end translation

  f = plat_fopen(name.c_str(), "rt");
  ASSERT_NE(f, nullptr);
  char buf[8] = {};
  EXPECT_EQ(fread(buf, 1, sizeof buf, f), 3u);
  fclose(f);
  EXPECT_STREQ(buf, "a\nb");

  EXPECT_EQ(PathFileExistsA(name.c_str()), 1);
  EXPECT_EQ(plat_remove(name.c_str()), 0);
  EXPECT_FALSE(os_exists(os(u8"表示.txt")));
  EXPECT_EQ(plat_remove(name.c_str()), -1);
  EXPECT_EQ(PathFileExistsA(name.c_str()), 0);
  EXPECT_EQ(plat_fopen(name.c_str(), "rb"), nullptr);
}

TEST_F(Files, ExistsAndDirectoryTests) {
  os_mkdirs("ScreenShot");
  os_write(os("ScreenShot/SS00000.png"), "png");

  EXPECT_EQ(PathFileExistsA(sys("ScreenShot").c_str()), 1);
  EXPECT_EQ(PathFileExistsA(sys("screenshot\\ss00000.PNG").c_str()), 1);
  EXPECT_EQ(PathFileExistsA(sys("screenshot\\SS00001.png").c_str()), 0);

  EXPECT_NE(PathIsDirectoryA(sys("SCREENSHOT").c_str()), 0);
  EXPECT_EQ(PathIsDirectoryA(sys("ScreenShot\\SS00000.png").c_str()), 0);
  EXPECT_EQ(PathIsDirectoryA(sys("Missing").c_str()), 0);
}

TEST_F(Files, FolderDoesNotOpenAsFile) {
  os_mkdirs("Folder.cnf");
  for (const char* mode : {"rb", "rt", "r", "wb", "ab", "r+b"})
    EXPECT_EQ(plat_fopen(sys("folder.CNF").c_str(), mode), nullptr) << mode;
  std::string data = "kept";
  EXPECT_FALSE(plat_read_file(sys("Folder.cnf").c_str(), &data));
  EXPECT_EQ(data, "");
  EXPECT_NE(PathIsDirectoryA(sys("Folder.cnf").c_str()), 0);  // left as it was
}

// FIFOs (alone, with a reader, with both ends open) and links to devices
// in place of a file: no mode opens them, and no open waits for the other
// end of a FIFO. Run in a child with a deadline, as a blocking open hangs.
TEST_F(Files, OnlyRegularFilesOpenAndNoOpenWaits) {
  ASSERT_EQ(mkfifo(os("pipe.cnf").c_str(), 0666), 0);
  ASSERT_EQ(symlink("/dev/zero", os("zero.cnf").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", os("null.log").c_str()), 0);
  const std::string names[] = {"pipe.cnf", "zero.cnf", "null.log"};
  const char* const modes[] = {"rb", "rt", "r+b", "wb", "wt", "ab"};
  const int ends[] = {-1, O_RDONLY, O_RDWR};  // the FIFO's other end opened by the test
  struct Try {
    int end;
    std::string name;
    const char* mode;
  };
  std::vector<Try> tries;
  for (int end : ends)
    for (const std::string& name : names)
      for (const char* mode : modes) tries.push_back({end, name, mode});
  const int rc = fixtures::ExitCodeWithin(20, [&] {
    int held = -1;
    for (size_t i = 0; i < tries.size(); ++i) {
      const Try& t = tries[i];
      if (i == 0 || tries[i - 1].end != t.end) {
        if (held != -1) close(held);
        held = t.end == -1 ? -1 : open(os("pipe.cnf").c_str(), t.end | O_NONBLOCK);
        if (t.end != -1 && held == -1) return 255;
      }
      errno = 0;
      FILE* f = plat_fopen(sys(t.name).c_str(), t.mode);
      if (f != nullptr || (errno != EINVAL && errno != ENXIO)) return int(i % 250) + 1;
    }
    return 0;
  });
  ASSERT_GE(rc, 0) << "an open waited";
  ASSERT_NE(rc, 255) << "the FIFO's other end did not open";
  if (rc > 0) {
    const Try& t = tries[size_t(rc - 1)];
    ADD_FAILURE() << t.name << " opened (or failed oddly) as " << t.mode << " with end " << t.end;
  }
  struct stat st;
  ASSERT_EQ(lstat(os("pipe.cnf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // left as it was
  ASSERT_EQ(lstat(os("zero.cnf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A read refused for its size; a file larger than the limit when opened is
// not read at all. A device is no file to read. A read that fails part way
// (this process's memory from address 0, which is never mapped: EIO) gives
// nothing either. Both forms of the read, the second telling why.
TEST_F(Files, ReadFileKeepsToItsLimit) {
  os_write(os("ten.cnf"), "0123456789");
  ASSERT_EQ(symlink("/dev/zero", os("zero.cnf").c_str()), 0);
  ASSERT_EQ(symlink("/proc/self/mem", os("mem.cnf").c_str()), 0);
  struct Case {
    const char* name;
    size_t limit;
    bool read, too_large;
    const char* text;
    plat_read_result result;
    int error;  // errno after a failure
  } cases[] = {
      {"ten.cnf", 10, true, false, "0123456789", PLAT_READ_OK, 0},
      {"ten.cnf", SIZE_MAX, true, false, "0123456789", PLAT_READ_OK, 0},
      {"ten.cnf", 9, false, true, "", PLAT_READ_TOO_LARGE, EFBIG},
      {"ten.cnf", 0, false, true, "", PLAT_READ_TOO_LARGE, EFBIG},
      {"missing.cnf", 10, false, false, "", PLAT_READ_NOT_OPENED, ENOENT},
      {"zero.cnf", 1 << 20, false, false, "", PLAT_READ_NOT_OPENED, EINVAL},
      {"mem.cnf", 1 << 20, false, false, "", PLAT_READ_FAILED, EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    std::string data = "kept";
    bool too_large = !c.too_large;
    EXPECT_EQ(plat_read_file(sys(c.name).c_str(), &data, c.limit, &too_large), c.read);
    EXPECT_EQ(too_large, c.too_large);
    EXPECT_EQ(data, c.text);
    data = "kept";
    errno = 0;
    EXPECT_EQ(plat_read_file_result(sys(c.name).c_str(), &data, c.limit), c.result);
    if (c.result != PLAT_READ_OK) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(data, c.text);
  }
}

// Writes from the working folder: what may be opened, made and removed when
// links and ".." stand in the path, and that nothing outside is touched.
class WriteBounds : public Files {
 protected:
  void SetUp() override {
    Files::SetUp();
    if (HasFatalFailure()) return;
    outside_ = fixtures::MakeScratchDir("files_outside");
    ASSERT_FALSE(outside_.empty());
    os_write(outside_ + "/target.log", "outside");
    os_mkdirs("run/Real");
    const std::pair<std::string, std::string> links[] = {
        {outside_ + "/target.log", "run/file.log"},
        {outside_ + "/new.log", "run/dangling.log"},
        {outside_, "run/Linked"},
        {outside_ + "/none", "run/LinkedNowhere"},
        {outside_ + "/target.log", "run/Real/in.log"},
    };
    for (const auto& l : links) ASSERT_EQ(symlink(l.first.c_str(), os(l.second).c_str()), 0) << l.second;
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(os("run").c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_), 0);
    fixtures::RemoveTree(outside_);
    Files::TearDown();
  }
  struct OpenCase {
    const char* path;
    const char* mode;
    int error;  // 0: opens
  };
  // Each open in turn: it opens, or fails with its errno.
  template <size_t N>
  static void ExpectOpens(const OpenCase (&cases)[N]) {
    for (const OpenCase& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " " + c.mode);
      errno = 0;
      FILE* f = plat_fopen(c.path, c.mode);
      if (c.error == 0) {
        ASSERT_NE(f, nullptr) << errno;
        fclose(f);
      } else {
        EXPECT_EQ(f, nullptr);
        if (f != nullptr) fclose(f);
        EXPECT_EQ(errno, c.error);
      }
    }
  }
  std::string outside_;
  char old_[4096] = {};
};

TEST_F(WriteBounds, NoOpenWritesThroughALinkOrUpward) {
  const OpenCase cases[] = {
      {"Real/new.log", "wt", 0},
      {"Real\\new.csv", "wtx", 0},
      {".\\Real\\append.log", "ab", 0},
      {"file.log", "wt", EINVAL},
      {"file.log", "ab", EINVAL},
      {"file.log", "r+b", EINVAL},
      {"dangling.log", "wb", EINVAL},
      {"dangling.log", "wbx", EINVAL},
      {"Real\\in.log", "wb", EINVAL},
      {"Linked\\new.log", "wt", ELOOP},
      {"linked\\target.log", "ab", ELOOP},
      {"LinkedNowhere\\new.log", "wb", ELOOP},
      {"Real\\..\\new.log", "wt", EPERM},
      {"..\\run\\Real\\up.log", "wt", EPERM},
      {"Real", "wb", EISDIR},
      {"Real\\", "wb", EISDIR},
  };
  ExpectOpens(cases);
  // A name made once is not made again with "x".
  errno = 0;
  EXPECT_EQ(plat_fopen("Real\\new.csv", "wbx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  // Absolute paths keep the rules for the written name and "..".
  EXPECT_EQ(plat_fopen(os("run/file.log").c_str(), "wb"), nullptr);
  EXPECT_EQ(plat_fopen((os("run/Real") + "/../x.log").c_str(), "wb"), nullptr);
  // Reading still follows links.
  EXPECT_EQ(fixtures::ReadFile("file.log"), "outside");
  EXPECT_EQ(fixtures::ReadFile("Linked\\target.log"), "outside");

  EXPECT_EQ(os_read(outside_ + "/target.log"), "outside");
  EXPECT_EQ(fixtures::ListDir(outside_), std::vector<std::string>{"target.log"});
  EXPECT_EQ(fixtures::ListDir(os("run/Real")),
            (std::vector<std::string>{"append.log", "in.log", "new.csv", "new.log"}));
}

// A hard link in the run folder to a file outside is that file: "w" takes
// the name from it and makes a file of its own there, the file outside
// keeping its bytes; an open that writes into the file there ("a", "r+")
// refuses it.
TEST_F(WriteBounds, NoOpenWritesThroughAHardLink) {
  ASSERT_EQ(link((outside_ + "/target.log").c_str(), "hard.log"), 0);
  ASSERT_EQ(link((outside_ + "/target.log").c_str(), "hard2.log"), 0);
  const OpenCase cases[] = {
      {"hard.log", "ab", EMLINK},  {"hard.log", "r+b", EMLINK}, {"hard.log", "a+b", EMLINK},
      {"hard.log", "wtx", EEXIST}, {"hard.log", "wt", 0},       {"hard2.log", "w+b", 0},
  };
  ExpectOpens(cases);
  EXPECT_STREQ(plat_error_text(EMLINK), "ほかの名前からもリンクされたファイルです");
  for (const char* name : {"hard.log", "hard2.log"}) {
    SCOPED_TRACE(name);
    struct stat st;
    ASSERT_EQ(lstat(name, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_nlink, 1u);
    EXPECT_EQ(os_read(name), "");
  }
  struct stat st;
  ASSERT_EQ(stat((outside_ + "/target.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(os_read(outside_ + "/target.log"), "outside");
  EXPECT_EQ(fixtures::ListDir(outside_), std::vector<std::string>{"target.log"});
}

// "w" makes its file anew: a file of the last run is replaced, not cut, so
// whatever else holds it open keeps its bytes. "a" and "r+" write only into
// a file that "w" or "a" made in this run; one made by "x", or one put in
// its place by another process, is refused.
TEST_F(WriteBounds, OnlyAFileMadeInThisRunIsWrittenInto) {
  os_write(os("run/Real/old.log"), "last run");
  const int last_run = open("Real/old.log", O_RDONLY);
  ASSERT_GE(last_run, 0);
  const OpenCase before[] = {
      {"Real\\old.log", "ab", EEXIST},
      {"Real\\old.log", "r+b", EEXIST},
      {"Real\\old.log", "a+b", EEXIST},
  };
  ExpectOpens(before);
  EXPECT_EQ(os_read(os("run/Real/old.log")), "last run");

  // Opens the file in `mode`, writes `text` and closes it; false (errno
  // kept) when the open fails.
  const auto put = [](const char* name, const char* mode, const char* text) {
    FILE* f = plat_fopen(name, mode);
    if (f == nullptr) return false;
    fputs(text, f);
    fclose(f);
    return true;
  };
  ASSERT_TRUE(put("Real\\old.log", "wt", "one\n"));
  char kept[16] = {};
  EXPECT_EQ(pread(last_run, kept, sizeof kept, 0), 8);
  EXPECT_STREQ(kept, "last run");
  close(last_run);
  ASSERT_TRUE(put("Real\\old.log", "ab", "two\n")) << errno;
  ASSERT_TRUE(put("real\\OLD.log", "r+b", "ONE")) << errno;  // the same file by another case
  EXPECT_EQ(os_read(os("run/Real/old.log")), "ONE\ntwo\n");

  // "a" on a missing name makes it, and it is then known as made here.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(put("Real\\new.log", "ab", "line\n")) << i << " " << errno;
  }
  EXPECT_EQ(os_read(os("run/Real/new.log")), "line\nline\n");

  // Another file under the name: written by no mode but "w".
  os_write(os("run/Real/other.tmp"), "other");
  ASSERT_EQ(rename("Real/other.tmp", "Real/old.log"), 0);
  FILE* f = plat_fopen("Real\\numbered.csv", "wtx");
  ASSERT_NE(f, nullptr);
  fclose(f);
  const OpenCase after[] = {
      {"Real\\old.log", "ab", EEXIST},
      {"Real\\old.log", "r+b", EEXIST},
      {"Real\\numbered.csv", "ab", EEXIST},
  };
  ExpectOpens(after);
  EXPECT_EQ(os_read(os("run/Real/old.log")), "other");
}

// Another process links each written name to a file outside and removes
// the link again, over and over, while the name is opened hundreds of
// times in each mode that writes: no open writes the file outside. (An
// open that checked the names of the file it had opened could be passed:
// the link was there for the open and gone for the check.)
TEST_F(WriteBounds, ARacingHardLinkNeverGetsTheFileOutsideWritten) {
  const std::string target = outside_ + "/target.log";
  struct stat outside_st;
  ASSERT_EQ(stat(target.c_str(), &outside_st), 0);
  const char* const modes[] = {"wb", "wt", "w+b", "ab", "a+b", "r+b"};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  long linked = 0, opened = 0, opens = 0;
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    const std::string name = std::string("race_") + (mode[0] == 'r' ? "r" : mode[0] == 'a' ? "a" : "w") + ".log";
    // "a" and "r+" need a file made here to write into.
    FILE* first = plat_fopen(name.c_str(), "wb");
    ASSERT_NE(first, nullptr);
    fclose(first);
    std::atomic<bool> stop(false);
    std::atomic<long> links(0);
    std::thread racer([&] {
      for (long i = 0; i < 50000000 && !stop.load(std::memory_order_relaxed); ++i) {
        if (link(target.c_str(), name.c_str()) == 0) links.fetch_add(1, std::memory_order_relaxed);
        unlink(name.c_str());
      }
    });
    for (int i = 0; i < 400 && std::chrono::steady_clock::now() < deadline; ++i) {
      ++opens;
      FILE* f = plat_fopen(name.c_str(), mode);
      if (f == nullptr) continue;
      ++opened;
      fputs("written\n", f);
      fclose(f);
    }
    stop = true;
    racer.join();
    linked += links.load();
    EXPECT_EQ(os_read(target), "outside");
  }
  // The race ran: the link was there again and again, and opens got through.
  EXPECT_GT(linked, 0);
  EXPECT_GT(opened, 0);
  EXPECT_GE(opens, 400);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(st.st_mtim.tv_sec, outside_st.st_mtim.tv_sec);
  EXPECT_EQ(st.st_mtim.tv_nsec, outside_st.st_mtim.tv_nsec);
}

// One read of a folder gives every entry, folded as names are matched:
// files, folders and links, dangling or not; a system name folds the same.
TEST_F(Files, FolderNamesComeFoldedInOneRead) {
  os_mkdirs("Log/Sub");
  os_write(os("Log/SCORE_LOG00000.CSV"), "");
  os_write(os(u8"Log/記録.TXT"), "");
  ASSERT_EQ(symlink("nowhere", os("Log/score_log00001.csv").c_str()), 0);
  ASSERT_EQ(symlink("SCORE_LOG00000.CSV", os("Log/Score_Log00002.csv").c_str()), 0);
  std::vector<std::string> names;
  EXPECT_TRUE(plat_each_folded_name(sys("LOG").c_str(), [&](const std::string& n) { names.push_back(n); }));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "score_log00000.csv", "score_log00001.csv",
                                             "score_log00002.csv", "sub", u8"記録.txt"}));
  EXPECT_EQ(plat_folded_name("Score_Log00000.Csv"), "score_log00000.csv");
  EXPECT_EQ(plat_folded_name("記録.TXT"), u8"記録.txt");
  // A folder that is missing, or a file, gives nothing.
  for (const char* none : {"None", "Log\\SCORE_LOG00000.CSV"}) {
    int calls = 0;
    EXPECT_FALSE(plat_each_folded_name(sys(none).c_str(), [&](const std::string&) { ++calls; })) << none;
    EXPECT_EQ(calls, 0) << none;
  }
}

TEST_F(WriteBounds, FoldersAreMadeAndFilesRemovedOnlyInside) {
  EXPECT_EQ(_mkdir("Real\\Sub"), 0);
  EXPECT_EQ(_mkdir("Linked\\Sub"), -1);
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(_mkdir("LinkedNowhere"), -1);  // the name is taken by the link
  EXPECT_EQ(_mkdir("Real\\..\\Up"), -1);
  EXPECT_EQ(errno, EPERM);

  EXPECT_EQ(plat_remove("Linked\\target.log"), -1);
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(plat_remove("file.log"), 0);  // the link, not its target
  EXPECT_EQ(plat_remove("Real\\Sub"), 0);
  EXPECT_EQ(plat_remove("Real\\..\\dangling.log"), -1);

  EXPECT_TRUE(os_exists(os("run/Real")));
  EXPECT_FALSE(os_exists(os("run/Real/Sub")));
  EXPECT_FALSE(os_exists(os("run/file.log")));
  EXPECT_FALSE(os_exists(os("run/Up")));
  EXPECT_EQ(os_read(outside_ + "/target.log"), "outside");
  EXPECT_EQ(fixtures::ListDir(outside_), std::vector<std::string>{"target.log"});
}

// The pieces fgets(buf, size) gives: through each line feed, at most
// size - 1 bytes, a 0 byte ending the C string early.
TEST(FilesLines, NextLineCutsAsFgetsDoes) {
  struct Case {
    std::string text;
    size_t size;
    std::vector<std::string> pieces;  // as C strings
    std::vector<size_t> ends;         // *pos after each piece
  } cases[] = {
      {"ab\ncd", 255, {"ab\n", "cd"}, {3, 5}},
      {"\n\n", 255, {"\n", "\n"}, {1, 2}},
      {"abcd\n", 3, {"ab", "cd", "\n"}, {2, 4, 5}},
      {"abc", 4, {"abc"}, {3}},
      {std::string("x\0y\nz", 5), 255, {"x", "z"}, {4, 5}},
      {"", 255, {}, {}},
      {"ab", 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " " + std::to_string(c.size));
    std::vector<std::string> pieces;
    std::vector<size_t> ends;
    std::vector<char> buf(c.size + 1, '#');
    size_t pos = 0;
    while (pieces.size() < 10 && plat_next_line(c.text, &pos, buf.data(), c.size)) {
      pieces.push_back(buf.data());
      ends.push_back(pos);
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(ends, c.ends);
  }
}

TEST_F(Files, MakeDirectory) {
  EXPECT_EQ(_mkdir(sys("ClearLog").c_str()), 0);
  EXPECT_NE(PathIsDirectoryA(sys("ClearLog").c_str()), 0);
  // Already there, also under another case.
  EXPECT_EQ(_mkdir(sys("ClearLog").c_str()), -1);
  EXPECT_EQ(_mkdir(sys("clearlog").c_str()), -1);
  // A new folder inside one named in another case.
  EXPECT_EQ(_mkdir(sys("CLEARLOG\\Sub").c_str()), 0);
  EXPECT_TRUE(os_exists(os("ClearLog/Sub")));
  // The parent must exist.
  EXPECT_EQ(_mkdir(sys("No\\Parent").c_str()), -1);
  EXPECT_EQ(_mkdir(sys("日本語").c_str()), 0);
  EXPECT_TRUE(os_exists(os(u8"日本語")));
}

TEST_F(Files, StatReportsKindSizeAndTime) {
  os_mkdirs("Dir");
  os_write(os("Dir/f.bin"), "12345");
  time_t now = std::time(nullptr);

  struct _stat64i32 st;
  ASSERT_EQ(_stat64i32(sys("dir\\F.BIN").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 5);
  EXPECT_NE(st.st_mode & _S_IFREG, 0);
  EXPECT_EQ(st.st_mode & _S_IFDIR, 0);
  EXPECT_LE(std::abs(static_cast<long long>(st.st_mtime_sec - now)), 60);

  ASSERT_EQ(_stat64i32(sys("Dir").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & _S_IFDIR, 0);
  EXPECT_EQ(st.st_mode & _S_IFREG, 0);

  EXPECT_EQ(_stat64i32(sys("Dir\\none").c_str(), &st), -1);
}

TEST(FilesBadInput, NullArgumentsFailCleanly) {
  EXPECT_EQ(plat_fopen(nullptr, "rb"), nullptr);
  EXPECT_EQ(plat_fopen("x", nullptr), nullptr);
  EXPECT_EQ(plat_remove(nullptr), -1);
  EXPECT_EQ(PathFileExistsA(nullptr), 0);
  EXPECT_EQ(PathIsDirectoryA(nullptr), 0);
  EXPECT_EQ(_mkdir(nullptr), -1);
  struct _stat64i32 st;
  EXPECT_EQ(_stat64i32(nullptr, &st), -1);
  EXPECT_EQ(_stat64i32("/", nullptr), -1);
}

}  // namespace
