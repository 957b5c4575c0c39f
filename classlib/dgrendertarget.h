// An off-screen drawing surface that the drawing device can draw into.
#pragma once
#include <cstdint>

#include "classlib/dgtexture.h"
#include "classlib/gstr.h"
#include "classlib/utils.h"

class CDGRenderTarget : public CUtils {
 public:
  CDGRenderTarget();
  ~CDGRenderTarget() override;

  int CreateBySurface(int32_t width, int32_t height);
  int SetAsRenderTarget(DGDeviceInfo* info);
  // pSize points to two integers: width, then height.
  int GetRenderTargetSize(int32_t* pSize);
  int32_t GetHandle() const { return GHandle; }
  int PrepareReset();
  int Reset();
  int Release();
  int SetName(const char* name);
  const CGStr& GetName() const { return Name; }

 private:
  CGStr Name;
  int32_t Width;
  int32_t Height;
  int32_t GHandle;
};
