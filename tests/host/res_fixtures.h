// Fixtures of the scene-resource tests: a scratch working folder with the
// core log open, small BMP sheets, maps and WAV files written on the fly.
#pragma once
// files.h first: its struct has fields named like <sys/stat.h>'s macros.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/corelog.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "records/records.h"
#include "tests/classlib/dg_fixtures.h"
#include "tests/host/scratch_test.h"

namespace resfix {

// Runs a test in its own scratch folder with the core log open; the global
// records are cleared before and after.
class WorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("res_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = scratch::folder(name);
    ASSERT_FALSE(dir_.empty());
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    ASSERT_EQ(open_nimb_log(), 0);
  }
  void TearDown() override {
    close_nimb_log();
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    ASSERT_EQ(chdir(old_), 0);
  }
  // The core log so far.
  std::string log() const { return fixtures::ReadFile(dir_ + "/nimb_core.log"); }
  // The core log since the last call.
  std::string take_log() {
    std::string all = log();
    std::string fresh = all.substr(taken_ < all.size() ? taken_ : all.size());
    taken_ = all.size();
    return fresh;
  }
  static void make_dirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    ASSERT_FALSE(ec) << path;
  }

  std::string dir_;
  char old_[4096];
  size_t taken_ = 0;
};

// A coded sheet: every pixel names its coordinates (dgfix::Code).
inline bool write_sheet(const std::string& path, int w, int h) { return dgfix::WriteCodedBmp(path, w, h); }

// A picture bomb: an RLE8 BMP of w x h pixels whose data is only the end
// mark, 56 bytes that decode to w x h pixels (4096 x 1024 is the largest
// picture, 16 MB).
inline std::string picture_bomb(int w = 4096, int h = 1024) {
  std::string d;
  auto u32 = [&](uint32_t v) { append_le32(d, v); };
  auto u16 = [&](uint16_t v) { append_le16(d, v); };
  d += "BM";
  u32(56);
  u32(0);
  u32(54);
  u32(40);
  u32(uint32_t(w));
  u32(uint32_t(h));
  u16(1);
  u16(8);
  u32(1);  // RLE8
  u32(2);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  d += std::string("\0\1", 2);  // end of the picture
  return d;
}
inline bool write_picture_bomb(const std::string& path, int w = 4096, int h = 1024) {
  fixtures::WriteFile(path, picture_bomb(w, h));
  return fixtures::FileExists(path);
}

// An 8-bit mono PCM WAV file of silence at 8000 Hz, 8 ms unless told.
inline bool write_wav(const std::string& path, uint32_t samples = 64) {
  std::string d;
  auto u32 = [&](uint32_t v) { append_le32(d, v); };
  auto u16 = [&](uint16_t v) { append_le16(d, v); };
  d += "RIFF";
  u32(36 + samples);
  d += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  d += "data";
  u32(samples);
  d.append(samples, static_cast<char>(0x80));
  fixtures::WriteFile(path, d);
  return fixtures::FileExists(path);
}

}  // namespace resfix

#include "classlib/dgcontrol.h"
#include "host/devcontext.h"
#include "platform/window.h"

namespace resfix {

// A started platform library, an empty drawing device and a device context
// in its state of creation.
class DeviceFolderTest : public WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    dg_ = CDGControlBody::GetInstance();
    ASSERT_NE(dg_, nullptr);
    dev_ = CDevsContextWin::GetInstance();
    dev_->Reset();
  }
  void TearDown() override {
    CDGControlBody::ReleaseInstance();
    TerminateLibrary();
    dev_->Reset();
    WorkFolderTest::TearDown();
  }
  // The sprite's source rectangle as {left, top, right, bottom}, or all -1.
  std::vector<int32_t> rect_of(int32_t sprite) {
    CSprite* s = sprite >= 0 ? dg_->GetSprite(sprite) : nullptr;
    if (!s) return {-1, -1, -1, -1};
    const DGRect& r = s->GetRect();
    return {r.left, r.top, r.right, r.bottom};
  }
  std::vector<int32_t> center_of(int32_t sprite) {
    CSprite* s = sprite >= 0 ? dg_->GetSprite(sprite) : nullptr;
    if (!s) return {-1, -1};
    return {s->GetCenter().x, s->GetCenter().y};
  }
  // The file of the sprite's texture, or "".
  std::string file_of(int32_t sprite) {
    CSprite* s = sprite >= 0 ? dg_->GetSprite(sprite) : nullptr;
    if (!s || !s->GetTexture() || !s->GetTexture()->GetFileName()) return "";
    return s->GetTexture()->GetFileName();
  }
  CDGControlBody* dg_ = nullptr;
  CDevsContextWin* dev_ = nullptr;
};

}  // namespace resfix
