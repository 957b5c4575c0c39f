// PNG writing: a new file or a replaced one, a screen of the game's kind
// compressed to a few kilobytes, and a write the disk refuses, which leaves
// no file and names its reason in errno.
#include "platform/png_writer.h"

#include "platform/files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>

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

// A 768 x 512 screen as the game shows one: a 256 x 256 picture of 8 x 8
// cells in 16 colours with outlined edges, each pixel three wide and two
// high. Stored it takes 1 180 KB; written, under 50 KB, and it reads back
// pixel for pixel (the window's picture is 0x00RRGGBB, read as RGB).
TEST_F(PngWriter, AScreenOfTheGamesKindIsWrittenSmall) {
  const int w = 768, h = 512;
  auto game_pixel = [](int x, int y) {
    const uint32_t index = uint32_t((x >> 3) * 5 + (y >> 3) * 3 + ((x & 7) == 0 || (y & 7) == 0 ? 7 : 0)) & 15;
    return 0x00102030u + 0x000F0D0Bu * index;
  };
  std::vector<uint32_t> screen(size_t(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) screen[size_t(y * w + x)] = game_pixel(x / 3, y / 2);
  const std::string path = dir_ + "/screen.png";
  ASSERT_TRUE(png_write_rgb(path.c_str(), screen.data(), w, h, w));
  const std::string bytes = fixtures::ReadFile(path);
  EXPECT_LT(bytes.size(), 50u * 1024u);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
  EXPECT_EQ(image.width, png_uint_32(w));
  EXPECT_EQ(image.height, png_uint_32(h));
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in this machine's order
  std::vector<uint32_t> back(size_t(w * h));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  for (uint32_t& p : back) p &= 0x00FFFFFFu;
  EXPECT_EQ(back, screen);
}

// Files of 4 KB at most, the signal of a longer write ignored: the write of
// 12 KB of pixels that do not compress fails with EFBIG, which the caller
// reads from errno, and no part is left.
TEST_F(PngWriter, AWriteTheDiskRefusesLeavesNoFile) {
  const std::string path = dir_ + "/full.png";
  std::vector<uint32_t> noise(64 * 64);
  uint32_t seed = 12345;
  for (uint32_t& p : noise) {
    seed = seed * 1103515245u + 12345u;
    p = seed >> 8;
  }
  const int rc = fixtures::ExitCodeWithin(30, [&] {
    const rlimit most{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &most) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) return 100;
    errno = 0;
    if (png_write_rgb(path.c_str(), noise.data(), 64, 64, 64, true)) return 1;
    return errno == EFBIG ? 0 : 2;
  });
  EXPECT_EQ(rc, 0) << "1: written, 2: another errno";
  bool exists = true;
  fixtures::ReadFile(path, &exists);
  EXPECT_FALSE(exists);
}

}  // namespace
