// The items: coins and big coins, their pick-ups, landing and expiry.
#include <gtest/gtest.h>

#include <string>

#include "core/base/digits.h"
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/fx/item.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

// The fixture adds drop, which places an item at pixel coordinates, and two readers for the score
// and point digit counters.
class ItemTest : public EnemyTest {
 protected:
  // The pool head is the item just placed when the pool had a slot for it.
  static item* drop(int kind, int px, int py, int vx = 0, int vy = 0) {
    appear_item(kind, px_to_fixed(px), px_to_fixed(py), vx, vy);
    return wa_objects()->item_pool.head;
  }
  // digits_value reads the score as 9 digits and the points as 6.
  static int score() { return digits_value(wa_score()->socre, 9); }
  static int points() { return digits_value(wa_score()->point, 6); }
};

// The coin copies combo_lv into its level, and its lifetime depends on game_level: 600 frames at
// levels 0 and 1, 300 at 2 and 3.
TEST_F(ItemTest, CoinsAndBigCoinsAreSetUpByKind) {
  wa_objects()->combo_lv = 3;
  const int lifetimes[4] = {600, 600, 300, 300};
  for (int level = 0; level < 4; ++level) {
    reset_pools();
    wa_settings()->game_level = level;
    item* c = drop(0, 100, 50, 300, -400);
    EXPECT_EQ(c->lifetime, lifetimes[level]);
    EXPECT_EQ(c->level, 3);
    EXPECT_EQ(c->kind, 0);
    EXPECT_EQ(c->base.hit, on_hit_item);
    // The coin's map box and hit box are the same 8×8 box.
    for (const box4& box : {c->base.map_box, c->base.hit_box}) {
      EXPECT_EQ(box.x1, -4);
      EXPECT_EQ(box.y1, -1);
      EXPECT_EQ(box.x2, 4);
      EXPECT_EQ(box.y2, 7);
    }
    EXPECT_EQ(c->base.cur.ay, 96);
    EXPECT_EQ(c->base.cur.vx, 300);
    EXPECT_EQ(c->base.prev.vy, -400);
    EXPECT_EQ(c->base.map_move, move_fall_floor);
    item* b = drop(1, 100, 50);
    // The big coin has a fixed lifetime of 65535, a level of 99 and its own hit handler.
    EXPECT_EQ(b->lifetime, 65535);
    EXPECT_EQ(b->level, 99);
    EXPECT_EQ(b->base.hit, big_coin_hit);
    for (const box4& box : {b->base.map_box, b->base.hit_box}) {
      EXPECT_EQ(box.x1, -7);
      EXPECT_EQ(box.y1, -7);
      EXPECT_EQ(box.x2, 7);
      EXPECT_EQ(box.y2, 7);
    }
  }
  // A bad kind is logged every time and the slot goes back.
  drop(2, 1, 1);
  drop(-1, 1, 1);
  drop(2, 1, 1);
  EXPECT_EQ(active_count(wa_objects()->item_pool), 2);
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "不正なアイテム種別が指定されました。type=2\n"), 2) << log;
  EXPECT_EQ(count_of(log, "不正なアイテム種別が指定されました。type=-1\n"), 1) << log;
  // A full pool loses the drop silently.
  for (int i = 0; i < 40; ++i) drop(0, 1, 1);
  EXPECT_EQ(active_count(wa_objects()->item_pool), 32);
  EXPECT_EQ(rand_index, 0);
}

// Points follow the drop level (10, 20, 30, 50, 70, 100 for combo levels 0 to 5, and 300 for a big
// coin), while the score always gains 100. The palette switches from 6 to 7 at level 4, and the
// big coin uses 7.
TEST_F(ItemTest, PickupScoresByDropLevel) {
  struct Case {
    int kind, combo, points, pal;
  } cases[] = {{0, 0, 10, 6}, {0, 1, 20, 6},  {0, 2, 30, 6}, {0, 3, 50, 6},
               {0, 4, 70, 7}, {0, 5, 100, 7}, {1, 0, 300, 7}};
  for (const Case& c : cases) {
    reset_pools();
    std::memset(wa_score(), 0, sizeof *wa_score());
    wa_objects()->combo_lv = c.combo;
    item* it = drop(c.kind, 100, 100);
    wa_objects()->sprite_cursor = 0;
    item_draw(it);
    EXPECT_EQ(pal(sprite(0)), c.pal) << c.kind << " " << c.combo;
    it->base.hit(HIT_ITEM, it, &wa_objects()->player.base, 0);
    EXPECT_EQ(score(), 100) << c.kind << " " << c.combo;
    EXPECT_EQ(points(), c.points) << c.kind << " " << c.combo;
    EXPECT_EQ(it->base.alive, 0);
    EXPECT_EQ(active_count(wa_objects()->item_pool), 0);
    EXPECT_EQ(last_se(), SE_ITEM);
  }
  // An unexpected level adds the score only, with a log line.
  reset_pools();
  std::memset(wa_score(), 0, sizeof *wa_score());
  item* it = drop(0, 100, 100);
  it->level = 7;
  on_hit_item(HIT_ITEM, it, nullptr, 0);
  EXPECT_EQ(score(), 100);
  EXPECT_EQ(points(), 0);
  EXPECT_EQ(count_of(scratch::take_core_log(), "on_hit_item : コンボレベルに想定外の値が指定されました。lv=7\n"), 1);
  // The counters carry and saturate.
  int32_t* s = wa_score()->socre;
  for (int i = 0; i < 9; ++i) s[i] = 9;
  s[2] = 8;  // 999999899
  int32_t* p = wa_score()->point;
  for (int i = 0; i < 6; ++i) p[i] = 9;
  p[1] = 5;  // 999959
  on_hit_item(HIT_ITEM, drop(0, 1, 1), nullptr, 0);
  EXPECT_EQ(score(), 999999999);
  EXPECT_EQ(points(), 999969);
  on_hit_item(HIT_ITEM, drop(1, 1, 1), nullptr, 0);
  EXPECT_EQ(score(), 999999999);
  EXPECT_EQ(points(), 999999);
  EXPECT_EQ(rand_index, 0);
}

// Each pickup adds 60 and the timer is capped: 400 → 460, then 520 is capped to 480.
TEST_F(ItemTest, EachPickupAddsSixtyFramesToTheComboTimerUpTo480) {
  wa_objects()->combo_timer = 400;
  const int expected[] = {460, 480, 480};
  for (int want : expected) {
    item* it = drop(0, 100, 100);
    on_hit_item(HIT_ITEM, it, nullptr, 0);
    EXPECT_EQ(wa_objects()->combo_timer, want);
  }
  EXPECT_EQ(rand_index, 0);
}

// A big coin rising without a floor under it ignores the hit. Once map_hit.floor is set, or its vy
// is 0, it is collected.
TEST_F(ItemTest, BigCoinFlyingUpCannotBeCollected) {
  item* b = drop(1, 100, 100, 0, -512);
  big_coin_hit(HIT_ITEM, b, nullptr, 0);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(score(), 0);
  b->base.map_hit.floor = 1;  // landed, whatever its velocity
  big_coin_hit(HIT_ITEM, b, nullptr, 0);
  EXPECT_EQ(b->base.alive, 0);
  EXPECT_EQ(score(), 100);
  b = drop(1, 100, 100, 0, 0);
  big_coin_hit(HIT_ITEM, b, nullptr, 0);
  EXPECT_EQ(b->base.alive, 0);
  // The 600 points are two big coins of 300 each.
  EXPECT_EQ(points(), 600);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(ItemTest, CoinLandsWaitsBlinksAndExpires) {
  // Tile 2 in row 20 is a floor the coin rests on at y 160, with 8-pixel rows.
  for (int c = 0; c < 64; ++c) map_->set(c, 20, 2);  // a passable floor at y 160
  item* it = drop(0, 100, 140, 0, 0);                // NORMAL: 300 frames
  int n = 0;
  while (!it->base.map_hit.floor && n < 100) {
    item_update(it);
    ++n;
  }
  ASSERT_EQ(it->base.map_hit.floor, 1) << "rests on the passable floor";
  const int rest_y = it->base.cur.y;
  while (it->base.frames < 300) item_update(it);
  EXPECT_EQ(it->base.alive, 1);
  EXPECT_EQ(it->base.cur.y, rest_y) << "a landed coin does not move";
  EXPECT_EQ(it->base.offscreen, 0);
  item_update(it);
  EXPECT_EQ(it->base.alive, 0) << "gone after frame 300";

  // Shown for 2 and hidden for 2 frames in the last 100, from frame 201.
  it = drop(0, 100, 100);
  // From frame 201 the coin is hidden whenever bit 1 of frames is set: 202 and 203 are hidden, 204
  // is shown, 299 is hidden and 300 is shown.
  const int shown[][2] = {{200, 1}, {201, 1}, {202, 0}, {203, 0}, {204, 1}, {206, 0}, {299, 0}, {300, 1}};
  for (const auto& s : shown) {
    it->base.frames = s[0];
    wa_objects()->sprite_cursor = 0;
    item_draw(it);
    EXPECT_EQ(wa_objects()->sprite_cursor, s[1]) << "frame " << s[0];
  }
  it->base.frames = 8;
  wa_objects()->sprite_cursor = 0;
  item_draw(it);
  // The two coin patterns alternate every 8 frames; frames 8 gives 63 + 1.
  EXPECT_EQ(pat(sprite(0)), 64) << "63 + (frames >> 3 & 1)";
  EXPECT_EQ(left(sprite(0)), 92);
  EXPECT_EQ(top(sprite(0)), 92);
  EXPECT_EQ(rand_index, 0);
}

// With no floor the coin stops at map_fall_limit_y with vy zeroed and is marked offscreen, so it
// is not drawn. At game level 0 it still lives its 600 frames and is gone by update 601.
TEST_F(ItemTest, CoinWithoutAFloorStopsBelowTheMapAndStaysHidden) {
  wa_settings()->game_level = 0;  // 600 frames
  item* it = drop(0, 100, 100, 0, 0);
  for (int n = 0; n < 500; ++n) item_update(it);
  EXPECT_EQ(it->base.alive, 1);
  EXPECT_EQ(it->base.cur.y, map_fall_limit_y());
  EXPECT_EQ(it->base.cur.vy, 0);
  EXPECT_EQ(it->base.offscreen, 1);
  wa_objects()->sprite_cursor = 0;
  item_draw(it);
  EXPECT_EQ(wa_objects()->sprite_cursor, 0) << "not drawn off the screen";
  for (int n = 500; n < 601; ++n) item_update(it);
  EXPECT_EQ(it->base.alive, 0);
  EXPECT_EQ(rand_index, 0);
}

}  // namespace
}  // namespace enemytest
