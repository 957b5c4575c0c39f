// The drawing device's life cycle, registries, rebuild after a mode change
// and the lines it logs.
#include "tests/classlib/dg_device_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using dgfix::Code;

// Each test gets a started platform library, an empty device in dev_, and a log that TakeLog reads
// and clears.
class DgControlTest : public dgfix::DeviceTest {};

// Texture and render-target indices are counted separately: "RTT" gets 0 while textures hold 0 and
// 1. After ReleaseInstance, GetInstance returns an empty device whose names are gone and whose
// indices start again at 0.
TEST_F(DgControlTest, SingletonIsSharedUntilReleasedThenFresh) {
  EXPECT_EQ(CDGControlBody::GetInstance(), dev_);
  int32_t tex = AddCodedTexture("a", "a.bmp", 16, 16);
  ASSERT_EQ(tex, 0);
  ASSERT_EQ(dev_->AddSprite(nullptr, tex, nullptr), 0);
  ASSERT_EQ(dev_->AddRenderTargetTexture("RTT", 16, 16), 0);
  ASSERT_EQ(AddCodedTexture(nullptr, "b.bmp", 16, 16), 1);
  CDGControlBody::ReleaseInstance();
  dev_ = CDGControlBody::GetInstance();
  ASSERT_NE(dev_, nullptr);
  EXPECT_EQ(dev_->GetTextureCount(), 0);
  EXPECT_EQ(dev_->FindTexture("a"), -1);
  EXPECT_EQ(dev_->FindRenderTarget("RTT"), -1);
  EXPECT_EQ(AddCodedTexture(nullptr, "c.bmp", 16, 16), 0);
  EXPECT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 0);
}

// Before Initialize, the device info's size word is 0. Initialize sets it to 148, sets window mode
// 1, leaves no render target selected (-1), and logs one start line.
TEST_F(DgControlTest, InitializeOpensTheScreenAndLogsItsStart) {
  DGDeviceInfo* info = dev_->GetDeviceInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Size, 0u);
  EXPECT_EQ(dev_->Initialize(0, 768, 512, 60), 1);
  EXPECT_EQ(info->Size, 148u);
  EXPECT_EQ(platform_window_mode(), 1);
  EXPECT_EQ(dev_->GetRenderTarget(), -1);
  EXPECT_EQ(TakeLog(), "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");

  // A size the platform refuses: the size word is still set, then the line.
  memset(info, 0, sizeof(*info));
  // The zero-size call runs the same core: the start line is logged, then the error line, and it
  // returns 0 with the size word set again. Afterwards the screen size reads 256 x 256.
  EXPECT_EQ(dev_->InitializeWindow(0, 0, 60), 0);
  EXPECT_EQ(info->Size, 148u);
  EXPECT_EQ(TakeLog(),
            "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n"
            "[error] CDGControlBody::InitializeCore : 画面サイズの設定に失敗しました。\n");
  EXPECT_EQ(dev_->GetScreenWidth(), 256);
  EXPECT_EQ(dev_->GetScreenHeight(), 256);
}

// The third parameter of AddSprite receives the position in the texture's own list, which here
// matches the global index.
TEST_F(DgControlTest, FreedIndicesAreReusedLowestFirst) {
  int32_t tex = AddCodedTexture(nullptr, "t.bmp", 32, 32);
  ASSERT_EQ(tex, 0);
  int32_t locals[3];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(dev_->AddSprite(nullptr, tex, &locals[i]), i);
  EXPECT_EQ(locals[2], 2);
  ASSERT_EQ(dev_->RemoveSprite(1), 1);
  int32_t local = -1;
  EXPECT_EQ(dev_->AddSprite(nullptr, tex, &local), 1);
  EXPECT_EQ(local, 1);
  EXPECT_EQ(dev_->AddSprite(nullptr, tex, &local), 3);
  EXPECT_EQ(local, 3);
  // Remove by texture and local index: slot and position both free again.
  ASSERT_EQ(dev_->RemoveSprite(tex, 0), 1);
  EXPECT_EQ(dev_->GetSprite(0), nullptr);
  // Slot 0 is empty, yet both counts are still 4. These counts follow slots, not live sprites.
  EXPECT_EQ(dev_->GetSpriteCount(-1), 4);
  EXPECT_EQ(dev_->GetSpriteCount(tex), 4);
  EXPECT_EQ(dev_->AddSprite(nullptr, tex, &local), 0);
  EXPECT_EQ(local, 0);

  // The same for graphics, textures and render targets.
  ASSERT_EQ(dev_->AddGraphic(nullptr, tex, nullptr), 0);
  ASSERT_EQ(dev_->AddGraphic(nullptr, tex, nullptr), 1);
  ASSERT_EQ(dev_->RemoveGraphic(tex, 0), 1);
  EXPECT_EQ(dev_->AddGraphic(nullptr, tex, &local), 0);
  EXPECT_EQ(local, 0);
  EXPECT_EQ(dev_->GetGraphicCount(tex), 2);
  ASSERT_EQ(AddCodedTexture(nullptr, "u.bmp", 8, 8), 1);
  ASSERT_EQ(AddCodedTexture(nullptr, "v.bmp", 8, 8), 2);
  ASSERT_EQ(dev_->RemoveTexture(1), 1);
  EXPECT_EQ(AddCodedTexture(nullptr, "w.bmp", 8, 8), 1);
  EXPECT_EQ(dev_->GetTextureCount(), 3);
  ASSERT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 0);
  ASSERT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 1);
  ASSERT_EQ(dev_->RemoveRenderTarget(0), 1);
  EXPECT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 0);

  // A removed index answers 1 again and logs nothing.
  ASSERT_EQ(dev_->RemoveSprite(2), 1);
  TakeLog();
  EXPECT_EQ(dev_->RemoveSprite(2), 1);
  EXPECT_EQ(dev_->RemoveGraphic(1), 1);
  EXPECT_EQ(dev_->RemoveTexture(1) + dev_->RemoveTexture(1), 2);
  EXPECT_EQ(TakeLog(), "");
}

// A lookup by name returns the newest object registered under that name. Removing an older holder
// leaves the name with the newer one, and removing the last holder makes the lookup fail. Lookups
// are case-sensitive, and a null name gives -1.
TEST_F(DgControlTest, NamesFollowTheNewestObjectAndSurviveRemovalOfAnOlderOne) {
  int32_t tex = AddCodedTexture("sheet", "t.bmp", 32, 32);
  int32_t first = dev_->AddSprite("hero", tex, nullptr);
  int32_t second = dev_->AddSprite("hero", tex, nullptr);
  int32_t other = dev_->AddSprite("enemy", tex, nullptr);
  ASSERT_EQ(dev_->FindSprite("hero"), second);
  // The first no longer owns the name: removing it keeps the name on the second.
  ASSERT_EQ(dev_->RemoveSprite(first), 1);
  EXPECT_EQ(dev_->FindSprite("hero"), second);
  ASSERT_EQ(dev_->RemoveSprite(second), 1);
  EXPECT_EQ(dev_->FindSprite("hero"), -1);
  EXPECT_EQ(dev_->FindSprite("enemy"), other);
  // A new object under the name takes the lowest free slot and the name.
  EXPECT_EQ(dev_->AddSprite("hero", tex, nullptr), first);
  EXPECT_EQ(dev_->FindSprite("hero"), first);
  EXPECT_EQ(dev_->FindSprite(nullptr), -1);
  EXPECT_EQ(dev_->FindSprite("HERO"), -1);

  EXPECT_EQ(dev_->FindTexture("sheet"), tex);
  int32_t g = dev_->AddGraphic("page0", tex, nullptr);
  EXPECT_EQ(dev_->FindGraphic("page0"), g);
  int32_t rt = dev_->AddRenderTargetTexture("RTT", 16, 16);
  EXPECT_EQ(dev_->FindRenderTarget("RTT"), rt);
  EXPECT_EQ(dev_->FindRenderTarget(nullptr), -1);
  ASSERT_EQ(dev_->RemoveRenderTarget(rt), 1);
  EXPECT_EQ(dev_->FindRenderTarget("RTT"), -1);
  ASSERT_EQ(dev_->RemoveGraphic(g), 1);
  EXPECT_EQ(dev_->FindGraphic("page0"), -1);

  // Sprite names: in index order, free slots skipped, unnamed ones empty.
  int32_t unnamed = dev_->AddSprite(nullptr, tex, nullptr);
  ASSERT_EQ(unnamed, second);
  // GetSpriteNames returns a new heap array that the caller must delete.
  CDObjArray<CGStr>* names = dev_->GetSpriteNames();
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->GetCount(), 3);
  EXPECT_STREQ(names->GetAt(0)->GetBuffer(), "hero");
  EXPECT_EQ(names->GetAt(1)->GetLength(), 0);
  EXPECT_STREQ(names->GetAt(2)->GetBuffer(), "enemy");
  delete names;
  EXPECT_STREQ(dev_->GetSpriteName(other).GetBuffer(), "enemy");
  // An index with no sprite yields an empty name, not a failure.
  EXPECT_EQ(dev_->GetSpriteName(99).GetLength(), 0);
}

// RemoveTexture also removes every sprite and graphic built on that texture, along with their
// names. Objects on other textures keep their indices and their texture pointer.
TEST_F(DgControlTest, RemovingATextureTakesItsSpritesAndGraphicsWithIt) {
  int32_t keep = AddCodedTexture("keep", "k.bmp", 16, 16);
  int32_t gone = AddCodedTexture("gone", "g.bmp", 16, 16);
  int32_t s0 = dev_->AddSprite("k0", keep, nullptr);
  int32_t s1 = dev_->AddSprite("g0", gone, nullptr);
  int32_t s2 = dev_->AddSprite("g1", gone, nullptr);
  int32_t gr = dev_->AddGraphic("gp", gone, nullptr);
  int32_t s3 = dev_->AddSprite("k1", keep, nullptr);
  ASSERT_EQ(dev_->RemoveTexture(gone), 1);
  EXPECT_EQ(dev_->GetTexture(gone), nullptr);
  EXPECT_EQ(dev_->FindTexture("gone"), -1);
  EXPECT_EQ(dev_->GetSprite(s1), nullptr);
  EXPECT_EQ(dev_->GetSprite(s2), nullptr);
  EXPECT_EQ(dev_->GetGraphic(gr), nullptr);
  EXPECT_EQ(dev_->FindSprite("g0"), -1);
  EXPECT_EQ(dev_->FindGraphic("gp"), -1);
  ASSERT_NE(dev_->GetSprite(s0), nullptr);
  EXPECT_EQ(dev_->GetSprite(s0)->GetTexture(), dev_->GetTexture(keep));
  EXPECT_EQ(dev_->FindSprite("k1"), s3);
  TakeLog();
  // Drawing a sprite or graphic lost this way returns 0 and logs that the object could not be
  // obtained.
  EXPECT_EQ(dev_->DrawSprite(s1, 0, 0, 0, 0, -1, 0.0f), 0);
  EXPECT_EQ(dev_->DrawGraphic(gr, 0, 0, -1, 0.0f), 0);
  EXPECT_EQ(TakeLog(),
            "[error] CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n"
            "[error] CDGControlBody::DrawGraphic : "
            "グラフィックオブジェクトを取得できませんでした。\n");
  // The freed slots are taken again, lowest first.
  EXPECT_EQ(AddCodedTexture(nullptr, "n.bmp", 16, 16), gone);
  EXPECT_EQ(dev_->AddSprite(nullptr, keep, nullptr), s1);
  EXPECT_EQ(dev_->AddSprite(nullptr, keep, nullptr), s2);
}

// ReleaseAllTextures empties textures, sprites, graphics and their names, so all three registries
// restart at index 0. The selected render target is unaffected.
TEST_F(DgControlTest, ReleaseEmptiesPicturesButKeepsRenderTargets) {
  int32_t rt = AddClearedTarget(16, 16);
  ASSERT_EQ(dev_->GetRenderTarget(), rt);
  for (int i = 0; i < 3; ++i) {
    int32_t tex = AddCodedTexture("t", "t.bmp", 16, 16);
    dev_->AddSprite("s", tex, nullptr);
    dev_->AddGraphic("g", tex, nullptr);
  }
  ASSERT_EQ(dev_->ReleaseAllTextures(), 1);
  EXPECT_EQ(dev_->GetTextureCount(), 0);
  EXPECT_EQ(dev_->GetSpriteCount(-1), 0);
  EXPECT_EQ(dev_->GetGraphicCount(-1), 0);
  EXPECT_EQ(dev_->FindTexture("t"), -1);
  EXPECT_EQ(dev_->FindSprite("s"), -1);
  EXPECT_EQ(dev_->FindGraphic("g"), -1);
  int32_t tex = AddCodedTexture(nullptr, "t.bmp", 16, 16);
  EXPECT_EQ(tex, 0);
  EXPECT_EQ(dev_->AddSprite(nullptr, tex, nullptr), 0);
  EXPECT_EQ(dev_->AddGraphic(nullptr, tex, nullptr), 0);

  // Release also empties the textures and deselects the render target. The target object itself
  // survives and can be selected again.
  EXPECT_EQ(dev_->Release(), 1);
  EXPECT_EQ(dev_->GetTextureCount(), 0);
  EXPECT_EQ(dev_->GetRenderTarget(), -1);
  EXPECT_EQ(dev_->FindRenderTarget(nullptr), -1);
  ASSERT_NE(dev_->GetRenderTargetObject(rt), nullptr);
  EXPECT_EQ(dev_->SetRenderTarget(rt), 1);

  // ReleaseAllRenderTargets deselects, sends drawing back to the back buffer, and restarts
  // render-target indices at 0.
  ASSERT_EQ(dev_->ReleaseAllRenderTargets(), 1);
  EXPECT_EQ(dev_->GetRenderTarget(), -1);
  EXPECT_EQ(platform_draw_target(), DRAW_TARGET_BACK_BUFFER);
  EXPECT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 0);
}

// Removing any render target, even one that is not selected, deselects the current one and returns
// drawing to the back buffer. The remaining target can then be selected again.
TEST_F(DgControlTest, RemovingAnyRenderTargetReturnsDrawingToTheBackBuffer) {
  int32_t a = dev_->AddRenderTargetTexture("a", 8, 8);
  int32_t b = dev_->AddRenderTargetTexture("b", 8, 8);
  ASSERT_EQ(dev_->SetRenderTarget(a), 1);
  ASSERT_NE(dev_->GetRenderTargetObject(a), nullptr);
  EXPECT_EQ(platform_draw_target(), dev_->GetRenderTargetObject(a)->GetHandle());
  ASSERT_EQ(dev_->RemoveRenderTarget(b), 1);
  EXPECT_EQ(platform_draw_target(), DRAW_TARGET_BACK_BUFFER);
  EXPECT_EQ(dev_->GetRenderTarget(), -1);
  EXPECT_EQ(dev_->SetRenderTarget(a), 1);
  EXPECT_EQ(dev_->GetRenderTarget(), a);
}

// Three textures and a render target; the middle texture's file vanishes.
TEST_F(DgControlTest, ResetRebuildsTargetsThenTexturesAndStopsAtTheFirstFailure) {
  // Reset on a device with nothing registered succeeds.
  EXPECT_EQ(dev_->Reset(), 1);  // empty device
  int32_t t0 = AddCodedTexture("t0", "t0.bmp", 16, 16);
  int32_t t1 = AddCodedTexture("t1", "t1.bmp", 16, 16);
  int32_t t2 = AddCodedTexture("t2", "t2.bmp", 16, 16);
  int32_t rt = dev_->AddRenderTargetTexture("RTT", 32, 32);
  int32_t s0 = dev_->AddSprite(nullptr, t0, nullptr);
  ASSERT_EQ(dev_->SetSpriteRect(s0, 0, 0, 15, 15), 1);
  int32_t g1 = dev_->AddGraphic(nullptr, t1, nullptr);
  ASSERT_EQ(dev_->SetGraphicRect(g1, DGRect{0, 0, 31, 31}), 1);

  // A good reset: the same indices, names and rectangles, pictures read
  // again (with their new size).
  ASSERT_TRUE(dgfix::WriteCodedBmp(Path("t2.bmp"), 48, 24));
  ASSERT_EQ(dev_->Reset(), 1);
  EXPECT_EQ(dev_->GetTextureWidth(t2), 48);
  EXPECT_EQ(dev_->GetTextureHeight(t2), 24);
  EXPECT_EQ(dev_->FindRenderTarget("RTT"), rt);
  ASSERT_EQ(dev_->SetRenderTarget(rt), 1);
  ASSERT_EQ(dev_->Clear(), 1);
  // The sprite's rectangle 0..15 drawn at (4, 4) puts texel (0, 0) at pixel (4, 4) and texel (15,
  // 15) at (19, 19). The coded colours name which texel landed where.
  ASSERT_EQ(dev_->DrawSprite(s0, 4, 4, 0, 0, -1, 0.0f), 1);
  int w = 0, h = 0;
  std::vector<uint32_t> px = Pixels(rt, &w, &h);
  ASSERT_EQ(w, 32);
  ASSERT_EQ(h, 32);
  EXPECT_EQ(px[4 * w + 4], Code(0, 0));
  EXPECT_EQ(px[19 * w + 19], Code(15, 15));
  EXPECT_EQ(TakeLog(), "");

  // With t1.bmp gone, Reset returns 0. The loader's line comes first, then Reset's line naming
  // texture 1.
  ASSERT_EQ(plat_remove(Path("t1.bmp").c_str()), 0);
  EXPECT_EQ(dev_->Reset(), 0);
  EXPECT_EQ(TakeLog(), "[error] CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[" +
                           Path("t1.bmp") +
                           "]\n[error] CDGControlBody::Reset : DGTexture[1]のReset()に失敗しました。\n");
  // The render target was rebuilt before the textures, texture 0 before
  // texture 1; texture 2 was not reached.
  ASSERT_NE(dev_->GetRenderTargetObject(rt), nullptr);
  ASSERT_NE(dev_->GetTexture(t0), nullptr);
  ASSERT_NE(dev_->GetTexture(t1), nullptr);
  ASSERT_NE(dev_->GetTexture(t2), nullptr);
  // The target and texture 0 have handles again, while textures 1 and 2 have -1. Texture 1 reports
  // width 0.
  ASSERT_NE(dev_->GetRenderTargetObject(rt)->GetHandle(), -1);
  EXPECT_NE(dev_->GetTexture(t0)->GetHandle(), -1);
  EXPECT_EQ(dev_->GetTexture(t1)->GetHandle(), -1);
  EXPECT_EQ(dev_->GetTexture(t2)->GetHandle(), -1);
  EXPECT_EQ(dev_->GetTextureWidth(t1), 0);
  ASSERT_EQ(dev_->SetRenderTarget(rt), 1);
  ASSERT_EQ(dev_->Clear(), 1);
  // The sprite on the rebuilt texture 0 still draws at the origin.
  ASSERT_EQ(dev_->DrawSprite(s0, 0, 0, 0, 0, -1, 0.0f), 1);
  // A texture without a picture draws nothing and succeeds.
  EXPECT_EQ(dev_->DrawGraphic(g1, 5, 5, -1, 0.0f), 1);
  EXPECT_EQ(dev_->DrawGraphicStretch(g1, -3, 7, 1.0f, 1.0f, -1, 0.0f), 1);
  px = Pixels(rt, &w, &h);
  ASSERT_EQ(px.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
  // Every pixel is checked: only the sprite's 16 x 16 block at the origin holds coded texels.
  // Everything else stays cleared to 0, so the graphic on pictureless texture 1 added nothing.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(px[y * w + x], (x < 16 && y < 16) ? Code(x, y) : 0u) << x << ", " << y;
  EXPECT_EQ(TakeLog(), "");
  // The file is back: the next reset succeeds and the plane draws again.
  ASSERT_TRUE(dgfix::WriteCodedBmp(Path("t1.bmp"), 16, 16));
  // Once the file exists again, the next reset rebuilds texture 1 at its new width.
  EXPECT_EQ(dev_->Reset(), 1);
  EXPECT_EQ(dev_->GetTextureWidth(t1), 16);
}

// Each case runs on a device with texture 0 (sprite 0, graphic 0), a
// removed texture 1, a removed sprite 1 and render targets 0 and (removed) 1.
struct LogCase {
  // Shown through SCOPED_TRACE so that a failing case can be found by its description.
  const char* what;
  // Receives the device and the path of the missing file, and returns the call's result as an int.
  std::function<int(CDGControlBody*, const std::string&)> call;
  int result;
  std::string lines;
};

TEST_F(DgControlTest, FailuresLogTheirLinesInOrder) {
  const std::string missing = Path("missing.bmp");
  // The eight-argument DrawSprite, and RemoveSprite or RemoveGraphic with two arguments, take a
  // texture index followed by a position in that texture's list. Each expected text lists the
  // innermost callee's line first, then each caller's line in turn.
  const LogCase cases[] = {
      {"draw a sprite by a negative index",
       [](CDGControlBody* d, const std::string&) { return d->DrawSprite(-1, 0, 0, 0, 0, -1, 0); }, 0,
       "[error] CDGControlBody::GetSprite : 負のインデックスが指定されました。\n"
       "[error] CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n"},
      {"draw a removed sprite",
       [](CDGControlBody* d, const std::string&) { return d->DrawSprite(1, 0, 0, 0, 0, -1, 0); }, 0,
       "[error] CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n"},
      {"draw a sprite past the texture's list",
       [](CDGControlBody* d, const std::string&) { return d->DrawSprite(0, 7, 0, 0, 0, 0, -1, 0); }, 0,
       "[error] CDGTexture::GetSpriteIndex : インデックス番号が大きすぎます。\n"
       "[error] CDGControlBody::GetSprite : スプライトのインデックス番号を取得できませんでした。\n"
       "[error] CDGControlBody::DrawSprite : スプライトを取得できませんでした。\n"},
      {"draw a sprite removed from the texture",
       [](CDGControlBody* d, const std::string&) { return d->DrawSprite(0, 1, 0, 0, 0, 0, -1, 0); }, 0,
       "[error] CDGControlBody::GetSprite : スプライトのインデックス番号を取得できませんでした。\n"
       "[error] CDGControlBody::DrawSprite : スプライトを取得できませんでした。\n"},
      {"add a sprite to a removed texture",
       [](CDGControlBody* d, const std::string&) { return d->AddSprite("x", 1, nullptr); }, -1,
       "[error] CDGControlBody::AddSprite : テクスチャを取得できませんでした。\n"},
      {"add a sprite to a negative texture index",
       [](CDGControlBody* d, const std::string&) { return d->AddSprite("x", -1, nullptr); }, -1,
       "[error] CDGControlBody::GetTexture : 負のインデックスが指定されました。\n"
       "[error] CDGControlBody::AddSprite : テクスチャを取得できませんでした。\n"},
      {"add a graphic past the textures",
       [](CDGControlBody* d, const std::string&) { return d->AddGraphic("x", 9, nullptr); }, -1,
       "[error] CDGControlBody::GetTexture : 指定インデックスが大きすぎます。\n"
       "[error] CDGControlBody::AddGraphic : テクスチャを取得できませんでした。\n"},
      {"remove a missing graphic through its texture",
       [](CDGControlBody* d, const std::string&) { return d->RemoveGraphic(0, 5); }, 0,
       "[error] CDGTexture::GetGraphicIndex : インデックス番号が大きすぎます。\n"
       "[error] CDGControlBody::RemoveGraphic : 指定されたスプライトが見つかりませんでした。\n"},
      {"remove a sprite of a removed texture",
       [](CDGControlBody* d, const std::string&) { return d->RemoveSprite(1, 0); }, 0,
       "[error] CDGControlBody::RemoveSprite : テクスチャが削除済みです。\n"},
      {"remove a sprite by a negative texture index",
       [](CDGControlBody* d, const std::string&) { return d->RemoveSprite(-1, 0); }, 0,
       "[error] CDGControlBody::RemoveSprite : "
       "lTextureIndexに負のインデックス番号が指定されました。\n"},
      {"remove a sprite past the slots", [](CDGControlBody* d, const std::string&) { return d->RemoveSprite(2); }, 0,
       "[error] CDGControlBody::RemoveSprite : 指定されたインデックス番号が大きすぎます。\n"},
      {"add a texture from a missing file",
       [](CDGControlBody* d, const std::string& m) { return d->AddTexture("x", m.c_str(), 0, 1); }, -1,
       "[error] CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[" + missing +
           "]\n[error] CDGTexture::Load : テクスチャの読み込みに失敗しました。[" + missing +
           "]\n[error] CDGControlBody::AddTexture : 画像を読み込めませんでした。\n"},
      {"add a graphic texture from a missing file",
       [](CDGControlBody* d, const std::string& m) { return d->AddTextureForGraphic("x", m.c_str(), 0, 1); }, -1,
       "[error] CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[" + missing +
           "]\n[error] CDGTexture::Load : テクスチャの読み込みに失敗しました。[" + missing +
           "]\n[error] CDGControlBody::AddTextureForSprite : 画像を読み込めませんでした。\n"},
      {"add a render target of no size",
       [](CDGControlBody* d, const std::string&) { return d->AddRenderTargetTexture("x", 0, 16); }, -1,
       "[error] CDGRenderTarget::CreateBySurface : RenderTargetを作成できませんでした。\n"
       "[error] CDGCotnrolBody::AddRenderTargetTexture : RenderTargetの初期化に失敗しました。\n"},
      {"select a removed render target", [](CDGControlBody* d, const std::string&) { return d->SetRenderTarget(1); }, 0,
       "[error] CDGControlBody::SetRenderTarget : 指定されたRenderTargetは削除されています。\n"},
      {"remove a render target past the slots",
       [](CDGControlBody* d, const std::string&) { return d->RemoveRenderTarget(2); }, 0,
       "[error] CDGControlBody::RemoveRenderTarget : 指定されたインデックス番号が大きすぎます。\n"},
      {"draw a removed render target",
       [](CDGControlBody* d, const std::string&) { return d->DrawRenderTargetTexture(1, 0, 0, 8, 8); }, 0,
       "[error] CDGControlBody::DrawRenderTargetTexture : "
       "CDGRenderTarget として NULL が返りました。\n"},
      {"set the viewport of a missing graphic",
       [](CDGControlBody* d, const std::string&) {
         // The device has a single graphic slot, so index 3 lies past the end.
         return d->SetGraphicRect(3, DGRect{0, 0, 1, 1});
       },
       0,
       "[error] CDGControlBody::GetGraphic : 指定されたインデックス番号が大きすぎます。\n"
       "[error] CDGControlBody::SetGraphicVie : グラフィックを取得できませんでした。\n"},
      {"set the wrap of a missing graphic",
       [](CDGControlBody* d, const std::string&) { return d->SetGraphicWrap(-2, 1, 1); }, 0,
       "[error] CDGControlBody::GetGraphic : 負のインデックスが指定されました。\n"},
      {"set the rectangle of a removed sprite",
       [](CDGControlBody* d, const std::string&) { return d->SetSpriteRect(1, 0, 0, 1, 1); }, 0,
       "[error] CDGControlBody::SetSpriteRect : スプライトを取得できませんでした。\n"},
      {"count the sprites of a removed texture",
       [](CDGControlBody* d, const std::string&) { return d->GetSpriteCount(1); }, -1,
       "[error] CDGControlBody::GetSpriteCount : テクスチャオブジェクトを取得できませんでした。\n"},
      {"draw a graphic past the texture's list",
       [](CDGControlBody* d, const std::string&) { return d->DrawGraphic(0, 3, 0, 0, -1, 0); }, 0,
       "[error] CDGTexture::GetGraphicIndex : インデックス番号が大きすぎます。\n"
       "[error] CDGControlBody::GetGraphic : "
       "グラフィック画面のインデックス番号を取得できませんでした。\n"
       "[error] CDGControlBody::DrawGraphic : グラフィックを取得できませんでした。\n"},
      {"draw a stretched graphic past the slots",
       [](CDGControlBody* d, const std::string&) { return d->DrawGraphicStretch(1, 0, 0, 1.0f, 1.0f, -1, 0); }, 0,
       "[error] CDGControlBody::GetGraphic : 指定されたインデックス番号が大きすぎます。\n"
       "[error] CDGControlBody::DrawGraphicStretch : "
       "グラフィックオブジェクトを取得できませんでした。\n"},
      {"remove a graphic by a texture index past the slots",
       [](CDGControlBody* d, const std::string&) { return d->RemoveGraphic(2, 0); }, 0,
       "[error] CDGControlBody::RemoveGraphic : "
       "lTextureIndexに指定されたインデックス番号が大きすぎます。\n"},
      {"remove a graphic by a negative index",
       [](CDGControlBody* d, const std::string&) { return d->RemoveGraphic(-1); }, 0,
       "[error] CDGControlBody::RemoveGraphic : 負のインデックス番号が指定されました。\n"},
      {"remove a sprite already removed from its texture",
       [](CDGControlBody* d, const std::string&) { return d->RemoveSprite(0, 1); }, 0,
       "[error] CDGControlBody::RemoveSprite : 指定されたスプライトが見つかりませんでした。\n"},
      {"count the graphics of a negative texture index",
       [](CDGControlBody* d, const std::string&) { return d->GetGraphicCount(-2); }, -1,
       "[error] CDGControlBody::GetTexture : 負のインデックスが指定されました。\n"
       "[error] CDGControlBody::GetGraphicCount : テクスチャオブジェクトを取得できませんでした。\n"},
      {"width of a texture past the slots", [](CDGControlBody* d, const std::string&) { return d->GetTextureWidth(5); },
       0,
       "[error] CDGControlBody::GetTexture : 指定インデックスが大きすぎます。\n"
       "[error] CDGControlBody::GetTextureWidth : テクスチャオブジェクトを取得できませんでした。\n"},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh device, so no case sees what an earlier one changed. The
    // set-up leaves removed slots for sprite 1, texture 1 and render target 1.
    CDGControlBody::ReleaseInstance();
    dev_ = CDGControlBody::GetInstance();
    ASSERT_EQ(AddCodedTexture("t0", "t0.bmp", 16, 16), 0);
    ASSERT_EQ(AddCodedTexture("t1", "t1.bmp", 16, 16), 1);
    ASSERT_EQ(dev_->AddSprite(nullptr, 0, nullptr), 0);
    ASSERT_EQ(dev_->AddSprite(nullptr, 0, nullptr), 1);
    ASSERT_EQ(dev_->AddGraphic(nullptr, 0, nullptr), 0);
    ASSERT_EQ(dev_->RemoveSprite(1), 1);
    ASSERT_EQ(dev_->RemoveTexture(1), 1);
    ASSERT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 0);
    ASSERT_EQ(dev_->AddRenderTargetTexture(nullptr, 8, 8), 1);
    ASSERT_EQ(dev_->RemoveRenderTarget(1), 1);
    // These counts are taken before the call. GetGraphicCount(0) counts texture 0's own list,
    // separately from the device-wide count.
    int32_t counts[4] = {dev_->GetTextureCount(), dev_->GetSpriteCount(-1), dev_->GetGraphicCount(-1),
                         dev_->GetGraphicCount(0)};
    // Discards the set-up's lines, so that only the lines of the call under test are compared.
    TakeLog();
    EXPECT_EQ(c.call(dev_, missing), c.result);
    EXPECT_EQ(TakeLog(), c.lines);
    // A failure leaves the registries as they were.
    EXPECT_EQ(dev_->GetTextureCount(), counts[0]);
    EXPECT_EQ(dev_->GetSpriteCount(-1), counts[1]);
    EXPECT_EQ(dev_->GetGraphicCount(-1), counts[2]);
    EXPECT_EQ(dev_->GetGraphicCount(0), counts[3]);
    // No failing add named "x" may leave the name registered.
    EXPECT_EQ(dev_->FindTexture("x"), -1);
  }
}

}  // namespace
