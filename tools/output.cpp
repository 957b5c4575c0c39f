// Writing the generated files under the data set's folder, leaving alone
// those whose bytes are already the same.
#include "tools/output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace datagen {

namespace fs = std::filesystem;

// Adds the size to total_ before any check, so total_bytes counts unchanged files too; an existing
// file is read back only when its size already matches, and identical bytes end the call as a
// success without touching the file.
bool Output::write(const std::string& rel, const std::vector<uint8_t>& bytes) {
  fs::path path = fs::path(root_) / rel;
  total_ += static_cast<long long>(bytes.size());
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size()) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == bytes) {
      ++unchanged_;
      return true;
    }
  }
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Errors from creating the folders are ignored at that step: a folder that could not be made
  // shows up here as a stream that failed to open.
  if (!out) {
    std::fprintf(stderr, "yeltwin_datagen: cannot write %s\n", path.string().c_str());
    return false;
  }
  ++written_;
  return true;
}

bool Output::write_text(const std::string& rel, const std::string& text) {
  return write(rel, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace datagen
