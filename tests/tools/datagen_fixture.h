// The generated demo data set shared by the tools tests: the generator runs
// once per test process into a scratch folder that is removed when the
// process ends.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace datagen_fixture {

namespace fs = std::filesystem;

inline std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline int run_generator(const fs::path& dir) {
  std::string cmd = std::string("\"") + YELTWIN_DATAGEN + "\" \"" + dir.string() + "\" > /dev/null";
  return std::system(cmd.c_str());
}

// CTest runs the tests of this program in parallel processes: each process
// generates its own set, and removes it when it ends.
inline fs::path scratch_root() {
  static const fs::path root =
      fs::path(YELTWIN_BINARY_DIR) / "test_tools_data" / std::to_string(static_cast<long>(getpid()));
  return root;
}

class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_root(), ec);
  }
};
inline ::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// The generated set; nothing but the generator writes into it.
inline fs::path data_dir() {
  static const fs::path dir = [] {
    fs::path d = scratch_root() / "a";
    fs::remove_all(d);
    EXPECT_EQ(run_generator(d), 0);
    return d;
  }();
  return dir;
}

}  // namespace datagen_fixture
