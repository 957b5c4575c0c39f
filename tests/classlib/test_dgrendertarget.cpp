// Render targets and texture index lists on their own.
#include "tests/classlib/dg_device_test.h"

#include <gtest/gtest.h>

#include <string>

#include "classlib/dgrendertarget.h"
#include "classlib/dgtexture.h"

namespace {

class DgRenderTargetTest : public dgfix::DeviceTest {};

TEST_F(DgRenderTargetTest, KeepsItsSizeAcrossAResetAndRefusesWithoutAScreen) {
  DGDeviceInfo info{};
  CDGRenderTarget rt;
  // Creation by size records 64 by 32, which GetRenderTargetSize reports.
  ASSERT_EQ(rt.CreateBySurface(64, 32), 1);
  int32_t size[2] = {0, 0};
  ASSERT_EQ(rt.GetRenderTargetSize(size), 1);
  EXPECT_EQ(size[0], 64);
  EXPECT_EQ(size[1], 32);
  // A second creation replaces the screen with one of the new size.
  ASSERT_EQ(rt.CreateBySurface(16, 8), 1);
  int w = 0, h = 0;
  ASSERT_NE(platform_graph_pixels(rt.GetHandle(), &w, &h), nullptr);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);

  // PrepareReset drops the handle to -1. The three calls after it then fail, and their log lines
  // appear in the order of the calls.
  EXPECT_EQ(rt.PrepareReset(), 1);
  EXPECT_EQ(rt.GetHandle(), -1);
  EXPECT_EQ(rt.SetAsRenderTarget(&info), 0);
  EXPECT_EQ(rt.SetAsRenderTarget(nullptr), 0);
  EXPECT_EQ(rt.GetRenderTargetSize(nullptr), 0);
  EXPECT_EQ(TakeLog(),
            "[error] CDGRenderTarget::SetAsRenderTarget : GHandleが設定されていません。\n"
            "[error] CDGRenderTarget::SetAsRenderTarget : 指定された DeviceInfo が NULL です。\n"
            "[error] CDGRenderTarget::GetRenderTargetSize : pSizeにNULLが指定されました。\n");
  // Reset builds a new screen at 16 by 8, the size of the latest successful creation, not the
  // first 64 by 32.
  ASSERT_EQ(rt.Reset(), 1);
  ASSERT_NE(platform_graph_pixels(rt.GetHandle(), &w, &h), nullptr);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(rt.SetAsRenderTarget(&info), 1);
  EXPECT_EQ(platform_draw_target(), rt.GetHandle());

  // A failed creation keeps the old size, so a reset tries it again.
  EXPECT_EQ(rt.CreateBySurface(0, 0), 0);
  EXPECT_EQ(rt.GetHandle(), -1);
  ASSERT_EQ(rt.GetRenderTargetSize(size), 1);
  EXPECT_EQ(size[0], 16);
  EXPECT_EQ(size[1], 8);
  EXPECT_EQ(rt.Reset(), 1);
  // This discards the lines from the failed creation, so the check below sees only what the final
  // Reset logs.
  TakeLog();

  ASSERT_EQ(rt.Release(), 1);
  EXPECT_EQ(rt.GetHandle(), -1);
  // After Release, Reset fails, and the log shows the failure coming from inside CreateBySurface.
  EXPECT_EQ(rt.Reset(), 0);
  EXPECT_EQ(TakeLog(),
            "[error] CDGRenderTarget::CreateBySurface : RenderTargetを作成できませんでした。\n"
            "[error] CDGRenderTarget::Reset : RenderTargetのリセットに失敗しました。\n");
}

TEST_F(DgRenderTargetTest, TextureIndexListsReuseRemovedPositionsLowestFirst) {
  CDGTexture tex;
  // Sprites 100 to 103 take positions 0 to 3 in order.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(tex.AddSpriteIndex(100 + i), i);
  ASSERT_EQ(tex.RemoveSPIndex(102), 1);
  EXPECT_EQ(tex.GetSpriteIndex(2), -1);
  ASSERT_EQ(tex.RemoveSPIndex(100), 1);
  // Freed positions 0 and 2 are refilled lowest first, and only then does 9 go to a new position
  // 4. The count of 5 includes the reused positions.
  EXPECT_EQ(tex.AddSpriteIndex(7), 0);
  EXPECT_EQ(tex.AddSpriteIndex(8), 2);
  EXPECT_EQ(tex.AddSpriteIndex(9), 4);
  EXPECT_EQ(tex.GetSpriteIndex(2), 8);
  EXPECT_EQ(tex.GetSpriteIndexCount(), 5);
  EXPECT_EQ(tex.GetGraphicIndexCount(), 0);
  TakeLog();
  // 102 was already removed, so a second removal fails and logs.
  EXPECT_EQ(tex.RemoveSPIndex(102), 0);
  EXPECT_EQ(tex.GetSpriteIndex(-1), -1);
  // The graphic list is empty, so even index 0 is out of range.
  EXPECT_EQ(tex.GetGraphicIndex(0), -1);
  EXPECT_EQ(tex.RemoveGRPIndex(0), 0);
  EXPECT_EQ(TakeLog(),
            "[error] CDGTexture::RemoveSPIndex : 指定されたスプライトは登録されていません。\n"
            "[error] CDGTexture::GetSpriteIndex : インデックスに負の値が指定されました。\n"
            "[error] CDGTexture::GetGraphicIndex : インデックス番号が大きすぎます。\n"
            "[error] CDGTexture::RemoveGRPIndex : "
            "指定された仮想グラフィック画面は登録されていません。\n");
  // A release empties both lists.
  tex.AddGraphicIndex(3);
  tex.Release();
  EXPECT_EQ(tex.GetSpriteIndexCount(), 0);
  EXPECT_EQ(tex.GetGraphicIndexCount(), 0);
  // After the release the sprite list starts again at position 0.
  EXPECT_EQ(tex.AddSpriteIndex(5), 0);
}

}  // namespace
