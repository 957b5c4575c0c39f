#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/flow/collision.h"

namespace {

struct HitCall {
  int32_t kind;
  void* self;
  void* other;
  int32_t damage;
  bool operator==(const HitCall& o) const {
    return kind == o.kind && self == o.self && other == o.other && damage == o.damage;
  }
};

std::ostream& operator<<(std::ostream& os, const HitCall& c) {
  return os << "{kind " << c.kind << ", self " << c.self << ", other " << c.other << ", damage " << c.damage << "}";
}

std::vector<HitCall> g_calls;

void record_hit(int32_t kind, void* self, void* other, int32_t damage) {
  g_calls.push_back({kind, self, other, damage});
}

// A player whose hit knocks it back, as the player's own callback does.
void knock_back_player(int32_t kind, void* self, void* other, int32_t damage) {
  record_hit(kind, self, other, damage);
  static_cast<player_record*>(self)->base.alive = 7;
}

void place(object_base* b, int32_t px, int32_t py, box4 hit_box) {
  b->cur.x = px * 256;
  b->cur.y = py * 256;
  b->cur.px = px;
  b->cur.py = py;
  b->prev = b->cur;
  b->hit_box = hit_box;
  b->hit = record_hit;
}

constexpr box4 kPlayerHitBox{-10, -9, 10, 23};
constexpr box4 kBladeBox{-26, -14, 26, 14};

class Collision : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(static_cast<void*>(wa_objects()), 0, sizeof(object_work));
    std::memset(static_cast<void*>(wa_sound()), 0, sizeof(sound_table));
    init_object_pools();
    stage_context* sc = wa_stage();
    sc->camera_x = sc->camera_y = 0;
    wa_score()->lv_blade = 0;
    wa_settings()->no_sound = 0;
    wa_settings()->xvi_mode = 0;
    // The hit-stop sound: its wait shows that it was played.
    wa_sound()->se[SE_DASH_HIT] = se_slot{1, 999, 1, 7, 0};
    g_calls.clear();
    rand_index = 77;
  }
  void TearDown() override { EXPECT_EQ(rand_index, 77) << "collisions draw no random values"; }

  // A record of the pool placed at (px, py) and entered in its grid.
  template <typename T, int N>
  static T* add(object_pool<T, N>& pool, int32_t (*grid_entry)(object_base*), int32_t px, int32_t py, box4 box) {
    T* r = pool_appear(pool);
    EXPECT_NE(r, nullptr);
    place(&r->base, px, py, box);
    grid_entry(&r->base);
    return r;
  }
  enemy* add_enemy(int32_t px, int32_t py, box4 box = {-16, -16, 16, 16}) {
    return add(wa_objects()->enemy_pool, grid_entry_enemy, px, py, box);
  }
  enemy_bullet* add_bullet(int32_t px, int32_t py, box4 box = {-4, -4, 4, 4}) {
    return add(wa_objects()->bullet_pool, grid_entry_ebullet, px, py, box);
  }
  item* add_item(int32_t px, int32_t py, box4 box = {-4, -4, 4, 4}) {
    return add(wa_objects()->item_pool, grid_entry_item, px, py, box);
  }
  player_record* player(int32_t state, int32_t px, int32_t py) {
    player_record* p = &wa_objects()->player;
    place(&p->base, px, py, kPlayerHitBox);
    p->base.alive = state;
    return p;
  }
  blade_record* blade(int32_t px, int32_t py) {
    blade_record* b = &wa_objects()->blade;
    place(&b->base, px, py, kBladeBox);
    b->base.hit = nullptr;
    b->base.alive = 2;
    b->damage = 300;
    return b;
  }
  ring_record* ring(int32_t state, int32_t px, int32_t py, int32_t damage = 175) {
    ring_record* r = &wa_objects()->ring;
    place(&r->base, px, py, box4{0, 0, 0, 0});
    r->base.hit = nullptr;
    r->base.alive = state;
    r->damage = damage;
    return r;
  }
};

TEST(GridCellRange, CellsOfTheViewAndItsEdges) {
  struct Case {
    int32_t x, y;  // 8.8
    box4 box;
    int32_t cam_x, cam_y;  // 8.8
    int32_t ret;
    grid_range want;
  };
  const box4 b10{-10, -10, 10, 10};
  const Case cases[] = {
      {100 * 256, 100 * 256, b10, 0, 0, 0, {1, 1, 1, 1}},
      {64 * 256, 0, {-1, -1, 1, 1}, 0, 0, 0, {0, 0, 1, 0}},
      {-5 * 256, 128 * 256, b10, 0, 0, 0, {0, 1, 0, 2}},   // partly off on the left
      {250 * 256, 250 * 256, b10, 0, 0, 0, {3, 3, 3, 3}},  // partly off right and below
      {-10 * 256, 100 * 256, b10, 0, 0, 0, {0, 1, 0, 1}},  // right edge on column 0
      {-11 * 256, 100 * 256, b10, 0, 0, -1, {}},
      {265 * 256, 100 * 256, b10, 0, 0, 0, {3, 1, 3, 1}},
      {266 * 256, 100 * 256, b10, 0, 0, -1, {}},
      {100 * 256, -11 * 256, b10, 0, 0, -1, {}},
      {100 * 256, 266 * 256, b10, 0, 0, -1, {}},
      {128 * 256, 128 * 256, {-128, -128, 128, 128}, 0, 0, 0, {0, 0, 3, 3}},
      {1100 * 256, 600 * 256, b10, 1000 * 256, 500 * 256, 0, {1, 1, 1, 1}},
      {1100 * 256, 600 * 256, b10, 0, 0, -1, {}},
      // the screen position floors: 1/256 left of the camera is pixel -1
      {-1, 0, {0, 0, 0, 0}, 0, 0, -1, {}},
      {1000 * 256 - 1, 0, {0, 0, 0, 0}, 1000 * 256, 0, -1, {}},
      {0, 0, {0, 0, 0, 0}, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    wa_stage()->camera_x = c.cam_x;
    wa_stage()->camera_y = c.cam_y;
    object_base o{};
    o.cur.x = c.x;
    o.cur.y = c.y;
    o.hit_box = c.box;
    grid_range r{-9, -9, -9, -9};
    ASSERT_EQ(grid_cell_range(&o, &r), c.ret) << c.x << ", " << c.y;
    if (c.ret != 0) continue;
    EXPECT_EQ(r.cx1, c.want.cx1) << c.x << ", " << c.y;
    EXPECT_EQ(r.cy1, c.want.cy1) << c.x << ", " << c.y;
    EXPECT_EQ(r.cx2, c.want.cx2) << c.x << ", " << c.y;
    EXPECT_EQ(r.cy2, c.want.cy2) << c.x << ", " << c.y;
  }
  wa_stage()->camera_x = wa_stage()->camera_y = 0;
}

TEST(HitTestRect, CentreDistancesWithTouchingEdges) {
  struct Case {
    box4 a;
    int32_t ax, ay;
    box4 b;
    int32_t bx, by;
    int32_t want;
  };
  const box4 b0{0, 0, 10, 10}, b8{-8, -8, 7, 7};
  const Case cases[] = {
      {b0, 0, 0, b0, 10, 0, 1},  // edges on the same pixel column
      {b0, 0, 0, b0, 11, 0, 0},
      {b0, 0, 0, b0, 0, 10, 1},
      {b0, 0, 0, b0, 0, 11, 0},
      {b0, 0, 0, b0, 10, 10, 1},  // corners
      {b0, 0, 0, b0, -10, -10, 1},
      {b0, 0, 0, b0, -11, 0, 0},
      {b8, 0, 0, b8, 15, 0, 1},
      {b8, 0, 0, b8, 16, 0, 0},
      // centre -1 against 14: odd spans round down
      {b8, 0, 0, b8, -15, 0, 1},
      {b8, 0, 0, b8, -16, 0, 0},
      // the rectangles share pixel 1, the centre distance 1 exceeds (1 + 0) >> 1
      {{0, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 1, 0, 0},
      {{0, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 0, 1, 0},
      {{0, 0, 1, 1}, 0, 0, {0, 0, 0, 0}, 0, 0, 1},
      // the player's box against an enemy's: x limit 18, y limit 24 around 107
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 118, 100, 1},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 119, 100, 0},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 131, 1},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 132, 0},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 83, 1},
      {kPlayerHitBox, 100, 100, {-8, -8, 8, 8}, 100, 82, 0},
  };
  for (const auto& c : cases) {
    object_base a{}, b{};
    a.hit_box = c.a;
    a.cur.px = c.ax;
    a.cur.py = c.ay;
    b.hit_box = c.b;
    b.cur.px = c.bx;
    b.cur.py = c.by;
    EXPECT_EQ(hit_test_rect(&a, &b), c.want) << c.bx << ", " << c.by;
    EXPECT_EQ(hit_test_rect(&b, &a), c.want) << "swapped " << c.bx << ", " << c.by;
  }
}

TEST_F(Collision, RegistrationFillsTheCellsOnTheViewAndSetsOffscreen) {
  object_work* ow = wa_objects();
  enemy* a = add_enemy(-5, 128, {-10, -10, 10, 10});  // column 0, rows 1 and 2
  enemy* b = add_enemy(96, 96, {-10, -10, 10, 10});   // cell (1, 1) only
  enemy* c = add_enemy(64, 64, {-1, -1, 1, 1});       // four cells
  EXPECT_EQ(a->base.offscreen, 0);
  EXPECT_EQ(ow->enemy_grid.counts[1][0], 2);
  EXPECT_EQ(ow->enemy_grid.counts[2][0], 1);
  EXPECT_EQ(ow->enemy_grid.cells[1][0][0], a->base.slot);
  EXPECT_EQ(ow->enemy_grid.cells[1][0][1], c->base.slot);
  EXPECT_EQ(ow->enemy_grid.cells[2][0][0], a->base.slot);
  EXPECT_EQ(ow->enemy_grid.counts[1][1], 2);
  EXPECT_EQ(ow->enemy_grid.cells[1][1][0], b->base.slot);
  EXPECT_EQ(ow->enemy_grid.cells[1][1][1], c->base.slot);
  EXPECT_EQ(ow->enemy_grid.counts[0][0], 1);
  EXPECT_EQ(ow->enemy_grid.counts[0][1], 1);
  int total = 0;
  for (auto& row : ow->enemy_grid.counts)
    for (uint8_t n : row) total += n;
  EXPECT_EQ(total, 2 + 1 + 4);

  // Wholly off the view: nothing registered.
  enemy* off = pool_appear(ow->enemy_pool);
  ASSERT_NE(off, nullptr);
  place(&off->base, -21, 128, {-10, -10, 10, 10});
  EXPECT_EQ(grid_entry_enemy(&off->base), -1);
  EXPECT_EQ(off->base.offscreen, 1);
  EXPECT_EQ(ow->enemy_grid.counts[1][0], 2);
  EXPECT_EQ(ow->enemy_grid.counts[2][0], 1);
  place(&off->base, 250, 5, {-10, -10, 10, 10});
  EXPECT_EQ(grid_entry_enemy(&off->base), 0);
  EXPECT_EQ(off->base.offscreen, 0);
  EXPECT_EQ(ow->enemy_grid.counts[0][3], 1);

  // Bullets and items have grids of their own.
  enemy_bullet* bl = add_bullet(200, 10);
  item* it = add_item(10, 200);
  EXPECT_EQ(bl->base.offscreen, 0);
  EXPECT_EQ(it->base.offscreen, 0);
  EXPECT_EQ(ow->bullet_grid.counts[0][3], 1);
  EXPECT_EQ(ow->item_grid.counts[3][0], 1);
  EXPECT_EQ(ow->enemy_grid.counts[3][0], 0);

  clear_hit_grids();
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(ow->enemy_grid.counts[r][col], 0);
      EXPECT_EQ(ow->bullet_grid.counts[r][col], 0);
      EXPECT_EQ(ow->item_grid.counts[r][col], 0);
    }
}

TEST_F(Collision, EachVictimIsHitOncePerPassAndAgainNextFrame) {
  enemy* e = add_enemy(64, 64, {-20, -20, 20, 20});  // four cells
  grid_entry_enemy(&e->base);                        // registered twice by mistake
  blade_record* b = blade(64, 64);                   // four cells too
  check_collisions();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], (HitCall{HIT_BLADE, e, &b->base, 300}));
  check_collisions();
  EXPECT_EQ(g_calls.size(), 2u);
  // A second attacker in the same frame is its own pass.
  subweapon* w = pool_appear(wa_objects()->subweapon_pool);
  ASSERT_NE(w, nullptr);
  place(&w->base, 64, 64, {-24, -12, 24, 12});
  w->hit_kind = HIT_BLADE;
  w->damage = 160;
  g_calls.clear();
  check_collisions();
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1], (HitCall{HIT_BLADE, e, &w->base, 160}));
}

TEST_F(Collision, InactiveObjectsTakeNoPart) {
  enemy* e = add_enemy(100, 100);
  blade_record* b = blade(100, 100);
  e->base.alive = 0;  // released after it registered
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
  e->base.alive = 1;
  b->base.alive = 0;
  subweapon* w = pool_appear(wa_objects()->subweapon_pool);
  ASSERT_NE(w, nullptr);
  place(&w->base, 100, 100, {-24, -12, 24, 12});
  w->base.alive = 0;
  ring(1, 100, 100);  // orbiting: no pass
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Collision, NothingCollidesOutsideTheView) {
  // Partly on the view: hit normally.
  enemy* e = add_enemy(-5, 128, {-10, -10, 10, 10});
  blade(10, 128);
  check_collisions();
  EXPECT_EQ(g_calls.size(), 1u);
  // The attacker wholly off the view hits nothing, though the boxes overlap.
  g_calls.clear();
  blade(-27, 128);
  object_base probe = wa_objects()->blade.base;
  ASSERT_EQ(hit_test_rect(&e->base, &probe), 1);
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
  // Both off the view together.
  g_calls.clear();
  clear_hit_grids();
  add_enemy(-100, 128);
  blade(-100, 128);
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Collision, PassesRunInOrder) {
  object_work* ow = wa_objects();
  wa_score()->lv_blade = 2;
  enemy* e = add_enemy(128, 128);
  enemy_bullet* bl = add_bullet(128, 128);
  item* it = add_item(128, 128);
  blade_record* b = blade(128, 128);
  subweapon* older = pool_appear(ow->subweapon_pool);
  subweapon* newer = pool_appear(ow->subweapon_pool);
  ASSERT_TRUE(older && newer);
  place(&older->base, 128, 128, {-24, -12, 24, 12});
  older->hit_kind = HIT_BLADE;
  older->damage = 160;
  place(&newer->base, 128, 128, {-128, -128, 128, 128});
  newer->hit_kind = HIT_BOMB;
  newer->damage = 150;
  ring_record* r = ring(4, 128, 128, 200);  // released
  player_record* p = player(6, 128, 128);  // dashing
  p->base.hit = knock_back_player;         // must not be called

  check_collisions();
  const std::vector<HitCall> want = {
      {HIT_BLADE, e, &b->base, 300},         {HIT_BOMB, e, &newer->base, 150},
      {HIT_BLADE, e, &older->base, 160},     {HIT_RING_RELEASED, e, &r->base, 200},
      {HIT_RING_RELEASED, bl, &r->base, 200}, {HIT_DASH, e, &p->base, 450},
      {HIT_DASH, bl, &p->base, 5},           {HIT_ITEM, it, &p->base, 1},
  };
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(p->base.alive, 6);
  EXPECT_EQ(bl->base.alive, 1);  // the bullet's own callback decides
}

TEST_F(Collision, RingBoxKindAndDamageByState) {
  struct Case {
    int32_t state;
    int32_t distance;  // pixels between the ring's centre and the enemy's
    bool hits;
    int32_t kind, damage, half;
  };
  // Enemy box +-4: the limit is (60 + 8) >> 1 = 34 charging, 64 released.
  const Case cases[] = {
      {3, 34, true, HIT_RING_CHARGE, 30, 30}, {3, 35, false, 0, 0, 30},
      {4, 64, true, HIT_RING_RELEASED, 175, 60}, {4, 65, false, 0, 0, 60},
      {5, 45, true, HIT_RING_RELEASED, 175, 60},
  };
  for (const auto& c : cases) {
    SetUp();
    enemy* e = add_enemy(100 + c.distance, 100, {-4, -4, 4, 4});
    enemy_bullet* bl = add_bullet(100 + c.distance, 100, {-4, -4, 4, 4});
    ring_record* r = ring(c.state, 100, 100);
    check_collisions();
    EXPECT_EQ(r->base.hit_box.x1, -c.half) << c.state;
    EXPECT_EQ(r->base.hit_box.y2, c.half) << c.state;
    if (!c.hits) {
      EXPECT_TRUE(g_calls.empty()) << c.state << " at " << c.distance;
      continue;
    }
    const std::vector<HitCall> want = {{c.kind, e, &r->base, c.damage}, {c.kind, bl, &r->base, c.damage}};
    EXPECT_EQ(g_calls, want) << c.state << " at " << c.distance;
  }
}

TEST_F(Collision, RingOffTheViewTestsNothing) {
  add_enemy(-5, 100, {-10, -10, 10, 10});
  ring_record* r = ring(4, -70, 100);  // box -130 .. -10
  check_collisions();
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(r->base.hit_box.x2, 60);
}

TEST_F(Collision, HitStopOnceOnTheFirstEnemyHitOfARingReleaseOrADash) {
  struct Case {
    const char* name;
    int32_t ring_state;  // 0: the dash instead
    int32_t ready;
    bool enemy_there;
    bool want_stop;
  };
  const Case cases[] = {
      {"released ring", 4, 1, true, true},
      {"returning ring", 5, 1, true, true},
      {"ring already stopped once", 4, 0, true, false},
      {"charging ring never stops", 3, 1, true, false},
      {"ring hitting only a bullet", 4, 1, false, false},
      {"dash", 0, 1, true, true},
      {"dash already stopped once", 0, 0, true, false},
      {"dash hitting only a bullet", 0, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.enemy_there) add_enemy(100, 100);
    add_bullet(100, 100);
    object_base* attacker;
    if (c.ring_state != 0) {
      attacker = &ring(c.ring_state, 100, 100)->base;
      player(1, 200, 200)->invincible = 60;
    } else {
      attacker = &player(6, 100, 100)->base;
    }
    attacker->work[1] = c.ready;
    check_collisions();
    EXPECT_EQ(g_calls.size(), c.enemy_there ? 2u : 1u);
    EXPECT_EQ(wa_objects()->hitstop_flag, c.want_stop ? 1 : 0);
    EXPECT_EQ(attacker->work[1], c.want_stop ? 0 : c.ready);
    EXPECT_EQ(wa_sound()->se_wait, c.want_stop ? 7 : 0) << "SE_DASH_HIT";
    if (!c.want_stop) continue;
    // The next frame of the same attack hits again without a stop.
    wa_objects()->hitstop_flag = 0;
    check_collisions();
    EXPECT_EQ(wa_objects()->hitstop_flag, 0);
    EXPECT_EQ(g_calls.size(), 4u);
  }
}

TEST_F(Collision, DashDamageByBladeLevel) {
  const int32_t want[] = {350, 400, 450, 500, 550, 600};
  for (int32_t lv = 0; lv <= 5; ++lv) {
    SetUp();
    wa_score()->lv_blade = lv;
    enemy* e = add_enemy(100, 100);
    player_record* p = player(6, 100, 100);
    check_collisions();
    ASSERT_EQ(g_calls.size(), 1u) << lv;
    EXPECT_EQ(g_calls[0], (HitCall{HIT_DASH, e, &p->base, want[lv]}));
  }
}

TEST_F(Collision, EnemyBodiesHurtTheNormalPlayerUntilItIsDamaged) {
  enemy* e1 = add_enemy(100, 100);
  enemy* e2 = add_enemy(110, 100);
  player_record* p = player(1, 100, 100);
  check_collisions();
  const std::vector<HitCall> both = {{HIT_ENEMY_BODY, p, &e1->base, 1}, {HIT_ENEMY_BODY, p, &e2->base, 1}};
  EXPECT_EQ(g_calls, both);

  // Knocked back by the first: the pass stops, and the bullet pass does not run.
  g_calls.clear();
  enemy_bullet* bl = add_bullet(100, 100);
  p->base.hit = knock_back_player;
  check_collisions();
  const std::vector<HitCall> first = {{HIT_ENEMY_BODY, p, &e1->base, 1}};
  EXPECT_EQ(g_calls, first);
  EXPECT_EQ(bl->base.alive, 1);
}

TEST_F(Collision, PlayerIsSparedWhileInvincibleOrNotNormal) {
  struct Case {
    int32_t state, invincible;
    bool hurt;
  };
  const Case cases[] = {{1, 0, true}, {1, -1, true}, {1, 1, false}, {3, 0, false},
                        {4, 0, false}, {7, 0, false}, {8, 0, false}, {0, 0, false}};
  for (const auto& c : cases) {
    SetUp();
    add_enemy(100, 100);
    enemy_bullet* bl = add_bullet(100, 120);
    player_record* p = player(c.state, 100, 100);
    p->invincible = c.invincible;
    check_collisions();
    EXPECT_EQ(g_calls.size(), c.hurt ? 2u : 0u) << c.state << " / " << c.invincible;
    EXPECT_EQ(bl->base.alive, c.hurt ? 0 : 1) << c.state << " / " << c.invincible;
  }
}

TEST_F(Collision, BulletThatHitsThePlayerIsReleased) {
  object_work* ow = wa_objects();
  enemy_bullet* b0 = add_bullet(100, 110);
  enemy_bullet* b1 = add_bullet(100, 120);
  player_record* p = player(1, 100, 100);
  check_collisions();
  const std::vector<HitCall> want = {{HIT_ENEMY_BULLET, p, &b0->base, 1}, {HIT_ENEMY_BULLET, p, &b1->base, 1}};
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(b0->base.alive, 0);
  EXPECT_EQ(b1->base.alive, 0);
  EXPECT_EQ(ow->bullet_pool.head, nullptr);
  EXPECT_EQ(ow->bullet_pool.top, 15);

  // With the knock-back the pass stops after the first bullet.
  SetUp();
  b0 = add_bullet(100, 110);
  b1 = add_bullet(100, 120);
  p = player(1, 100, 100);
  p->base.hit = knock_back_player;
  check_collisions();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].other, &b0->base);
  EXPECT_EQ(b0->base.alive, 0);
  EXPECT_EQ(b1->base.alive, 1);
  EXPECT_EQ(wa_objects()->bullet_pool.head, b1);
}

TEST_F(Collision, ItemsArePickedUpInEveryPlayerState) {
  for (int32_t state : {0, 1, 3, 4, 6, 7, 8}) {
    SetUp();
    item* it = add_item(100, 120);
    player_record* p = player(state, 100, 100);
    p->invincible = 90;
    check_collisions();
    ASSERT_EQ(g_calls.size(), 1u) << state;
    EXPECT_EQ(g_calls[0], (HitCall{HIT_ITEM, it, &p->base, 1})) << state;
  }
  // The player's box off the view picks up nothing.
  SetUp();
  add_item(5, 100);
  player(1, -40, 100);
  check_item_pickup();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Collision, ItemPickupAloneTestsNothingElse) {
  add_enemy(100, 100);
  add_bullet(100, 100);
  blade(100, 100);
  item* it = add_item(100, 100);
  player_record* p = player(1, 100, 100);
  check_item_pickup();
  const std::vector<HitCall> want = {{HIT_ITEM, it, &p->base, 1}};
  EXPECT_EQ(g_calls, want);
}

}  // namespace
