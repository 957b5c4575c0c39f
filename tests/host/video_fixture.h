// The frame renderer's tests' fixture: a scratch folder with the core log,
// the library started with a 768 x 512 window, the device context reset,
// "RTT" made, and helpers that make patterns, planes and cells and read
// "RTT" back pixel by pixel.
#pragma once
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "classlib/screenmode.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/common/fixtures.h"
#include "tests/host/scratch_test.h"

namespace video_test {

// Distinct, never the colour key.
inline uint32_t Colour(int k) { return 0x800000u | uint32_t((k * 0x3517) & 0x7FFF) | 0x10000u * uint32_t(k % 64); }

// SetUp runs in order: it enters a scratch folder, zeroes the records and points the queues and
// the two name tables at this fixture's arrays, and opens the core log. It then starts the library
// in a 768 x 512 window with a 256 x 256 game area, resets the context, adds pattern 0 and makes
// the render target.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixtures::MakeScratchDir("video");
    ASSERT_FALSE(dir_.empty());
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // The records are zeroed before the queue and table pointers are set, since the memset would
    // clear those pointers too.
    std::memset(&g_records, 0, sizeof g_records);
    std::memset(names_, 0, sizeof names_);
    wa_settings()->max_sp_transfer_sets = 12;
    wa_settings()->max_pal_transfer_sets = 8;
    video_regs* v = wa_video();
    v->sp_transfer_queue = sp_room_;
    v->pal_transfer_queue = pal_room_;
    v->bg_name_table[0] = names_[0];
    v->bg_name_table[1] = names_[1];
    ASSERT_EQ(open_nimb_log(), 0);

    // The graph and window modes are set before InitializeLibrary.
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    dev_ = CDGControlBody::GetInstance();
    ASSERT_NE(dev_, nullptr);
    sm_ = CGScreenMode::GetInstance();
    ASSERT_NE(sm_, nullptr);
    sm_->SetFullScreen(0);
    sm_->SetWidth(768);
    sm_->SetHeight(512);
    sm_->SetGameWidth(256);
    sm_->SetGameHeight(256);
    sm_->Update();
    ctx_ = CDevsContextWin::GetInstance();
    ctx_->Reset();
    // Device sprite 0, which every cleared table entry names, draws nothing.
    ASSERT_EQ(SolidPattern(0), 0);
    ASSERT_EQ(prepare_render_target(), 0);
    // Rtt() reads the render target at ctx_->rtt_index, which is expected to be the first one
    // made.
    ASSERT_EQ(ctx_->rtt_index, 0);
  }

  // The records are zeroed and the context is reset here as well, so the next test starts from
  // nothing left by this one.
  void TearDown() override {
    CDGControlBody::ReleaseInstance();
    TerminateLibrary();
    close_nimb_log();
    std::memset(&g_records, 0, sizeof g_records);
    ctx_->Reset();
    ASSERT_EQ(chdir(old_cwd_), 0);
    fixtures::RemoveTree(dir_);
  }

  std::string TakeLog() { return scratch::take_core_log(); }

  // Each texture gets its own file (t0.bmp, t1.bmp, ...) from files_. It returns -1 when the
  // bitmap cannot be written; otherwise graphic picks AddTextureForGraphic over
  // AddTextureForSprite.
  int32_t Texture(int w, int h, const std::function<uint32_t(int, int)>& px, bool graphic) {
    std::string path = "t" + std::to_string(files_++) + ".bmp";
    if (!fixtures::WriteBmp(path, w, h, px)) return -1;
    return graphic ? dev_->AddTextureForGraphic(nullptr, path.c_str(), 0, 1)
                   : dev_->AddTextureForSprite(nullptr, path.c_str(), 0, 1);
  }
  // The rect's right and bottom are the last pixel taken: a 16 x 16 texture uses 0, 0, 15, 15.
  int32_t Sprite(int32_t tex, int l, int t, int r, int b, int cx, int cy) {
    int32_t s = dev_->AddSprite(nullptr, tex, nullptr);
    dev_->SetSpriteRect(s, l, t, r, b);
    dev_->SetSpriteCenter(s, cx, cy);
    return s;
  }
  // A 16 x 16 pattern (centre 16, 16) of one colour.
  int32_t SolidPattern(uint32_t colour) {
    int32_t tex = Texture(
        16, 16, [=](int, int) { return colour; }, false);
    return Sprite(tex, 0, 0, 15, 15, 16, 16);
  }
  // An 8 x 8 background pattern (centre 0, 0) of one colour.
  int32_t SolidQuarter(uint32_t colour) {
    int32_t tex = Texture(
        8, 8, [=](int, int) { return colour; }, false);
    return Sprite(tex, 0, 0, 7, 7, 0, 0);
  }
  // A 256 x 256 plane, transparent outside [x0, x1) x [y0, y1).
  int32_t Plane(uint32_t colour, int x0, int x1, int y0, int y1) {
    // Pixels outside the rectangle get colour 0.
    int32_t tex = Texture(
        256, 256, [=](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1 ? colour : 0u; }, true);
    int32_t g = dev_->AddGraphic(nullptr, tex, nullptr);
    dev_->SetGraphicRect(g, DGRect{0, 0, 255, 255});
    return g;
  }
  // A plane is 64 x 64 cells stored row by row: row 2, col 3 is entry 2 * 64 + 3 = 131.
  bg_cell& Cell(int plane, int row, int col) { return names_[plane][row * 64 + col]; }

  // Returns an empty vector when there is no render target, no pixels or a size other than 256 x
  // 256. Otherwise it returns a copy of all 65536 pixels.
  std::vector<uint32_t> Rtt() {
    CDGRenderTarget* rt = dev_->GetRenderTargetObject(ctx_->rtt_index);
    int w = 0, h = 0;
    const uint32_t* px = rt != nullptr ? platform_graph_pixels(rt->GetHandle(), &w, &h) : nullptr;
    if (px == nullptr || w != 256 || h != 256) return {};
    return std::vector<uint32_t>(px, px + 256 * 256);
  }

  std::string dir_;
  char old_cwd_[4096];
  int files_ = 0;
  transfer_set sp_room_[SP_TRANSFER_CAPACITY];
  transfer_set pal_room_[PAL_TRANSFER_CAPACITY];
  // Plane 0 and plane 1 become bg_name_table[0] and [1] in SetUp.
  bg_cell names_[2][64 * 64];
  CDGControlBody* dev_ = nullptr;
  CGScreenMode* sm_ = nullptr;
  CDevsContextWin* ctx_ = nullptr;
};

}  // namespace video_test
