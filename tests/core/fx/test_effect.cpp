// The effects.
#include <gtest/gtest.h>

#include <string>

#include "core/base/map_collision.h"
#include "core/fx/effect.h"
#include "records/units.h"
#include "tests/core/enemy/test_enemy_fixture.h"

namespace enemytest {
namespace {

class EffectTest : public EnemyTest {
 protected:
  static effect* make(int kind, int px, int py, int vx = 0, int vy = 0) {
    return appear_esp_vec(kind, px_to_fixed(px), px_to_fixed(py), vx, vy);
  }
  static void update(effect* e) { e->base.update(e); }
  // Draws at entry 0 (or from `cursor`); the number of entries taken.
  static int draw(effect* e, int cursor = 0) {
    wa_objects()->sprite_cursor = cursor;
    e->base.draw(e);
    return wa_objects()->sprite_cursor - cursor;
  }
};

TEST_F(EffectTest, BadKindsGiveNoneAndLeaveThePool) {
  for (int kind : {13, -1}) {
    EXPECT_EQ(make(kind, 10, 10), nullptr);
    EXPECT_EQ(wa_objects()->effect_pool.top, 15);
    EXPECT_EQ(wa_objects()->effect_pool.head, nullptr);
  }
  std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "appear_esp_vec : 不正なタイプが指定されました。type=13\n"), 1) << log;
  EXPECT_EQ(count_of(log, "appear_esp_vec : 不正なタイプが指定されました。type=-1\n"), 1) << log;
  for (int i = 0; i < 16; ++i) ASSERT_NE(make(0, 1, 1), nullptr);
  EXPECT_EQ(make(6, 1, 1), nullptr);
  EXPECT_EQ(rand_index, 0) << "a full pool takes no facing draw";
}

TEST_F(EffectTest, SpawnSetsKindAndItsDraws) {
  effect* e = make(3, 40, 50, 7, -8);
  EXPECT_EQ(e->kind, 3);
  EXPECT_EQ(e->base.cur.px, 40);
  EXPECT_EQ(e->base.cur.vy, -8);
  EXPECT_EQ(e->base.alive, 1);
  EXPECT_EQ(e->base.map_move, nullptr);
  EXPECT_EQ(rand_index, 0);
  // The runner draws its facing (rand_table[0] is even: 6), debris its
  // pattern (rand_table[1] & 3 = 0), the hopper nothing.
  effect* runner = make(6, 40, 50);
  EXPECT_EQ(runner->base.facing, FACING_RIGHT);
  EXPECT_EQ(runner->base.map_box.x1, -8);
  EXPECT_EQ(runner->base.map_box.y2, 8);
  EXPECT_EQ(runner->base.map_move, move_fall_floor);
  EXPECT_EQ(rand_index, 1);
  effect* debris = make(11, 40, 50);
  EXPECT_EQ(debris->param, 752331144 & 3);
  EXPECT_EQ(rand_index, 2);
  effect* hopper = make(12, 40, 50);
  EXPECT_EQ(hopper->base.map_move, move_fall_floor);
  EXPECT_EQ(hopper->base.prev.y, px_to_fixed(50));
  EXPECT_EQ(rand_index, 2);
  rand_index = enemytest::rand_index_where([](int32_t v) { return (v & 3) == 3; });
  EXPECT_EQ(make(11, 40, 50)->param, 3);
  rand_index = 2;  // odd value next: the runner faces left
  EXPECT_EQ(make(6, 40, 50)->base.facing, FACING_LEFT);
  EXPECT_EQ(rand_index, 3);
}

TEST_F(EffectTest, LifetimesInUpdates) {
  const int cases[][2] = {{0, 20}, {1, 32}, {2, 20}, {3, 20}, {4, 45}, {7, 9}, {8, 11}, {9, 21}};
  for (const auto& c : cases) {
    reset_pools();
    effect* e = make(c[0], 100, 100, 3, 0);
    for (int n = 1; n <= c[1]; ++n) {
      update(e);
      ASSERT_EQ(e->base.alive, 1) << "kind " << c[0] << " update " << n;
    }
    update(e);
    EXPECT_EQ(e->base.alive, 0) << "kind " << c[0];
    EXPECT_EQ(active_count(wa_objects()->effect_pool), 0);
  }
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EffectTest, SparkAndPuffAnimation) {
  effect* spark = make(0, 100, 100, 256, -128);
  effect* puff = make(1, 100, 100);
  for (int n = 1; n <= 20; ++n) {
    update(spark);
    update(puff);
    EXPECT_EQ(spark->base.anim, (n - 1) / 4) << n;
    EXPECT_EQ(puff->base.anim, ((n - 1) / 8) & 3) << n;
  }
  EXPECT_EQ(spark->base.cur.px, 120);
  EXPECT_EQ(spark->base.cur.py, 90);
  EXPECT_EQ(draw(spark), 1);
  EXPECT_EQ(pat(sprite(0)), 42 + 4);
  EXPECT_EQ(pal(sprite(0)), 8);
  EXPECT_EQ(left(sprite(0)), 112);
  EXPECT_EQ(draw(puff), 4);
  EXPECT_EQ(pat(sprite(0)), 47 + 4 * 2);
  EXPECT_EQ(pat(sprite(3)), 47 + 4 * 2 + 3);
  EXPECT_EQ(left(sprite(1)), 100);
  EXPECT_EQ(top(sprite(1)), 84);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pal(sprite(i)), 8) << i;
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EffectTest, MultiplierShowsTwoToTheComboLevel) {
  struct Case {
    int param;
    std::vector<int> digits;
  } cases[] = {{0, {1}}, {1, {2}}, {3, {8}}, {4, {1, 6}}, {5, {3, 2}}, {-3, {1}}, {9, {3, 2}}};
  for (const Case& c : cases) {
    reset_pools();
    effect* m = make(4, 100, 100);
    m->param = c.param;
    ASSERT_EQ(draw(m), 1 + static_cast<int>(c.digits.size())) << c.param;
    EXPECT_EQ(pat(sprite(0)), 160) << "stage 1's leading pattern";
    EXPECT_EQ(pal(sprite(0)), 8);
    EXPECT_EQ(left(sprite(0)), 84);
    for (size_t i = 0; i < c.digits.size(); ++i) {
      EXPECT_EQ(pat(sprite(1 + i)), 6 + c.digits[i]) << c.param;
      EXPECT_EQ(left(sprite(1 + i)), 92 + 8 * static_cast<int>(i));
      EXPECT_EQ(top(sprite(1 + i)), 92);
      EXPECT_EQ(pal(sprite(1 + i)), 8);
    }
  }
  // The leading pattern by stage, from sprite_base.
  const int lead[6] = {160, 63, 63, 176, 184, 63};
  for (int stage = 1; stage <= 6; ++stage) {
    wa_stage()->stage = stage;
    reset_pools();
    effect* m = make(4, 100, 100);
    m->param = 1;
    ASSERT_EQ(draw(m), 2);
    EXPECT_EQ(pat(sprite(0)), lead[stage - 1]) << stage;
  }
  // Stage 4's base is 48: the same absolute pattern 224.
  wa_stage()->stage = 4;
  wa_stage()->sprite_base = 48;
  effect* m = make(4, 100, 100);
  draw(m);
  EXPECT_EQ((sprite(0).attr >> 8) & 0xFF, 224);
  // It rises 40 pixels in five frames, then stands, and blinks from frame 25.
  for (int n = 1; n <= 5; ++n) update(m);
  EXPECT_EQ(m->base.cur.py, 60);
  update(m);
  EXPECT_EQ(m->base.cur.py, 60);
  const int shown[][2] = {{24, 1}, {25, 1}, {26, 0}, {27, 0}, {28, 1}, {30, 0}, {44, 1}};
  for (const auto& s : shown) {
    m->base.frames = s[0];
    EXPECT_EQ(draw(m, 10) > 0, s[1] == 1) << "frame " << s[0];
  }
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EffectTest, PointSparkTurnsForTheScreenCorner) {
  wa_stage()->camera_x = px_to_fixed(100);
  effect* p = make(5, 300, 100);  // screen (200, 100), at rest
  for (int n = 1; n <= 20; ++n) update(p);
  EXPECT_EQ(p->base.alive, 1);
  EXPECT_EQ(p->base.cur.x, px_to_fixed(300));
  update(p);  // switches: v = ((65536 - 51200) >> 4, (65536 - 25600) >> 4)
  EXPECT_EQ(p->base.alive, 6);
  EXPECT_EQ(p->base.cur.vx, 896);
  EXPECT_EQ(p->base.cur.vy, 2496);
  for (int n = 22; n <= 36; ++n) update(p);
  EXPECT_EQ(p->base.cur.x, 65536);
  EXPECT_EQ(p->base.cur.y, 65536);
  EXPECT_EQ(p->base.alive, 6);
  EXPECT_EQ(p->base.offscreen, 0);
  EXPECT_EQ(draw(p), 1);
  EXPECT_EQ(left(sprite(0)), 248) << "screen coordinates";
  EXPECT_EQ(top(sprite(0)), 248);
  EXPECT_EQ(pat(sprite(0)), 25);
  EXPECT_EQ(pal(sprite(0)), 7);
  update(p);  // py 265 > 262
  EXPECT_EQ(p->base.offscreen, 1);
  EXPECT_EQ(p->base.alive, 0);
  EXPECT_EQ(rand_index, 0);
}

void floor_at_150(object_base* obj, int32_t, map_hit_result* res) {
  std::memset(res, 0, sizeof *res);
  if (obj->cur.py >= 150) {
    obj->cur.y = px_to_fixed(150);
    obj->cur.py = 150;
    obj->cur.vy = 0;
    res->floor = 1;
  }
}

TEST_F(EffectTest, RunnerLandsAndRunsOffTheScreen) {
  for (int facing : {4, 6}) {
    reset_pools();
    effect* r = make(6, 200, 150);
    r->base.facing = facing;
    r->base.map_move = floor_at_150;
    update(r);  // lands at once
    EXPECT_EQ(r->param, 1);
    EXPECT_EQ(r->base.cur.vx, facing == 4 ? -1280 : 1280);
    // 5 pixels a frame: screen x 0 after 40 more updates to the left, 255
    // after 11 to the right.
    const int last = facing == 4 ? 40 : 11;
    for (int n = 1; n < last; ++n) {
      update(r);
      ASSERT_EQ(r->base.alive, 1) << n;
    }
    update(r);
    EXPECT_EQ(r->base.alive, 0) << facing;
    EXPECT_EQ(r->base.cur.px, facing == 4 ? 0 : 255);
  }
  // Its sprite mirrors when it faces right.
  effect* r = make(6, 100, 100);
  r->base.facing = 6;
  EXPECT_EQ(draw(r), 1);
  EXPECT_EQ(pat(sprite(0)), 65);
  EXPECT_EQ(hflip(sprite(0)), 1);
  EXPECT_EQ(rand_index, 3);
  // Its two steps change every 4 frames.
  reset_pools();
  effect* s = make(6, 100, 100);
  s->base.map_move = floor_at_150;
  for (int n = 1; n <= 12; ++n) {
    update(s);
    EXPECT_EQ(s->base.anim, (n >> 2) & 1) << n;
  }
}

TEST_F(EffectTest, RunnerLeavesAtTheScreensEdgesInEveryDirection) {
  // The view at (1000, 100): the runner is gone once its screen position is
  // 0 or less, or 255 or more, on either axis.
  wa_stage()->camera_x = px_to_fixed(1000);
  wa_stage()->camera_y = px_to_fixed(100);
  const int cases[][3] = {
      {1, 100, 1}, {0, 100, 0}, {254, 100, 1}, {255, 100, 0}, {100, 1, 1}, {100, 0, 0}, {100, 254, 1}, {100, 255, 0},
  };
  for (const auto& c : cases) {
    reset_pools();
    effect* r = make(6, 1000 + c[0], 100 + c[1], 0, -96);  // gravity brings vy to 0: it stays put
    r->base.map_move = nullptr;
    update(r);
    EXPECT_EQ(r->base.cur.px, 1000 + c[0]);
    EXPECT_EQ(r->base.cur.py, 100 + c[1]);
    EXPECT_EQ(r->base.alive, c[2]) << "screen " << c[0] << "," << c[1];
  }
}

TEST_F(EffectTest, PointSparkLeavesPastTheScreensBorderOnEitherAxis) {
  // In screen coordinates after its turn, at rest.
  const int cases[][3] = {
      {262, 100, 1}, {263, 100, 0}, {-8, 100, 1}, {-9, 100, 0},
      {100, 262, 1}, {100, 263, 0}, {100, -8, 1}, {100, -9, 0},
  };
  for (const auto& c : cases) {
    reset_pools();
    effect* p = make(5, c[0], c[1]);
    p->base.frames = 21;
    p->base.alive = 6;
    update(p);
    EXPECT_EQ(p->base.alive, c[2] ? 6 : 0) << c[0] << "," << c[1];
    EXPECT_EQ(p->base.offscreen, c[2] ? 0 : 1) << c[0] << "," << c[1];
  }
  // Before and in its turn it never leaves: one spawned left of the view
  // turns at update 21 at (-100, 100) and is gone at update 22, at px -56.
  reset_pools();
  effect* p = make(5, -100, 100);
  for (int n = 1; n <= 21; ++n) {
    update(p);
    ASSERT_NE(p->base.alive, 0) << n;
  }
  EXPECT_EQ(p->base.cur.vx, (65536 + 25600) >> 4);
  EXPECT_EQ(p->base.cur.px, (-25600 + 5696) >> 8);
  update(p);
  EXPECT_EQ(p->base.alive, 0);
  EXPECT_EQ(p->base.cur.px, -56);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EffectTest, SparkDebrisAndCreaturePictures) {
  // Each drawn at the screen position (100, 100) after some updates at rest.
  // clang-format off
  struct Case {
    int kind, updates, param, facing;
    int pattern, pal, hflip;
  } cases[] = {
      {0, 5, 0, 0, 64 + 42 + 1, 8, 0},   // anim = frames >> 2
      {2, 9, 0, 0, 64 + 42 + 2, 7, 0},
      {3, 13, 0, 0, 64 + 42 + 3, 6, 0},
      {8, 5, 0, 0, 64 + 67 + 1, 7, 0},   // anim = (frames >> 2) & 1
      {8, 9, 0, 0, 64 + 67, 7, 0},
      {9, 13, 0, 0, 64 + 67 + 1, 7, 0},
      {9, 17, 0, 0, 64 + 67, 7, 0},
      {11, 0, 2, 0, 178, 12, 0},         // absolute 176 + its piece
      {11, 0, 3, 0, 179, 12, 0},
      {12, 0, 0, 4, 64 + 65, 7, 0},
      {12, 0, 0, 6, 64 + 65, 7, 1},
  };
  // clang-format on
  wa_stage()->camera_x = px_to_fixed(40);
  wa_stage()->camera_y = px_to_fixed(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " after " << c.updates);
    reset_pools();
    effect* e = make(c.kind, 140, 110);
    for (int n = 0; n < c.updates; ++n) update(e);
    ASSERT_EQ(e->base.alive, 1);
    if (c.kind == 11) e->param = c.param;
    e->base.facing = c.facing;
    ASSERT_EQ(draw(e, 30), 1);
    const sprite_entry& s = sprite(30);
    EXPECT_EQ((s.attr >> 8) & 0xFF, c.pattern);
    EXPECT_EQ(pal(s), c.pal);
    EXPECT_EQ(hflip(s), c.hflip);
    EXPECT_EQ(vflip(s), 0);
    EXPECT_EQ(left(s), 92);
    EXPECT_EQ(top(s), 92);
    EXPECT_EQ(s.prio, 3);
  }
  // The hopper's second step: after four updates of free fall (anim 1),
  // 96 x (1 + 2 + 3 + 4) lower.
  reset_pools();
  effect* h = make(12, 140, 110);
  h->base.map_move = nullptr;
  for (int n = 0; n < 4; ++n) update(h);
  ASSERT_EQ(draw(h, 30), 1);
  EXPECT_EQ(pat(sprite(30)), 66);
  EXPECT_EQ(top(sprite(30)), ((px_to_fixed(110) + 960) >> 8) - 10 - 8);
}

// The two-frame animations, drawn after every update from the first: each
// character is the frame shown after that update (0 the first picture, 1
// the second). Sparks take their frame before counting the update, the
// creatures after it.
TEST_F(EffectTest, TwoFrameAnimationsShowBothFrames) {
  struct Case {
    int kind;
    int first_pattern;  // of frame 0, past sprite_base
    const char* frames;
  } cases[] = {
      {8, 67, "00001111000"},
      {9, 67, "000011110000111100001"},
      {6, 65, "000111100001111000"},
      {12, 65, "000111100001111000"},
  };
  wa_stage()->camera_x = px_to_fixed(40);
  wa_stage()->camera_y = px_to_fixed(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    reset_pools();
    effect* e = make(c.kind, 140, 60);
    e->base.map_move = nullptr;  // the creatures fall freely, well inside the view
    const std::string want = c.frames;
    std::string shown;
    for (size_t n = 1; n <= want.size(); ++n) {
      update(e);
      ASSERT_EQ(e->base.alive, 1) << n;
      ASSERT_EQ(draw(e), 1) << n;
      const int p = pat(sprite(0)) - c.first_pattern;
      shown += p == 0 ? '0' : p == 1 ? '1' : '?';
    }
    EXPECT_EQ(shown, want);
  }
  // The point spark's frame counter runs at a sixteenth of the updates; its
  // picture is the same in both.
  reset_pools();
  effect* p = make(5, 140, 60);
  for (int n = 1; n <= 33; ++n) {
    update(p);
    EXPECT_EQ(p->base.anim, n < 16 ? 0 : n < 32 ? 1 : 0) << n;
  }
}

TEST_F(EffectTest, MuzzleFlashHalvesMoveApart) {
  // Five updates show the first picture, four the second.
  effect* g = make(7, 100, 100);
  for (int n = 1; n <= 9; ++n) {
    update(g);
    ASSERT_EQ(draw(g), 4);
    EXPECT_EQ(pat(sprite(0)), n <= 5 ? 32 : 34) << n;
    EXPECT_EQ(pat(sprite(2)), n <= 5 ? 32 : 34) << n;
  }
  reset_pools();
  effect* f = make(7, 100, 100);
  update(f);
  ASSERT_EQ(draw(f), 4);
  const int at1[4] = {88, 104, 96, 80};  // f = 1: 4f - 16, 4f, -4f, -4f - 16
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(left(sprite(i)), 100 + at1[i] - 100) << i;
    EXPECT_EQ(hflip(sprite(i)), i >= 2 ? 1 : 0);
    EXPECT_EQ(top(sprite(i)), 92);
  }
  EXPECT_EQ(pat(sprite(0)), 32);
  EXPECT_EQ(pat(sprite(1)), 33);
  for (int n = 2; n <= 9; ++n) update(f);
  ASSERT_EQ(f->base.alive, 1);
  draw(f);
  EXPECT_EQ(left(sprite(0)) - (left(sprite(2)) + 16), 40) << "gap at f = 9";
  EXPECT_EQ(left(sprite(0)), 120);
  EXPECT_EQ(pat(sprite(0)), 34);
  EXPECT_EQ(pat(sprite(3)), 35);
  EXPECT_EQ(pal(sprite(3)), 7);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EffectTest, SparksGiveWayPastTheFront128Entries) {
  struct Case {
    int kind, entries;
  } cases[] = {{0, 0}, {2, 0}, {3, 0}, {8, 0},   {9, 0},  {1, 4}, {4, 2},
               {5, 1}, {6, 1}, {7, 4}, {10, 12}, {11, 1}, {12, 1}};
  for (const Case& c : cases) {
    reset_pools();
    effect* e = make(c.kind, 100, 100);
    EXPECT_EQ(draw(e, 128), c.entries) << "kind " << c.kind;
    EXPECT_EQ(draw(e, 127), c.kind == 0 || c.kind == 2 || c.kind == 3 || c.kind == 8 || c.kind == 9 ? 1 : c.entries);
  }
  EXPECT_EQ(rand_index, 2);
}

TEST_F(EffectTest, DebrisFallsToTheSectionBottom) {
  wa_stage()->section_bounds.y2 = 1000;
  effect* d = make(11, 100, 100);
  int n = 0;
  while (d->base.alive && n < 1000) {
    update(d);
    ++n;
    if (d->base.alive) {
      ASSERT_LE(d->base.cur.py, 1000);
    }
  }
  EXPECT_EQ(d->base.alive, 0);
  EXPECT_GT(d->base.cur.py, 1000);
  // y(n) = 100 * 256 + 48 * n (n + 1) / 2 passes 1001 * 256 first at n = 98.
  EXPECT_EQ(n, 98);
  EXPECT_EQ(rand_index, 1);
  // At rest on the bottom bound it stays; a pixel below it is gone.
  for (int py : {1000, 1001}) {
    reset_pools();
    effect* e = make(11, 100, py, 0, -48);
    update(e);
    EXPECT_EQ(e->base.cur.py, py);
    EXPECT_EQ(e->base.alive, py == 1000 ? 1 : 0) << py;
  }
}

TEST_F(EffectTest, ShellRefillsItsPatternsEverySixteenFrames) {
  std::memset(wa_video()->sprite_table, 0, sizeof wa_video()->sprite_table);
  effect* s = make(10, 100, 100);
  for (int n = 1; n <= 17; ++n) {
    wa_video()->sp_transfer_count = 0;
    update(s);
    ASSERT_EQ(wa_video()->sp_transfer_count, 1);
    EXPECT_EQ(queue_[0].slot, 3);
    EXPECT_EQ(queue_[0].offsetIndex, n <= 16 ? 24 : 36) << n;
    EXPECT_EQ(queue_[0].targetIndex, 144);
    EXPECT_EQ(queue_[0].count, 12);
  }
  ASSERT_EQ(draw(s), 12);
  EXPECT_EQ((sprite(0).attr >> 8) & 0xFF, 144);
  EXPECT_EQ(left(sprite(0)), 76);
  EXPECT_EQ(top(sprite(0)), 64);
  EXPECT_EQ((sprite(11).attr >> 8) & 0xFF, 155);
  EXPECT_EQ(left(sprite(11)), 108);
  EXPECT_EQ(top(sprite(11)), 112);
  EXPECT_EQ(pal(sprite(11)), 12);
  EXPECT_EQ(rand_index, 0);
}

TEST_F(EffectTest, HopperDrawsOncePerFrameOnTheFloor) {
  for (int c = 0; c < 64; ++c) map_->set(c, 20, 1);  // floor at y 160
  effect* h = make(12, 100, 150);
  int n = 0;
  while (!h->base.map_hit.floor && n < 20) {
    update(h);
    ++n;
  }
  ASSERT_EQ(h->base.map_hit.floor, 1);
  EXPECT_EQ(rand_index, 1) << "one draw in the landing frame; 1540073764 & 63 is not 0";
  update(h);
  EXPECT_EQ(rand_index, 2);
  EXPECT_EQ(h->base.cur.vy, 0);
  // A value whose low five bits are 0 but not its low six: no hop.
  rand_index = rand_index_where([](int32_t v) { return (v & 63) == 32; });
  const int32_t before = rand_index;
  update(h);
  EXPECT_EQ(rand_index, before + 1);
  EXPECT_EQ(h->base.cur.vy, 0);
  // rand_table[53] & 63 is 0 and rand_table[54] & 3 is 3: a hop of 4 pixels.
  rand_index = 53;
  update(h);
  EXPECT_EQ(rand_index, 55);
  EXPECT_EQ(h->base.cur.vy, -1024);
  EXPECT_EQ(h->base.alive, 1);
}

}  // namespace
}  // namespace enemytest
