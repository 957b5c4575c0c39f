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
  // Starting at the hint skips the filled prefix. With slots 0 to 4 in use and hint 5, the scan
  // begins at 5. The error line is the same one DArray_Macro::DARRAY_SEARCHINDEX writes.
  int32_t count = array.GetCount();
  for (int32_t i = hint; i < count; ++i) {
    if (array.GetAt(i) == nullptr) return i;
  }
  // No free slot remains, so a slot holding null is appended; it stays null until StoreAt fills
  // it.
  int32_t pos = array.Add(nullptr);
  if (pos < 0) {
    PrintErrorLog("DArray_Macro::DARRAY_SEARCHINDEX : 配列に新規要素を追加できませんでした。\n");
    return -1;
  }
  return pos;
}

template <typename T>
void StoreAt(CDArray<T*>& array, int32_t& hint, int32_t slot, T* object) {
  // The slot comes from SearchIndex, so every slot from the hint up to it is filled. Moving the
  // hint past it keeps the rule that all slots below the hint are in use. For example, storing at
  // 5 with hint 5 makes the hint 6.
  array.GetAt(slot) = object;
  if (slot >= hint) hint = slot + 1;
}

template <typename T>
void FreeSlot(CDArray<T*>& array, int32_t& hint, int32_t slot) {
  // A freed slot below the hint lowers the hint. For example, freeing 2 with hint 6 makes the next
  // search start at 2. A freed slot at or above the hint leaves the hint as it is.
  array.GetAt(slot) = nullptr;
  if (slot < hint) hint = slot;
}

void EnterName(CGHash<int32_t>& hash, const char* name, int32_t index) {
  // A null name enters nothing, so the object can still be reached by index only.
  if (name == nullptr) return;
  int32_t value = index;
  hash.Set(name, &value);
}

// Takes the name out of the map only while it still stands for this object;
// a later object may have taken the name over.
void LeaveName(CGHash<int32_t>& hash, const CGStr& name, int32_t index) {
  // For example, if slot 3 was named A and name A now maps to 7, removing slot 3 leaves the entry.
  // A name that is null enters and removes nothing.
  const char* text = name.GetBuffer();
  if (text == nullptr) return;
  if (hash.Exists(text) && hash.Lookup(text) == index) hash.RemoveIfPresent(text);
}

int32_t FindIn(CGHash<int32_t>& hash, const char* name) {
  // Exists is tested before Lookup, so an unknown name yields -1.
  if (name == nullptr || !hash.Exists(name)) return -1;
  return hash.Lookup(name);
}

// The text goes in as the argument to %s, so a % in it is printed and not read as a format.
void Line(const char* text) { PrintErrorLog("%s", text); }

// The index tests shared by the lookups and removals: negative first.
bool IndexInRange(int32_t index, int32_t count, const char* negative, const char* tooBig) {
  // A negative index gets the negative line even when the count is 0.
  if (index < 0) {
    Line(negative);
    return false;
  }
  if (index >= count) {
    Line(tooBig);
    return false;
  }
  return true;
}

// Takes the lowest free slot for a ready object, stores it and enters its
// name; -1 (nothing stored) when there is no slot.
template <typename T>
int32_t Register(CDArray<T*>& array, int32_t& hint, CGHash<int32_t>& hash, T* object, const char* name) {
  // On -1 nothing has been stored or named, and the caller deletes the object. The slot is filled
  // before the name is entered, so the map never points at an empty slot.
  int32_t slot = SearchIndex(array, hint);
  if (slot < 0) return -1;
  StoreAt(array, hint, slot, object);
  object->SetName(name);
  EnterName(hash, name, slot);
  return slot;
}

// Takes a stored texture or render target out: name, picture, object, slot.
template <typename T>
void Unregister(CDArray<T*>& array, int32_t& hint, CGHash<int32_t>& hash, int32_t index) {
  // The slot must hold an object; every caller tests for null first. The name leaves while the
  // object still reports it, then the picture is released and the object deleted. The slot is
  // nulled last.
  T* object = array.GetAt(index);
  LeaveName(hash, object->GetName(), index);
  object->Release();
  delete object;
  FreeSlot(array, hint, index);
}

}  // namespace

// The lines of one kind of object cut from a texture.
struct DGPieceLines {
  // aggregate-initialized by position from kSpriteLines and kGraphicLines, so the field order here
  // must match theirs. The get lines serve GetPiece, the add lines AddPiece, the remove lines both
  // RemovePiece forms, and countNoTexture CountPieces.
  const char* getNegative;
  const char* getTooBig;
  const char* getNoTexture;
  const char* getNoIndex;
  const char* getNoObject;
  const char* addCreate;
  const char* addNoTexture;
  const char* addNoSlot;
  const char* addNoLocal;
  const char* removeNegative;
  const char* removeTooBig;
  const char* removeNoTexture;
  const char* removeTexNegative;
  const char* removeTexTooBig;
  const char* removeTexGone;
  const char* removeNotFound;
  const char* removeFailed;
  const char* countNoTexture;
};

// Sprites and graphics: a slot array and name map of the device, the
// texture's index list of that kind, and the kind's lines.
template <typename T>
struct DGPieceRegistry {
  // References into the device, so a registry is valid only while the device lives. Sprites() and
  // Graphics() build a new one on each call.
  CDArray<T*>& array;
  int32_t& hint;
  CGHash<int32_t>& hash;
  // Members of CDGTexture that keep its per-kind list of device slots; a position in that list is
  // the local index.
  int32_t (CDGTexture::*addIndex)(int32_t);
  int32_t (CDGTexture::*getIndex)(int32_t);
  int (CDGTexture::*removeIndex)(int32_t);
  int32_t (CDGTexture::*indexCount)();
  // Called through a CDGControl reference, so the virtual one-argument removal of the device runs.
  int (CDGControl::*removeByIndex)(int32_t);
  const DGPieceLines& lines;
};

namespace {

// Positional: each line lands in the DGPieceLines field at the same place.
const DGPieceLines kSpriteLines = {
    "CDGControlBody::GetSprite : 負のインデックスが指定されました。\n",
    "CDGControlBody::GetSprite : 指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::GetSprite : テクスチャを取得できませんでした。\n",
    "CDGControlBody::GetSprite : スプライトのインデックス番号を取得できませんでした。\n",
    "CDGControlBody::GetSprite : スプライトを取得できませんでした。\n",
    "CDGControlBody::AddSprite : スプライトオブジェクトを作成できませんでした。\n",
    "CDGControlBody::AddSprite : テクスチャを取得できませんでした。\n",
    "CDGControlBody::AddSprite : スプライトを追加できませんでした。\n",
    "CDGControlBody::AddSprite : "
    "テクスチャオブジェクトにスプライトのインデックスを登録できませんでした。\n",
    "CDGControlBody::RemoveSprite : 負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveSprite : 指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveSprite : スプライトオブジェクトにテクスチャが設定されていません。\n",
    "CDGControlBody::RemoveSprite : lTextureIndexに負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveSprite : lTextureIndexに指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveSprite : テクスチャが削除済みです。\n",
    "CDGControlBody::RemoveSprite : 指定されたスプライトが見つかりませんでした。\n",
    "CDGControlBody::RemoveSprite : スプライトの削除に失敗しました。\n",
    "CDGControlBody::GetSpriteCount : テクスチャオブジェクトを取得できませんでした。\n",
};

// Same field order as kSpriteLines.
const DGPieceLines kGraphicLines = {
    "CDGControlBody::GetGraphic : 負のインデックスが指定されました。\n",
    "CDGControlBody::GetGraphic : 指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::GetGraphic : テクスチャを取得できませんでした。\n",
    "CDGControlBody::GetGraphic : グラフィック画面のインデックス番号を取得できませんでした。\n",
    "CDGControlBody::GetGraphic : グラフィックを取得できませんでした。\n",
    "CDGControlBody::AddGraphic : グラフィックオブジェクトを作成できませんでした。\n",
    "CDGControlBody::AddGraphic : テクスチャを取得できませんでした。\n",
    "CDGControlBody::AddGraphic : グラフィックを追加できませんでした。\n",
    "CDGControlBody::AddGraphic : "
    "テクスチャオブジェクトにグラフィックのインデックスを登録できませんでした。\n",
    "CDGControlBody::RemoveGraphic : 負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveGraphic : 指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveGraphic : "
    "仮想グラフィック画面オブジェクトにテクスチャが設定されていません。\n",
    "CDGControlBody::RemoveGraphic : lTextureIndexに負のインデックス番号が指定されました。\n",
    "CDGControlBody::RemoveGraphic : lTextureIndexに指定されたインデックス番号が大きすぎます。\n",
    "CDGControlBody::RemoveGraphic : テクスチャが削除済みです。\n",
    "CDGControlBody::RemoveGraphic : 指定されたスプライトが見つかりませんでした。\n",
    "CDGControlBody::RemoveGraphic : スプライトの削除に失敗しました。\n",
    "CDGControlBody::GetGraphicCount : テクスチャオブジェクトを取得できませんでした。\n",
};

template <typename T>
T* GetPiece(const DGPieceRegistry<T>& r, int32_t index) {
  // A free slot gives null without a line here; only an out-of-range index is logged.
  if (!IndexInRange(index, r.array.GetCount(), r.lines.getNegative, r.lines.getTooBig)) return nullptr;
  return r.array.GetAt(index);
}

template <typename T>
T* GetPiece(CDGControlBody& dev, const DGPieceRegistry<T>& r, int32_t textureIndex, int32_t localIndex) {
  // Resolves the texture, then the texture's list maps localIndex to a device slot, then the slot
  // gives the object. Each failing step writes its own line, on top of any line from GetTexture or
  // the index lookup.
  CDGTexture* texture = dev.GetTexture(textureIndex);
  if (texture == nullptr) {
    Line(r.lines.getNoTexture);
    return nullptr;
  }
  int32_t index = (texture->*r.getIndex)(localIndex);
  // Only -1 is caught here; any other negative index is logged as negative by the one-argument
  // lookup.
  if (index == -1) {
    Line(r.lines.getNoIndex);
    return nullptr;
  }
  T* object = GetPiece(r, index);
  if (object == nullptr) {
    Line(r.lines.getNoObject);
    return nullptr;
  }
  return object;
}

template <typename T>
int32_t AddPiece(CDGControlBody& dev, const DGPieceRegistry<T>& r, const char* name, int32_t textureIndex,
                 int32_t* localIndex) {
  // Works in this order: object made, texture checked, slot found and filled, texture told the
  // slot. Each failure undoes what came before it, so a failed add leaves no slot, list entry or
  // name behind.
  T* object = new (std::nothrow) T();
  if (object == nullptr) {
    Line(r.lines.addCreate);
    return -1;
  }
  CDGTexture* texture = dev.GetTexture(textureIndex);
  if (texture == nullptr) {
    delete object;
    Line(r.lines.addNoTexture);
    return -1;
  }
  // The texture is attached before the object is stored, so a stored object always has one.
  object->SetTexture(dev.GetDeviceInfo(), texture);
  int32_t slot = SearchIndex(r.array, r.hint);
  if (slot < 0) {
    delete object;
    Line(r.lines.addNoSlot);
    return -1;
  }
  StoreAt(r.array, r.hint, slot, object);
  // The texture appends the device slot to its list and returns the local position.
  int32_t local = (texture->*r.addIndex)(slot);
  if (local < 0) {
    // Frees the slot again before deleting the object, and the freed slot lowers the hint back.
    FreeSlot(r.array, r.hint, slot);
    delete object;
    Line(r.lines.addNoLocal);
    return -1;
  }
  if (localIndex != nullptr) *localIndex = local;
  // The name is set only once everything else has succeeded, so the failure paths leave the name
  // map unchanged.
  object->SetName(name);
  EnterName(r.hash, name, slot);
  return slot;
}

// Finds the object through the texture, then removes it through the interface.
template <typename T>
int RemovePiece(CDGControlBody& dev, const DGPieceRegistry<T>& r, int32_t textureIndex, int32_t localIndex) {
  // Tested before GetTexture so the line names lTextureIndex; GetTexture would log a range failure
  // only with its own lines.
  if (!IndexInRange(textureIndex, dev.GetTextureCount(), r.lines.removeTexNegative, r.lines.removeTexTooBig)) return 0;
  CDGTexture* texture = dev.GetTexture(textureIndex);
  if (texture == nullptr) {
    Line(r.lines.removeTexGone);
    return 0;
  }
  int32_t index = (texture->*r.getIndex)(localIndex);
  if (index == -1) {
    Line(r.lines.removeNotFound);
    return 0;
  }
  CDGControl& self = dev;
  // Through the interface, so the removal uses the one-argument form, which also updates the
  // texture's list.
  if (!(self.*r.removeByIndex)(index)) {
    Line(r.lines.removeFailed);
    return 0;
  }
  return 1;
}

// A free slot counts as already removed and returns 1.
template <typename T>
int RemovePiece(const DGPieceRegistry<T>& r, int32_t index) {
  if (!IndexInRange(index, r.array.GetCount(), r.lines.removeNegative, r.lines.removeTooBig)) return 0;
  T* object = r.array.GetAt(index);
  if (object == nullptr) return 1;
  CDGTexture* texture = object->GetTexture();
  if (texture == nullptr) {
    Line(r.lines.removeNoTexture);
    return 0;
  }
  (texture->*r.removeIndex)(index);
  LeaveName(r.hash, object->GetName(), index);
  object->Clear();
  delete object;
  FreeSlot(r.array, r.hint, index);
  return 1;
}

template <typename T>
int32_t CountPieces(CDGControlBody& dev, const DGPieceRegistry<T>& r, int32_t textureIndex) {
  // -1 counts every slot, free ones included. For example, 5 slots with 2 freed gives 5.
  if (textureIndex == -1) return r.array.GetCount();
  CDGTexture* texture = dev.GetTexture(textureIndex);
  if (texture == nullptr) {
    Line(r.lines.countNoTexture);
    return -1;
  }
  return (texture->*r.indexCount)();
}

// Deletes, without touching the texture's lists, every object cut from the
// texture.
template <typename T>
void DropPiecesOf(const DGPieceRegistry<T>& r, CDGTexture* texture) {
  // Skips entries out of range, freed, or attached to another texture. Objects are deleted without
  // Clear, and the texture's lists are left as they are, because RemoveTexture, the only caller,
  // deletes the texture right after.
  int32_t n = (texture->*r.indexCount)();
  for (int32_t k = 0; k < n; ++k) {
    int32_t i = (texture->*r.getIndex)(k);
    if (i < 0 || i >= r.array.GetCount()) continue;
    T* object = r.array.GetAt(i);
    if (object == nullptr || object->GetTexture() != texture) continue;
    LeaveName(r.hash, object->GetName(), i);
    delete object;
    FreeSlot(r.array, r.hint, i);
  }
}

// Deletes every object without Release or Clear, frees the whole block, and resets the hint to 0
// because the array is empty. The name maps are left to the caller.
template <typename T>
void DeleteAll(CDArray<T*>& array, int32_t& hint) {
  for (int32_t i = 0; i < array.GetCount(); ++i) delete array.GetAt(i);
  array.RemoveAll();
  hint = 0;
}

}  // namespace

// A new registry on each call. The static_cast picks the one-argument RemoveSprite overload.
DGPieceRegistry<CSprite> CDGControlBody::Sprites() {
  return DGPieceRegistry<CSprite>{SpriteArray,
                                  SpriteFreeHint,
                                  SpriteHash,
                                  &CDGTexture::AddSpriteIndex,
                                  &CDGTexture::GetSpriteIndex,
                                  &CDGTexture::RemoveSPIndex,
                                  &CDGTexture::GetSpriteIndexCount,
                                  static_cast<int (CDGControl::*)(int32_t)>(&CDGControl::RemoveSprite),
                                  kSpriteLines};
}

DGPieceRegistry<CGraphic> CDGControlBody::Graphics() {
  return DGPieceRegistry<CGraphic>{GraphicArray,
                                   GraphicFreeHint,
                                   GraphicHash,
                                   &CDGTexture::AddGraphicIndex,
                                   &CDGTexture::GetGraphicIndex,
                                   &CDGTexture::RemoveGRPIndex,
                                   &CDGTexture::GetGraphicIndexCount,
                                   static_cast<int (CDGControl::*)(int32_t)>(&CDGControl::RemoveGraphic),
                                   kGraphicLines};
}

// ------------------------------------------------------------------ release

int CDGControlBody::ReleaseAllTextures() {
  // Sprites and graphics are deleted before the textures they point at. Render targets are
  // untouched. The result is the one GraphicHash.Create gives.
  DeleteAll(SpriteArray, SpriteFreeHint);
  DeleteAll(GraphicArray, GraphicFreeHint);
  DeleteAll(TextureArray, TextureFreeHint);
  TextureHash.Create(10);
  SpriteHash.Create(10);
  return GraphicHash.Create(10);
}

void CDGControlBody::DeleteAllRenderTargets() {
  DeleteAll(RenderTargetArray, RenderTargetFreeHint);
  // No target remains to be selected.
  CurrentRenderTarget = -1;
}

int CDGControlBody::ReleaseAllRenderTargets() {
  // Drawing switches to the back buffer before the targets go. Its failure is ignored, and
  // deletion goes ahead.
  SetRenderTargetAsBackBuffer();
  DeleteAllRenderTargets();
  return RenderTargetHash.Create(10);
}

// ------------------------------------------------------------------ lookups

int32_t CDGControlBody::FindTexture(const char* name) { return FindIn(TextureHash, name); }
int32_t CDGControlBody::FindSprite(const char* name) { return FindIn(SpriteHash, name); }
int32_t CDGControlBody::FindGraphic(const char* name) { return FindIn(GraphicHash, name); }
int32_t CDGControlBody::FindRenderTarget(const char* name) { return FindIn(RenderTargetHash, name); }

CDGTexture* CDGControlBody::GetTexture(int32_t index) {
  // Logs out-of-range indices. A free slot gives null silently, and callers log that themselves.
  if (!IndexInRange(index, TextureArray.GetCount(), "CDGControlBody::GetTexture : 負のインデックスが指定されました。\n",
                    "CDGControlBody::GetTexture : 指定インデックスが大きすぎます。\n"))
    return nullptr;
  return TextureArray.GetAt(index);
}

CSprite* CDGControlBody::GetSprite(int32_t index) { return GetPiece(Sprites(), index); }

CSprite* CDGControlBody::GetSprite(int32_t textureIndex, int32_t localIndex) {
  return GetPiece(*this, Sprites(), textureIndex, localIndex);
}

CGraphic* CDGControlBody::GetGraphic(int32_t index) { return GetPiece(Graphics(), index); }

CGraphic* CDGControlBody::GetGraphic(int32_t textureIndex, int32_t localIndex) {
  return GetPiece(*this, Graphics(), textureIndex, localIndex);
}

CDGRenderTarget* CDGControlBody::GetRenderTargetObject(int32_t index) {
  if (index < 0 || index >= RenderTargetArray.GetCount()) return nullptr;
  return RenderTargetArray.GetAt(index);
}

// ----------------------------------------------------------------- textures

int32_t CDGControlBody::AddTextureCore(const char* func, const char* name, const char* path, int32_t loadParam,
                                       int32_t loadFlag) {
  // The picture is loaded before a slot is taken, so a failed load takes no slot and enters no
  // name.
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
  int32_t slot = Register(TextureArray, TextureFreeHint, TextureHash, texture, name);
  if (slot < 0) {
    // Register stored nothing, so deleting here is the only cleanup, and the -1 slot is returned.
    delete texture;
    PrintErrorLog("CDGControlBody::%s : テクスチャを配列に追加できませんでした。\n", func);
  }
  return slot;
}

int32_t CDGControlBody::AddTexture(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) {
  return AddTextureCore("AddTexture", name, path, loadParam, loadFlag);
}

int32_t CDGControlBody::AddTextureForSprite(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) {
  return AddTextureCore("AddTextureForSprite", name, path, loadParam, loadFlag);
}

int32_t CDGControlBody::AddTextureForGraphic(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) {
  // Forwards to AddTextureForSprite, so its log lines name AddTextureForSprite.
  return AddTextureForSprite(name, path, loadParam, loadFlag);
}

int CDGControlBody::RemoveTexture(int32_t index) {
  if (!IndexInRange(index, TextureArray.GetCount(),
                    "CDGControlBody::RemoveTexture : 負のインデックス番号が指定されました。\n",
                    "CDGControlBody::RemoveTexture : 指定されたインデックス番号が大きすぎます。\n"))
    return 0;
  CDGTexture* texture = TextureArray.GetAt(index);
  // A free slot counts as already removed.
  if (texture == nullptr) return 1;
  // The sprites and graphics cut from the texture go with it, so nothing is
  // left pointing at the deleted picture.
  DropPiecesOf(Sprites(), texture);
  DropPiecesOf(Graphics(), texture);
  Unregister(TextureArray, TextureFreeHint, TextureHash, index);
  return 1;
}

int64_t CDGControlBody::GetLoadedTextureBytes() {
  int64_t bytes = 0;
  for (int32_t i = 0; i < TextureArray.GetCount(); ++i)
    if (const CDGTexture* texture = TextureArray.GetAt(i))
      bytes += int64_t(texture->GetWidth()) * texture->GetHeight() * 4;
  return bytes;
}

int32_t CDGControlBody::GetTextureWidth(int32_t index) {
  CDGTexture* texture = GetTexture(index);
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::GetTextureWidth : テクスチャオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return texture->GetWidth();
}

int32_t CDGControlBody::GetTextureHeight(int32_t index) {
  CDGTexture* texture = GetTexture(index);
  if (texture == nullptr) {
    PrintErrorLog("CDGControlBody::GetTextureHeight : テクスチャオブジェクトを取得できませんでした。\n");
    return 0;
  }
  return texture->GetHeight();
}

// ------------------------------------------------------------------ sprites

int32_t CDGControlBody::AddSprite(const char* name, int32_t textureIndex, int32_t* localIndex) {
  return AddPiece(*this, Sprites(), name, textureIndex, localIndex);
}

int CDGControlBody::RemoveSprite(int32_t textureIndex, int32_t localIndex) {
  return RemovePiece(*this, Sprites(), textureIndex, localIndex);
}

int CDGControlBody::RemoveSprite(int32_t index) { return RemovePiece(Sprites(), index); }

int CDGControlBody::SetSpriteRect(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Packs the four edges into a DGRect for the rect overload.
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

int32_t CDGControlBody::GetSpriteCount(int32_t textureIndex) { return CountPieces(*this, Sprites(), textureIndex); }

CDObjArray<CGStr>* CDGControlBody::GetSpriteNames() {
  // The caller deletes the returned array. A failed Add is skipped, so the list can be shorter
  // than the number of live sprites.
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
  // A free or out-of-range slot gives an empty name.
  if (sprite == nullptr) return CGStr();
  return sprite->GetName();
}

// ----------------------------------------------------------------- graphics

int32_t CDGControlBody::AddGraphic(const char* name, int32_t textureIndex, int32_t* localIndex) {
  return AddPiece(*this, Graphics(), name, textureIndex, localIndex);
}

int CDGControlBody::RemoveGraphic(int32_t textureIndex, int32_t localIndex) {
  return RemovePiece(*this, Graphics(), textureIndex, localIndex);
}

int CDGControlBody::RemoveGraphic(int32_t index) { return RemovePiece(Graphics(), index); }

int CDGControlBody::SetGraphicRect(int32_t index, const DGRect& rect) {
  CGraphic* graphic = GetGraphic(index);
  if (graphic == nullptr) {
    // "SetGraphicVie", cut short, as the error log has always read.
    PrintErrorLog("CDGControlBody::SetGraphicVie : グラフィックを取得できませんでした。\n");
    return 0;
  }
  return graphic->SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

int CDGControlBody::SetGraphicWrap(int32_t index, int32_t wrapX, int32_t wrapY) {
  CGraphic* graphic = GetGraphic(index);
  // Fails with no line of its own; GetGraphic has already logged any range failure.
  if (graphic == nullptr) return 0;
  return graphic->SetWrap(wrapX, wrapY);
}

int32_t CDGControlBody::GetGraphicCount(int32_t textureIndex) { return CountPieces(*this, Graphics(), textureIndex); }

// ----------------------------------------------------------- render targets

int32_t CDGControlBody::AddRenderTargetTexture(const char* name, int32_t width, int32_t height) {
  CDGRenderTarget* target = new (std::nothrow) CDGRenderTarget();
  if (target == nullptr) {
    PrintErrorLog("CDGControlBody::AddRenderTargetTexture : RenderTargetオブジェクトの作成に失敗しました。\n");
    return -1;
  }
  // This line and the no-slot one below misspell the class and the
  // operation: the error log has always read so, and its lines are kept byte
  // for byte.
  if (!target->CreateBySurface(width, height)) {
    delete target;
    PrintErrorLog("CDGCotnrolBody::AddRenderTargetTexture : RenderTargetの初期化に失敗しました。\n");
    return -1;
  }
  int32_t slot = Register(RenderTargetArray, RenderTargetFreeHint, RenderTargetHash, target, name);
  if (slot < 0) {
    delete target;
    PrintErrorLog("CDGControlBody::AeddRenderTargetTexture : 要素の追加に失敗しました。\n");
  }
  return slot;
}

int CDGControlBody::RemoveRenderTarget(int32_t index) {
  // The upper bound first, unlike IndexInRange: a slot count is never
  // negative, so no index fails both tests and either order writes the same
  // line.
  if (index >= RenderTargetArray.GetCount()) {
    PrintErrorLog("CDGControlBody::RemoveRenderTarget : 指定されたインデックス番号が大きすぎます。\n");
    return 0;
  }
  if (index < 0) {
    PrintErrorLog("CDGControlBody::RemoveRenderTarget : 負のインデックスが指定されました。\n");
    return 0;
  }
  // A free slot counts as already removed; drawing is left where it is.
  if (RenderTargetArray.GetAt(index) == nullptr) return 1;
  // Drawing returns to the back buffer before any target is deleted, even one not selected. If
  // that fails, nothing is removed.
  if (!SetRenderTargetAsBackBuffer()) return 0;
  Unregister(RenderTargetArray, RenderTargetFreeHint, RenderTargetHash, index);
  return 1;
}
