// The drawing device: the one way to the screen. Textures, sprites, graphics
// and render targets are owned by the device and addressed by small indices.
#pragma once
#include <cstdint>

#include "classlib/darray.h"
#include "classlib/dgrendertarget.h"
#include "classlib/dgtexture.h"
#include "classlib/ghash.h"
#include "classlib/gstr.h"
#include "classlib/utils.h"

// Defined in the registry source; Sprites and Graphics return one by value.
template <typename T>
struct DGPieceRegistry;

// The abstract drawing interface. In CDGControlBody, int results are 1 for success and 0 for
// failure, and Add and Find results are a slot index or -1.
class CDGControl : public CUtils {
 public:
  // A virtual destructor, so deleting through a CDGControl pointer runs the derived destructor.
  ~CDGControl() override {}

  // Any nonzero fullScreen asks for full screen, with a fallback to a window.
  virtual int Initialize(int32_t fullScreen, int32_t width, int32_t height, int32_t refreshRate) = 0;
  virtual int InitializeWindow(int32_t width, int32_t height, int32_t refreshRate) = 0;
  virtual DGDeviceInfo* GetDeviceInfo() = 0;
  virtual int32_t GetScreenWidth() = 0;
  virtual int32_t GetScreenHeight() = 0;
  virtual int ReleaseAllTextures() = 0;
  virtual int ReleaseAllRenderTargets() = 0;
  virtual int Release() = 0;
  virtual int Reset() = 0;
  // The index last entered under the name, or -1 for a null or unknown name.
  virtual int32_t FindTexture(const char* name) = 0;
  virtual int32_t FindSprite(const char* name) = 0;
  virtual int32_t FindGraphic(const char* name) = 0;
  virtual int32_t FindRenderTarget(const char* name) = 0;
  // Returns the render target's slot or -1. Its name goes into the render-target name map.
  virtual int32_t AddRenderTargetTexture(const char* name, int32_t width, int32_t height) = 0;
  virtual int SetRenderTarget(int32_t index) = 0;
  virtual int SetRenderTargetAsBackBuffer() = 0;
  virtual int RemoveRenderTarget(int32_t index) = 0;
  // The selected render target's index, or -1 while drawing goes to the back buffer.
  virtual int32_t GetRenderTarget() = 0;
  virtual int32_t AddTexture(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) = 0;
  virtual int32_t AddTextureForSprite(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) = 0;
  // In CDGControlBody this forwards to AddTextureForSprite, so both load the same way.
  virtual int32_t AddTextureForGraphic(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) = 0;
  virtual int RemoveTexture(int32_t index) = 0;
  virtual int32_t GetTextureCount() = 0;
  virtual int32_t GetTextureWidth(int32_t index) = 0;
  virtual int32_t GetTextureHeight(int32_t index) = 0;
  // Returns the device-wide slot. Writes the position in the texture's sprite list to localIndex
  // when localIndex is not null.
  virtual int32_t AddSprite(const char* name, int32_t textureIndex, int32_t* localIndex) = 0;
  // Removes by texture and position in that texture's list; the two-argument form resolves to a
  // slot and calls the one-argument form.
  virtual int RemoveSprite(int32_t textureIndex, int32_t localIndex) = 0;
  virtual int RemoveSprite(int32_t index) = 0;
  virtual int SetSpriteRect(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual int SetSpriteRect(int32_t index, const DGRect& rect) = 0;
  virtual int SetSpriteCenter(int32_t index, int32_t x, int32_t y) = 0;
  // A textureIndex of -1 counts every slot, free ones included. Any other value gives the length
  // of that texture's sprite list, or -1 when the texture is missing.
  virtual int32_t GetSpriteCount(int32_t textureIndex) = 0;
  // The caller owns the returned array. It holds copies of the names of live sprites, in slot
  // order, or is null when it cannot be created.
  virtual CDObjArray<CGStr>* GetSpriteNames() = 0;
  // An empty CGStr when the slot is out of range or free.
  virtual CGStr GetSpriteName(int32_t index) = 0;
  virtual int32_t AddGraphic(const char* name, int32_t textureIndex, int32_t* localIndex) = 0;
  virtual int RemoveGraphic(int32_t textureIndex, int32_t localIndex) = 0;
  virtual int RemoveGraphic(int32_t index) = 0;
  virtual int SetGraphicRect(int32_t index, const DGRect& rect) = 0;
  virtual int SetGraphicWrap(int32_t index, int32_t wrapX, int32_t wrapY) = 0;
  virtual int32_t GetGraphicCount(int32_t textureIndex) = 0;
  virtual int DrawSprite(int32_t textureIndex, int32_t localIndex, int32_t x, int32_t y, int32_t mirrorX,
                         int32_t mirrorY, int32_t reserved, float reservedF) = 0;
  virtual int DrawSprite(int32_t index, int32_t x, int32_t y, int32_t mirrorX, int32_t mirrorY, int32_t reserved,
                         float reservedF) = 0;
  virtual int DrawGraphic(int32_t textureIndex, int32_t localIndex, int32_t scrollX, int32_t scrollY, int32_t reserved,
                          float reservedF) = 0;
  virtual int DrawGraphic(int32_t index, int32_t scrollX, int32_t scrollY, int32_t reserved, float reservedF) = 0;
  virtual int DrawGraphicStretch(int32_t index, int32_t scrollX, int32_t scrollY, float scaleX, float scaleY,
                                 int32_t reserved, float reservedF) = 0;
  virtual int DrawRenderTargetTexture(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual int Clear() = 0;
  virtual int Flip() = 0;
};

// A singleton: the constructor is private, and GetInstance creates the one instance.
class CDGControlBody : public CDGControl {
 public:
  static CDGControlBody* GetInstance();
  static void ReleaseInstance();

  ~CDGControlBody() override;

  int Initialize(int32_t fullScreen, int32_t width, int32_t height, int32_t refreshRate) override;
  int InitializeWindow(int32_t width, int32_t height, int32_t refreshRate) override;
  // A pointer into the device itself, valid while the device lives; every draw call receives it.
  DGDeviceInfo* GetDeviceInfo() override { return &DeviceInfo; }
  int32_t GetScreenWidth() override;
  int32_t GetScreenHeight() override;
  int ReleaseAllTextures() override;
  int ReleaseAllRenderTargets() override;
  int Release() override;
  int Reset() override;
  int32_t FindTexture(const char* name) override;
  int32_t FindSprite(const char* name) override;
  int32_t FindGraphic(const char* name) override;
  int32_t FindRenderTarget(const char* name) override;
  int32_t AddRenderTargetTexture(const char* name, int32_t width, int32_t height) override;
  int SetRenderTarget(int32_t index) override;
  int SetRenderTargetAsBackBuffer() override;
  int RemoveRenderTarget(int32_t index) override;
  int32_t GetRenderTarget() override { return CurrentRenderTarget; }
  int32_t AddTexture(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) override;
  int32_t AddTextureForSprite(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) override;
  int32_t AddTextureForGraphic(const char* name, const char* path, int32_t loadParam, int32_t loadFlag) override;
  int RemoveTexture(int32_t index) override;
  // Counts slots, free ones included.
  int32_t GetTextureCount() override { return TextureArray.GetCount(); }
  // The bytes the pixels of every loaded texture take (4 a pixel).
  int64_t GetLoadedTextureBytes();
  int32_t GetTextureWidth(int32_t index) override;
  int32_t GetTextureHeight(int32_t index) override;
  int32_t AddSprite(const char* name, int32_t textureIndex, int32_t* localIndex) override;
  int RemoveSprite(int32_t textureIndex, int32_t localIndex) override;
  int RemoveSprite(int32_t index) override;
  int SetSpriteRect(int32_t index, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  int SetSpriteRect(int32_t index, const DGRect& rect) override;
  int SetSpriteCenter(int32_t index, int32_t x, int32_t y) override;
  int32_t GetSpriteCount(int32_t textureIndex) override;
  CDObjArray<CGStr>* GetSpriteNames() override;
  CGStr GetSpriteName(int32_t index) override;
  int32_t AddGraphic(const char* name, int32_t textureIndex, int32_t* localIndex) override;
  int RemoveGraphic(int32_t textureIndex, int32_t localIndex) override;
  int RemoveGraphic(int32_t index) override;
  int SetGraphicRect(int32_t index, const DGRect& rect) override;
  int SetGraphicWrap(int32_t index, int32_t wrapX, int32_t wrapY) override;
  int32_t GetGraphicCount(int32_t textureIndex) override;
  int DrawSprite(int32_t textureIndex, int32_t localIndex, int32_t x, int32_t y, int32_t mirrorX, int32_t mirrorY,
                 int32_t reserved, float reservedF) override;
  int DrawSprite(int32_t index, int32_t x, int32_t y, int32_t mirrorX, int32_t mirrorY, int32_t reserved,
                 float reservedF) override;
  int DrawGraphic(int32_t textureIndex, int32_t localIndex, int32_t scrollX, int32_t scrollY, int32_t reserved,
                  float reservedF) override;
  int DrawGraphic(int32_t index, int32_t scrollX, int32_t scrollY, int32_t reserved, float reservedF) override;
  int DrawGraphicStretch(int32_t index, int32_t scrollX, int32_t scrollY, float scaleX, float scaleY, int32_t reserved,
                         float reservedF) override;
  int DrawRenderTargetTexture(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height) override;
  int Clear() override;
  int Flip() override;

  // Public, so it can be called directly; Initialize and InitializeWindow both forward to it.
  int InitializeCore(int32_t fullScreen, int32_t width, int32_t height, int32_t refreshRate);

  // Lookups by index (null for a free slot) and by texture and local index.
  CDGTexture* GetTexture(int32_t index);
  CSprite* GetSprite(int32_t index);
  CSprite* GetSprite(int32_t textureIndex, int32_t localIndex);
  CGraphic* GetGraphic(int32_t index);
  CGraphic* GetGraphic(int32_t textureIndex, int32_t localIndex);
  // Returns null for any out-of-range index without a log line, unlike GetTexture.
  CDGRenderTarget* GetRenderTargetObject(int32_t index);

 private:
  CDGControlBody();
  CDGControlBody(const CDGControlBody&) = delete;
  CDGControlBody& operator=(const CDGControlBody&) = delete;

  // func names the calling method in the log lines.
  int32_t AddTextureCore(const char* func, const char* name, const char* path, int32_t loadParam, int32_t loadFlag);
  // Does not switch drawing back to the back buffer; callers do that first when the device is
  // still running.
  void DeleteAllRenderTargets();
  // The sprite and graphic registries as one shape for the shared code.
  DGPieceRegistry<CSprite> Sprites();
  DGPieceRegistry<CGraphic> Graphics();

  DGDeviceInfo DeviceInfo;
  // Removing an object nulls its slot instead of shifting later slots, so other indices stay
  // valid. The next add reuses the lowest free slot.
  CDArray<CDGTexture*> TextureArray;
  CDArray<CSprite*> SpriteArray;
  CDArray<CGraphic*> GraphicArray;
  CDArray<CDGRenderTarget*> RenderTargetArray;
  // -1 while drawing goes to the back buffer.
  int32_t CurrentRenderTarget;
  // Map names to slot indices. Removal takes a name out only while it still maps to the removed
  // slot.
  CGHash<int32_t> TextureHash;
  CGHash<int32_t> SpriteHash;
  CGHash<int32_t> GraphicHash;
  // Not created in the constructor; ReleaseAllRenderTargets creates it.
  CGHash<int32_t> RenderTargetHash;
  // Every slot below these is in use: the search for the lowest free slot
  // starts here, so registering a sheet's sprites stays linear.
  int32_t TextureFreeHint;
  int32_t SpriteFreeHint;
  int32_t GraphicFreeHint;
  int32_t RenderTargetFreeHint;

  // Nonzero once GetInstance has created the device; ReleaseInstance clears it.
  static int InstanceFlag;
  static CDGControlBody* Instance;
};
