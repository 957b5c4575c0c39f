// The stage-4 boss.
#include <gtest/gtest.h>

#include "records/units.h"
#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossTest;

class Boss20 : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    wa_stage()->stage = 4;
    wa_stage()->alt_sprite_base = 128;
    arena(-1);  // section 0..1023 high: middle 511
    set_player(2000, 700);
  }
  // The first index from which the first vertical try (after the spot's
  // and the burst's six draws) draws the value v & 3.
  static int32_t index_for(int32_t v) {
    for (int32_t i = 0; i < 512; ++i)
      if ((draw_at(i + 6) & 3) == v) return i;
    ADD_FAILURE();
    return 0;
  }
};

TEST_F(Boss20, VerticalMoveChoiceByDrawAndHalf) {
  struct Case {
    int32_t value;
    int32_t player_py;  // the boss comes in 256 above
    int32_t move;
    int32_t y1 = 0;  // the section's top; the middle is (y1 + 1023) >> 1
  };
  const Case cases[] = {{0, 700, 8}, {1, 700, 2}, {2, 700, 2},      {2, 900, 8},     {3, 700, 0},
                        {2, 766, 2}, {2, 767, 8}, {2, 856, 2, 200}, {2, 867, 8, 200}};
  for (const Case& c : cases) {
    clear_enemies();
    wa_stage()->section_bounds.y1 = c.y1;
    set_player(2000, c.player_py);
    rand_index = index_for(c.value);
    enemy* e = spawn(20);
    EXPECT_EQ(e->base.cur.px, 256);
    EXPECT_EQ(e->base.cur.py, c.player_py - 256);
    frame();
    EXPECT_EQ(e->work[0], c.move) << c.value << " " << c.player_py;
    EXPECT_EQ(e->work[1], c.move ? 1 : 0);
  }
}

TEST_F(Boss20, RiseOf128PixelsSwayAndTheHardBurst) {
  wa_settings()->game_level = 3;
  const int32_t i0 = index_for(0);
  rand_index = i0;
  enemy* e = spawn(20);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(rand_index, (i0 + 6) & 511);
  frame();
  EXPECT_EQ(e->work[0], 8);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  EXPECT_EQ(e->base.cur.vx, cos_table[0] >> 2);
  ASSERT_NE(sp_to(128), nullptr);
  EXPECT_EQ(sp_to(128)->count, 48);
  ASSERT_NE(sp_to(189), nullptr);
  EXPECT_EQ(sp_to(189)->offsetIndex, 152);
  frames(126);
  EXPECT_EQ(bullets(14), 0);
  frame();  // update 128: frames 128 on HARD
  EXPECT_EQ(e->base.cur.y, px_to_fixed(444 - 128));
  EXPECT_EQ(e->base.cur.vy, 0);
  EXPECT_EQ(e->work[0], 8);
  ASSERT_EQ(bullets(14), 8);
  int32_t a = 448;
  for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next, a -= 64) {
    EXPECT_EQ(b->base.cur.vx, 4 * cos_table[a]) << a;
    EXPECT_EQ(b->base.cur.vy, 4 * sin_table[a]) << a;
  }
  frame();
  EXPECT_EQ(e->work[0], 0);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(444 - 128));
  frame();  // frames 129: the sway has turned
  EXPECT_EQ(e->base.facing, FACING_LEFT);
  EXPECT_EQ(rand_index, (i0 + 7) & 511);
}

// Each vertical move runs 64 frames of acceleration and 64 of braking
// (8/256 a frame each) and travels 128 pixels; it ends in the 129th update
// without moving further. A draw of 2 sinks in the upper half of the
// section (above 511) and rises in the lower half.
TEST_F(Boss20, VerticalMovesTravel128PixelsUpOrDown) {
  struct Case {
    int32_t value, player_py, dir;
  };
  const Case cases[] = {{0, 700, -1}, {1, 700, 1}, {2, 700, 1}, {2, 900, -1}};
  for (const Case& c : cases) {
    clear_enemies();
    set_player(2000, c.player_py);
    rand_index = index_for(c.value);
    enemy* e = spawn(20);
    const int32_t y0 = e->base.cur.y;
    frames(64);
    EXPECT_EQ(e->base.cur.vy, c.dir * 512) << c.value << " " << c.player_py;
    EXPECT_EQ(e->base.cur.y, y0 + c.dir * 8 * (64 * 65 / 2)) << c.value << " " << c.player_py;
    frames(64);
    EXPECT_EQ(e->base.cur.vy, 0) << c.value;
    EXPECT_EQ(e->base.cur.y, y0 + c.dir * px_to_fixed(128)) << c.value << " " << c.player_py;
    EXPECT_NE(e->work[0], 0);
    frame();
    EXPECT_EQ(e->work[0], 0) << c.value;
    EXPECT_EQ(e->base.cur.y, y0 + c.dir * px_to_fixed(128)) << c.value;
  }
}

// The boss faces left only while its sway speed is below 0: at the turns
// of the cosine the speed rounds to 0 and the boss faces right.
TEST_F(Boss20, FacingFollowsTheSignOfTheSway) {
  struct Case {
    int32_t frames, vx, facing;
  };
  const Case cases[] = {{0, 63, 6}, {128, 0, 6}, {129, -1, 4}, {383, -1, 4}, {384, 0, 6}, {385, 0, 6}};
  for (const Case& c : cases) {
    clear_enemies();
    rand_index = index_for(3);
    enemy* e = spawn(20);
    e->base.frames = c.frames;
    frame();
    EXPECT_EQ(e->base.cur.vx, c.vx) << c.frames;
    EXPECT_EQ(e->base.facing, c.facing) << c.frames;
  }
}

TEST_F(Boss20, BurstIntervalByLevel) {
  const int32_t first[4] = {512, 256, 256, 128};
  for (int32_t level = 0; level < 4; ++level) {
    clear_enemies();
    clear_bullets();
    wa_settings()->game_level = level;
    rand_index = index_for(3);  // no vertical move at the first try
    enemy* e = spawn(20);
    frames(first[level] - 1);
    EXPECT_EQ(bullets(14), 0) << level;
    frame();
    EXPECT_EQ(bullets(14), 8) << level;
    EXPECT_EQ(e->base.frames, first[level]);
  }
}

TEST_F(Boss20, DrawMirrorsWithTheSway) {
  enemy* e = spawn(20);
  frame();
  look_at(e->base);
  EXPECT_EQ(draw(e), 52);
  EXPECT_EQ(spr_left(0), 128 + 32);
  EXPECT_EQ(spr_mirror(0), 1);
  EXPECT_EQ(spr_pattern(0), 128);
  EXPECT_EQ(spr_pattern(48), 189);
  EXPECT_EQ(spr_top(48), 128 - 72 - 16);
  e->base.facing = 4;
  draw(e);
  EXPECT_EQ(spr_left(0), 128 - 48);
  EXPECT_EQ(spr_mirror(0), 0);
}

}  // namespace
