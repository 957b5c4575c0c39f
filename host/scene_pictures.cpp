// The pictures of a scene, loaded as textures within the scene's total.
#include "host/scene_pictures.h"

#include "classlib/dgcontrol.h"
#include "host/corelog.h"

int32_t add_scene_picture(const char* writer, const char* path, scene_picture_use use) {
  CDGControlBody* dg = CDGControlBody::GetInstance();
  if (dg == nullptr) return -1;
  const int32_t texture = use == PICTURE_FOR_GRAPHICS ? dg->AddTextureForGraphic(nullptr, path, 0, 1)
                                                      : dg->AddTextureForSprite(nullptr, path, 0, 1);
  if (texture < 0) return -1;
  // The size is known once the picture is decoded; one that passes the
  // total goes again at once, so the pictures never hold more than the total
  // and, for a moment, one picture of the largest size.
  if (dg->GetLoadedTextureBytes() <= int64_t(SCENE_PICTURE_MAX_TOTAL_BYTES)) return texture;
  dg->RemoveTexture(texture);
  core_log("%s : 読み込んだ画像と合わせて%uバイトを超えるため読み込みません。Path=%s\n", writer,
           unsigned(SCENE_PICTURE_MAX_TOTAL_BYTES), path ? path : "");
  return -1;
}
