// Textures (loaded pictures), and the sprites and scrolling planes cut from them.
#pragma once
#include <cstdint>

#include "classlib/darray.h"
#include "classlib/gstr.h"
#include "classlib/utils.h"

// A rectangle, corners inclusive.
struct DGRect {
  // Left may exceed right: C2DObject::Draw starts at the smaller edge and takes the difference
  // plus 1, so left 15, right 0 is 16 pixels wide from column 0.
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// As a centre it is subtracted from the draw position, so that point lands on (x, y).
// CGraphic::Draw adds it back first, so planes get no offset from it.
struct DGPoint {
  int32_t x;
  int32_t y;
};

// The drawing device's context record: a size word and reserved bytes.
struct DGDeviceInfo {
  uint32_t Size;
  uint8_t Reserved[144];
};
static_assert(sizeof(DGDeviceInfo) == 148, "device record is 148 bytes");

// Load keeps a copy of the path and the load parameter so Reset can reload the same file after
// PrepareReset has dropped the graph.
class CDGTexture : public CUtils {
 public:
  CDGTexture();
  ~CDGTexture() override;

  int Load(DGDeviceInfo* info, const char* path, int32_t loadParam, int32_t loadFlag);
  int LoadTextureFile(DGDeviceInfo* info, const char* path, int32_t loadParam);
  int PrepareReset();
  int Reset();
  int Release();

  int SetName(const char* name);
  const CGStr& GetName() const { return Name; }
  int32_t GetWidth() const { return Width; }
  int32_t GetHeight() const { return Height; }
  int32_t GetHandle() const { return Handle; }
  const char* GetFileName() const { return FileName; }

  // Returns the local position. Removed entries become -1 and are reused lowest first: from [5, 7,
  // 9], removing 7 leaves [5, -1, 9], and adding 11 puts it at position 1.
  int32_t AddSpriteIndex(int32_t deviceIndex);
  int32_t AddGraphicIndex(int32_t deviceIndex);
  // -1 comes back both for an out-of-range position, which is logged, and for a removed slot,
  // which is not.
  int32_t GetSpriteIndex(int32_t localIndex);
  int32_t GetGraphicIndex(int32_t localIndex);
  int RemoveSPIndex(int32_t deviceIndex);
  int RemoveGRPIndex(int32_t deviceIndex);
  // Counts include removed -1 slots.
  int32_t GetSpriteIndexCount() { return SpriteIndexArray.GetCount(); }
  int32_t GetGraphicIndexCount() { return GraphicIndexArray.GetCount(); }

 private:
  CGStr Name;
  int32_t LoadFlag;
  int32_t Handle;
  int32_t Width;
  int32_t Height;
  char* FileName;
  int32_t LoadParam;
  DGDeviceInfo* DeviceInfo;
  CDArray<int32_t> SpriteIndexArray;
  CDArray<int32_t> GraphicIndexArray;
  // Every list entry below these positions is in use, so the search for a
  // removed (-1) entry starts here; keeps cutting a sheet linear.
  int32_t SpriteFreeHint;
  int32_t GraphicFreeHint;
};

class C2DObject : public CUtils {
 public:
  C2DObject();
  ~C2DObject() override;

  int SetTexture(DGDeviceInfo* info, CDGTexture* texture);
  CDGTexture* GetTexture() const { return Texture; }
  int SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  const DGRect& GetRect() const { return Rect; }
  int SetCenter(int32_t x, int32_t y);
  const DGPoint& GetCenter() const { return Center; }
  void Clear();
  int Draw(DGDeviceInfo* info, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y,
           int32_t mirrorX, int32_t mirrorY, int32_t reserved, float reservedF);

 protected:
  // Clear and the destructors only set this to null and never free it.
  CDGTexture* Texture;
  DGRect Rect;
  DGPoint Center;
};

class CSprite : public C2DObject {
 public:
  CSprite() {}
  ~CSprite() override { Clear(); }

  int Draw(DGDeviceInfo* info, int32_t x, int32_t y, int32_t mirrorX, int32_t mirrorY, int32_t reserved,
           float reservedF);
  int SetName(const char* name);
  const CGStr& GetName() const { return Name; }
  void Clear();

 private:
  CGStr Name;
};

class CGraphic : public C2DObject {
 public:
  CGraphic() : WrapX(1), WrapY(1) {}
  ~CGraphic() override { Clear(); }

  int SetWrap(int32_t wrapX, int32_t wrapY);
  int32_t GetWrapX() const { return WrapX; }
  int32_t GetWrapY() const { return WrapY; }
  int Draw(DGDeviceInfo* info, int32_t scrollX, int32_t scrollY, int32_t reserved, float reservedF);
  int DrawStretch(DGDeviceInfo* info, int32_t scrollX, int32_t scrollY, float scaleX, float scaleY, int32_t reserved,
                  float reservedF);
  int SetName(const char* name);
  const CGStr& GetName() const { return Name; }
  void Clear();

 private:
  CGStr Name;
  // Nonzero wraps: the scroll is reduced modulo the picture size and copies repeat across the
  // viewport, so width 100 with scroll -30 starts a copy 70 pixels left of Rect.left. Zero draws
  // one copy offset by the scroll.
  int32_t WrapX;
  int32_t WrapY;
};
