// The six stage maps: a cell map (".mdt") and an attribute map (".pwm").
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/stage_layout.h"
#include "tools/tiles.h"

namespace datagen {

class StageMap {
 public:
  StageMap(int w, int h) : w_(w), h_(h), tiles_(size_t(w) * h, Tile::Air) {}
  int width() const { return w_; }
  int height() const { return h_; }
  Tile at(int c, int r) const { return tiles_[size_t(r) * w_ + c]; }
  void set(int c, int r, Tile t) {
    if (c >= 0 && r >= 0 && c < w_ && r < h_) tiles_[size_t(r) * w_ + c] = t;
  }
  void fill(int c0, int r0, int c1, int r1, Tile t);  // inclusive cell ranges
  std::vector<uint8_t> mdt_bytes() const;             // big-endian words, row by row
  std::vector<uint8_t> pwm_bytes() const;

 private:
  int w_, h_;
  std::vector<Tile> tiles_;
};

StageMap build_stage_map(const StageLayout& stage);

}  // namespace datagen
