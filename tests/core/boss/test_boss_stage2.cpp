// The stage-2 boss.
#include <gtest/gtest.h>

#include "records/units.h"
#include "tests/core/boss/boss_fixture.h"

namespace {

using bosstest::BossTest;

// Every test starts on stage 2 with floor row 90 and the player at (2000, 600). If the base set-up
// fails fatally, the rest is skipped.
class Boss18 : public BossTest {
 protected:
  void SetUp() override {
    BossTest::SetUp();
    if (HasFatalFailure()) return;
    wa_stage()->stage = 2;
    arena(90);
    set_player(2000, 600);
  }
};

TEST_F(Boss18, StateTimelineRiseHoverShotsAndSpread) {
  // Starting from index 0 makes every draw below reproducible by position.
  rand_index = 0;
  enemy* e = spawn(18);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->base.cur.px, 2128);
  EXPECT_EQ(e->base.cur.py, 608);
  EXPECT_EQ(e->base.facing, FACING_LEFT);
  EXPECT_EQ(rand_index, 6);  // spot 2, appearance burst 4

  // The boss waits 91 updates in the spawned state and starts rising on the 92nd, with its frame
  // counter at 1.
  frames(91);
  EXPECT_EQ(e->base.alive, BOSS_SPAWNED);
  EXPECT_EQ(e->base.cur.px, 2128);
  frame();
  EXPECT_EQ(e->base.alive, BOSS2_RISING);
  EXPECT_EQ(e->base.frames, 1);
  frames(180);
  EXPECT_EQ(e->base.alive, BOSS2_RISING);
  // 90 frames of ax -3 and ay -8, then 90 of ay +8.
  EXPECT_EQ(e->base.cur.vx, -270);
  EXPECT_EQ(e->base.cur.vy, 0);
  // Rising uses no draws.
  EXPECT_EQ(rand_index, 6);

  // Hover: one draw a frame; the first small one schedules a side shot
  // that fires 59 frames after its flash.
  int first_shot = -1;
  // The hover draws start at index 6. A draw whose low six bits are below 3 (3 chances in 64)
  // schedules a shot; j + 1 is the hover update that draws it.
  for (int j = 0; j < 200 && first_shot < 0; ++j)
    if ((draw_at(6 + j) & 63) < 3) first_shot = j + 1;
  ASSERT_GT(first_shot, 0);
  // The limit of 141 keeps the shot inside the 200 updates, because 141 + 59 = 200.
  ASSERT_LE(first_shot, 141);
  int scheduled = 0;
  for (int u = 1; u <= 200; ++u) {
    frame();
    ASSERT_EQ(e->base.alive, BOSS2_HOVERING) << u;
    scheduled += (draw_at(6 + u - 1) & 63) < 3;
    // Each small draw adds one entry; shot_write counts them modulo 64.
    EXPECT_EQ(e->shot_write, scheduled & 63) << u;
    if (u == first_shot + 58) {
      EXPECT_EQ(bullets(2), 0);
    }
    if (u == first_shot + 59) {
      // Six kind-2 bullets: three fly left at vx -1536 and three fly right.
      EXPECT_EQ(bullets(2), 6);
      int left = 0;
      for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next)
        if (b->base.cur.vx == -1536) ++left;
      EXPECT_EQ(left, 3);
    }
  }
  // One draw per hover update: 6 + 200.
  EXPECT_EQ(rand_index, 206);
  // The drift is saved here to check that it comes back after the spread.
  const int32_t drift = e->work[0];

  // Spread: nine homing shots at frames 60 to 92, from right to left.
  clear_bullets();
  std::memset(e->shot_ring, 0, sizeof e->shot_ring);
  e->shot_read = e->shot_write = 0;
  for (int u = 1; u <= 200; ++u) {
    frame();
    ASSERT_EQ(e->base.alive, BOSS2_SPREADING) << u;
    EXPECT_EQ(e->base.cur.vx, 0);
    // No shots before update 60, then one every 4 updates: 1 at 60, 2 at 64, 9 from 92 on.
    int expected = u < 60 ? 0 : (u >= 92 ? 9 : (u - 60) / 4 + 1);
    EXPECT_EQ(bullets(12), expected) << u;
    if (u == 60) {
      ASSERT_NE(wa_objects()->bullet_pool.head, nullptr);
      EXPECT_EQ(wa_objects()->bullet_pool.head->base.cur.vx, 4 * 255);
      EXPECT_EQ(wa_objects()->bullet_pool.head->base.cur.vy, 0);
      ASSERT_NE(sp_to(144), nullptr);
      // The spreading pose is bank offset 168 with 24 entries.
      EXPECT_EQ(sp_to(144)->offsetIndex, 24 * 7);
      EXPECT_EQ(sp_to(144)->count, 24);
    }
    if (u == 92) {
      // Newest first: k = 8 (straight left) down to k = 0 (straight right),
      // k = 4 straight down.
      int k = 8;
      // The pool lists the newest shot first, so k counts down from 8. The angle is 32k, and 256
      // points left.
      for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next, --k) {
        EXPECT_EQ(b->base.cur.vx, 4 * cos_table[32 * k]) << k;
        EXPECT_EQ(b->base.cur.vy, 4 * sin_table[32 * k]) << k;
      }
      ASSERT_EQ(k, -1);
      EXPECT_EQ(wa_objects()->bullet_pool.head->base.cur.vx, -4 * 255);
    }
  }
  // The spread uses no draws.
  EXPECT_EQ(rand_index, 206);
  frame();
  // After 200 spread updates the boss hovers again with the drift it had before.
  EXPECT_EQ(e->base.alive, BOSS2_HOVERING);
  EXPECT_EQ(e->base.cur.vx, drift);
}

// The turn only flips the drift's sign; it does not check which way the boss was going.
TEST_F(Boss18, SidesTurnTheDriftWhateverItsSign) {
  enemy* e = spawn(18);
  e->base.alive = BOSS2_HOVERING;
  e->base.frames = 5;
  e->base.cur.x = px_to_fixed(40);
  e->base.cur.px = 40;
  e->base.cur.vx = -256;
  e->base.prev = e->base.cur;
  frame();
  // Turned to +256, one pixel to the right.
  EXPECT_EQ(e->base.cur.px, 41);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  EXPECT_EQ(e->work[0], 256);
  frame();  // still left of x1 + 48: turned again
  EXPECT_EQ(e->base.cur.px, 40);
  EXPECT_EQ(e->work[0], -256);
}

// Hovering and spreading, the vertical speed is half the sine of the
// phase counter (read modulo 512), which rises by one a frame.
TEST_F(Boss18, HoverAndSpreadSwingWithThePhaseCounter) {
  struct Case {
    int32_t phase, vy;
  };
  // vy is half the sine: phase 128 gives 127 and 384 gives -128. Phases 640 and 896 read the same
  // as 128 and 384 because only the value modulo 512 is used.
  const Case cases[] = {{0, 0}, {128, 127}, {384, -128}, {640, 127}, {896, -128}};
  for (int32_t state : {10, 11}) {
    for (const Case& c : cases) {
      clear_enemies();
      enemy* e = spawn(18);
      boss_set_state(e, state);
      e->base.frames = 5;
      e->work[1] = c.phase;
      const int32_t y0 = e->base.cur.y;
      frame();
      EXPECT_EQ(e->base.cur.vy, c.vy) << state << " phase " << c.phase;
      EXPECT_EQ(e->base.cur.y, y0 + c.vy) << state << " phase " << c.phase;
      // The counter itself grows past 512; it is never reduced.
      EXPECT_EQ(e->work[1], c.phase + 1);
    }
  }
}

// Rising or hovering, the drift turns within 48 pixels of either side of
// the section (x1 0, x2 6399), and the turn is remembered in work word 0.
TEST_F(Boss18, SidesTurnAtBothEndsOfTheSection) {
  struct Case {
    int32_t state, px, vx, drift, facing;
  };
  // Facing 6 is right, 4 is left, and 0 means the boss has not turned. The left turn happens below
  // px 48 and the right turn above px 6351, for rising (9) and hovering (10) alike.
  const Case cases[] = {
      {10, 47, -256, 256, 6},   {10, 48, -256, -256, 0}, {10, 6351, 256, 256, 0},
      {10, 6352, 256, -256, 4}, {9, 6352, 200, -200, 4}, {9, 47, -200, 200, 6},
  };
  for (const Case& c : cases) {
    clear_enemies();
    enemy* e = spawn(18);
    boss_set_state(e, c.state);
    e->base.frames = 120;  // rising: no more sideways acceleration
    e->base.facing = 0;
    e->base.cur.px = c.px;
    e->base.cur.x = px_to_fixed(c.px);
    e->base.cur.vx = c.vx;
    e->base.prev = e->base.cur;
    frame();
    EXPECT_EQ(e->work[0], c.drift) << c.state << " px " << c.px;
    EXPECT_EQ(e->base.cur.vx, c.drift) << c.state << " px " << c.px;
    EXPECT_EQ(e->base.facing, c.facing) << c.state << " px " << c.px;
  }
}

// A side shot's muzzle flash shows 32 pixels to the side the boss faces
// and 4 below its centre.
TEST_F(Boss18, SideShotFlashOnTheFacingSide) {
  int32_t index = -1;
  // Find a draw whose low six bits are below 3, so that the next hover update schedules a shot.
  for (int32_t i = 0; i < 512 && index < 0; ++i)
    if ((draw_at(i) & 63) < 3) index = i;
  ASSERT_GE(index, 0);
  for (int32_t facing : {4, 6}) {
    clear_enemies();
    enemy* e = spawn(18);
    boss_set_state(e, 10);
    e->base.frames = 5;
    e->base.facing = facing;
    // With the pool emptied, the flash is its only entry and sits at the head.
    std::memset(static_cast<void*>(&wa_objects()->effect_pool), 0, sizeof wa_objects()->effect_pool);
    stack_init(wa_objects()->effect_pool);  // without the appearance burst
    rand_index = index;
    frame();
    EXPECT_EQ(e->shot_write, 1) << facing;
    const effect* flash = wa_objects()->effect_pool.head;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->kind, 7);
    // 8192 and 1024 are 32 and 4 pixels in 8.8.
    EXPECT_EQ(flash->base.cur.x, e->base.cur.x + (facing == 4 ? -8192 : 8192)) << facing;
    EXPECT_EQ(flash->base.cur.y, e->base.cur.y + 1024) << facing;
  }
}

TEST_F(Boss18, ShotScheduledBeforeTheDefeatFiresWhileDying) {
  enemy* e = spawn(18);
  frame();
  // A shot scheduled by hand fires 60 updates later, even though the boss has since started dying.
  enemy_schedule_shot(e, 8192, 1024);
  ASSERT_NO_FATAL_FAILURE(kill(e));
  clear_bullets();
  frames(59);
  EXPECT_EQ(bullets(2), 0);
  frame();
  EXPECT_EQ(e->base.alive, BOSS_DYING);
  EXPECT_EQ(bullets(2), 6);
  int32_t x = e->base.cur.x;
  int seen[2][3] = {};
  for (const enemy_bullet* b = wa_objects()->bullet_pool.head; b; b = b->next) {
    EXPECT_EQ(b->base.cur.x, b->base.cur.vx < 0 ? x - 8192 : x + 8192);
    EXPECT_EQ(b->base.cur.y, e->base.cur.y + 1024);
    EXPECT_EQ(b->base.cur.vx < 0 ? -1536 : 1536, b->base.cur.vx);
    // vy -256, 0 and 256 map to columns 0, 1 and 2; any other value gives -1 and fails the check.
    const int vy = b->base.cur.vy == -256 ? 0 : (b->base.cur.vy == 0 ? 1 : (b->base.cur.vy == 256 ? 2 : -1));
    ASSERT_GE(vy, 0) << b->base.cur.vy;
    seen[b->base.cur.vx > 0][vy] += 1;
  }
  for (auto& side : seen)
    for (int n : side) EXPECT_EQ(n, 1);  // up, level and down on each side
}

TEST_F(Boss18, DrawFacingAndSpreadLayouts) {
  enemy* e = spawn(18);
  look_at(e->base);
  e->base.alive = BOSS2_HOVERING;
  // Hovering draws 48 body entries plus the 4-entry strip.
  EXPECT_EQ(draw(e), 52);
  EXPECT_EQ(spr_left(0), 128 - 48);
  EXPECT_EQ(spr_mirror(0), 0);
  EXPECT_EQ(spr_top(6), 128 - 64 + 16);
  EXPECT_EQ(spr_pattern(6), 150);
  EXPECT_EQ(spr_pattern(48), 133);
  EXPECT_EQ(spr_top(48), 128 - 68 - 16);
  e->base.facing = FACING_RIGHT;
  draw(e);
  // Facing right mirrors the layout: the first entry moves to +32 and gets the mirror flag.
  EXPECT_EQ(spr_left(0), 128 + 32);
  EXPECT_EQ(spr_mirror(0), 1);
  e->base.alive = BOSS2_SPREADING;
  e->damaged = 1;
  draw(e);
  // In the spread pose, entries 6 to 11 come in mirrored pairs, one on each side of the centre,
  // each pair with its own pattern.
  const int32_t left[6] = {-48, 32, -32, 16, -16, 0};
  const int32_t pattern[6] = {147, 147, 148, 148, 149, 149};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(spr_left(6 + i), 128 + left[i]) << i;
    EXPECT_EQ(spr_pattern(6 + i), pattern[i]) << i;
    EXPECT_EQ(spr_mirror(6 + i), i & 1) << i;
    EXPECT_EQ(spr_pal(6 + i), 15);
  }
}

}  // namespace
