// The enemy bullets: firing, moving, drawing and the bad kinds refused.
#include <gtest/gtest.h>

#include <string>

#include "core/base/map_collision.h"
#include "core/enemy/enemy_bullet.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

class BulletTest : public EnemyTest {
 protected:
  static enemy_bullet* fire(int kind, int px, int py, int vx = 0, int vy = 0) {
    return appear_enemy_bullet(kind, px_to_fixed(px), px_to_fixed(py), vx, vy);
  }
  static void update(enemy_bullet* b) { b->base.update(b); }
  static int bullets() { return active_count(wa_objects()->bullet_pool); }
};

// Kinds 0..10 and 15 are accepted, and each gets its own hit box. Position and speed are stored as
// passed, and every kind gets update and draw callbacks.
TEST_F(BulletTest, KindsGetTheirBoxAndCallbacks) {
  // Hit boxes are given as x1, y1, x2, y2 offsets around the bullet's position.
  struct Case {
    int kind;
    box4 box;
  } cases[] = {{0, {-1, -1, 1, 1}}, {1, {-1, -1, 1, 1}}, {2, {-2, -15, 2, 15}}, {3, {-1, -1, 1, 1}},
               {4, {-1, -1, 1, 1}}, {5, {-1, -1, 1, 1}}, {6, {-8, -8, 8, 8}},   {7, {-2, -2, 2, 2}},
               {8, {-4, -4, 4, 4}}, {9, {-6, -6, 6, 6}}, {10, {-2, -2, 2, 2}},  {15, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    // The position is in fixed point with 8 fractional bits. 5000 >> 8 is 19, and -300 >> 8 is -2
    // (rounded down, not toward zero), so the shift must be arithmetic.
    enemy_bullet* b = appear_enemy_bullet(c.kind, -300, 5000, 17, -9);
    ASSERT_NE(b, nullptr) << c.kind;
    EXPECT_EQ(b->kind, c.kind);
    EXPECT_EQ(b->base.hit_box.x1, c.box.x1) << c.kind;
    EXPECT_EQ(b->base.hit_box.y1, c.box.y1) << c.kind;
    EXPECT_EQ(b->base.hit_box.x2, c.box.x2) << c.kind;
    EXPECT_EQ(b->base.hit_box.y2, c.box.y2) << c.kind;
    EXPECT_EQ(b->base.cur.px, -2) << "arithmetic shift";
    EXPECT_EQ(b->base.cur.py, 19);
    EXPECT_EQ(b->base.cur.vx, 17);
    EXPECT_EQ(b->base.cur.vy, -9);
    EXPECT_EQ(b->base.alive, 1);
    EXPECT_NE(b->base.update, nullptr);
    EXPECT_NE(b->base.draw, nullptr);
    // Kind 15 is the only kind checked for map movement. It has no hit callback, falls with
    // move_fall_floor inside a map box of ±8, and has prev seeded with the spawn position.
    if (c.kind == 15) {
      EXPECT_EQ(b->base.hit, nullptr);
      EXPECT_EQ(b->base.map_move, move_fall_floor);
      EXPECT_EQ(b->base.map_box.x1, -8);
      EXPECT_EQ(b->base.map_box.y2, 8);
      EXPECT_EQ(b->base.prev.x, -300);
    } else {
      EXPECT_EQ(b->base.hit, ebullet_on_hit) << c.kind;
      EXPECT_EQ(b->base.map_move, nullptr) << c.kind;
    }
  }
  // The twelve kinds fired above each took one slot.
  ASSERT_EQ(bullets(), 12);
  // Four more fill the pool; the seventeenth is none.
  for (int i = 0; i < 4; ++i) EXPECT_NE(fire(0, 10, 10), nullptr);
  EXPECT_EQ(fire(0, 10, 10), nullptr);
  // Passing the list head to ebullet_on_hit releases that bullet, so the count falls from 16 to
  // 15.
  ebullet_on_hit(6, wa_objects()->bullet_pool.head, nullptr, 0);
  EXPECT_EQ(bullets(), 15);
  // Firing and hitting take no random draws, so the shared random index stays at 0.
  EXPECT_EQ(rand_index, 0);
}

// Refused kinds take no slot: top and head stay as on a fresh pool after each refusal.
TEST_F(BulletTest, UnknownKindsAreRefusedWithOneLogLine) {
  for (int kind : {11, 12, 13, 14, 16, -1}) {
    EXPECT_EQ(fire(kind, 10, 10), nullptr) << kind;
    EXPECT_EQ(wa_objects()->bullet_pool.top, 15) << kind;
    EXPECT_EQ(wa_objects()->bullet_pool.head, nullptr) << kind;
  }
  // Six kinds are refused, but only the first, type 11, is logged. Both the full line and the bare
  // prefix occur exactly once.
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "敵弾の種別が不正です。type=11\n"), 1) << log;
  EXPECT_EQ(count_of(log, "敵弾の種別が不正です。"), 1) << log;
  EXPECT_EQ(rand_index, 0);
}

// bullet_hit_map returns 1 when the pixel lies outside the map or on a solid cell, and 0
// otherwise.
TEST_F(BulletTest, MapTestStopsOnSolidCellsAndOutsideTheMap) {
  // The fixture's map: 64 x 32 cells, 512 x 256 pixels.
  motion m{};
  // Each row holds px, py and the expected result. Cells are 8 pixels, so 511 and 255 are the last
  // pixels inside, while -1, 512 and 256 are outside.
  const int edges[][3] = {{-1, 10, 1}, {10, -1, 1}, {511, 10, 0}, {512, 10, 1}, {10, 255, 0}, {10, 256, 1}};
  for (const auto& e : edges) {
    m.px = e[0];
    m.py = e[1];
    EXPECT_EQ(bullet_hit_map(&m), e[2]) << e[0] << ", " << e[1];
  }
  // 84 / 8 = 10 and 87 / 8 = 10, so both coordinates fall in cell 10.
  m.px = 84;
  m.py = 87;  // cell (10, 10)
  // Attributes 1, 3, 5, 6, 9, 10 and 11 stop a bullet; 0, 2, 4, 7 and 8 let it through.
  for (int attr = 0; attr <= 11; ++attr) {
    map_->set(10, 10, attr);
    bool solid = attr == 1 || attr == 3 || attr == 5 || attr == 6 || attr == 9 || attr == 10 || attr == 11;
    EXPECT_EQ(bullet_hit_map(&m), solid ? 1 : 0) << "attribute " << attr;
  }
  EXPECT_EQ(rand_index, 0);
}

TEST_F(BulletTest, StraightBulletsEndInWallsAndOffTheView) {
  map_->set(12, 10, 1);  // a wall at x 96..103
  // Starting at x 90 and moving 2 pixels a frame, the bullet is at 92 and 94 after two updates,
  // then 96 on the third.
  enemy_bullet* b = fire(0, 90, 84, 2 * PIXEL, 0);
  for (int i = 0; i < 2; ++i) update(b);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(b->base.cur.px, 94);
  EXPECT_EQ(b->base.frames, 2);
  // The bullet is released on the same update that reaches the wall, and its pool slot is freed.
  update(b);  // 96: inside the wall
  EXPECT_EQ(b->base.alive, 0);
  EXPECT_EQ(bullets(), 0);

  // Over a passable floor, a door and water it flies on; leaving the view
  // ends it even inside the map.
  map_->set(13, 5, 2);
  map_->set(14, 5, 4);
  map_->set(15, 5, 7);
  map_->set(16, 5, 8);
  // Kind 1 at 8 pixels a frame crosses cells 13..16 of row 5 (y 40..47). After four updates it is
  // at 100 + 32 = 132, still alive.
  b = fire(1, 100, 44, 8 * PIXEL, 0);
  for (int i = 0; i < 4; ++i) update(b);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(b->base.cur.px, 132);
  // Kind 7's box is ±2. With no camera set here, the view's right edge is x 256, so the box must
  // lie wholly at 256 or beyond to count as outside.
  b = fire(7, 250, 44, 4 * PIXEL, 0);
  update(b);  // 254: box 252..256 still touches the view
  EXPECT_EQ(b->base.alive, 1);
  update(b);  // 258: box 256..260 is outside
  // Leaving the view sets the offscreen flag and releases the bullet in the same update.
  EXPECT_EQ(b->base.offscreen, 1);
  EXPECT_EQ(b->base.alive, 0);
  EXPECT_EQ(rand_index, 0);
}

// Each row gives a kind and the gravity added to vy per update: 3, 48 or 24.
TEST_F(BulletTest, GravityKindsFallInArcs) {
  const int gravity[][2] = {{3, 3}, {4, 48}, {5, 24}};
  for (const auto& g : gravity) {
    enemy_bullet* b = fire(g[0], 100, 100, 0, -512);
    update(b);
    EXPECT_EQ(b->base.cur.ay, g[1]) << g[0];
    EXPECT_EQ(b->base.cur.vy, -512 + g[1]) << g[0];
    update(b);
    // After two updates y = y0 + (-512 + g) + (-512 + 2g) = y0 - 1024 + 3g. This shows vy gains
    // gravity before it moves the bullet.
    EXPECT_EQ(b->base.cur.y, px_to_fixed(100) - 1024 + 3 * g[1]) << g[0];
  }
  EXPECT_EQ(rand_index, 0);
}

TEST_F(BulletTest, BurstSpawnsAsManyAsThereIsRoomForOnItsThirtyFirstUpdate) {
  for (int free_slots : {3, 15}) {
    reset_pools();
    // 15 - free_slots fillers plus the burst bullet occupy 16 - free_slots slots, leaving exactly
    // free_slots free.
    for (int i = 0; i < 15 - free_slots; ++i) fire(0, 20, 20);
    map_->set(12, 12, 1);
    enemy_bullet* b = fire(9, 100, 100);  // inside a wall: no map exit
    // Thirty updates neither release the burst bullet nor add any shots.
    for (int i = 0; i < 30; ++i) update(b);
    EXPECT_EQ(b->base.alive, 1);
    // With 3 free slots, the 31st update yields 15 - 3 + 3 = 15 bullets. The shots are taken while
    // the burst bullet still holds its slot, so only the free slots are used, never the burst's
    // own.
    EXPECT_EQ(bullets(), 16 - free_slots);
    update(b);
    EXPECT_EQ(b->base.alive, 0) << "released after the burst";
    // A burst makes at most eight shots; fewer when the pool runs out.
    const int spawned = free_slots < 8 ? free_slots : 8;
    EXPECT_EQ(bullets(), 15 - free_slots + spawned);
    // Newest first: the angles run 0, 64, 128 ... from the oldest.
    std::vector<const enemy_bullet*> shots;
    // New shots are pushed at the head, so walking from the head until a non-7 kind collects the
    // burst newest first.
    for (const enemy_bullet* s = wa_objects()->bullet_pool.head; s && s->kind == 7; s = s->next) shots.push_back(s);
    ASSERT_EQ(static_cast<int>(shots.size()), spawned);
    const enemy_bullet* first = shots.back();
    // Angles are in 512ths of a turn. Angle 0 gives vx 510; angle 64 gives vx 360; angle 128 gives
    // vy 510.
    EXPECT_EQ(first->base.cur.vx, 510);
    EXPECT_EQ(first->base.cur.vy, 0);
    EXPECT_EQ(first->base.cur.x, px_to_fixed(100));
    EXPECT_EQ(shots[spawned - 2]->base.cur.vx, 360);
    EXPECT_EQ(shots[spawned - 3]->base.cur.vy, 510);
  }
  EXPECT_EQ(rand_index, 0);
}

TEST_F(BulletTest, HomingSteersForNinetyFramesAndMayComeBack) {
  map_.reset();  // its destructor releases the map store
  // 64 strings of 128 dots make a larger map for the long homing flight.
  map_.reset(new map_fixture::AttrMap(std::vector<std::string>(64, std::string(128, '.'))));
  motion& player = wa_objects()->player.base.cur;
  // Player to the left and below: vx falls and vy grows by 6 a frame.
  player.x = 0;
  player.y = px_to_fixed(240);
  enemy_bullet* b = fire(10, 300, 100);
  // Each update adds -6 to vx, so after n updates vx = -6n. The x position falls by 6(1 + ... + n)
  // = 3n(n + 1): for n = 50, that is -300 and 7650.
  for (int n = 1; n <= 50; ++n) update(b);
  EXPECT_EQ(b->base.cur.vx, -300);
  EXPECT_EQ(b->base.cur.x, px_to_fixed(300) - 3 * 50 * 51);  // px 270
  // Frame 50 is outside the view but below 120, so the bullet is only flagged, not released.
  EXPECT_EQ(b->base.offscreen, 1);
  EXPECT_EQ(b->base.alive, 1) << "off the view before frame 120 it lives on";
  for (int n = 51; n <= 89; ++n) update(b);
  EXPECT_EQ(b->base.cur.x, px_to_fixed(300) - 3 * 89 * 90);  // px 206: back in view
  EXPECT_EQ(b->base.cur.y, px_to_fixed(100) + 3 * 89 * 90);
  EXPECT_EQ(b->base.offscreen, 0);
  update(b);  // the 90th and last steering update
  // -6 × 90 = -540. Steering covers updates 1 through 90.
  EXPECT_EQ(b->base.cur.vx, -540);
  EXPECT_EQ(b->base.cur.vy, 540);
  // Moving the player far to the right would flip the steering if it still ran.
  player.x = px_to_fixed(2000);
  for (int n = 91; n <= 100; ++n) update(b);
  EXPECT_EQ(b->base.cur.vx, -540) << "no steering from frame 90 on";
  EXPECT_EQ(b->base.cur.vy, 540);

  // Off the view after frame 120 it ends at once.
  reset_pools();
  b = fire(10, 300, 100);
  // After 121 updates frames is 121, and the bullet is offscreen but still alive.
  for (int n = 1; n <= 121; ++n) update(b);
  EXPECT_EQ(b->base.offscreen, 1);
  EXPECT_EQ(b->base.alive, 1);
  EXPECT_EQ(b->base.frames, 121);
  // The next update sees the bullet off the view past frame 120 and releases it.
  update(b);
  EXPECT_EQ(b->base.alive, 0);

  // The speed is clamped at 8 pixels a frame.
  b = fire(10, 100, 100, 2044, -2044);
  player.y = 0;
  update(b);
  EXPECT_EQ(b->base.cur.vx, 2048);
  EXPECT_EQ(b->base.cur.vy, -2048);
  EXPECT_EQ(rand_index, 0);
}

// On each axis the bullet steers +6 only when the player is strictly greater, so level coordinates
// turn it by -6. The last row has the player up and left, which also gives -6 on both axes.
TEST_F(BulletTest, HomingTurnsUpAndLeftOnAnAxisWhereItIsLevelWithThePlayer) {
  motion& player = wa_objects()->player.base.cur;
  const int cases[][4] = {
      // player px, py; vx, vy after one update of a bullet at rest at (100, 100)
      {100, 100, -6, -6},
      {100, 150, -6, 6},
      {150, 100, 6, -6},
      {50, 50, -6, -6},
  };
  for (const auto& c : cases) {
    reset_pools();
    player.x = px_to_fixed(c[0]);
    player.y = px_to_fixed(c[1]);
    enemy_bullet* b = fire(10, 100, 100);
    update(b);
    EXPECT_EQ(b->base.cur.vx, c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(b->base.cur.vy, c[3]) << c[0] << "," << c[1];
  }
}

TEST_F(BulletTest, DebrisHopsAndStopsAtTheFallLimit) {
  // No floor anywhere: it falls to the fall limit and stays.
  enemy_bullet* d = fire(15, 100, 100, 0, 0);
  d->base.facing = 6;
  for (int i = 0; i < 400; ++i) update(d);
  EXPECT_EQ(d->base.alive, 1) << "nothing ends it";
  // With no floor below, debris stops at map_fall_limit_y with vy 0 and prev equal to cur. It
  // stays alive after 400 updates.
  EXPECT_EQ(d->base.cur.y, map_fall_limit_y());
  EXPECT_EQ(d->base.cur.vy, 0);
  EXPECT_EQ(d->base.prev.y, d->base.cur.y);
  EXPECT_EQ(rand_index, 0) << "no hop draws without a floor";

  // On a floor: one draw per frame, a second one for a hop when the low six
  // bits are 0.
  reset_pools();
  // Row 20 covers y 160..167 across all 64 columns.
  for (int c = 0; c < 64; ++c) map_->set(c, 20, 1);  // floor at y 160
  d = fire(15, 100, 150, 0, 0);
  int landed_at = -1;
  // The loop runs until the map reports a floor contact, at most 40 updates.
  for (int i = 0; i < 40 && landed_at < 0; ++i) {
    update(d);
    if (d->base.map_hit.floor) landed_at = i;
  }
  ASSERT_GE(landed_at, 0);
  // The landing frame took exactly one draw. The first table value has low six bits 36, not 0, so
  // no hop draw followed.
  EXPECT_EQ(rand_index, 1);
  // Its sprite: pattern base + 65 + anim, mirrored when facing 6.
  d->base.facing = 6;
  wa_objects()->sprite_cursor = 0;
  d->base.draw(d);
  EXPECT_EQ(pat(sprite(0)), 65 + d->base.anim);
  EXPECT_EQ(hflip(sprite(0)), 1);
  EXPECT_EQ(pal(sprite(0)), 7);
  EXPECT_EQ(rand_index, 1);
}

TEST_F(BulletTest, DrawsByKind) {
  struct Entry {
    int dx, dy, pattern, hflip, vflip;
  };
  struct Case {
    int kind, frames, facing, vx, pal;
    std::vector<Entry> entries;
  } cases[] = {
      {0, 16, 0, 0, 7, {{-8, -8, 79, 0, 0}}},
      {4, 0, 0, 0, 7, {{-8, -8, 78, 0, 0}}},
      {3, 16, 0, 0, 6, {{-8, -8, 79, 0, 0}}},
      {1, 12, 0, 0, 7, {{-8, -8, 77, 0, 0}}},
      {10, 4, 0, 0, 7, {{-8, -8, 75, 0, 0}}},
      {5, 6, 0, 0, 7, {{-8, -8, 77, 0, 0}}},
      {2, 16, 0, 0, 7, {{-8, -16, 73, 1, 0}, {-8, 0, 73, 1, 1}}},
      {2, 0, 0, -1, 7, {{-8, -16, 72, 0, 0}, {-8, 0, 72, 0, 1}}},
      {6, 12, 0, 0, 6, {{-8, -8, 41, 1, 0}, {-8, -24, 40, 1, 0}}},
      {9, 0, 0, 0, 7, {{-8, -8, 39, 0, 0}, {-8, -24, 38, 0, 0}}},
      {9, 4, 0, 0, 7, {{-8, -8, 41, 0, 0}, {-8, -24, 40, 0, 0}}},
      {7, 12, 0, 0, 7, {{-8, -8, 37, 1, 0}}},
      {7, 8, 0, 0, 7, {{-8, -8, 36, 1, 0}}},  // mirrored every 8 frames
      {7, 4, 0, 0, 7, {{-8, -8, 37, 0, 0}}},
      {8, 0, 1, 0, 6, {{-4, -12, 70, 0, 0}, {-12, -4, 70, 0, 0}}},
      {8, 0, 9, 0, 6, {{-4, -12, 70, 0, 0}, {-12, -4, 70, 0, 0}}},
      {8, 0, 8, 0, 6, {{-8, -14, 69, 0, 0}, {-8, -2, 69, 0, 0}}},
      {8, 0, 2, 0, 6, {{-8, -14, 69, 0, 0}, {-8, -2, 69, 0, 0}}},
      {8, 0, 7, 0, 6, {{-12, -12, 70, 1, 0}, {-4, -4, 70, 1, 0}}},
      {8, 0, 3, 0, 6, {{-12, -12, 70, 1, 0}, {-4, -4, 70, 1, 0}}},
      {8, 0, 4, 0, 6, {{-14, -8, 71, 0, 0}, {-2, -8, 71, 0, 0}}},
      {8, 0, 6, 0, 6, {{-14, -8, 71, 0, 0}, {-2, -8, 71, 0, 0}}},
      {8, 0, 5, 0, 6, {{-14, -8, 71, 0, 0}, {-2, -8, 71, 0, 0}}},
      {8, 0, 0, 0, 6, {{-14, -8, 71, 0, 0}, {-2, -8, 71, 0, 0}}},
      {15, 0, 4, 0, 7, {{-8, -8, 65, 0, 0}}},
  };
  // With the camera at (40, 10), a bullet at (140, 110) draws around screen (100, 100).
  wa_stage()->camera_x = px_to_fixed(40);
  wa_stage()->camera_y = px_to_fixed(10);
  // Kind 7 mirrors at frames 8 and 12 but not 4. Kind 8 pairs facings 1 and 9, 2 and 8, and 3 and
  // 7, and uses one layout for 0 and 4..6. Kind 2's pattern and mirroring change with frames and
  // vx.
  for (const Case& c : cases) {
    reset_pools();
    enemy_bullet* b = fire(c.kind, 140, 110, c.vx, 0);  // screen (100, 100)
    b->base.frames = c.frames;
    b->base.facing = c.facing;
    wa_objects()->sprite_cursor = 20;
    b->base.draw(b);
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " facing " + std::to_string(c.facing));
    // Each sprite written advances sprite_cursor by one.
    EXPECT_EQ(wa_objects()->sprite_cursor, 20 + static_cast<int>(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const sprite_entry& s = sprite(20 + static_cast<int>(i));
      EXPECT_EQ(left(s), 100 + c.entries[i].dx) << i;
      EXPECT_EQ(top(s), 100 + c.entries[i].dy) << i;
      EXPECT_EQ(pat(s), c.entries[i].pattern) << i;
      EXPECT_EQ(hflip(s), c.entries[i].hflip) << i;
      EXPECT_EQ(vflip(s), c.entries[i].vflip) << i;
      EXPECT_EQ(pal(s), c.pal) << i;
      // Every bullet sprite is drawn at priority 3.
      EXPECT_EQ(s.prio, 3);
    }
  }
  // At cursor 255 one sprite still fits, two do not; the cursor ends at 256.
  reset_pools();
  // Zeroing the table shows whether slot 255 gets written.
  std::memset(wa_video()->sprite_table, 0, sizeof wa_video()->sprite_table);
  enemy_bullet* one = fire(0, 140, 110);
  enemy_bullet* two = fire(8, 140, 110);
  // Kind 0 at frame 0 needs one sprite (pattern 78), which fits in the last slot.
  wa_objects()->sprite_cursor = 255;
  one->base.draw(one);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(pat(sprite(255)), 78);
  wa_video()->sprite_table[255].attr = 0;
  wa_objects()->sprite_cursor = 255;
  // Kind 8 needs two sprites, so nothing is written to slot 255, yet the cursor is still moved to
  // 256.
  two->base.draw(two);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(wa_video()->sprite_table[255].attr, 0);
  EXPECT_EQ(rand_index, 0);
}

}  // namespace
}  // namespace enemytest
