// The drawing device: life cycle, screen, draw target, drawing and flipping.
// The registries behind the indices are in dgregistry.cpp.
#include "classlib/dgcontrol.h"

#include <cstring>
#include <new>

#include "classlib/logfile.h"
#include "classlib/screenmode.h"
#include "platform/graphics.h"
#include "platform/window.h"

int CDGControlBody::InstanceFlag = 0;
CDGControlBody* CDGControlBody::Instance = nullptr;

// Creates the one device on the first call. InstanceFlag, not Instance, tells whether a device
// exists. A failed allocation returns null and leaves the flag clear, so the next call tries
// again.
CDGControlBody* CDGControlBody::GetInstance() {
  if (InstanceFlag) return Instance;
  CDGControlBody* device = new (std::nothrow) CDGControlBody();
  if (device == nullptr) return nullptr;
  Instance = device;
  InstanceFlag = 1;
  return Instance;
}

// Deleting the device runs its destructor, which drops textures and render targets. Clearing both
// statics lets a later GetInstance build a new device. With no device, this deletes a null
// pointer, which does nothing.
void CDGControlBody::ReleaseInstance() {
  delete Instance;
  Instance = nullptr;
  InstanceFlag = 0;
}

// Every array starts empty, so every free hint starts at 0. CurrentRenderTarget -1 is the value
// SetRenderTargetAsBackBuffer also stores for drawing to the back buffer.
CDGControlBody::CDGControlBody()
    : TextureArray(10),
      SpriteArray(10),
      GraphicArray(10),
      RenderTargetArray(10),
      CurrentRenderTarget(-1),
      TextureFreeHint(0),
      SpriteFreeHint(0),
      GraphicFreeHint(0),
      RenderTargetFreeHint(0) {
  // DeviceInfo is zeroed here; InitializeCore later writes its Size. Each draw call receives its
  // address.
  memset(&DeviceInfo, 0, sizeof(DeviceInfo));
  TextureHash.Create(10);
  SpriteHash.Create(10);
  GraphicHash.Create(10);
}

CDGControlBody::~CDGControlBody() {
  // Release drops textures, sprites, graphics and their name maps, but not render targets; those
  // are handled below.
  Release();
  // The device owns its render targets too; drawing leaves them first.
  if (RenderTargetArray.GetCount() > 0 && platform_library_running()) SelectDrawTarget(DRAW_TARGET_BACK_BUFFER);
  DeleteAllRenderTargets();
}

int CDGControlBody::Initialize(int32_t fullScreen, int32_t width, int32_t height, int32_t refreshRate) {
  return InitializeCore(fullScreen, width, height, refreshRate);
}

int CDGControlBody::InitializeWindow(int32_t width, int32_t height, int32_t refreshRate) {
  return InitializeCore(0, width, height, refreshRate);
}

// The graph mode (given size, 32 bits) is set first, and its failure ends with 0. Both platform
// calls treat 0 as success.
int CDGControlBody::InitializeCore(int32_t fullScreen, int32_t width, int32_t height, int32_t refreshRate) {
  PrintLog("CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");
  DeviceInfo.Size = sizeof(DeviceInfo);
  if (SetGraphMode(width, height, 32, refreshRate) != 0) {
    PrintErrorLog("CDGControlBody::InitializeCore : 画面サイズの設定に失敗しました。\n");
    return 0;
  }
  // A full-screen request whose mode is refused falls through to window mode. For example,
  // fullScreen 1 with ChangeWindowMode(0) failing makes window true, and ChangeWindowMode(1) is
  // tried. Only a failed window mode ends with 0.
  bool window = fullScreen == 0;
  if (!window && ChangeWindowMode(0) != 0) {
    PrintErrorLog(
        "CDGControlBody::InitializeCore : "
        "使用可能なディスプレイモードが見つかりませんでした。ウィンドウモードで試行します。\n");
    window = true;
  }
  if (window && ChangeWindowMode(1) != 0) {
    PrintErrorLog("CDGControlBody::InitializeCore : ディスプレイモードの取得に失敗しました。\n");
    return 0;
  }
  // After initialization, no render target is selected.
  CurrentRenderTarget = -1;
  return 1;
}

// Reports the game width of the screen-mode singleton, not the width passed to Initialize. Returns
// 0 when that singleton is unavailable.
int32_t CDGControlBody::GetScreenWidth() {
  CGScreenMode* mode = CGScreenMode::GetInstance();
  return mode != nullptr ? mode->GetGameWidth() : 0;
}

int32_t CDGControlBody::GetScreenHeight() {
  CGScreenMode* mode = CGScreenMode::GetInstance();
  return mode != nullptr ? mode->GetGameHeight() : 0;
}

// Render targets survive; only the current selection is forgotten.
int CDGControlBody::Release() {
  int result = ReleaseAllTextures();
  CurrentRenderTarget = -1;
  return result;
}

// Works in a fixed order: every texture prepares, then every render target prepares, then render
// targets reset, then textures reset. The first failure returns 0 at once, leaving later objects
// unprocessed. Null slots, which are freed indices, are skipped.
int CDGControlBody::Reset() {
  int32_t n = TextureArray.GetCount();
  for (int32_t i = 0; i < n; ++i) {
    CDGTexture* texture = TextureArray.GetAt(i);
    if (texture != nullptr && !texture->PrepareReset()) {
      PrintErrorLog("CDGControlBody::Reset : DGTexture[%d]のPrepareReset()に失敗しました。\n", i);
      return 0;
    }
  }
  int32_t m = RenderTargetArray.GetCount();
  for (int32_t i = 0; i < m; ++i) {
    CDGRenderTarget* target = RenderTargetArray.GetAt(i);
    if (target != nullptr && !target->PrepareReset()) {
      PrintErrorLog("CDGControlBody::Reset : DGRenderTarget[%d]のPrepareReset()に失敗しました。\n", i);
      return 0;
    }
  }
  // Render targets are reset before textures, the reverse of the order in which the two kinds
  // prepared.
  for (int32_t i = 0; i < m; ++i) {
    CDGRenderTarget* target = RenderTargetArray.GetAt(i);
    if (target != nullptr && !target->Reset()) {
      PrintErrorLog("CDGControlBody::Reset : DGRenderTarget[%d]のReset()に失敗しました。\n", i);
      return 0;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    CDGTexture* texture = TextureArray.GetAt(i);
    if (texture != nullptr && !texture->Reset()) {
      PrintErrorLog("CDGControlBody::Reset : DGTexture[%d]のReset()に失敗しました。\n", i);
      return 0;
    }
  }
  return 1;
}

// Range and deleted slot are tested one by one, so each failure writes its own line.
// CurrentRenderTarget changes only after SetAsRenderTarget succeeds, so on failure the previous
// selection stays recorded.
int CDGControlBody::SetRenderTarget(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::SetRenderTarget : 負のインデックスが指定されました。\n");
    return 0;
  }
  if (index >= RenderTargetArray.GetCount()) {
    PrintErrorLog("CDGControlBody::SetRenderTarget : 指定されたインデックスが大きすぎます。\n");
    return 0;
  }
  CDGRenderTarget* target = RenderTargetArray.GetAt(index);
  if (target == nullptr) {
    PrintErrorLog("CDGControlBody::SetRenderTarget : 指定されたRenderTargetは削除されています。\n");
    return 0;
  }
  if (!target->SetAsRenderTarget(&DeviceInfo)) {
    PrintErrorLog("CDGControlBody::SetRenderTarget : RenderTarget設定に失敗しました。\n");
    return 0;
  }
  CurrentRenderTarget = index;
  return 1;
}

// The result is 1 for success and 0 for failure, while SelectDrawTarget reports success with 0.
int CDGControlBody::SetRenderTargetAsBackBuffer() {
  if (SelectDrawTarget(DRAW_TARGET_BACK_BUFFER) != 0) {
    PrintErrorLog("CDGControlBody::SetRenderTargetAsBackBuffer : RenderTargetの設定に失敗しました。\n");
    return 0;
  }
  CurrentRenderTarget = -1;
  return 1;
}

// Resolves through the texture's sprite list. A failed lookup is logged inside GetSprite and again
// here.
int CDGControlBody::DrawSprite(int32_t textureIndex, int32_t localIndex, int32_t x, int32_t y, int32_t mirrorX,
                               int32_t mirrorY, int32_t reserved, float reservedF) {
  CSprite* sprite = GetSprite(textureIndex, localIndex);
  if (sprite == nullptr) {
    PrintErrorLog("CDGControlBody::DrawSprite : スプライトを取得できませんでした。\n");
    return 0;
  }
  return sprite->Draw(&DeviceInfo, x, y, mirrorX, mirrorY, reserved, reservedF);
}

// Resolves by the device-wide sprite slot. A free slot gives null with no line from GetSprite, so
// this line is the only one logged for it.
int CDGControlBody::DrawSprite(int32_t index, int32_t x, int32_t y, int32_t mirrorX, int32_t mirrorY, int32_t reserved,
                               float reservedF) {
  CSprite* sprite = GetSprite(index);
  if (sprite == nullptr) {
    PrintErrorLog("CDGControlBody::DrawSprite : スプライトオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return sprite->Draw(&DeviceInfo, x, y, mirrorX, mirrorY, reserved, reservedF);
}

int CDGControlBody::DrawGraphic(int32_t textureIndex, int32_t localIndex, int32_t scrollX, int32_t scrollY,
                                int32_t reserved, float reservedF) {
  CGraphic* graphic = GetGraphic(textureIndex, localIndex);
  if (graphic == nullptr) {
    PrintErrorLog("CDGControlBody::DrawGraphic : グラフィックを取得できませんでした。\n");
    return 0;
  }
  return graphic->Draw(&DeviceInfo, scrollX, scrollY, reserved, reservedF);
}

int CDGControlBody::DrawGraphic(int32_t index, int32_t scrollX, int32_t scrollY, int32_t reserved, float reservedF) {
  CGraphic* graphic = GetGraphic(index);
  if (graphic == nullptr) {
    PrintErrorLog("CDGControlBody::DrawGraphic : グラフィックオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return graphic->Draw(&DeviceInfo, scrollX, scrollY, reserved, reservedF);
}

int CDGControlBody::DrawGraphicStretch(int32_t index, int32_t scrollX, int32_t scrollY, float scaleX, float scaleY,
                                       int32_t reserved, float reservedF) {
  CGraphic* graphic = GetGraphic(index);
  if (graphic == nullptr) {
    PrintErrorLog("CDGControlBody::DrawGraphicStretch : グラフィックオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return graphic->DrawStretch(&DeviceInfo, scrollX, scrollY, scaleX, scaleY, reserved, reservedF);
}

// Draws the target's picture stretched to a rectangle whose far corner is (x + width, y + height).
// For example, x 10 and width 100 span 10 to 110.
int CDGControlBody::DrawRenderTargetTexture(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::DrawRenderTargetTexture : 負のインデックス番号が指定されました。\n");
    return 0;
  }
  if (index >= RenderTargetArray.GetCount()) {
    PrintErrorLog("CDGControlBody::DrawRenderTargetTexture : 指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  CDGRenderTarget* target = RenderTargetArray.GetAt(index);
  if (target == nullptr) {
    PrintErrorLog("CDGControlBody::DrawRenderTargetTexture : CDGRenderTarget として NULL が返りました。\n");
    return 0;
  }
  if (DrawGraphStretched(x, y, x + width, y + height, target->GetHandle(), 1) != 0) {
    PrintErrorLog("CDGControlBody::DrawRenderTargetTexture : 描画に失敗しました。\n");
    return 0;
  }
  return 1;
}

int CDGControlBody::Clear() {
  // Only -1 counts as failure here, while Flip logs any nonzero code.
  if (ClearDrawTarget() == -1) {
    PrintErrorLog("CDGControlBody::Clear : クリアに失敗しました。\n");
    return 0;
  }
  return 1;
}

// Presents the frame, then clears the draw target for the next frame. Both failures are only
// logged, and the result is always 1.
int CDGControlBody::Flip() {
  int code = PresentScreen();
  if (code != 0) PrintLog("CDGControlBody::Flip : フリップに失敗しました。Code=%d\n", code);
  code = ClearDrawTarget();
  if (code != 0) PrintLog("CDGControlBody::Flip : 画面クリアに失敗しました。Code=%d\n", code);
  return 1;
}
