// The drawing device's registries: textures, sprites, graphics and render
// targets by index and by name.
#include <new>

#include "classlib/dgcontrol.h"
#include "classlib/logfile.h"
#include "platform/graphics.h"

namespace {

// The lowest free (null) slot at or above hint, or a new slot holding null.
// Every slot below hint is in use, so this is the lowest free slot overall.
template <typename T>
int32_t SearchIndex(CDArray<T*>& array, int32_t hint) {
  int32_t count = array.GetCount();
  for (int32_t i = hint; i < count; ++i) {
    if (array.GetAt(i) == nullptr) return i;
  }
  int32_t pos = array.Add(nullptr);
  if (pos < 0) {
    PrintErrorLog(
        "DArray_Macro::DARRAY_SEARCHINDEX : 配列に新規要素を追加できませんでした。\n");
    return -1;
  }
  return pos;
}

template <typename T>
void StoreAt(CDArray<T*>& array, int32_t& hint, int32_t slot, T* object) {
  array.GetAt(slot) = object;
  if (slot >= hint) hint = slot + 1;
}

template <typename T>
void FreeSlot(CDArray<T*>& array, int32_t& hint, int32_t slot) {
  array.GetAt(slot) = nullptr;
  if (slot < hint) hint = slot;
}

void EnterName(CGHash<int32_t>& hash, const char* name, int32_t index) {
  if (name == nullptr) return;
  int32_t value = index;
  hash.Set(name, &value);
}

// Takes the name out of the map only while it still stands for this object;
// a later object may have taken the name over.
void LeaveName(CGHash<int32_t>& hash, const CGStr& name, int32_t index) {
  const char* text = name.GetBuffer();
  if (text == nullptr) return;
  if (hash.Exists(text) && hash.Lookup(text) == index) hash.RemoveIfPresent(text);
}

int32_t FindIn(CGHash<int32_t>& hash, const char* name) {
  if (name == nullptr || !hash.Exists(name)) return -1;
  return hash.Lookup(name);
}

}  // namespace

// ------------------------------------------------------------------ release

int CDGControlBody::ReleaseAllTextures() {
  for (int32_t i = 0; i < SpriteArray.GetCount(); ++i) delete SpriteArray.GetAt(i);
  for (int32_t i = 0; i < GraphicArray.GetCount(); ++i) delete GraphicArray.GetAt(i);
  for (int32_t i = 0; i < TextureArray.GetCount(); ++i) delete TextureArray.GetAt(i);
  SpriteArray.RemoveAll();
  GraphicArray.RemoveAll();
  TextureArray.RemoveAll();
  SpriteFreeHint = 0;
  GraphicFreeHint = 0;
  TextureFreeHint = 0;
  TextureHash.Create(10);
  SpriteHash.Create(10);
  return GraphicHash.Create(10);
}

void CDGControlBody::DeleteAllRenderTargets() {
  for (int32_t i = 0; i < RenderTargetArray.GetCount(); ++i) delete RenderTargetArray.GetAt(i);
  RenderTargetArray.RemoveAll();
  RenderTargetFreeHint = 0;
  CurrentRenderTarget = -1;
}

int CDGControlBody::ReleaseAllRenderTargets() {
  SetRenderTargetAsBackBuffer();
  DeleteAllRenderTargets();
  return RenderTargetHash.Create(10);
}

// ------------------------------------------------------------------ lookups

int32_t CDGControlBody::FindTexture(const char* name) { return FindIn(TextureHash, name); }
int32_t CDGControlBody::FindSprite(const char* name) { return FindIn(SpriteHash, name); }
int32_t CDGControlBody::FindGraphic(const char* name) { return FindIn(GraphicHash, name); }
int32_t CDGControlBody::FindRenderTarget(const char* name) {
  return FindIn(RenderTargetHash, name);
}

CDGTexture* CDGControlBody::GetTexture(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::GetTexture : 負のインデックスが指定されました。\n");
    return nullptr;
  }
  if (index >= TextureArray.GetCount()) {
    PrintErrorLog("CDGControlBody::GetTexture : 指定インデックスが大きすぎます。\n");
    return nullptr;
  }
  return TextureArray.GetAt(index);
}

CSprite* CDGControlBody::GetSprite(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::GetSprite : 負のインデックスが指定されました。\n");
    return nullptr;
  }
  if (index >= SpriteArray.GetCount()) {
    PrintErrorLog("CDGControlBody::GetSprite : 指定されたインデックス番号が大きすぎます。\n");
    return nullptr;
  }
  return SpriteArray.GetAt(index);
}

CSprite* CDGControlBody::GetSprite(int32_t textureIndex, int32_t localIndex) {
  CDGTexture* texture = GetTexture(textureIndex);
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::GetSprite : テクスチャを取得できませんでした。\n");
    return nullptr;
  }
  int32_t index = texture->GetSpriteIndex(localIndex);
  if (index == -1) {
    PrintErrorLog(
        "CDGControlBody::GetSprite : スプライトのインデックス番号を取得できませんでした。\n");
    return nullptr;
  }
  CSprite* sprite = GetSprite(index);
  if (sprite == nullptr) {
    PrintErrorLog("CDGControlBody::GetSprite : スプライトを取得できませんでした。\n");
    return nullptr;
  }
  return sprite;
}

CGraphic* CDGControlBody::GetGraphic(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::GetGraphic : 負のインデックスが指定されました。\n");
    return nullptr;
  }
  if (index >= GraphicArray.GetCount()) {
    PrintErrorLog("CDGControlBody::GetGraphic : 指定されたインデックス番号が大きすぎます。\n");
    return nullptr;
  }
  return GraphicArray.GetAt(index);
}

CGraphic* CDGControlBody::GetGraphic(int32_t textureIndex, int32_t localIndex) {
  CDGTexture* texture = GetTexture(textureIndex);
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::GetGraphic : テクスチャを取得できませんでした。\n");
    return nullptr;
  }
  int32_t index = texture->GetGraphicIndex(localIndex);
  if (index == -1) {
    PrintErrorLog(
        "CDGControlBody::GetGraphic : "
        "グラフィック画面のインデックス番号を取得できませんでした。\n");
    return nullptr;
  }
  CGraphic* graphic = GetGraphic(index);
  if (graphic == nullptr) {
    PrintErrorLog("CDGControlBody::GetGraphic : グラフィックを取得できませんでした。\n");
    return nullptr;
  }
  return graphic;
}

CDGRenderTarget* CDGControlBody::GetRenderTargetObject(int32_t index) {
  if (index < 0 || index >= RenderTargetArray.GetCount()) return nullptr;
  return RenderTargetArray.GetAt(index);
}

// ----------------------------------------------------------------- textures

int32_t CDGControlBody::AddTextureCore(const char* func, const char* name, const char* path,
                                       int32_t loadParam, int32_t loadFlag) {
  CDGTexture* texture = new (std::nothrow) CDGTexture();
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::%s : テクスチャオブジェクトを作成きませんでした。\n", func);
    return -1;
  }
  if (!texture->Load(&DeviceInfo, path, loadParam, loadFlag)) {
    delete texture;
    PrintErrorLog("CDGControlBody::%s : 画像を読み込めませんでした。\n", func);
    return -1;
  }
  int32_t slot = SearchIndex(TextureArray, TextureFreeHint);
  if (slot < 0) {
    delete texture;
    PrintErrorLog("CDGControlBody::%s : テクスチャを配列に追加できませんでした。\n", func);
    return -1;
  }
  StoreAt(TextureArray, TextureFreeHint, slot, texture);
  texture->SetName(name);
  EnterName(TextureHash, name, slot);
  return slot;
}

int32_t CDGControlBody::AddTexture(const char* name, const char* path, int32_t loadParam,
                                   int32_t loadFlag) {
  return AddTextureCore("AddTexture", name, path, loadParam, loadFlag);
}

int32_t CDGControlBody::AddTextureForSprite(const char* name, const char* path,
                                            int32_t loadParam, int32_t loadFlag) {
  return AddTextureCore("AddTextureForSprite", name, path, loadParam, loadFlag);
}

int32_t CDGControlBody::AddTextureForGraphic(const char* name, const char* path,
                                             int32_t loadParam, int32_t loadFlag) {
  return AddTextureForSprite(name, path, loadParam, loadFlag);
}

int CDGControlBody::RemoveTexture(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::RemoveTexture : 負のインデックス番号が指定されました。\n");
    return 0;
  }
  if (index >= TextureArray.GetCount()) {
    PrintErrorLog(
        "CDGControlBody::RemoveTexture : 指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  CDGTexture* texture = TextureArray.GetAt(index);
  if (texture == nullptr) return 1;
  // The sprites and graphics cut from the texture go with it, so nothing is
  // left pointing at the deleted picture.
  for (int32_t k = 0; k < texture->GetSpriteIndexCount(); ++k) {
    int32_t i = texture->GetSpriteIndex(k);
    if (i < 0 || i >= SpriteArray.GetCount()) continue;
    CSprite* sprite = SpriteArray.GetAt(i);
    if (sprite == nullptr || sprite->GetTexture() != texture) continue;
    LeaveName(SpriteHash, sprite->GetName(), i);
    delete sprite;
    FreeSlot(SpriteArray, SpriteFreeHint, i);
  }
  for (int32_t k = 0; k < texture->GetGraphicIndexCount(); ++k) {
    int32_t i = texture->GetGraphicIndex(k);
    if (i < 0 || i >= GraphicArray.GetCount()) continue;
    CGraphic* graphic = GraphicArray.GetAt(i);
    if (graphic == nullptr || graphic->GetTexture() != texture) continue;
    LeaveName(GraphicHash, graphic->GetName(), i);
    delete graphic;
    FreeSlot(GraphicArray, GraphicFreeHint, i);
  }
  LeaveName(TextureHash, texture->GetName(), index);
  texture->Release();
  delete texture;
  FreeSlot(TextureArray, TextureFreeHint, index);
  return 1;
}

int32_t CDGControlBody::GetTextureWidth(int32_t index) {
  CDGTexture* texture = GetTexture(index);
  if (texture == nullptr) {
    PrintErrorLog(
        "CDGControlBody::GetTextureWidth : テクスチャオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return texture->GetWidth();
}

int32_t CDGControlBody::GetTextureHeight(int32_t index) {
  CDGTexture* texture = GetTexture(index);
  if (texture == nullptr) {
    PrintErrorLog(
        "CDGControlBody::GetTextureHeight : テクスチャオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return texture->GetHeight();
}

// ------------------------------------------------------------------ sprites

int32_t CDGControlBody::AddSprite(const char* name, int32_t textureIndex, int32_t* localIndex) {
  CSprite* sprite = new (std::nothrow) CSprite();
  if (sprite == nullptr) {
    PrintErrorLog("CDGControlBody::AddSprite : スプライトオブジェクトを作成できませんでした。\n");
    return -1;
  }
  CDGTexture* texture = GetTexture(textureIndex);
  if (texture == nullptr) {
    delete sprite;
    PrintErrorLog("CDGControlBody::AddSprite : テクスチャを取得できませんでした。\n");
    return -1;
  }
  sprite->SetTexture(&DeviceInfo, texture);
  int32_t slot = SearchIndex(SpriteArray, SpriteFreeHint);
  if (slot < 0) {
    delete sprite;
    PrintErrorLog("CDGControlBody::AddSprite : スプライトを追加できませんでした。\n");
    return -1;
  }
  StoreAt(SpriteArray, SpriteFreeHint, slot, sprite);
  int32_t local = texture->AddSpriteIndex(slot);
  if (local < 0) {
    FreeSlot(SpriteArray, SpriteFreeHint, slot);
    delete sprite;
    PrintErrorLog(
        "CDGControlBody::AddSprite : "
        "テクスチャオブジェクトにスプライトのインデックスを登録できませんでした。\n");
    return -1;
  }
  if (localIndex != nullptr) *localIndex = local;
  sprite->SetName(name);
  EnterName(SpriteHash, name, slot);
  return slot;
}

int CDGControlBody::RemoveSprite(int32_t textureIndex, int32_t localIndex) {
  if (textureIndex < 0) {
    PrintErrorLog(
        "CDGControlBody::RemoveSprite : lTextureIndexに負のインデックス番号が指定されました。\n");
    return 0;
  }
  if (textureIndex >= TextureArray.GetCount()) {
    PrintErrorLog(
        "CDGControlBody::RemoveSprite : "
        "lTextureIndexに指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  CDGTexture* texture = TextureArray.GetAt(textureIndex);
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::RemoveSprite : テクスチャが削除済みです。\n");
    return 0;
  }
  int32_t index = texture->GetSpriteIndex(localIndex);
  if (index == -1) {
    PrintErrorLog("CDGControlBody::RemoveSprite : 指定されたスプライトが見つかりませんでした。\n");
    return 0;
  }
  CDGControl* self = this;
  if (!self->RemoveSprite(index)) {
    PrintErrorLog("CDGControlBody::RemoveSprite : スプライトの削除に失敗しました。\n");
    return 0;
  }
  return 1;
}

int CDGControlBody::RemoveSprite(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::RemoveSprite : 負のインデックス番号が指定されました。\n");
    return 0;
  }
  if (index >= SpriteArray.GetCount()) {
    PrintErrorLog(
        "CDGControlBody::RemoveSprite : 指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  CSprite* sprite = SpriteArray.GetAt(index);
  if (sprite == nullptr) return 1;
  CDGTexture* texture = sprite->GetTexture();
  if (texture == nullptr) {
    PrintErrorLog(
        "CDGControlBody::RemoveSprite : スプライトオブジェクトにテクスチャが設定されていません。\n");
    return 0;
  }
  texture->RemoveSPIndex(index);
  LeaveName(SpriteHash, sprite->GetName(), index);
  sprite->Clear();
  delete sprite;
  FreeSlot(SpriteArray, SpriteFreeHint, index);
  return 1;
}

int CDGControlBody::SetSpriteRect(int32_t index, int32_t left, int32_t top, int32_t right,
                                  int32_t bottom) {
  DGRect rect{left, top, right, bottom};
  CDGControl* self = this;
  return self->SetSpriteRect(index, rect);
}

int CDGControlBody::SetSpriteRect(int32_t index, const DGRect& rect) {
  CSprite* sprite = GetSprite(index);
  if (sprite == nullptr) {
    PrintErrorLog("CDGControlBody::SetSpriteRect : スプライトを取得できませんでした。\n");
    return 0;
  }
  return sprite->SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

int CDGControlBody::SetSpriteCenter(int32_t index, int32_t x, int32_t y) {
  CSprite* sprite = GetSprite(index);
  if (sprite == nullptr) {
    PrintErrorLog("CDGControlBody::SetSpriteCenter : スプライトを取得できませんでした。\n");
    return 0;
  }
  return sprite->SetCenter(x, y);
}

int32_t CDGControlBody::GetSpriteCount(int32_t textureIndex) {
  if (textureIndex == -1) return SpriteArray.GetCount();
  CDGTexture* texture = GetTexture(textureIndex);
  if (texture == nullptr) {
    PrintErrorLog(
        "CDGControlBody::GetSpriteCount : テクスチャオブジェクトを取得できませんでした。\n");
    return -1;
  }
  return texture->GetSpriteIndexCount();
}

CDObjArray<CGStr>* CDGControlBody::GetSpriteNames() {
  CDObjArray<CGStr>* names = new (std::nothrow) CDObjArray<CGStr>(10);
  if (names == nullptr) return nullptr;
  for (int32_t i = 0; i < SpriteArray.GetCount(); ++i) {
    CSprite* sprite = SpriteArray.GetAt(i);
    if (sprite != nullptr) names->Add(sprite->GetName());
  }
  return names;
}

CGStr CDGControlBody::GetSpriteName(int32_t index) {
  CSprite* sprite = GetSprite(index);
  if (sprite == nullptr) return CGStr();
  return sprite->GetName();
}

// ----------------------------------------------------------------- graphics

int32_t CDGControlBody::AddGraphic(const char* name, int32_t textureIndex, int32_t* localIndex) {
  CGraphic* graphic = new (std::nothrow) CGraphic();
  if (graphic == nullptr) {
    PrintErrorLog(
        "CDGControlBody::AddGraphic : グラフィックオブジェクトを作成できませんでした。\n");
    return -1;
  }
  CDGTexture* texture = GetTexture(textureIndex);
  if (texture == nullptr) {
    delete graphic;
    PrintErrorLog("CDGControlBody::AddGraphic : テクスチャを取得できませんでした。\n");
    return -1;
  }
  graphic->SetTexture(&DeviceInfo, texture);
  int32_t slot = SearchIndex(GraphicArray, GraphicFreeHint);
  if (slot < 0) {
    delete graphic;
    PrintErrorLog("CDGControlBody::AddGraphic : グラフィックを追加できませんでした。\n");
    return -1;
  }
  StoreAt(GraphicArray, GraphicFreeHint, slot, graphic);
  int32_t local = texture->AddGraphicIndex(slot);
  if (local < 0) {
    FreeSlot(GraphicArray, GraphicFreeHint, slot);
    delete graphic;
    PrintErrorLog(
        "CDGControlBody::AddGraphic : "
        "テクスチャオブジェクトにグラフィックのインデックスを登録できませんでした。\n");
    return -1;
  }
  if (localIndex != nullptr) *localIndex = local;
  graphic->SetName(name);
  EnterName(GraphicHash, name, slot);
  return slot;
}

int CDGControlBody::RemoveGraphic(int32_t textureIndex, int32_t localIndex) {
  if (textureIndex < 0) {
    PrintErrorLog(
        "CDGControlBody::RemoveGraphic : lTextureIndexに負のインデックス番号が指定されました。\n");
    return 0;
  }
  if (textureIndex >= TextureArray.GetCount()) {
    PrintErrorLog(
        "CDGControlBody::RemoveGraphic : "
        "lTextureIndexに指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  CDGTexture* texture = TextureArray.GetAt(textureIndex);
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::RemoveGraphic : テクスチャが削除済みです。\n");
    return 0;
  }
  int32_t index = texture->GetGraphicIndex(localIndex);
  if (index == -1) {
    PrintErrorLog(
        "CDGControlBody::RemoveGraphic : 指定されたスプライトが見つかりませんでした。\n");
    return 0;
  }
  CDGControl* self = this;
  if (!self->RemoveGraphic(index)) {
    PrintErrorLog("CDGControlBody::RemoveGraphic : スプライトの削除に失敗しました。\n");
    return 0;
  }
  return 1;
}

int CDGControlBody::RemoveGraphic(int32_t index) {
  if (index < 0) {
    PrintErrorLog("CDGControlBody::RemoveGraphic : 負のインデックス番号が指定されました。\n");
    return 0;
  }
  if (index >= GraphicArray.GetCount()) {
    PrintErrorLog(
        "CDGControlBody::RemoveGraphic : 指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  CGraphic* graphic = GraphicArray.GetAt(index);
  if (graphic == nullptr) return 1;
  CDGTexture* texture = graphic->GetTexture();
  if (texture == nullptr) {
    PrintErrorLog(
        "CDGControlBody::RemoveGraphic : "
        "仮想グラフィック画面オブジェクトにテクスチャが設定されていません。\n");
    return 0;
  }
  texture->RemoveGRPIndex(index);
  LeaveName(GraphicHash, graphic->GetName(), index);
  graphic->Clear();
  delete graphic;
  FreeSlot(GraphicArray, GraphicFreeHint, index);
  return 1;
}

int CDGControlBody::SetGraphicRect(int32_t index, const DGRect& rect) {
  CGraphic* graphic = GetGraphic(index);
  if (graphic == nullptr) {
    PrintErrorLog("CDGControlBody::SetGraphicVie : グラフィックを取得できませんでした。\n");
    return 0;
  }
  return graphic->SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

int CDGControlBody::SetGraphicWrap(int32_t index, int32_t wrapX, int32_t wrapY) {
  CGraphic* graphic = GetGraphic(index);
  if (graphic == nullptr) return 0;
  return graphic->SetWrap(wrapX, wrapY);
}

int32_t CDGControlBody::GetGraphicCount(int32_t textureIndex) {
  if (textureIndex == -1) return GraphicArray.GetCount();
  CDGTexture* texture = GetTexture(textureIndex);
  if (texture == nullptr) {
    PrintErrorLog(
        "CDGControlBody::GetGraphicCount : テクスチャオブジェクトを取得できませんでした。\n");
    return -1;
  }
  return texture->GetGraphicIndexCount();
}

// ----------------------------------------------------------- render targets

int32_t CDGControlBody::AddRenderTargetTexture(const char* name, int32_t width,
                                               int32_t height) {
  CDGRenderTarget* target = new (std::nothrow) CDGRenderTarget();
  if (target == nullptr) {
    PrintErrorLog(
        "CDGControlBody::AddRenderTargetTexture : RenderTargetオブジェクトの作成に失敗しました。\n");
    return -1;
  }
  if (!target->CreateBySurface(width, height)) {
    delete target;
    PrintErrorLog(
        "CDGCotnrolBody::AddRenderTargetTexture : RenderTargetの初期化に失敗しました。\n");
    return -1;
  }
  int32_t slot = SearchIndex(RenderTargetArray, RenderTargetFreeHint);
  if (slot < 0) {
    delete target;
    PrintErrorLog("CDGControlBody::AeddRenderTargetTexture : 要素の追加に失敗しました。\n");
    return -1;
  }
  StoreAt(RenderTargetArray, RenderTargetFreeHint, slot, target);
  target->SetName(name);
  EnterName(RenderTargetHash, name, slot);
  return slot;
}

int CDGControlBody::RemoveRenderTarget(int32_t index) {
  if (index >= RenderTargetArray.GetCount()) {
    PrintErrorLog(
        "CDGControlBody::RemoveRenderTarget : 指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  if (index < 0) {
    PrintErrorLog("CDGControlBody::RemoveRenderTarget : 負のインデックスが指定されました。\n");
    return 0;
  }
  CDGRenderTarget* target = RenderTargetArray.GetAt(index);
  if (target == nullptr) return 1;
  if (!SetRenderTargetAsBackBuffer()) return 0;
  LeaveName(RenderTargetHash, target->GetName(), index);
  target->Release();
  delete target;
  FreeSlot(RenderTargetArray, RenderTargetFreeHint, index);
  return 1;
}
