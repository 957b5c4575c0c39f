// The stage-6 boss.
#include <gtest/gtest.h>

#include "core/fx/effect.h"
#include "records/units.h"
#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossTest;

// Stage-6 fixture: arena(62) puts the floor where the boss rests, and the player is placed so that
// each test starts from the same spot.
class Boss23 : public BossTest {
 protected:
  // Returns early after a fatal failure in the base set-up, so the stage fields are never written
  // into a broken fixture.
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    wa_stage()->stage = 6;
    arena(62);  // floor at y 496: the boss's box ends at 493
    set_player(2000, 400);
  }
};

TEST_F(Boss23, SetUpScattersEightDebrisFacingTheBoss) {
  rand_index = 0;
  enemy* e = spawn(23);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->base.cur.px, 6068);
  EXPECT_EQ(e->base.cur.py, 470);
  // Two draws come before the debris, then two for each of the eight pieces, which makes 18 from
  // index 0.
  EXPECT_EQ(rand_index, 2 + 16);
  ASSERT_EQ(bullets(15), 8);
  // The pool lists the newest bullet first, so debris i reads draws 2 + 2i and 3 + 2i. An odd
  // first draw faces 4 and sits right of the boss; otherwise it faces 6 and sits left. The second
  // draw's low five bits add 20 to 51 pixels, so 5 gives ±25.
  int i = 7;  // newest first
  for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next, --i) {
    int32_t r1 = draw_at(2 + 2 * i), r2 = draw_at(3 + 2 * i);
    int32_t f = (r1 & 1) ? 4 : 6;
    int32_t d = f == 6 ? -(20 + (r2 & 31)) : 20 + (r2 & 31);
    EXPECT_EQ(b->base.facing, f) << i;
    EXPECT_EQ(b->base.cur.x, px_to_fixed(6068 + d)) << i;
    EXPECT_EQ(b->base.cur.y, px_to_fixed(470)) << i;
  }
  EXPECT_EQ(i, -1);
}

TEST_F(Boss23, DebrisDrawsAreTakenWithAFullBulletPool) {
  // Sixteen kind-11 bullets leave no room for debris, yet the index still moves by 18 (300 to
  // 318). The draw sequence is the same whether or not the debris fit.
  for (int i = 0; i < 16; ++i) ASSERT_NE(appear_boss_bullet(11, 0, 0, 0, 0), nullptr);
  rand_index = 300;
  spawn(23);
  EXPECT_EQ(rand_index, 318);
  EXPECT_EQ(bullets(15), 0);
}

TEST_F(Boss23, StandsStillAndAnimatesItsFrontLayer) {
  enemy* e = spawn(23);
  const int32_t i0 = rand_index;
  struct Step {
    int32_t frames, back, front;
  };
  // Frame counts are cumulative, so each step advances only the gap from the one before.
  const Step steps[] = {{15, 0, 48},  {16, 12, 48},   {105, 0, 48}, {106, 0, 48}, {109, 0, 48},
                        {110, 0, 60}, {127, 12, 108}, {128, 0, 48}, {234, 0, 48}, {238, 0, 60}};
  int done = 0;
  for (const Step& s : steps) {
    frames(s.frames - done);
    done = s.frames;
    ASSERT_NE(sp_to(144), nullptr);
    ASSERT_NE(sp_to(156), nullptr);
    EXPECT_EQ(sp_to(144)->offsetIndex, s.back) << s.frames;
    EXPECT_EQ(sp_to(156)->offsetIndex, s.front) << s.frames;
    EXPECT_EQ(sp_to(156)->count, 12);
    EXPECT_EQ(e->base.cur.px, 6068);
  }
  // Standing and animating take no draws.
  EXPECT_EQ(rand_index, i0);
  EXPECT_NE(e->base.map_hit.floor, 0);
}

TEST_F(Boss23, DefeatBurstSlowMotionAndTheShortEnd) {
  struct Case {
    bool full_effects;
    int32_t draws;
    int effects;
  };
  // With a free effect pool the burst takes 47 draws. With 16 effects already out it takes 32, and
  // the active count is 16 in both cases.
  for (const Case& c : {Case{false, 32 + 15, 16}, Case{true, 32, 16}}) {
    clear_enemies();
    // Wipes and relinks the effect pool so each case starts empty.
    std::memset(static_cast<void*>(&wa_objects()->effect_pool), 0, sizeof wa_objects()->effect_pool);
    stack_init(wa_objects()->effect_pool);
    wa_objects()->slow_flag = 0;
    enemy* e = spawn(23);
    frame();
    look_at(e->base);
    for (int i = 0; c.full_effects && i < 16; ++i) ASSERT_NE(appear_esp_vec(0, 0, 0, 0, 0), nullptr);
    ASSERT_NO_FATAL_FAILURE(kill(e));
    EXPECT_EQ(draw(e), 24);  // the frame of the defeat: both layers, no strip
    const int32_t i1 = rand_index;
    frame();
    EXPECT_EQ(rand_index, (i1 + c.draws) & 511) << c.full_effects;
    ASSERT_EQ(stagetest::active_count(wa_objects()->effect_pool), c.effects);
    EXPECT_EQ(wa_objects()->slow_flag, 1);
    if (!c.full_effects) {
      // Oldest first: the shell, then the first piece with its three draws.
      const effect* shell = wa_objects()->effect_pool.head;
      while (shell->next) shell = shell->next;
      EXPECT_EQ(shell->kind, 10);
      // The pool holds 15 of the 16 pieces, each made with three draws.
      const int32_t vx[4] = {-512, -256, 512, 256};
      int k = 0;
      // Walks from the oldest piece toward newer ones; piece k reads draws i1 + 3k to i1 + 3k + 2.
      for (const effect* piece = shell->prev; piece; piece = piece->prev, ++k) {
        const int32_t d = i1 + 3 * k;
        EXPECT_EQ(piece->kind, 11) << k;
        EXPECT_EQ(piece->base.cur.vx, vx[draw_at(d) & 3]) << k;
        EXPECT_EQ(piece->base.cur.vy, -(draw_at(d + 1) & 7) * PIXEL) << k;
        EXPECT_EQ(piece->param, draw_at(d + 2) & 3) << k;
      }
      EXPECT_EQ(k, 15);
    }
    EXPECT_EQ(draw(e), 0);
    ASSERT_NE(sp_to(144), nullptr);
    EXPECT_EQ(sp_to(144)->offsetIndex, 24);
    // Dying lasts 158 more frames and takes no draws; the update after that clears alive.
    frames(158);
    EXPECT_EQ(e->base.alive, BOSS_DYING);
    EXPECT_EQ(wa_objects()->player.invincible, 600);
    EXPECT_EQ(rand_index, (i1 + c.draws) & 511);
    frame();
    EXPECT_EQ(e->base.alive, 0);
  }
}

TEST_F(Boss23, DrawFlashesOnlyTheFrontLayer) {
  enemy* e = spawn(23);
  frame();
  look_at(e->base);
  e->damaged = 1;
  // A damaged boss draws 28 entries: the front layer first in palette 15, then the back layer in
  // palette 12, then the 188 strip.
  EXPECT_EQ(draw(e), 28);
  EXPECT_EQ(spr_pattern(0), 156);
  EXPECT_EQ(spr_left(0), 128 - 24);
  EXPECT_EQ(spr_top(0), 128 - 40);
  EXPECT_EQ(spr_pal(0), 15);
  EXPECT_EQ(spr_pattern(12), 144);
  EXPECT_EQ(spr_top(12), 128 - 36);
  EXPECT_EQ(spr_pal(12), 12);
  EXPECT_EQ(spr_pattern(24), 188);
  EXPECT_EQ(spr_top(24), 128 - 48 - 16);
}

}  // namespace
