// The render target: its off-screen graph, drawing into it, and its release
// and re-creation around a device reset.
#include "classlib/dgrendertarget.h"

#include "classlib/logfile.h"
#include "platform/graphics.h"

// GHandle -1 means no graph is held; every method here tests for it before releasing or selecting
// the graph.
CDGRenderTarget::CDGRenderTarget() : Width(0), Height(0), GHandle(-1) {}

CDGRenderTarget::~CDGRenderTarget() { Release(); }

// Any held graph is released first, so a second call replaces the target. If creation then fails,
// GHandle stays -1, the old Width and Height are kept, and 0 is returned.
int CDGRenderTarget::CreateBySurface(int32_t width, int32_t height) {
  if (GHandle != -1) {
    ReleaseHandle(GHandle);
    GHandle = -1;
  }
  int handle = CreateOffscreenGraph(width, height, 1);
  if (handle == -1) {
    PrintErrorLog("CDGRenderTarget::CreateBySurface : RenderTargetを作成できませんでした。\n");
    return 0;
  }
  GHandle = handle;
  Width = width;
  Height = height;
  return 1;
}

int CDGRenderTarget::SetAsRenderTarget(DGDeviceInfo* info) {
  if (info == nullptr) {
    PrintErrorLog("CDGRenderTarget::SetAsRenderTarget : 指定された DeviceInfo が NULL です。\n");
    return 0;
  }
  if (GHandle == -1) {
    PrintErrorLog("CDGRenderTarget::SetAsRenderTarget : GHandleが設定されていません。\n");
    return 0;
  }
  // A nonzero result from SelectDrawTarget counts as failure; info is only checked for null.
  if (SelectDrawTarget(GHandle) != 0) {
    PrintErrorLog("CDGRenderTarget::SetAsRenderTarget : SetRenderTarget() に失敗しました。\n");
    return 0;
  }
  return 1;
}

int CDGRenderTarget::GetRenderTargetSize(int32_t* pSize) {
  if (pSize == nullptr) {
    PrintErrorLog("CDGRenderTarget::GetRenderTargetSize : pSizeにNULLが指定されました。\n");
    return 0;
  }
  pSize[0] = Width;
  pSize[1] = Height;
  return 1;
}

// Width and Height are kept here, unlike in Release, so Reset after the device reset re-creates a
// graph of the same size, e.g. 640 by 480 again.
int CDGRenderTarget::PrepareReset() {
  if (GHandle != -1) ReleaseHandle(GHandle);
  GHandle = -1;
  return 1;
}

int CDGRenderTarget::Reset() {
  if (!CreateBySurface(Width, Height)) {
    PrintErrorLog("CDGRenderTarget::Reset : RenderTargetのリセットに失敗しました。\n");
    return 0;
  }
  return 1;
}

// The destructor calls this; afterwards GetRenderTargetSize reports 0 by 0.
int CDGRenderTarget::Release() {
  Name.Clear();
  if (GHandle != -1) ReleaseHandle(GHandle);
  GHandle = -1;
  Width = 0;
  Height = 0;
  return 1;
}

int CDGRenderTarget::SetName(const char* name) {
  Name.Set(name);
  return 1;
}
