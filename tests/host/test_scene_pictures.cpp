// The pictures of a scene within their total.
#include "host/scene_pictures.h"
#include "tests/host/res_fixtures.h"

namespace {

class ScenePictures : public resfix::DeviceFolderTest {};

// Four pictures of the largest size fill the total exactly (4 x 4096 x
// 1024 x 4 bytes = 64 MiB); any picture more is refused, its texture
// released again, with the writer's line; room made again takes the next.
TEST_F(ScenePictures, PicturesFillTheTotalAndNoneGoesPast) {
  ASSERT_EQ(SCENE_PICTURE_MAX_TOTAL_BYTES, 67108864u);
  ASSERT_TRUE(resfix::write_picture_bomb("bomb.bmp"));
  ASSERT_TRUE(resfix::write_sheet("small.bmp", 16, 16));
  int32_t bombs[4];
  for (int i = 0; i < 4; ++i) {
    bombs[i] = add_scene_picture("test_load", "bomb.bmp", i % 2 ? PICTURE_FOR_GRAPHICS : PICTURE_FOR_SPRITES);
    ASSERT_EQ(bombs[i], i);
  }
  EXPECT_EQ(dg_->GetLoadedTextureBytes(), 67108864);
  EXPECT_EQ(take_log(), "");

  EXPECT_EQ(add_scene_picture("test_load", "small.bmp", PICTURE_FOR_SPRITES), -1);
  EXPECT_EQ(add_scene_picture("load_other", "bomb.bmp", PICTURE_FOR_GRAPHICS), -1);
  EXPECT_EQ(take_log(),
            "test_load : 読み込んだ画像と合わせて67108864バイトを超えるため読み込みません。Path=small.bmp\n"
            "load_other : 読み込んだ画像と合わせて67108864バイトを超えるため読み込みません。Path=bomb.bmp\n");
  EXPECT_EQ(dg_->GetLoadedTextureBytes(), 67108864);
  // A missing picture has the device's lines only.
  EXPECT_EQ(add_scene_picture("test_load", "none.bmp", PICTURE_FOR_SPRITES), -1);
  EXPECT_EQ(take_log(), "");

  ASSERT_EQ(dg_->RemoveTexture(bombs[1]), 1);
  EXPECT_EQ(add_scene_picture("test_load", "small.bmp", PICTURE_FOR_SPRITES), 1);
  EXPECT_EQ(dg_->GetLoadedTextureBytes(), 3 * 16777216 + 16 * 16 * 4);
  dg_->ReleaseAllTextures();
  EXPECT_EQ(dg_->GetLoadedTextureBytes(), 0);
}

}  // namespace
