// The frame renderer: registers and name tables drawn into "RTT" and read
// back pixel by pixel, and the transfers applied before the draw.
#include "tests/host/video_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "host/devcontext.h"
#include "host/renderer.h"
#include "host/transfer.h"
#include "platform/graphics.h"
#include "records/records.h"
#include "records/units.h"

namespace {

using video_test::Colour;
using video_test::VideoTest;

// Ten layers on a staircase: layer k covers x 16k to 16k + 31 of rows 0 to
// 15, so each 16-pixel band shows whichever of two neighbours was drawn last.
// T text, B and C background planes 0 and 1, x y z sprites 127, 64 and 0,
// P Q R S graphic pages 3, 2, 1 and 0.
const char kStair[] = "TBCxyzPQRS";

class LayerOrderTest : public VideoTest {
 protected:
  void BuildStaircase() {
    video_regs* v = wa_video();
    ctx_->txt_graphic = Plane(Colour(0), 0, 32, 0, 16);
    const int32_t q1 = SolidQuarter(Colour(1)), q2 = SolidQuarter(Colour(2));
    ctx_->bg_pattern[0][1] = q1;
    ctx_->bg_pattern[0][2] = q2;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 4; ++c) {
        Cell(0, r, 2 + c) = 1 << 8;
        Cell(1, r, 4 + c) = 2 << 8;
      }
    const int entries[3] = {127, 64, 0};
    for (int i = 0; i < 3; ++i) {
      // 32 pixels wide, to cover two bands like the other layers.
      const uint32_t colour = Colour(3 + i);
      int32_t tex = Texture(
          32, 16, [=](int, int) { return colour; }, false);
      ctx_->sp_pattern[0][10 + i] = Sprite(tex, 0, 0, 31, 15, 16, 16);
      sprite_entry& e = v->sprite_table[entries[i]];
      e.x = int16_t(16 * (3 + i) + 16);
      e.y = 16;
      e.attr = (10 + i) << 8;
    }
    for (int page = 3; page >= 0; --page) {
      const int k = 6 + (3 - page);
      ctx_->grp_graphic[page] = Plane(Colour(k), 16 * k, 16 * k + 32, 0, 16);
    }
  }
};

TEST_F(LayerOrderTest, PriorityAndEnableRegistersGiveTheDrawingOrder) {
  struct Case {
    const char* what;
    int32_t priority, enable, bg_control;
    const char* order;  // layers drawn, back to front
  };
  const Case cases[] = {
      {"all on level 1", 0x54, 0xF600, 0x9000, "TBCxyzPQRS"},
      {"core bits of the registers are ignored", 0x54 | 0xFF03, 0xF600 | 0x1FF, 0x9000 | 0x6FFF, "TBCxyzPQRS"},
      {"pages back, text in front", 0x84, 0xF600, 0x9000, "PQRSBCxyzT"},
      {"text back, sprites in front", 0x60, 0xF600, 0x9000, "TPQRSBCxyz"},
      {"pages on level 3 are not drawn", 0xD4, 0xF600, 0x9000, "TBCxyz"},
      {"one-page graphics with page 3", 0x54, 0x0800 | 0x1000 | 0x600, 0x9000, "TBCxyzS"},
      {"one-page graphics alone shows page 0", 0x54, 0x0800 | 0x600, 0x9000, "TBCxyzS"},
      {"pages 2 and 1 only", 0x54, 0x6000 | 0x600, 0x9000, "TBCxyzQR"},
      {"text plane switched off", 0x54, 0xF200, 0x9000, "BCxyzPQRS"},
      {"sprites and background switched off", 0x54, 0xF400, 0x9000, "TPQRS"},
      {"background plane 1 hidden", 0x54, 0xF600, 0x8000, "TBxyzPQRS"},
      {"background plane 0 hidden", 0x54, 0xF600, 0x1000, "TCxyzPQRS"},
  };
  BuildStaircase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    video_regs* v = wa_video();
    v->priority_reg = c.priority;
    v->enable_reg = c.enable;
    v->bg_control = c.bg_control;
    dev_->SetRenderTarget(ctx_->rtt_index);
    dev_->Clear();
    ASSERT_EQ(video(), 0);
    std::vector<uint32_t> px = Rtt();
    ASSERT_EQ(px.size(), 256u * 256u);
    const std::string order = c.order;
    for (int band = 0; band <= 10; ++band) {
      uint32_t want = 0;
      size_t latest = std::string::npos;
      for (int k = band - 1; k <= band; ++k) {
        if (k < 0 || k > 9) continue;
        size_t at = order.find(kStair[k]);
        if (at != std::string::npos && (latest == std::string::npos || at > latest)) {
          latest = at;
          want = Colour(k);
        }
      }
      for (int y : {0, 8, 15})
        for (int x : {16 * band, 16 * band + 15})
          EXPECT_EQ(px[y * 256 + x], want) << "band " << band << " at " << x << ", " << y;
    }
    EXPECT_EQ(px[16 * 256 + 40], 0u);  // nothing below row 15
  }
  EXPECT_EQ(TakeLog(), "");
}

// The render target stretched into the letterbox rectangle of the window.
TEST_F(LayerOrderTest, TargetIsShownInTheLetterboxRectangle) {
  ASSERT_EQ(SetGraphMode(1024, 512, 32, 60), 0);
  sm_->SetWidth(1024);
  sm_->SetHeight(512);
  sm_->Update();
  BuildStaircase();
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0xF600;
  v->bg_control = 0x9000;
  ASSERT_EQ(video(), 0);
  std::vector<uint32_t> back(1024 * 512);
  ASSERT_EQ(platform_read_back_buffer(back.data(), 1024, 512), 0);
  // Left 128 pixels are the cleared border; each game pixel is 3 x 2.
  for (int x : {0, 127}) EXPECT_EQ(back[10 * 1024 + x], 0u);
  EXPECT_EQ(back[10 * 1024 + 128], Colour(0));
  EXPECT_EQ(back[10 * 1024 + 128 + 3 * 16], Colour(1));
  EXPECT_EQ(back[31 * 1024 + 128 + 3 * 150], Colour(9));
  EXPECT_EQ(back[32 * 1024 + 128 + 3 * 150], 0u);
  EXPECT_EQ(back[10 * 1024 + 128 + 767], 0u);
  EXPECT_EQ(back[10 * 1024 + 896], 0u);
}

// Blocks 3 and 12 have sheets of their own, 5 and 15 not. Block 12 needs all
// four bits of the block field: read with three it would be block 4, which
// has no sheet, and show block 0's pattern.
TEST_F(VideoTest, PaletteBlocksFallBackToBlockZero) {
  ctx_->pal_block_present[3] = 1;
  ctx_->pal_block_present[12] = 1;
  const uint32_t base = Colour(20), own = Colour(21), absent = Colour(22), high = Colour(23);
  ctx_->sp_pattern[0][5] = SolidPattern(base);
  ctx_->sp_pattern[3][5] = SolidPattern(own);
  ctx_->sp_pattern[5][5] = SolidPattern(absent);  // block 5 has no sheet of its own
  ctx_->sp_pattern[12][5] = SolidPattern(high);
  ctx_->bg_pattern[0][7] = SolidQuarter(base);
  ctx_->bg_pattern[3][7] = SolidQuarter(own);
  ctx_->bg_pattern[5][7] = SolidQuarter(absent);
  ctx_->bg_pattern[12][7] = SolidQuarter(high);
  struct Case {
    int block;
    uint32_t want;
  };
  const Case cases[] = {{0, base}, {3, own}, {5, base}, {12, high}, {15, base}};
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0x200;
  v->bg_control = 0x8000;
  for (int i = 0; i < 5; ++i) {
    sprite_entry& e = v->sprite_table[i];
    e.x = int16_t(16 + 32 * i);
    e.y = 16 + 100;
    e.attr = (5 << 8) | (cases[i].block << 4);
    Cell(0, 2, 4 * i) = (7 << 8) | uint32_t(cases[i].block << 4);
  }
  ASSERT_EQ(video(), 0);
  std::vector<uint32_t> px = Rtt();
  ASSERT_FALSE(px.empty());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].block);
    EXPECT_EQ(px[108 * 256 + 32 * i + 8], cases[i].want);  // sprite
    EXPECT_EQ(px[20 * 256 + 32 * i + 4], cases[i].want);   // background cell at row 2
  }
}

TEST_F(VideoTest, MirrorBitsFlipSpritesAndCells) {
  // Quadrant colours: top-left 1, top-right 2, bottom-left 3, bottom-right 4.
  auto quad = [](int x, int y, int half) { return Colour(1 + (x >= half) + 2 * (y >= half)); };
  int32_t tex16 = Texture(
      16, 16, [&](int x, int y) { return quad(x, y, 8); }, false);
  int32_t tex8 = Texture(
      8, 8, [&](int x, int y) { return quad(x, y, 4); }, false);
  ctx_->sp_pattern[0][1] = Sprite(tex16, 0, 0, 15, 15, 16, 16);
  ctx_->bg_pattern[0][1] = Sprite(tex8, 0, 0, 7, 7, 0, 0);
  struct Case {
    int32_t bits;
    int top_left;  // quadrant that lands in the top-left corner
  };
  const Case cases[] = {{0, 1}, {2, 2}, {1, 3}, {3, 4}};
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0x200;
  v->bg_control = 0x8000;
  for (int i = 0; i < 4; ++i) {
    sprite_entry& e = v->sprite_table[i];
    e.x = int16_t(16 + 32 * i);
    e.y = 16 + 64;
    e.attr = (1 << 8) | cases[i].bits;
    Cell(0, 0, 4 * i) = (1 << 8) | uint32_t(cases[i].bits);
  }
  ASSERT_EQ(video(), 0);
  std::vector<uint32_t> px = Rtt();
  ASSERT_FALSE(px.empty());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].bits);
    EXPECT_EQ(px[64 * 256 + 32 * i], Colour(cases[i].top_left));
    EXPECT_EQ(px[79 * 256 + 32 * i + 15], Colour(5 - cases[i].top_left));
    EXPECT_EQ(px[0 * 256 + 32 * i], Colour(cases[i].top_left));
    EXPECT_EQ(px[7 * 256 + 32 * i + 7], Colour(5 - cases[i].top_left));
  }
}

TEST_F(VideoTest, OnlyEntriesBelow128AreDrawnAndZeroHidesASprite) {
  ctx_->sp_pattern[0][9] = SolidPattern(Colour(9));
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0x200;
  for (int e : {128, 129, 200, 255}) {
    v->sprite_table[e].x = 100;
    v->sprite_table[e].y = 100;
    v->sprite_table[e].attr = 9 << 8;
  }
  v->sprite_table[127].attr = 9 << 8;  // at (0, 0): entirely left of and above the view
  ASSERT_EQ(video(), 0);
  std::vector<uint32_t> px = Rtt();
  ASSERT_FALSE(px.empty());
  for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], 0u) << i % 256 << ", " << i / 256;
  // The same entry moved below 128 is drawn.
  v->sprite_table[127].x = 100;
  v->sprite_table[127].y = 100;
  ASSERT_EQ(video(), 0);
  px = Rtt();
  EXPECT_EQ(px[84 * 256 + 84], Colour(9));
  EXPECT_EQ(px[99 * 256 + 99], Colour(9));
  EXPECT_EQ(px[100 * 256 + 100], 0u);
}

// Every pixel of the plane shows the cell under it; cell (row, col) holds
// pattern (row + col) & 63, each of its own colour.
TEST_F(VideoTest, BackgroundPlanesFollowTheCamera) {
  for (int p = 0; p < 64; ++p) ctx_->bg_pattern[0][p] = SolidQuarter(Colour(30 + p));
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) Cell(1, r, c) = uint32_t(((r + c) & 63) << 8);
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0x200;
  v->bg_control = 0x1000;
  struct Case {
    int32_t px, py;
    int32_t fraction;  // of a pixel, in 1/256, on both axes: dropped, never rounded
  };
  // (7, 0) draws columns 0 to 32 from x = -7; (8, 0) columns 1 to 32 from 0;
  // the others scroll down and wrap the 64-cell ring. From half a pixel up
  // the camera still shows the pixel below it.
  const Case cases[] = {{7, 0, 0x7F},  {7, 0, 0x80},   {8, 0, 0xFF},      {0, 13, 0},
                        {0, 13, 0x80}, {508, 3, 0xC0}, {1000, 1020, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << ", " << c.py << " and " << c.fraction << "/256");
    wa_stage()->camera_x = px_to_fixed(c.px) | c.fraction;
    wa_stage()->camera_y = px_to_fixed(c.py) | c.fraction;
    ASSERT_EQ(video(), 0);
    std::vector<uint32_t> px = Rtt();
    ASSERT_FALSE(px.empty());
    int bad = 0;
    for (int y = 0; y < 256 && bad < 5; ++y)
      for (int x = 0; x < 256 && bad < 5; ++x) {
        const int col = (x + c.px) / 8, row = (y + c.py) / 8;
        const uint32_t want = Colour(30 + ((row + col) & 63));
        if (px[y * 256 + x] != want) {
          ++bad;
          ADD_FAILURE() << "pixel " << x << ", " << y;
        }
      }
  }
  EXPECT_EQ(draw_bg_plane(2), -1);
  EXPECT_EQ(draw_bg_plane(-1), -1);
  EXPECT_EQ(draw_bg_plane(0), 0);  // plane 0 not shown
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(VideoTest, FailingBackgroundPlaneIsReportedAndSpritesStillDrawn) {
  ctx_->sp_pattern[0][2] = SolidPattern(Colour(2));
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0x200;
  v->bg_control = 0x9000;
  v->bg_name_table[0] = nullptr;
  v->sprite_table[3] = sprite_entry{40, 40, 2 << 8, 3, 0};
  ASSERT_EQ(video(), 0);
  EXPECT_EQ(TakeLog(), "[ERROR] BG0の描画中にエラーが発生しました。\n");
  std::vector<uint32_t> px = Rtt();
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(px[30 * 256 + 30], Colour(2));
}

TEST_F(VideoTest, RenderTargetChecks) {
  ctx_->rtt_index = -1;
  ASSERT_EQ(stack_transfer_sp(0, 0, 0, 1), 0);
  EXPECT_EQ(video(), -1);
  EXPECT_EQ(TakeLog(), "[ERROR] video : RenderTargetが作成されていません。\n");
  EXPECT_EQ(wa_video()->sp_transfer_count, 0);

  // "RTT" found again under its index by a later scene.
  ASSERT_EQ(prepare_render_target(), 0);
  EXPECT_EQ(ctx_->rtt_index, 0);

  // A target made before "RTT" pushes it to index 1: logged, still drawn.
  CDGControlBody::ReleaseInstance();
  dev_ = CDGControlBody::GetInstance();
  ASSERT_EQ(SolidPattern(0), 0);
  ASSERT_EQ(dev_->AddRenderTargetTexture("other", 16, 16), 0);
  ASSERT_EQ(prepare_render_target(), 0);
  ASSERT_EQ(ctx_->rtt_index, 1);
  ctx_->sp_pattern[0][4] = SolidPattern(Colour(4));
  wa_video()->priority_reg = 0x54;
  wa_video()->enable_reg = 0x200;
  wa_video()->sprite_table[0] = sprite_entry{20, 20, 4 << 8, 3, 0};
  EXPECT_EQ(video(), 0);
  EXPECT_EQ(TakeLog(), "[ERROR] video : 制御が間違っていなければRenderTargetIndexは常に0でなければおかしい。index=1\n");
  std::vector<uint32_t> px = Rtt();
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(px[4 * 256 + 4], Colour(4));
}

// ------------------------------------------------------------------ transfers

class TransferApplyTest : public VideoTest {
 protected:
  static constexpr int32_t kUntouched = -7;
  void SetUp() override {
    VideoTest::SetUp();
    Fill();
  }
  void Fill() {
    for (int b = 0; b < DEVS_PAL_BLOCKS; ++b)
      for (int i = 0; i < DEVS_PATTERNS; ++i) ctx_->sp_pattern[b][i] = ctx_->bg_pattern[b][i] = kUntouched;
    for (int bank = 0; bank < DEVS_TBG_BANKS; ++bank)
      for (int b = 0; b < DEVS_PAL_BLOCKS; ++b) {
        tbg_block& t = ctx_->tbg_buff[bank][b];
        for (int i = 0; i < DEVS_TBG_PATTERNS; ++i) t.pattern[i] = Source(bank, b, i, false);
        for (int i = 0; i < DEVS_TBG_QUARTERS; ++i) t.quarter[i] = Source(bank, b, i, true);
      }
    ctx_->pal_block_present[3] = 1;
    ctx_->rtt_index = -1;  // only the transfers are looked at
  }
  static int32_t Source(int bank, int block, int i, bool quarter) {
    return (quarter ? 1 << 24 : 0) | bank << 18 | block << 14 | i;
  }
};

// Each case lists the patterns and quarters a set copies; every other entry
// of every block must keep its value.
TEST_F(TransferApplyTest, SetsAreCopiedAndCutToTheTables) {
  struct Case {
    const char* what;
    transfer_set set;        // slot, offsetIndex, count, targetIndex
    int patterns, quarters;  // copied from offsetIndex / 4 x offsetIndex
    const char* log;         // expected core-log text, or a part of it
    bool exact;
  };
  const std::string bank_line =
      "transfer_sp : 転送元のインデックス番号がtbg_buff[][][]のサイズを越えました。index=1024, max=1024\n";
  const Case cases[] = {
      {"plain", {5, 10, 3, 20}, 3, 12, "", true},
      {"target 62, count 3: 8 of 12 quarters", {2, 0, 3, 62}, 3, 8, "", true},
      {"target 64: no quarters", {2, 7, 2, 64}, 2, 0, "", true},
      {"target 250, count 6: last patterns, no quarters", {1, 0, 6, 250}, 6, 0, "", true},
      {"source end of the quarter bank", {4, 255, 1, 0}, 1, 4, "", true},
      {"count 0", {4, 3, 0, 0}, 0, 0, "", true},
      {"source runs past the bank", {3, 254, 4, 0}, 2, 8, "転送範囲", false},
      {"target runs past the table", {3, 0, 4, 254}, 2, 0, "転送範囲", false},
      {"bank 32", {32, 0, 1, 0}, 0, 0, "slot=32", false},
      {"huge bank", {0x7FFFFFFF, 0, 1, 0}, 0, 0, "slot=2147483647", false},
      {"negative bank", {-1, 0, 1, 0}, 0, 0, "slot=-1", false},
      {"negative source", {0, -4, 2, 0}, 0, 0, "offsetIndex=-4", false},
      {"negative target", {0, 0, 2, -1}, 0, 0, "targetIndex=-1", false},
      {"negative count", {0, 0, -2, 0}, 0, 0, "count=-2", false},
      {"huge source", {0, 0x7FFFFFF0, 1, 0}, 0, 0, "offsetIndex=2147483632", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill();
    const transfer_set t = c.set;
    ASSERT_EQ(stack_transfer_sp(t.slot, t.offsetIndex, t.targetIndex, t.count), 0);
    video();
    std::string log = TakeLog();
    const std::string rtt_line = "[ERROR] video : RenderTargetが作成されていません。\n";
    ASSERT_GE(log.size(), rtt_line.size());
    ASSERT_EQ(log.substr(log.size() - rtt_line.size()), rtt_line);
    log.resize(log.size() - rtt_line.size());
    if (c.exact)
      EXPECT_EQ(log, c.log);
    else
      EXPECT_NE(log.find(c.log), std::string::npos) << log;
    if (std::string(c.what) == "source runs past the bank") {
      // The pattern cut adds its line; the quarter cut at the bank's end is the usual one.
      EXPECT_NE(log.find(bank_line), std::string::npos) << log;
    }
    for (int b = 0; b < DEVS_PAL_BLOCKS; ++b) {
      const bool present = b == 0 || b == 3;
      for (int i = 0; i < DEVS_PATTERNS; ++i) {
        int32_t want = kUntouched;
        if (present && i >= t.targetIndex && i < t.targetIndex + c.patterns)
          want = Source(t.slot, b, t.offsetIndex + (i - t.targetIndex), false);
        ASSERT_EQ(ctx_->sp_pattern[b][i], want) << "pattern " << b << "/" << i;
        want = kUntouched;
        if (present && i >= 4 * t.targetIndex && i < 4 * t.targetIndex + c.quarters)
          want = Source(t.slot, b, 4 * t.offsetIndex + (i - 4 * t.targetIndex), true);
        ASSERT_EQ(ctx_->bg_pattern[b][i], want) << "quarter " << b << "/" << i;
      }
    }
  }
}

TEST_F(TransferApplyTest, QueuedSetsApplyInOrderWithinTheFrame) {
  ASSERT_EQ(stack_transfer_sp(1, 0, 30, 1), 0);
  ASSERT_EQ(stack_transfer_sp(2, 0, 30, 1), 1);
  video();
  EXPECT_EQ(ctx_->sp_pattern[0][30], Source(2, 0, 0, false));
  EXPECT_EQ(ctx_->bg_pattern[3][120], Source(2, 3, 0, true));
  // The next frame starts empty: nothing is applied twice.
  ctx_->sp_pattern[0][30] = kUntouched;
  video();
  EXPECT_EQ(ctx_->sp_pattern[0][30], kUntouched);
}

}  // namespace
