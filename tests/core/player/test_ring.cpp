// The magic ring: formations, release, flight, return, draws and random draws.
#include <vector>

#include "records/units.h"
#include "tests/core/player/test_player_fixture.h"

namespace {

class Ring : public PlayerStage {
 public:
  void SetUp() override {
    PlayerStage::SetUp();
    place(100, 100);
    magic_setup();
  }
  // The ring charging with the player, ready for a B press.
  void charging() {
    pb().alive = JIKI_CHARGE;
    ring().base.alive = RING_CHARGE;
  }
  // The palette blocks of the entries taken so far, in entry order.
  std::vector<int32_t> palettes_drawn() const {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < wa_objects()->sprite_cursor; ++i) out.push_back(palette_of(sprite(i)));
    return out;
  }
  void press_b(int32_t direction) {
    input_state* in = wa_input();
    in->b_edge = 1;
    in->b_count = 1;
    in->direction = direction;
  }
};

TEST_F(Ring, SetUpPlacesEightPiecesInTheOrbitFormation) {
  wa_score()->lv_magic = 3;
  magic_setup();
  const ring_record& r = ring();
  EXPECT_EQ(r.base.alive, RING_ORBIT);
  EXPECT_EQ(r.damage, 225);
  EXPECT_EQ(r.base.cur.x, pb().cur.x);
  EXPECT_EQ(r.base.hit_box.x2, 0);
  const int32_t angle[8] = {0, 256, 0, 256, 128, 374, 128, 374};
  const int32_t radius[8] = {4, 4, 5, 5, 3, 3, 6, 6};
  const int32_t speed[8] = {8, 8, -8, -8, 8, 8, -8, -8};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(r.pieces[i].index, i);
    EXPECT_EQ(r.pieces[i].angle, angle[i]);
    EXPECT_EQ(r.pieces[i].radius, radius[i]);
    EXPECT_EQ(r.pieces[i].speed, speed[i]);
    EXPECT_EQ(r.pieces[i].active, 1);
    EXPECT_EQ(r.pieces[i].trail.x, pb().cur.x);
  }
}

TEST_F(Ring, PiecesTurnAtHalfSpeedOnLowMagicOrNoHitPoints) {
  struct Case {
    int32_t mp, hp, angle0, angle2;
  } cases[] = {
      {MP_FULL, 5, 8, 504},
      {MP_DASH, 5, 8, 504},
      {MP_DASH - 1, 5, 4, 508},
      {MP_FULL, 0, 4, 508},
  };
  for (const Case& c : cases) {
    reset();
    wa_score()->mp = c.mp;
    wa_score()->hp = c.hp;
    magic_update(&ring());
    EXPECT_EQ(ring().pieces[0].angle, c.angle0) << "mp " << c.mp << " hp " << c.hp;
    EXPECT_EQ(ring().pieces[2].angle, c.angle2);
  }
  // The orbit position and the trail a quarter of the way to it.
  const ring_piece& p = ring().pieces[0];
  const int32_t cx = ring().base.cur.x;
  EXPECT_EQ(p.x, cx + circle_table[4].x[4]);
  EXPECT_EQ(p.px, p.x >> 8);
  EXPECT_EQ(p.trail.x, cx + (circle_table[4].x[4] >> 2));
  EXPECT_EQ(p.trail.vx, circle_table[4].x[4] >> 2);
  const int32_t cy = ring().base.cur.y;
  EXPECT_EQ(p.y, cy + circle_table[4].y[4]);
  EXPECT_EQ(p.trail.y, cy + (circle_table[4].y[4] >> 2));
  EXPECT_EQ(p.trail.vy, circle_table[4].y[4] >> 2);
}

TEST_F(Ring, FollowsTheChargeAndBackToTheOrbit) {
  pb().alive = JIKI_CHARGE;
  magic_update(&ring());
  EXPECT_EQ(ring().base.alive, RING_CHARGE);
  const int32_t radius[8] = {1, 1, 2, 2, 0, 0, 3, 3};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(ring().pieces[i].radius, radius[i]);
    EXPECT_EQ(ring().pieces[i].speed, (i & 2) ? -12 : 12);
  }
  pb().cur.x += 5000;
  pb().cur.y -= 3000;
  magic_update(&ring());
  EXPECT_EQ(ring().base.cur.x, pb().cur.x);  // the centre stays on the player
  EXPECT_EQ(ring().base.cur.y, pb().cur.y);
  pb().alive = JIKI_NORMAL;
  magic_update(&ring());
  EXPECT_EQ(ring().base.alive, RING_ORBIT);
  EXPECT_EQ(ring().pieces[4].radius, 3);
  EXPECT_EQ(ring().pieces[4].speed, 8);
}

TEST_F(Ring, DamageFollowsTheLevelEveryFrame) {
  const int32_t cases[][2] = {{5, 275}, {0, 150}, {2, 200}};
  for (const auto& c : cases) {
    wa_score()->lv_magic = c[0];
    magic_update(&ring());
    EXPECT_EQ(ring().damage, c[1]) << "level " << c[0];
  }
}

TEST_F(Ring, HitStopPermissionAndDeflectCooldownByState) {
  // The orbit gives the permission back every frame; the cooldown runs out
  // only while the ring charges.
  struct Case {
    int32_t state, player_state, ready_after, cooldown_after;
  } cases[] = {
      {RING_ORBIT, JIKI_NORMAL, 1, 3},  {RING_ORBIT, JIKI_CHARGE, 1, 2},  // turns to charging in this frame
      {RING_CHARGE, JIKI_CHARGE, 0, 2}, {RING_RELEASED, JIKI_MAGIC, 0, 3}, {RING_RETURN, JIKI_NORMAL, 0, 3},
  };
  for (const Case& c : cases) {
    reset();
    ring().base.alive = c.state;
    pb().alive = c.player_state;
    ring().base.work[WORK_HITSTOP_READY] = 0;
    ring().base.work[WORK_DEFLECT_COOLDOWN] = 3;
    magic_update(&ring());
    EXPECT_EQ(ring().base.work[WORK_HITSTOP_READY], c.ready_after) << "state " << c.state;
    EXPECT_EQ(ring().base.work[WORK_DEFLECT_COOLDOWN], c.cooldown_after) << "state " << c.state;
  }
}

TEST_F(Ring, BNeeds6963PointsToThrow) {
  charging();
  wa_score()->mp = 6962;
  press_b(6);
  magic_update(&ring());
  EXPECT_EQ(ring().base.alive, RING_CHARGE);
  EXPECT_EQ(wa_score()->mp, 6962);

  wa_score()->mp = 6963;
  magic_update(&ring());
  EXPECT_EQ(ring().base.alive, RING_RELEASED);
  EXPECT_EQ(wa_score()->mp, 0);
  EXPECT_EQ(ring().pieces[0].radius, 4);
  EXPECT_EQ(ring().pieces[0].speed, 12);
  EXPECT_EQ(ring().pieces[2].speed, -12);
}

TEST_F(Ring, ThrowingTheRingInTheFullGameFrame) {
  stand(100);
  magic_setup();
  steps(17, KEY_A);
  ASSERT_EQ(pb().alive, JIKI_CHARGE);
  wa_score()->mp = 6963;
  spy_sounds();
  step(KEY_A | KEY_B | KEY_UP);
  EXPECT_EQ(last_se(), SE_MAGIC);
  EXPECT_EQ(pb().alive, JIKI_MAGIC);
  EXPECT_EQ(ring().base.alive, RING_RELEASED);
  EXPECT_EQ(wa_score()->mp, 0);
  EXPECT_EQ(ring().base.cur.vy, -3072);
}

TEST_F(Ring, ReleaseVelocityByDirection) {
  const int32_t cases[][4] = {
      // direction, facing, vx, vy
      {1, 6, -3072, 3072}, {2, 6, 0, 3072},      {3, 6, 3072, 3072}, {4, 6, -3072, 0},
      {6, 4, 3072, 0},     {7, 6, -3072, -3072}, {8, 6, 0, -3072},   {9, 6, 3072, -3072},
      {5, 4, -3072, 0},    {5, 6, 3072, 0},      {0, 4, -3072, 0},
  };
  for (const auto& c : cases) {
    reset();
    pb().facing = c[1];
    charging();
    press_b(c[0]);
    magic_update(&ring());
    EXPECT_EQ(ring().base.cur.vx, c[2]) << "direction " << c[0];
    EXPECT_EQ(ring().base.cur.vy, c[3]) << "direction " << c[0];
  }
}

TEST_F(Ring, FliesThirtyOneFramesReturnsThirtyOneAndHurtsWhereItFlies) {
  charging();
  press_b(6);
  magic_update(&ring());
  wa_input()->b_edge = 0;
  ASSERT_EQ(ring().base.alive, RING_RELEASED);
  const int32_t x0 = pb().cur.x;
  EXPECT_EQ(ring().base.cur.x, x0 + 3072);
  // The pixel position follows the flight (the collision step reads it).
  EXPECT_EQ(ring().base.cur.px, ring().base.cur.x >> 8);
  int32_t flight = 1;
  int32_t last_px = 0;
  while (ring().base.alive == RING_RELEASED && flight < 60) {
    magic_update(&ring());
    if (ring().base.alive == RING_RELEASED) {
      ++flight;
      last_px = ring().base.cur.px;
    }
  }
  EXPECT_EQ(flight, 31);
  EXPECT_EQ(ring().base.alive, RING_RETURN);
  EXPECT_EQ(ring().pieces[0].speed, 8);
  // Stopped at the screen's right edge: 100 + 12 k stays at most 255.
  EXPECT_EQ(last_px, 100 + 12 * 12);
  int32_t back = 1;
  while (ring().base.alive == RING_RETURN && back < 60) {
    const int32_t dx = (pb().cur.x - ring().base.cur.x) >> 3;
    const int32_t x = ring().base.cur.x;
    magic_update(&ring());
    if (ring().base.alive != RING_RETURN) break;
    EXPECT_EQ(ring().base.cur.x, x + dx);
    ++back;
  }
  EXPECT_EQ(back, 31);
  EXPECT_EQ(ring().base.alive, RING_ORBIT);
  EXPECT_EQ(ring().base.cur.x, pb().cur.x);
}

TEST_F(Ring, StopsAtTheScreenEdgeUnlessBothAxesStayOnIt) {
  wa_stage()->camera_x = px_to_fixed(20);
  ring().base.alive = RING_RELEASED;
  ring().base.cur.x = px_to_fixed(20 + 250);
  ring().base.cur.y = px_to_fixed(100);
  ring().base.cur.vx = 3072;
  ring().base.cur.vy = 3072;
  magic_update(&ring());
  EXPECT_EQ(ring().base.cur.x, px_to_fixed(270));
  EXPECT_EQ(ring().base.cur.y, px_to_fixed(100));  // the y move is refused with the x move
  ring().base.cur.vx = 1024;
  magic_update(&ring());
  EXPECT_EQ(ring().base.cur.px, 274);
  EXPECT_EQ(ring().base.cur.py, 112);
  // Nor below the screen's bottom (camera y 0).
  ring().base.cur.y = px_to_fixed(250);
  ring().base.cur.vx = 0;
  magic_update(&ring());
  EXPECT_EQ(ring().base.cur.y, px_to_fixed(250));
  EXPECT_EQ(ring().base.cur.px, 274);
}

TEST_F(Ring, XviSparksDrawOncePerPieceInFlight) {
  wa_settings()->xvi_mode = 1;
  magic_update(&ring());  // orbiting: no draws
  EXPECT_EQ(rand_index, 0);
  ring().base.alive = RING_RELEASED;
  magic_update(&ring());
  // Draws 0 .. 7 for the pieces; rand_table[1] has its low 3 bits clear, so
  // piece 1 takes a second draw for the spark's angle: 9 in all.
  ASSERT_EQ(rand_table[1] & 7, 0);
  EXPECT_EQ(rand_index, 9);
  effect* e = wa_objects()->effect_pool.head;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->next, nullptr);
  EXPECT_EQ(e->kind, 3);
  EXPECT_EQ(e->base.cur.x, ring().pieces[1].trail.x);
  const int32_t a = rand_table[2] & 0x1FF;
  EXPECT_EQ(e->base.cur.vx, (cos_table[a] * 3) >> 8);
  EXPECT_EQ(e->base.cur.vy, (sin_table[a] * 3) >> 8);

  // Not in XVI mode: no draws at all.
  reset();
  ring().base.alive = RING_RELEASED;
  magic_update(&ring());
  EXPECT_EQ(rand_index, 0);
}

// The palette block of each piece drawn, in index order.
TEST_F(Ring, SmallDrawShowsMorePiecesWithTheLevel) {
  struct Case {
    int32_t lv, mp;
    std::vector<int32_t> palettes;
  } cases[] = {
      {0, MP_FULL, {6, 6}},
      {1, MP_FULL, {6, 6, 6, 6}},
      {2, MP_FULL, {6, 6, 6, 6, 6, 6}},
      {3, MP_FULL, {6, 6, 6, 6, 6, 6, 6, 6}},
      {4, MP_FULL, {7, 7, 7, 7, 6, 6, 6, 6}},
      {5, MP_FULL, {7, 7, 7, 7, 7, 7, 7, 7}},
      // Too little magic to throw: every piece shows it.
      {5, 6962, {8, 8, 8, 8, 8, 8, 8, 8}},
      {4, 6962, {8, 8, 8, 8, 8, 8, 8, 8}},
      {0, 0, {8, 8}},
      {4, MP_RELEASE, {7, 7, 7, 7, 6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    wa_objects()->sprite_cursor = 0;
    wa_score()->lv_magic = c.lv;
    wa_score()->mp = c.mp;
    magic_draw(&ring());
    ASSERT_EQ(wa_objects()->sprite_cursor, static_cast<int32_t>(c.palettes.size())) << "level " << c.lv;
    EXPECT_EQ(palettes_drawn(), c.palettes) << "level " << c.lv << " mp " << c.mp;
    EXPECT_EQ(sprite(0).x, ((ring().pieces[0].trail.x - wa_stage()->camera_x) >> 8) + 8);
    EXPECT_EQ(sprite(0).y, ((ring().pieces[0].trail.y - wa_stage()->camera_y) >> 8) + 8);
  }
  // The pattern alternates every 4 stage frames and the flip every 8.
  wa_objects()->stage_count = 4 + 8;
  wa_objects()->sprite_cursor = 0;
  magic_draw(&ring());
  EXPECT_EQ(pattern_of(sprite(0)), BASE + 37);
  EXPECT_TRUE(mirrored(sprite(0)));
  // Above 127 entries the small pieces are left out.
  wa_objects()->sprite_cursor = 128;
  magic_draw(&ring());
  EXPECT_EQ(wa_objects()->sprite_cursor, 128);
}

TEST_F(Ring, ReleasedRingIsDrawnLargeAtLevelFiveAndHalfLargeAtFour) {
  ring().base.alive = RING_RELEASED;
  wa_score()->mp = 0;             // the released ring never shows the empty palette
  wa_objects()->stage_count = 4;  // (4 >> 1) & 2 picks the second large pattern
  wa_score()->lv_magic = 5;
  magic_draw(&ring());
  ASSERT_EQ(wa_objects()->sprite_cursor, 16);
  const int32_t ty = (ring().pieces[0].trail.y - wa_stage()->camera_y) >> 8;
  EXPECT_EQ(sprite(0).y, ty - 16);
  EXPECT_EQ(sprite(1).y, ty);
  EXPECT_EQ(pattern_of(sprite(0)), BASE + 38 + 2);
  EXPECT_EQ(pattern_of(sprite(1)), BASE + 39 + 2);
  EXPECT_EQ(palette_of(sprite(15)), 7);

  for (int i = 0; i < 16; ++i) EXPECT_FALSE(mirrored(sprite(i))) << i;
  wa_objects()->stage_count = 8;  // mirrored, the first large pattern
  wa_objects()->sprite_cursor = 0;
  magic_draw(&ring());
  EXPECT_EQ(pattern_of(sprite(0)), BASE + 38);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(mirrored(sprite(i))) << i;

  wa_objects()->sprite_cursor = 0;
  wa_score()->lv_magic = 4;
  magic_draw(&ring());
  EXPECT_EQ(wa_objects()->sprite_cursor, 4 * 2 + 4);
  EXPECT_EQ(palette_of(sprite(8)), 6);
}

// Thrown, the ring never shows the empty palette: small pieces in block 6,
// large ones (all at level 5, pieces 0 to 3 at level 4) in block 7 with
// two entries each; the entries in piece order.
TEST_F(Ring, ReleasedPiecesPaletteByLevel) {
  struct Case {
    int32_t lv;
    std::vector<int32_t> palettes;
  } cases[] = {
      {0, {6, 6}},
      {1, {6, 6, 6, 6}},
      {2, {6, 6, 6, 6, 6, 6}},
      {3, {6, 6, 6, 6, 6, 6, 6, 6}},
      {4, {7, 7, 7, 7, 7, 7, 7, 7, 6, 6, 6, 6}},
      {5, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
  };
  ring().base.alive = RING_RELEASED;
  wa_score()->mp = 0;
  for (const Case& c : cases) {
    wa_objects()->sprite_cursor = 0;
    wa_score()->lv_magic = c.lv;
    magic_draw(&ring());
    ASSERT_EQ(wa_objects()->sprite_cursor, static_cast<int32_t>(c.palettes.size())) << "level " << c.lv;
    EXPECT_EQ(palettes_drawn(), c.palettes) << "level " << c.lv;
  }
}

TEST_F(Ring, LargePiecesNeedTwoEntriesEach) {
  ring().base.alive = RING_RELEASED;
  wa_score()->lv_magic = 5;
  // Three entries left: one piece, then the table closes; nothing goes in
  // the last entry and nothing falls back to the small draw.
  wa_objects()->sprite_cursor = 253;
  magic_draw(&ring());
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(pattern_of(sprite(253)), BASE + 38);
  EXPECT_EQ(pattern_of(sprite(254)), BASE + 39);
  EXPECT_EQ(sprite(255).x, 0);
  EXPECT_EQ(sprite(255).attr, 0);
  EXPECT_EQ(count_of(scratch::take_core_log(), "draw_blade"), 0);
}

}  // namespace
