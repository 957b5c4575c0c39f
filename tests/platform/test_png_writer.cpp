// PNG writing: a new file or a replaced one, and a write the disk refuses,
// which leaves no file and names its reason in errno.
#include "platform/png_writer.h"

#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"

namespace {

class PngWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixtures::MakeScratchDir("png_writer");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fixtures::RemoveTree(dir_); }
  std::string dir_;
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(64 * 64, 0x00FF8000u);
};

TEST_F(PngWriter, ANewFileLeavesATakenNameAlone) {
  const std::string path = dir_ + "/shot.png";
  struct Case {
    const char* name;
    bool exists, new_file, written;
  } cases[] = {
      {"new name, new file", false, true, true},
      {"taken name, new file", true, true, false},
      {"taken name, replaced", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat_remove(path.c_str());
    if (c.exists) {
      ASSERT_TRUE(fixtures::WriteFile(path, "kept"));
    }
    errno = 0;
    EXPECT_EQ(png_write_rgb(path.c_str(), pixels_.data(), 64, 64, 64, c.new_file), c.written);
    const std::string bytes = fixtures::ReadFile(path);
    if (c.written) {
      EXPECT_EQ(bytes.substr(0, 4), "\x89PNG");
    } else {
      EXPECT_EQ(errno, EEXIST);
      EXPECT_EQ(bytes, "kept");
    }
  }
}

// Files of 4 KB at most, the signal of a longer write ignored: the write
// fails with EFBIG, which the caller reads from errno, and no part is left.
TEST_F(PngWriter, AWriteTheDiskRefusesLeavesNoFile) {
  const std::string path = dir_ + "/full.png";
  const int rc = fixtures::ExitCodeWithin(30, [&] {
    const rlimit most{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &most) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return 100;
    errno = 0;
    if (png_write_rgb(path.c_str(), pixels_.data(), 64, 64, 64, true)) return 1;
    return errno == EFBIG ? 0 : 2;
  });
  EXPECT_EQ(rc, 0) << "1: written, 2: another errno";
  bool exists = true;
  fixtures::ReadFile(path, &exists);
  EXPECT_FALSE(exists);
}

}  // namespace
