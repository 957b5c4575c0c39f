// The shop: its steps, boxes, prices, purchases and the scroll it keeps.
#include "core/scenes/shop.h"

#include "core/base/map_collision.h"
#include "core/flow/object_move.h"
#include "core/flow/sprite_build.h"
#include "tests/core/common/scenes_fixture.h"
#include "tests/core/player/test_player_fixture.h"

namespace {

using scenes::NO_SE;
using scenes::ScenesTest;
using Q = std::vector<std::vector<int32_t>>;
using P = std::pair<int32_t, int32_t>;

class Shop : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    stage_context* ctx = wa_stage();
    ctx->main_state = MAIN_SHOP;
    ctx->step = 3;
    ctx->jiki_bank = 5;
    score_status* sc = wa_score();
    sc->lv_blade = sc->lv_magic = sc->lv_charge = 1;
    sc->hp = 3;
    sc->left = 2;
  }
  static void points(int32_t p) { digits_set(wa_score()->point, 6, p); }
  static int64_t points() { return digits(wa_score()->point, 6); }
  static void cursor(int32_t x, int32_t y) {
    wa_objects()->shop_cursor_x = x;
    wa_objects()->shop_cursor_y = y;
  }
  // One menu frame on the cursor's spot, without moving, pressing A.
  static void press_a() {
    clear_queues();
    clear_se();
    wa_video()->pad_bits = 0;
    wa_input()->a_edge = 1;
    shop_menu();
    wa_input()->a_edge = 0;
  }
};

TEST_F(Shop, BoxesAreInclusiveRectanglesWithGapsBetween) {
  const int32_t cases[][3] = {
      {13, 53, 0},    {122, 106, 0}, {12, 53, -1},   {123, 80, -1},  {13, 52, -1},  {13, 107, -1},
      {133, 53, 1},   {242, 106, 1}, {243, 80, -1},  {13, 117, 2},   {122, 170, 2}, {133, 117, 3},
      {242, 170, 3},  {13, 181, 4},  {122, 234, 4},  {133, 181, 5},  {242, 234, 5}, {13, 235, -1},
      {128, 128, -1}, {10, 10, -1},  {246, 246, -1}, {127, 175, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(shop_box_at(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST_F(Shop, PricesByLevelAndCurrentValue) {
  score_status* sc = wa_score();
  const int32_t level[4][6] = {{2000, 4000, 8000, 12000, 16000, 99999},
                               {2000, 4000, 8000, 12000, 16000, 99999},
                               {2000, 4000, 8000, 16000, 32000, 99999},
                               {2000, 4000, 8000, 16000, 32000, 99999}};
  const int32_t hp[4][6] = {{2000, 3500, 5000, 6500, 8000, 99999},
                            {2000, 4000, 6000, 8000, 10000, 99999},
                            {2000, 4000, 7000, 10000, 15000, 99999},
                            {2000, 4000, 7000, 10000, 15000, 99999}};
  for (int32_t gl = 0; gl < 4; ++gl) {
    wa_settings()->game_level = gl;
    for (int32_t v = 0; v < 6; ++v) {
      sc->lv_blade = sc->lv_magic = sc->lv_charge = sc->hp = v;
      EXPECT_EQ(shop_price(0), level[gl][v]) << gl << " " << v;
      EXPECT_EQ(shop_price(1), level[gl][v]);
      EXPECT_EQ(shop_price(2), level[gl][v]);
      EXPECT_EQ(shop_price(3), hp[gl][v]);
    }
    EXPECT_EQ(shop_price(5), 0);
  }
  // Lives cost more each time, and the same from the sixth on.
  const int32_t lives[] = {30000, 50000, 80000, 100000, 200000, 300000, 300000, 300000};
  for (int32_t n = 0; n < 8; ++n) {
    sc->lives_bought = n;
    EXPECT_EQ(shop_price(4), lives[n]) << n;
  }
}

TEST_F(Shop, APressBelowThePriceIsRefused) {
  wa_settings()->game_level = 0;
  points(3999);
  cursor(60, 80);  // box 0, price 4000 at level 1
  press_a();
  EXPECT_EQ(last_se(), SE_CURSOR_NG);
  EXPECT_EQ(wa_score()->lv_blade, 1);
  EXPECT_EQ(points(), 3999);
  EXPECT_EQ(wa_objects()->shop_sold[0], 0);
  EXPECT_EQ(sp_queue(), (Q{{5, 120, 64 + 16, 4}}));  // the blocked cursor

  points(4000);
  press_a();
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
  EXPECT_EQ(sp_queue(), (Q{{5, 116, 64 + 16, 4}}));
  EXPECT_EQ(wa_score()->lv_blade, 2);
  EXPECT_EQ(points(), 0);
  EXPECT_EQ(wa_objects()->shop_sold[0], 1);
}

TEST_F(Shop, EachBoxSellsOncePerVisit) {
  points(500000);
  cursor(180, 140);  // box 3
  wa_score()->hp = 4;
  press_a();
  EXPECT_EQ(wa_score()->hp, 5);
  EXPECT_EQ(points(), 500000 - 8000);  // EASY, hp 4
  EXPECT_EQ(wa_objects()->shop_sold[3], 1);
  wa_score()->hp = 3;  // even when the value falls again, the box stays sold
  press_a();
  EXPECT_EQ(last_se(), SE_CURSOR_NG);
  EXPECT_EQ(wa_score()->hp, 3);

  cursor(60, 200);  // box 4: a life
  wa_score()->lives_bought = 1;
  press_a();
  EXPECT_EQ(wa_score()->left, 3);
  EXPECT_EQ(wa_score()->lives_bought, 2);
  EXPECT_EQ(points(), 500000 - 8000 - 50000);
}

TEST_F(Shop, LimitsBlockTheirBoxes) {
  points(999999);
  struct Case {
    int32_t x, y;
    int32_t* value;
    int32_t at_limit;
  };
  score_status* sc = wa_score();
  const Case cases[] = {{60, 80, &sc->lv_blade, 5},
                        {180, 80, &sc->lv_magic, 5},
                        {60, 140, &sc->lv_charge, 5},
                        {180, 140, &sc->hp, 5},
                        {60, 200, &sc->left, 9}};
  for (const Case& c : cases) {
    *c.value = c.at_limit;
    cursor(c.x, c.y);
    press_a();
    EXPECT_EQ(last_se(), SE_CURSOR_NG) << c.x << "," << c.y;
    EXPECT_EQ(*c.value, c.at_limit);
    EXPECT_EQ(points(), 999999);
  }
  // No box under the cursor.
  cursor(128, 110);
  press_a();
  EXPECT_EQ(last_se(), SE_CURSOR_NG);
}

TEST_F(Shop, TheExitBoxLeavesWithoutPaying) {
  points(0);
  cursor(200, 200);
  press_a();
  EXPECT_EQ(wa_stage()->step, 4);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
  EXPECT_EQ(points(), 0);
}

TEST_F(Shop, CursorMovesThreePixelsAndStaysInsideTheSquare) {
  cursor(128, 128);
  wa_video()->pad_bits = 0x20 | 0x80;  // up-left
  shop_menu();
  EXPECT_EQ(P(wa_objects()->shop_cursor_x, wa_objects()->shop_cursor_y), P(125, 125));
  for (int32_t i = 0; i < 60; ++i) shop_menu();
  EXPECT_EQ(P(wa_objects()->shop_cursor_x, wa_objects()->shop_cursor_y), P(10, 10));
  wa_video()->pad_bits = 0x10 | 0x40;
  for (int32_t i = 0; i < 90; ++i) shop_menu();
  EXPECT_EQ(P(wa_objects()->shop_cursor_x, wa_objects()->shop_cursor_y), P(246, 246));
  wa_video()->pad_bits = 0x10 | 0x20;  // both: no move
  cursor(100, 100);
  shop_menu();
  EXPECT_EQ(P(wa_objects()->shop_cursor_x, wa_objects()->shop_cursor_y), P(100, 100));
}

TEST_F(Shop, StepsCloseSetUpOpenAndReturn) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  ctx->stage = 2;
  ctx->pal_slot = 1;
  ctx->pal_shop = 4;
  ctx->pal_stage = 2;
  ctx->slide = 0;
  ctx->step = 0;
  // As the entry leaves it: the stage's scroll saved, then moved on.
  wa_objects()->shop_saved_txt_x = 123;
  wa_objects()->shop_saved_txt_y = 45;
  v->txt_scroll = scroll_pos{124, 46};
  v->enable_reg = 0x7E00;
  v->bg_control = 0xFFFF;

  int32_t frames = 0;
  while (ctx->step == 0 && frames < 100) shop_step(ctx->step), ++frames;
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(ctx->slide, 512);

  clear_queues();
  shop_step(1);
  EXPECT_EQ(ctx->step, 2);
  EXPECT_EQ(v->enable_reg, (0x7E00 & ~0x4000) | 0xB000);
  EXPECT_EQ(P(v->txt_scroll.x, v->txt_scroll.y), P(0, 512));
  EXPECT_EQ(v->bg_control, 0xFFFF & ~0x9000);
  EXPECT_EQ(P(wa_objects()->shop_cursor_x, wa_objects()->shop_cursor_y), P(128, 128));
  EXPECT_EQ(sp_queue(), (Q{{5, 116, 80, 4}, {5, 124, 84, 4}}));
  EXPECT_EQ(pal_queue(), (Q{{1, 4, 0, 1}}));

  frames = 0;
  while (ctx->step == 2 && frames < 100) shop_step(ctx->step), ++frames;
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(ctx->slide, 0);
  EXPECT_EQ(ctx->step, 3);

  ctx->step = 4;
  frames = 0;
  while (ctx->step == 4 && frames < 100) shop_step(ctx->step), ++frames;
  EXPECT_EQ(frames, 32);

  clear_queues();
  // As the opening A press leaves them: the player standing, its slash on.
  object_work* ow = wa_objects();
  ow->player.base.alive = 1;
  ow->player.base.map_hit.floor = 1;
  ow->blade.base.alive = 2;
  ow->blade.base.frames = 5;
  shop_step(5);
  EXPECT_EQ(ctx->step, 6);
  EXPECT_EQ(v->enable_reg & 0xF000, 0xF000);
  EXPECT_EQ(v->bg_control & 0x9000, 0x1000);
  ASSERT_GE(sp_queue().size(), 2u);
  EXPECT_EQ(sp_queue()[0], (std::vector<int32_t>{5, 6, 80, 6}));  // the slashing pose
  EXPECT_EQ(sp_queue()[1], (std::vector<int32_t>{0, ((5 >> 1) + 28) * 3, 86, 3}));
  ASSERT_GE(pal_queue().size(), 1u);
  EXPECT_EQ(pal_queue()[0], (std::vector<int32_t>{1, 2, 0, 1}));

  frames = 0;
  while (ctx->main_state == MAIN_SHOP && frames < 100) {
    shop_step(ctx->step);
    ++frames;
    EXPECT_EQ(P(v->txt_scroll.x, v->txt_scroll.y), P(123, 45));
  }
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(ctx->step, 7);
  EXPECT_EQ(ctx->slide, 0);
  EXPECT_EQ(wa_objects()->player.invincible, 60);
}

TEST_F(Shop, EachBoxRaisesItsOwnValueForItsOwnPrice) {
  wa_settings()->game_level = 2;  // NORMAL
  struct Case {
    int32_t x, y;  // inside the box
    int32_t box;
    int32_t price;
  };
  // lv_blade 0, lv_magic 1, lv_charge 2, hp 3, 8 lives (one short of the
  // limit), one life bought before
  const Case cases[] = {
      {60, 80, 0, 2000}, {180, 80, 1, 4000}, {60, 140, 2, 8000}, {180, 140, 3, 10000}, {60, 200, 4, 50000},
  };
  const int32_t before[5] = {0, 1, 2, 3, 8};
  score_status* sc = wa_score();
  int32_t* values[5] = {&sc->lv_blade, &sc->lv_magic, &sc->lv_charge, &sc->hp, &sc->left};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    for (int32_t b = 0; b < 5; ++b) *values[b] = before[b];
    sc->lives_bought = 1;
    for (int32_t& f : wa_objects()->shop_sold) f = 0;
    points(100000);
    cursor(c.x, c.y);
    press_a();
    EXPECT_EQ(last_se(), SE_CURSOR_OK);
    EXPECT_EQ(points(), 100000 - c.price);
    for (int32_t b = 0; b < 5; ++b) {
      EXPECT_EQ(*values[b], before[b] + (b == c.box ? 1 : 0)) << "value of box " << b;
      EXPECT_EQ(wa_objects()->shop_sold[b], b == c.box ? 1 : 0) << "sold flag of box " << b;
    }
    EXPECT_EQ(sc->lives_bought, c.box == 4 ? 2 : 1);
    EXPECT_EQ(wa_stage()->step, 3);  // still in the menu
  }
}

TEST_F(Shop, MenuShowsTheNextLevelsAndTheirPrices) {
  wa_settings()->game_level = 2;  // NORMAL
  score_status* sc = wa_score();
  sc->lv_blade = 1;
  sc->lv_magic = 2;
  sc->lv_charge = 3;
  sc->hp = 4;
  sc->lives_bought = 2;
  cursor(128, 128);
  draw_shop(3);
  // The number whose units digit stands at (x, y): draw_number puts the
  // digits in a row of entries, each 8 pixels left of the one before.
  const sprite_entry* t = wa_video()->sprite_table;
  auto number_at = [&](int32_t x, int32_t y) -> int64_t {
    for (int32_t i = 0; i < 128; ++i) {
      if (t[i].x != x || t[i].y != y) continue;
      int64_t value = 0, scale = 1;
      for (int32_t k = 0; i + k < 128 && t[i + k].x == x - 8 * k && t[i + k].y == y; ++k, scale *= 10) {
        const int32_t d = pat(t[i + k]) - 6;
        if (d < 0 || d > 9 || pal(t[i + k]) != 5) return -1;
        value += d * scale;
      }
      return value;
    }
    return -1;
  };
  struct Case {
    int32_t x, y;
    int64_t value;
  };
  const Case cases[] = {
      {51, 106, 2},  {106, 106, 4000},   // blade: level 2 for 4000
      {171, 106, 3}, {225, 106, 8000},   // magic: level 3 for 8000
      {51, 170, 4},  {106, 170, 16000},  // charge: level 4 for 16000
      {147, 170, 1}, {225, 170, 15000},  // one hit point at hp 4
      {28, 234, 1},  {106, 234, 80000},  // the third life
  };
  for (const Case& c : cases) EXPECT_EQ(number_at(c.x, c.y), c.value) << c.x << "," << c.y;
}

TEST_F(Shop, Stage4ShowsTheShopAtTheTopOfTheTextPlane) {
  wa_stage()->stage = 4;
  shop_step(1);
  EXPECT_EQ(P(wa_video()->txt_scroll.x, wa_video()->txt_scroll.y), P(0, 0));
}

TEST_F(Shop, DrawShowsCursorAndSoldSignsOnlyWhileTheMenuIsOpen) {
  const sprite_entry* t = wa_video()->sprite_table;
  object_work* ow = wa_objects();
  // The status display comes first; measure how much of the table it takes.
  ow->sprite_cursor = 0;
  draw_hud_status();
  draw_hud_digits();
  const int32_t hud = ow->sprite_cursor;
  ASSERT_LE(hud, 100);

  cursor(128, 128);
  ow->shop_sold[1] = 1;
  wa_stage()->slide = 300;
  ow->sprite_cursor = 77;
  // Entries the last frame of play left behind.
  for (int32_t i = 0; i < 128; ++i) wa_video()->sprite_table[i].x = wa_video()->sprite_table[i].y = 77;
  draw_shop(3);
  EXPECT_EQ(wa_video()->grp_scroll[0].x, 300);
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
  const int32_t cur[4][3] = {{119, 142, 16}, {135, 142, 17}, {119, 158, 18}, {135, 158, 19}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t[hud + i].x, cur[i][0]) << i;
    EXPECT_EQ(t[hud + i].y, cur[i][1]) << i;
    EXPECT_EQ(t[hud + i].attr, ((64 + cur[i][2]) << 8) | (5 << 4)) << i;
  }
  for (int32_t j = 0; j < 4; ++j) {  // box 1 sold: x1 133, y1 53
    EXPECT_EQ(t[hud + 4 + j].x, 133 + 55 + 16 * j);
    EXPECT_EQ(t[hud + 4 + j].y, 53 + 28);
    EXPECT_EQ(t[hud + 4 + j].attr >> 8, 64 + 20 + j);
  }
  // Everything after the shop's entries is hidden.
  const int32_t end = ow->sprite_cursor;
  ASSERT_LE(end, 128);
  for (int32_t i = end; i < 128; ++i) {
    EXPECT_EQ(t[i].x, 0);
    EXPECT_EQ(t[i].y, 0);
  }

  // A held: the cursor sinks by 4.
  wa_input()->a_count = 3;
  draw_shop(2);
  EXPECT_EQ(t[hud].x, 123);
  EXPECT_EQ(t[hud].y, 146);

  // Closing or opening the frame: only the status display.
  draw_shop(4);
  EXPECT_EQ(ow->sprite_cursor, hud);
}

// The shop opened the way a player opens it: down with A on a door cell,
// which also starts a slash.
class ShopVisit : public PlayerStage {
 protected:
  void SetUp() override {
    PlayerStage::SetUp();
    if (HasFatalFailure()) return;
    stand(100);
    paint(12, 27, ATTR_DOOR);
    step(KEY_DOWN | KEY_A);
    ASSERT_EQ(wa_stage()->main_state, MAIN_SHOP);
    ASSERT_EQ(blade().base.alive, 2);
  }
  // Shop frames up to the one that runs `last`, each with an empty queue.
  static void run_to(int32_t last) {
    stage_context* ctx = wa_stage();
    for (int32_t guard = 0; guard < 200 && ctx->step < last; ++guard) {
      wa_video()->sp_transfer_count = 0;
      wa_video()->pal_transfer_count = 0;
      shop_step(ctx->step);
      if (ctx->step == 3) ctx->step = 4;  // out through the exit box
    }
    ASSERT_EQ(ctx->step, last);
    wa_video()->sp_transfer_count = 0;
    wa_video()->pal_transfer_count = 0;
    shop_step(last);
  }
  static int32_t hook_calls;
  static int32_t hook_camera_x;
  static void spy_hook() {
    ++hook_calls;
    hook_camera_x = wa_stage()->camera_x;
  }
};

int32_t ShopVisit::hook_calls = 0;
int32_t ShopVisit::hook_camera_x = 0;

// Frames of the stage loop from the door to the end of the shop, with a
// frame hook that drifts the text plane by one pixel a frame, as stage 3's
// does: play frames run the object move, shop frames the shop's steps.
class ShopScroll : public PlayerStage {
 protected:
  void SetUp() override {
    PlayerStage::SetUp();
    if (HasFatalFailure()) return;
    stand(100);
    paint(12, 27, ATTR_DOOR);
    wa_stage()->frame_hook = drift;
  }
  static void drift() { wa_video()->txt_scroll.x += 1; }
  void frame(int32_t pad) {
    input(pad);
    wa_video()->sp_transfer_count = 0;
    wa_video()->pal_transfer_count = 0;
    stage_context* ctx = wa_stage();
    if (ctx->main_state == MAIN_SHOP) {
      if (ctx->step == SHOP_MENU) ctx->step = SHOP_LEAVE;  // out through the exit box
      shop_step(ctx->step);
    } else {
      move_objects();
    }
  }
};

TEST_F(ShopScroll, ClosingRestoresTheScrollTheShopOpenedOn) {
  video_regs* v = wa_video();
  v->txt_scroll = scroll_pos{100, 7};
  frame(0);
  ASSERT_EQ(v->txt_scroll.x, 101);
  // The entry frame: the player enters the shop during the updates, the
  // hook drifts the plane after them.
  frame(KEY_DOWN | KEY_A);
  ASSERT_EQ(wa_stage()->main_state, MAIN_SHOP);
  EXPECT_EQ(v->txt_scroll.x, 102);
  int32_t frames = 0;
  while (wa_stage()->main_state == MAIN_SHOP && frames < 400) frame(0), ++frames;
  ASSERT_EQ(wa_stage()->main_state, MAIN_PLAY);
  EXPECT_EQ(P(v->txt_scroll.x, v->txt_scroll.y), P(101, 7));
  // Play goes on from there.
  frame(0);
  EXPECT_EQ(v->txt_scroll.x, 102);
}

TEST_F(ShopVisit, LeavingRestoresThePoseOfTheSlashThatOpenedTheShop) {
  run_to(5);
  // On the ground, not moving, the slash running: the slashing pose 6 over
  // the cursor patterns, not the standing pose.
  const transfer_set pose = transfer_to(BASE + 16);
  EXPECT_EQ(pose.slot, BANK);
  EXPECT_EQ(pose.offsetIndex, 6);
  EXPECT_EQ(pose.count, 6);
}

TEST_F(ShopVisit, StepFiveCallsTheFrameHookMovesTheCameraAndBuildsTheFrame) {
  stage_context* ctx = wa_stage();
  ctx->frame_hook = spy_hook;
  hook_calls = 0;
  ctx->camera_x = 0;
  ctx->player_screen_x = ctx->player_screen_y = 0;
  run_to(5);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(hook_camera_x, 0);  // the hook runs before the camera moves
  EXPECT_NE(ctx->camera_x, 0);
  // The frame is built at the moved camera: the player's body, top left.
  const object_base& b = pb();
  const int32_t sx = (b.cur.x - ctx->camera_x) >> 8, sy = (b.cur.y - ctx->camera_y) >> 8;
  bool body = false;
  for (int32_t i = 0; i < 128; ++i) {
    const sprite_entry& e = sprite(i);
    if (pattern_of(e) != BASE + 16) continue;
    body = true;
    EXPECT_EQ(e.x, sx);
    EXPECT_EQ(e.y, sy - 8);
  }
  EXPECT_TRUE(body) << "no sprite build";
}

}  // namespace
