// The camera: held in the section, still while the player is down, easing
// to the focus, and the cells it brings into view.
#include "core/flow/camera.h"

#include <vector>

#include "host/mapstore.h"
#include "records/units.h"
#include "tests/core/flow/object_move_fixture.h"

namespace {

using objmovetest::ObjectMove;

TEST_F(ObjectMove, CameraIsClampedToTheSection) {
  struct {
    int32_t player_x, player_y, cam_x, cam_y;
    int32_t want_x, want_y;
  } cases[] = {
      // Pulled left of x1 and above y1: held at 0, 0.
      {10, 10, 0, 0, 0, 0},
      // Past (x2 - 255): 768 * 256 + 2352 is held at 196608; y closes
      // (115200 - 43520) / 16 = 4480.
      {1000, 450, px_to_fixed(768), 0, 196608, 4480},
      // Below: y held at (511 - 255) * 256.
      {500, 511, px_to_fixed(300), px_to_fixed(256), px_to_fixed(300) + (px_to_fixed(500 - 300 - 85) >> 4), 65536},
  };
  for (const auto& c : cases) {
    set_player(c.player_x, c.player_y);
    wa_video()->bg_scroll[0] = {3, 4};
    ctx->camera_x = c.cam_x;
    ctx->camera_y = c.cam_y;
    ctx->focus_x = ctx->focus_target_x = px_to_fixed(85);
    ctx->focus_y = ctx->focus_target_y = px_to_fixed(170);
    update_camera();
    EXPECT_EQ(ctx->camera_x, c.want_x) << c.player_x;
    EXPECT_EQ(ctx->camera_y, c.want_y) << c.player_x;
    EXPECT_EQ(ctx->prev_camera_x, c.cam_x);
    EXPECT_EQ(ctx->player_screen_x, px_to_fixed(c.player_x) - c.want_x);
    EXPECT_EQ(ctx->player_screen_y, px_to_fixed(c.player_y) - c.want_y);
    EXPECT_EQ(wa_video()->bg_scroll[1].x, (c.want_x >> 8) & 0x1FF);
    EXPECT_EQ(wa_video()->bg_scroll[1].y, (c.want_y >> 8) & 0x1FF);
    EXPECT_EQ(wa_video()->bg_scroll[0].x, 0);
    EXPECT_EQ(wa_video()->bg_scroll[0].y, 0);
  }
}

TEST_F(ObjectMove, CameraStaysWhileThePlayerIsDown) {
  set_player(600, 300);
  ow->player.base.alive = 0;
  ctx->camera_x = 5;
  ctx->prev_camera_x = 9;
  update_camera();
  EXPECT_EQ(ctx->camera_x, 5);
  EXPECT_EQ(ctx->prev_camera_x, 9);
}

TEST_F(ObjectMove, FocusFollowsA170PixelMoveIn17Frames) {
  ctx->section_bounds = {0, 0, 5119, 511};
  set_player(400, 300);
  ctx->focus_x = px_to_fixed(85);
  ctx->focus_target_x = px_to_fixed(255);
  ctx->focus_y = ctx->focus_target_y = px_to_fixed(170);
  for (int f = 1; f <= 16; ++f) {
    update_camera();
    ASSERT_EQ(ctx->focus_x, px_to_fixed(85) + 2560 * f);
  }
  update_camera();
  EXPECT_EQ(ctx->focus_x, px_to_fixed(255));
  update_camera();
  EXPECT_EQ(ctx->focus_x, px_to_fixed(255));
  // And back: never past the target.
  ctx->focus_target_x = px_to_fixed(250);
  update_camera();
  EXPECT_EQ(ctx->focus_x, px_to_fixed(250));
  EXPECT_EQ(ctx->focus_y, px_to_fixed(170));
  // Up by 20 pixels: two frames.
  ctx->focus_target_y = px_to_fixed(150);
  update_camera();
  EXPECT_EQ(ctx->focus_y, px_to_fixed(160));
  update_camera();
  EXPECT_EQ(ctx->focus_y, px_to_fixed(150));
}

// A camera move copies the cells it brings into view into plane 1's name
// table: 25 pixels to the right expose columns 32 to 35.
TEST_F(ObjectMove, CameraMoveBringsTheNewCellsIntoTheNameTable) {
  std::vector<bg_cell> table(64 * 64, 0);
  wa_video()->bg_name_table[1] = table.data();
  ASSERT_EQ(initialize_bgmap(128, 64), 0);
  for (int32_t r = 0; r < 64; ++r)
    for (int32_t col = 0; col < 128; ++col) ctx->map_pages[0][r * 128 + col] = static_cast<bg_cell>(col << 8);
  set_player(500, 170);
  ctx->camera_x = ctx->camera_y = 0;
  ctx->focus_x = ctx->focus_target_x = px_to_fixed(85);
  ctx->focus_y = ctx->focus_target_y = px_to_fixed(170);
  update_camera();
  ASSERT_EQ(ctx->camera_x >> 8, 25);
  for (int32_t col = 32; col <= 35; ++col) EXPECT_EQ(table[10 * 64 + col] >> 8, static_cast<uint32_t>(col)) << col;
  EXPECT_EQ(table[10 * 64 + 36], 0u);
  wa_video()->bg_name_table[1] = nullptr;
  release_bgmap();
}

}  // namespace
