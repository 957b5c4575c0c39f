#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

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
      {"\x95\x5C.txt", u8"表.txt"},               // 0x5C is the trail byte of 表
      {"\x95\x5C\\x", u8"表/x"},                  // ...and a real separator after it
      {"d\\\x95\x5C\\f", u8"d/表/f"},
      {"ｱ\\b", u8"ｱ/b"},                           // half-width kana is one byte
      {"表示\\ファイル.txt", u8"表示/ファイル.txt"},
      {"a\x95", "a?"},                             // lone lead byte at the end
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

  EXPECT_EQ(platform_path(sys("resources\\Win\\st1\\SPBG_ST1.bmp").c_str()),
            os("Resources/win/ST1/spbg_st1.BMP"));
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
