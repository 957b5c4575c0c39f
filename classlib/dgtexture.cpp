// Textures: loading a picture into a graph, and the sprites and planes cut
// from it, with their rectangles, centres and draws.
#include "classlib/dgtexture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "classlib/logfile.h"
#include "platform/graphics.h"

// ---------------------------------------------------------------- CDGTexture

CDGTexture::CDGTexture()
    : LoadFlag(0),
      Handle(-1),
      Width(0),
      Height(0),
      FileName(nullptr),
      LoadParam(0),
      DeviceInfo(nullptr),
      SpriteIndexArray(10),
      GraphicIndexArray(10),
      SpriteFreeHint(0),
      GraphicFreeHint(0) {}

CDGTexture::~CDGTexture() { Release(); }

int CDGTexture::Load(DGDeviceInfo* info, const char* path, int32_t loadParam, int32_t loadFlag) {
  Release();
  LoadFlag = loadFlag;
  DeviceInfo = info;
  if (path == nullptr) path = "";
  size_t len = strlen(path);
  FileName = static_cast<char*>(malloc(len + 1));
  if (FileName == nullptr) {
    PrintErrorLog("CDGTexture::Load : ファイル名用のバッファを確保できませんでした。\n");
    return 0;
  }
  memcpy(FileName, path, len + 1);
  if (!LoadTextureFile(info, path, loadParam)) {
    PrintErrorLog("CDGTexture::Load : テクスチャの読み込みに失敗しました。[%s]\n", path);
    return 0;
  }
  LoadParam = loadParam;
  return 1;
}

int CDGTexture::LoadTextureFile(DGDeviceInfo*, const char* path, int32_t) {
  int handle = LoadImageAsGraph(path != nullptr ? path : "", 0);
  if (handle == -1) {
    PrintErrorLog("CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[%s]\n",
                  path != nullptr ? path : "");
    return 0;
  }
  Handle = handle;
  int w = 0, h = 0;
  if (QueryGraphSize(Handle, &w, &h) != 0) {
    ReleaseHandle(Handle);
    Handle = -1;
    Width = 0;
    Height = 0;
    PrintErrorLog("CDGTexture::LoadTextureFile : グラフィックのサイズを取得できませんでした。\n");
    return 0;
  }
  Width = w;
  Height = h;
  return 1;
}

int CDGTexture::PrepareReset() {
  if (Handle != -1) ReleaseHandle(Handle);
  Handle = -1;
  return 1;
}

int CDGTexture::Reset() {
  // A failed reload leaves no picture and a size of 0.
  Width = 0;
  Height = 0;
  PrepareReset();
  return LoadTextureFile(DeviceInfo, FileName, LoadParam);
}

int CDGTexture::Release() {
  Name.Clear();
  LoadFlag = 0;
  if (Handle != -1) ReleaseHandle(Handle);
  Handle = -1;
  Width = 0;
  Height = 0;
  DeviceInfo = nullptr;
  free(FileName);
  FileName = nullptr;
  LoadParam = 0;
  SpriteIndexArray.RemoveAll();
  GraphicIndexArray.RemoveAll();
  SpriteFreeHint = 0;
  GraphicFreeHint = 0;
  return 1;
}

int CDGTexture::SetName(const char* name) {
  Name.Set(name);
  return 1;
}

namespace {

// Stores index at the lowest -1 entry at or after hint, or appends it.
int32_t AddToIndexList(CDArray<int32_t>& list, int32_t& hint, int32_t index) {
  int32_t count = list.GetCount();
  for (int32_t i = hint; i < count; ++i) {
    if (list.GetAt(i) == -1) {
      list.GetAt(i) = index;
      hint = i + 1;
      return i;
    }
  }
  int32_t pos = list.Add(-1);
  if (pos < 0) return -1;
  list.GetAt(pos) = index;
  hint = pos + 1;
  return pos;
}

int RemoveFromIndexList(CDArray<int32_t>& list, int32_t& hint, int32_t index) {
  int32_t count = list.GetCount();
  for (int32_t i = 0; i < count; ++i) {
    if (list.GetAt(i) == index) {
      list.GetAt(i) = -1;
      if (i < hint) hint = i;
      return 1;
    }
  }
  return 0;
}

int32_t GetFromIndexList(CDArray<int32_t>& list, int32_t localIndex, const char* func) {
  if (localIndex < 0) {
    PrintErrorLog("CDGTexture::%s : インデックスに負の値が指定されました。\n", func);
    return -1;
  }
  if (localIndex >= list.GetCount()) {
    PrintErrorLog("CDGTexture::%s : インデックス番号が大きすぎます。\n", func);
    return -1;
  }
  return list.GetAt(localIndex);
}

}  // namespace

int32_t CDGTexture::AddSpriteIndex(int32_t deviceIndex) {
  int32_t pos = AddToIndexList(SpriteIndexArray, SpriteFreeHint, deviceIndex);
  if (pos < 0) PrintErrorLog("CDGTexture::AddSpriteIndex : 配列に要素を追加できませんでした。\n");
  return pos;
}

int32_t CDGTexture::AddGraphicIndex(int32_t deviceIndex) {
  int32_t pos = AddToIndexList(GraphicIndexArray, GraphicFreeHint, deviceIndex);
  if (pos < 0) PrintErrorLog("CDGTexture::AddGraphicIndex : 配列に要素を追加できませんでした。\n");
  return pos;
}

int32_t CDGTexture::GetSpriteIndex(int32_t localIndex) {
  return GetFromIndexList(SpriteIndexArray, localIndex, "GetSpriteIndex");
}

int32_t CDGTexture::GetGraphicIndex(int32_t localIndex) {
  return GetFromIndexList(GraphicIndexArray, localIndex, "GetGraphicIndex");
}

int CDGTexture::RemoveSPIndex(int32_t deviceIndex) {
  if (RemoveFromIndexList(SpriteIndexArray, SpriteFreeHint, deviceIndex)) return 1;
  PrintErrorLog("CDGTexture::RemoveSPIndex : 指定されたスプライトは登録されていません。\n");
  return 0;
}

int CDGTexture::RemoveGRPIndex(int32_t deviceIndex) {
  if (RemoveFromIndexList(GraphicIndexArray, GraphicFreeHint, deviceIndex)) return 1;
  PrintErrorLog("CDGTexture::RemoveGRPIndex : 指定された仮想グラフィック画面は登録されていません。\n");
  return 0;
}

// ----------------------------------------------------------------- C2DObject

C2DObject::C2DObject() : Texture(nullptr), Rect{0, 0, 0, 0}, Center{0, 0} {}

C2DObject::~C2DObject() { C2DObject::Clear(); }

int C2DObject::SetTexture(DGDeviceInfo*, CDGTexture* texture) {
  Texture = texture;
  return 1;
}

int C2DObject::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Rect = DGRect{left, top, right, bottom};
  return 1;
}

int C2DObject::SetCenter(int32_t x, int32_t y) {
  Center = DGPoint{x, y};
  return 1;
}

void C2DObject::Clear() {
  Texture = nullptr;
  Rect = DGRect{0, 0, 0, 0};
  Center = DGPoint{0, 0};
}

int C2DObject::Draw(DGDeviceInfo*, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y,
                    int32_t mirrorX, int32_t mirrorY, int32_t, float) {
  int32_t srcX = left < right ? left : right;
  int32_t srcY = top < bottom ? top : bottom;
  // Extreme rectangles and centres overflow 32 bits; what lies beyond the
  // int range is held at its edge, far outside any picture or target.
  auto to_int = [](int64_t v) { return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); };
  const int64_t w = (right > left ? int64_t(right) - left : int64_t(left) - right) + 1;
  const int64_t h = (bottom > top ? int64_t(bottom) - top : int64_t(top) - bottom) + 1;
  int handle = Texture != nullptr ? Texture->GetHandle() : -1;
  if (DrawGraphRegion(to_int(int64_t(x) - Center.x), to_int(int64_t(y) - Center.y), srcX, srcY, to_int(w), to_int(h),
                      handle, 1, mirrorX, mirrorY) != 0) {
    PrintErrorLog("C2DObject::Draw : プリミティブの描画に失敗しました。\n");
    PrintErrorLog("C2DObject::Draw : 対応しようがないので、そのまま処理を続行します。\n");
  }
  return 1;
}

// ------------------------------------------------------------------- CSprite

int CSprite::Draw(DGDeviceInfo* info, int32_t x, int32_t y, int32_t mirrorX, int32_t mirrorY, int32_t reserved,
                  float reservedF) {
  C2DObject::Draw(info, Rect.left, Rect.top, Rect.right, Rect.bottom, x, y, mirrorX, mirrorY, reserved, reservedF);
  return 1;
}

int CSprite::SetName(const char* name) {
  Name.Set(name);
  return 1;
}

void CSprite::Clear() {
  Name.Clear();
  C2DObject::Clear();
}

// ------------------------------------------------------------------ CGraphic

int CGraphic::SetWrap(int32_t wrapX, int32_t wrapY) {
  WrapX = wrapX;
  WrapY = wrapY;
  return 1;
}

int CGraphic::SetName(const char* name) {
  Name.Set(name);
  return 1;
}

void CGraphic::Clear() {
  Name.Clear();
  C2DObject::Clear();
  WrapX = 0;
  WrapY = 0;
}

namespace {

// Reduces a scroll into 0 .. size - 1.
int32_t WrapScroll(int32_t s, int32_t size) {
  if (s >= 0) return s % size;
  return (size + s % size) % size;
}

// One run of a plane along one axis: the copies of the picture that meet the
// viewport, each cut to it. The picture's origin lies at view - scroll; with
// wrap it repeats every size pixels.
struct AxisRun {
  int32_t view;     // first viewport pixel
  int64_t viewEnd;  // one past the last viewport pixel
  int32_t size;     // picture size
  int64_t pos;      // destination of the current copy's pixel 0
  bool wrap;
  bool done;

  AxisRun(int32_t v, int32_t extent, int32_t sz, int32_t scroll, bool w)
      : view(v),
        viewEnd(static_cast<int64_t>(v) + extent),
        size(sz),
        pos(static_cast<int64_t>(v) - scroll),
        wrap(w),
        done(false) {}

  // The next piece: source start, destination start and length. False when
  // no copy is left inside the viewport.
  bool Next(int32_t* src, int32_t* dst, int32_t* len) {
    while (!done) {
      int64_t start = pos;
      int64_t end = pos + size;  // exclusive
      if (wrap)
        pos += size;
      else
        done = true;
      if (start >= viewEnd) {
        done = true;
        return false;
      }
      int64_t a = start > view ? start : view;
      int64_t b = end < viewEnd ? end : viewEnd;
      if (b <= a) continue;  // this copy lies left of (above) the viewport
      *src = static_cast<int32_t>(a - start);
      *dst = static_cast<int32_t>(a);
      *len = static_cast<int32_t>(b - a);
      if (wrap && pos >= viewEnd) done = true;
      return true;
    }
    return false;
  }
};

}  // namespace

int CGraphic::Draw(DGDeviceInfo* info, int32_t scrollX, int32_t scrollY, int32_t reserved, float reservedF) {
  if (Texture == nullptr) return 1;
  int32_t w = Texture->GetWidth();
  int32_t h = Texture->GetHeight();
  if (w <= 0 || h <= 0) return 1;  // no picture: nothing to show
  int64_t vw64 = static_cast<int64_t>(Rect.right) - Rect.left + 1;
  int64_t vh64 = static_cast<int64_t>(Rect.bottom) - Rect.top + 1;
  if (vw64 <= 0 || vh64 <= 0 || vw64 > INT32_MAX || vh64 > INT32_MAX) return 1;
  int32_t sx = WrapX ? WrapScroll(scrollX, w) : scrollX;
  int32_t sy = WrapY ? WrapScroll(scrollY, h) : scrollY;
  // Each copy of the picture is cut to the viewport, rows from the top and
  // pieces from the left.
  AxisRun rows(Rect.top, static_cast<int32_t>(vh64), h, sy, WrapY != 0);
  int32_t srcY, dstY, lenY;
  while (rows.Next(&srcY, &dstY, &lenY)) {
    AxisRun cols(Rect.left, static_cast<int32_t>(vw64), w, sx, WrapX != 0);
    int32_t srcX, dstX, lenX;
    while (cols.Next(&srcX, &dstX, &lenX)) {
      C2DObject::Draw(info, srcX, srcY, srcX + lenX - 1, srcY + lenY - 1, dstX + Center.x, dstY + Center.y, 0, 0,
                      reserved, reservedF);
    }
  }
  return 1;
}

int CGraphic::DrawStretch(DGDeviceInfo* info, int32_t scrollX, int32_t scrollY, float scaleX, float scaleY,
                          int32_t reserved, float reservedF) {
  // Only whole scales are drawn, and the primitive does not scale: a plane
  // at any scale whose integer part is not 0 is drawn as at 1.0.
  if (!(std::fabs(scaleX) < 2147483648.0f) || !(std::fabs(scaleY) < 2147483648.0f)) return 1;
  if (static_cast<int32_t>(scaleX) == 0 || static_cast<int32_t>(scaleY) == 0) return 1;
  return Draw(info, scrollX, scrollY, reserved, reservedF);
}
