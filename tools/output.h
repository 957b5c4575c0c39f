// Writing the generated files: only files whose bytes change are rewritten.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}
  // rel uses "/" separators; missing folders are created. False on failure.
  bool write(const std::string& rel, const std::vector<uint8_t>& bytes);
  bool write_text(const std::string& rel, const std::string& text);
  int written() const { return written_; }
  int unchanged() const { return unchanged_; }
  long long total_bytes() const { return total_; }

 private:
  std::string root_;
  int written_ = 0, unchanged_ = 0;
  long long total_ = 0;
};

}  // namespace datagen
