// The graphics tests' fixture: the library started with a 64 x 48 window,
// graphs filled from a function and read back, the back buffer read back,
// and the region blit and the nearest stretch as defined, pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/window.h"

namespace gfx_test {

constexpr int kScreenW = 64;
constexpr int kScreenH = 48;

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SetGraphMode(kScreenW, kScreenH, 32, 60), 0);
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(InitializeLibrary(), 0);
    SelectFullScreenFilter(1, 0);
  }
  void TearDown() override { TerminateLibrary(); }

  // An off-screen graph whose pixel (x, y) is value(x, y).
  template <typename F>
  int graph(int w, int h, F value, int transparent = 1) {
    int g = CreateOffscreenGraph(w, h, transparent);
    EXPECT_GT(g, 0);
    int gw = 0, gh = 0;
    uint32_t* p = platform_graph_pixels(g, &gw, &gh);
    EXPECT_TRUE(p);
    if (!p) return g;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p[y * w + x] = value(x, y);
    return g;
  }
  std::vector<uint32_t> pixels(int g) {
    int w = 0, h = 0;
    uint32_t* p = platform_graph_pixels(g, &w, &h);
    return p ? std::vector<uint32_t>(p, p + w * h) : std::vector<uint32_t>();
  }
  std::vector<uint32_t> screen() {
    std::vector<uint32_t> out(kScreenW * kScreenH, 0xDEADBEEF);
    EXPECT_EQ(platform_read_back_buffer(out.data(), kScreenW, kScreenH), 0);
    return out;
  }
};

// Distinct non-black colours, with black (the key) where key(x, y).
inline uint32_t pattern(int x, int y) { return 0x010000u * uint32_t(x + 1) + 0x000100u * uint32_t(y + 1) + 0x20u; }

// The blit as defined, pixel by pixel: destination (x + i, y + j) takes
// source (sx + i, sy + j), mirrored inside the region, both clipped.
inline void reference_blit(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src, int sw, int sh,
                           int x, int y, int sx, int sy, int w, int h, bool keyed, bool mx, bool my) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int dx = x + i, dy = y + j;
      int cx = mx ? sx + w - 1 - i : sx + i;
      int cy = my ? sy + h - 1 - j : sy + j;
      if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
      if (cx < 0 || cy < 0 || cx >= sw || cy >= sh) continue;
      uint32_t p = src[size_t(cy * sw + cx)];
      if (keyed && (p & 0xFFFFFF) == 0) continue;
      dst[size_t(dy * dw + dx)] = p;
    }
}

// The stretch as defined, pixel by pixel: destination (x + i, y + j) of the
// w x h rectangle takes the source pixel under its centre.
inline void reference_stretch(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src, int sw,
                              int sh, int x, int y, int w, int h, bool keyed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
      uint32_t p = src[size_t(((2 * j + 1) * sh / (2 * h)) * sw + (2 * i + 1) * sw / (2 * w))];
      if (keyed && (p & 0xFFFFFF) == 0) continue;
      dst[size_t(dy * dw + dx)] = p;
    }
}

}  // namespace gfx_test
