// The explosions.
#include <gtest/gtest.h>

#include <string>

#include "core/fx/explosion.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

using ExplosionTest = EnemyTest;

// rand_table[0] & 255 = 36, rand_table[1] & 255 = 136.
TEST_F(ExplosionTest, VelocityIsTwoDrawsScaledBySpread) {
  // Each case is a spread, then the expected vx and vy. The two draws centre on 127 and scale by
  // spread / 256: (36 - 127) = -91 and (136 - 127) = 9 at spread 256, six times that at 1536
  // (-546, 54), and 0 at spread 0.
  const int cases[][3] = {{256, -91, 9}, {1536, -546, 54}, {0, 0, 0}};
  for (const auto& c : cases) {
    reset_pools();
    // Restarting the draws at entry 0 gives every case the same two values.
    rand_index = 0;
    appear_exp(1, -1000, 3000, c[0]);
    const explosion* e = wa_objects()->explosion_pool.head;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->base.cur.vx, c[1]) << "spread " << c[0];
    EXPECT_EQ(e->base.cur.vy, c[2]) << "spread " << c[0];
    // The pixel position is the fixed-point value shifted down by 8, which floors: -1000 gives -4
    // and 3000 gives 11.
    EXPECT_EQ(e->base.cur.px, -4);
    EXPECT_EQ(e->base.cur.py, 11);
    EXPECT_EQ(e->base.alive, 1);
    EXPECT_EQ(e->base.frames, 0);
    // Two draws are taken even when the spread is 0 and the result is zero.
    EXPECT_EQ(rand_index, 2);
  }
}

// Kind 0 steps through patterns 42 to 46, four updates each, so it is alive for 20 updates and
// gone on the 21st.
TEST_F(ExplosionTest, SmallOneShowsFivePatternsForFourFramesEach) {
  appear_exp(0, px_to_fixed(100), px_to_fixed(80), 256);  // v (-91, 9)
  explosion* e = wa_objects()->explosion_pool.head;
  ASSERT_NE(e, nullptr);
  for (int n = 1; n <= 20; ++n) {
    e->base.update(e);
    ASSERT_EQ(e->base.alive, 1) << n;
    wa_objects()->sprite_cursor = 0;
    e->base.draw(e);
    EXPECT_EQ(pat(sprite(0)), 42 + (n - 1) / 4) << n;
    EXPECT_EQ(pal(sprite(0)), 6);
    EXPECT_EQ(wa_objects()->sprite_cursor, 1);
  }
  // Velocity is added once per update with no other pull, so after 20 updates x has moved 20 × -91
  // and y 20 × 9.
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) - 91 * 20);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(80) + 9 * 20);
  // The single 16-pixel sprite is centred, 8 pixels left of and above the position.
  EXPECT_EQ(left(sprite(0)), ((px_to_fixed(100) - 91 * 20) >> 8) - 8);
  EXPECT_EQ(top(sprite(0)), ((px_to_fixed(80) + 9 * 20) >> 8) - 8);
  e->base.update(e);
  EXPECT_EQ(e->base.alive, 0);
  EXPECT_EQ(active_count(wa_objects()->explosion_pool), 0);
  EXPECT_EQ(rand_index, 2);
}

// Kinds 1 and 2 draw a 2×2 block whose first pattern is 47 plus 4 per group, and the group
// advances every 8 updates; kind 1 uses palette 7 and kind 2 palette 6.
TEST_F(ExplosionTest, LargeOnesShowFourGroupsForEightFramesEach) {
  for (int kind : {1, 2}) {
    reset_pools();
    appear_exp(kind, px_to_fixed(100), px_to_fixed(80), 0);
    explosion* e = wa_objects()->explosion_pool.head;
    ASSERT_NE(e, nullptr) << kind;
    for (int n = 1; n <= 32; ++n) {
      e->base.update(e);
      ASSERT_EQ(e->base.alive, 1) << n;
      // Starting at entry 4 shows that the draw writes from the cursor and advances it by exactly
      // four.
      wa_objects()->sprite_cursor = 4;
      e->base.draw(e);
      EXPECT_EQ(wa_objects()->sprite_cursor, 8);
      const int first = 47 + 4 * ((n - 1) / 8);
      // Around (100, 80) the block spans 84 to 100 across and 64 to 80 down.
      const int corners[4][2] = {{84, 64}, {100, 64}, {84, 80}, {100, 80}};
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pat(sprite(4 + i)), first + i) << n;
        EXPECT_EQ(pal(sprite(4 + i)), kind == 1 ? 7 : 6);
        EXPECT_EQ(left(sprite(4 + i)), corners[i][0]);
        EXPECT_EQ(top(sprite(4 + i)), corners[i][1]);
      }
    }
    e->base.update(e);
    EXPECT_EQ(e->base.alive, 0) << kind;
  }
  // Each of the two spawns took two draws, even at spread 0.
  EXPECT_EQ(rand_index, 4);
}

TEST_F(ExplosionTest, FullPoolAndBadKindsDrawNothing) {
  // Sixteen spawns fill the pool at two draws each; the seventeenth finds no slot and takes no
  // draw.
  for (int i = 0; i < 16; ++i) appear_exp(1, 0, 0, 256);
  EXPECT_EQ(rand_index, 32);
  appear_exp(1, 0, 0, 256);
  EXPECT_EQ(active_count(wa_objects()->explosion_pool), 16);
  EXPECT_EQ(rand_index, 32);

  // Bad kinds are logged, return their slot (top back at 15, head empty) and take no draws.
  reset_pools();
  appear_exp(3, 0, 0, 256);
  appear_exp(-1, 0, 0, 256);
  EXPECT_EQ(wa_objects()->explosion_pool.top, 15);
  EXPECT_EQ(wa_objects()->explosion_pool.head, nullptr);
  EXPECT_EQ(rand_index, 32);
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "appear_exp : 不正なタイプが指定されました。type=3\n"), 1) << log;
  EXPECT_EQ(count_of(log, "appear_exp : 不正なタイプが指定されました。type=-1\n"), 1) << log;
}

// From entry 130, past the first 128, the small one draws nothing while the large one still takes
// four.
TEST_F(ExplosionTest, SmallOnesGiveWayPastTheFront128Entries) {
  appear_exp(0, px_to_fixed(50), px_to_fixed(50), 0);
  appear_exp(1, px_to_fixed(50), px_to_fixed(50), 0);
  wa_objects()->sprite_cursor = 130;
  for (explosion* e = wa_objects()->explosion_pool.head; e; e = e->next) e->base.draw(e);
  EXPECT_EQ(wa_objects()->sprite_cursor, 134) << "only the large one";
  EXPECT_EQ(pat(sprite(130)), 47);
  wa_objects()->sprite_cursor = 127;
  ASSERT_NE(wa_objects()->explosion_pool.head, nullptr);
  ASSERT_NE(wa_objects()->explosion_pool.head->next, nullptr);
  // The head is the newer, large spawn, so head->next is the small one; at entry 127 it gets the
  // last front entry.
  wa_objects()->explosion_pool.head->next->base.draw(wa_objects()->explosion_pool.head->next);
  EXPECT_EQ(wa_objects()->sprite_cursor, 128);
  EXPECT_EQ(pat(sprite(127)), 42);
  EXPECT_EQ(rand_index, 4);
}

}  // namespace
}  // namespace enemytest
