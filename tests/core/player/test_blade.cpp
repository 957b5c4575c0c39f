// The blade slash, its waves and the bomb.
#include <string>
#include <vector>

#include "core/base/hit_grid.h"
#include "records/units.h"
#include "tests/core/player/test_player_fixture.h"

namespace {

using Blade = PlayerStage;

// This holds one expected wave: its kind, damage, velocity and facing.
struct wave {
  int32_t kind, damage, vx, vy, facing;
};

// The sub-weapons alive, oldest first.
std::vector<subweapon*> subweapons() {
  // The pool head is the newest entry, so inserting each entry at the front gives oldest first.
  std::vector<subweapon*> v;
  for (subweapon* s = wa_objects()->subweapon_pool.head; s; s = s->next) v.insert(v.begin(), s);
  return v;
}

// A fresh A press on the ground starts the slash with alive 2, damage 300 and the player's facing.
TEST_F(Blade, SlashStartsInFrontAndFollowsThePlayerForEightFrames) {
  stand(100);
  step(KEY_A);
  ASSERT_EQ(blade().base.alive, 2);
  EXPECT_EQ(blade().damage, 300);
  EXPECT_EQ(blade().base.facing, FACING_RIGHT);
  EXPECT_EQ(blade().base.hit_box.x1, -26);
  EXPECT_EQ(blade().base.hit_box.y2, 14);
  // Started 40 pixels ahead, then moved to 24 pixels ahead in the same frame.
  EXPECT_EQ(blade().base.cur.x, pb().cur.x + 6144);
  EXPECT_EQ(blade().base.cur.px, 124);
  EXPECT_EQ(blade().base.frames, 1);
  // The slash queues three patterns at BASE + 22 from offset 84; two frames later the offset is
  // 87.
  const transfer_set t = transfer_to(BASE + 22);
  EXPECT_EQ(t.slot, 0);
  EXPECT_EQ(t.offsetIndex, 84);
  EXPECT_EQ(t.count, 3);
  // Held A does not repeat the slash; a new press during it does nothing.
  step(KEY_A);
  step(0);
  EXPECT_EQ(transfer_to(BASE + 22).offsetIndex, 87);
  step(KEY_A);
  EXPECT_EQ(blade().base.frames, 4);
  steps(4, 0);
  // The slash is alive for 8 frames counting the start, and is cleared on the ninth.
  EXPECT_EQ(blade().base.alive, 2);  // 8 frames, the start included
  step(0);
  EXPECT_EQ(blade().base.alive, 0);
  // Holding A does not start another slash; a release with step(0) and then a new press is needed.
  steps(10, KEY_A);  // one slash for a held button
  EXPECT_EQ(blade().base.alive, 0);
  step(0);
  step(KEY_A);
  EXPECT_EQ(blade().base.alive, 2);  // a fresh press starts the next
}

TEST_F(Blade, SlashEndsWithAnIdlePlayer) {
  stand(100);
  step(KEY_A);
  ASSERT_EQ(blade().base.alive, 2);
  // When the player goes idle, the slash ends in place and queues no pattern transfer (slot -1).
  pb().alive = JIKI_IDLE;
  const int32_t x = blade().base.cur.x;
  step(0);
  EXPECT_EQ(blade().base.alive, 0);
  EXPECT_EQ(blade().base.cur.x, x);
  EXPECT_EQ(transfer_to(BASE + 22).slot, -1);
}

// The position follows the player's new facing, 24 pixels to the left, but the slash's own facing
// stays as it began.
TEST_F(Blade, TurningAroundMovesTheSlashButKeepsItsFlip) {
  stand(100);
  step(KEY_A);
  step(KEY_LEFT);
  EXPECT_EQ(pb().facing, FACING_LEFT);
  EXPECT_EQ(blade().base.cur.x, pb().cur.x - 6144);
  EXPECT_EQ(blade().base.facing, FACING_RIGHT);
}

TEST_F(Blade, WavesByBladeLevel) {
  // By lv_blade: 0 throws nothing; 1 a straight wave; 2 adds an upward one; 3 adds a downward one.
  // Level 4 turns the straight wave into kind 2 with damage 180, and level 5 turns all three into
  // kind 2.
  const std::vector<wave> expected[6] = {
      {},
      {{1, 160, 2048, 0, 6}},
      {{1, 160, 2048, 0, 6}, {1, 160, 1800, -512, 6}},
      {{1, 160, 2048, 0, 6}, {1, 160, 1800, -512, 6}, {1, 160, 1800, 512, 6}},
      {{2, 180, 2048, 0, 6}, {1, 160, 1800, -512, 6}, {1, 160, 1800, 512, 6}},
      {{2, 180, 2048, 0, 6}, {2, 180, 1800, -512, 6}, {2, 180, 1800, 512, 6}},
  };
  for (int32_t lv = 0; lv <= 5; ++lv) {
    reset();
    stand(100);
    wa_score()->lv_blade = lv;
    steps(8, 0);
    step(KEY_A);
    const int32_t x0 = pb().cur.x, y0 = pb().cur.y;
    // The straight wave is thrown on blade frame 1, the upward one on frame 3 and the downward one
    // on frame 5.
    steps(5, 0);  // blade frames 1, 3 and 5 throw
    std::vector<subweapon*> got = subweapons();
    ASSERT_EQ(got.size(), expected[lv].size()) << "level " << lv;
    for (size_t i = 0; i < got.size(); ++i) {
      const wave& w = expected[lv][i];
      EXPECT_EQ(got[i]->kind, w.kind) << "level " << lv << " wave " << i;
      EXPECT_EQ(got[i]->damage, w.damage);
      EXPECT_EQ(got[i]->hit_kind, 0);
      EXPECT_EQ(got[i]->base.cur.vx, w.vx);
      EXPECT_EQ(got[i]->base.cur.vy, w.vy);
      EXPECT_EQ(got[i]->base.facing, w.facing);
      EXPECT_EQ(got[i]->base.hit_box.x1, -24);
      EXPECT_EQ(got[i]->base.hit_box.y2, 12);
    }
    if (!got.empty()) {
      // Thrown at the blade's frame-1 position and moved 5 times since.
      EXPECT_EQ(got[0]->base.cur.x, x0 + 6144 + 5 * 2048);
      EXPECT_EQ(got[0]->base.cur.y, y0);
      EXPECT_EQ(got[0]->base.frames, 5);
    }
    if (got.size() >= 2) {
      // The upward wave starts 1024 above and has moved 3 × -512; the downward one starts 1024
      // below and has moved once.
      EXPECT_EQ(got[1]->base.cur.y, y0 - 1024 - 3 * 512);
    }
    if (got.size() >= 3) {
      EXPECT_EQ(got[2]->base.cur.y, y0 + 1024 + 1 * 512);
    }
  }
}

// Facing left negates each wave's vx and gives the waves facing 4.
TEST_F(Blade, WavesFlyLeftWhenThePlayerFacesLeft) {
  stand(100);
  pb().facing = FACING_LEFT;
  wa_score()->lv_blade = 2;
  step(KEY_A);
  steps(3, 0);
  std::vector<subweapon*> got = subweapons();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->base.cur.vx, -2048);
  EXPECT_EQ(got[1]->base.cur.vx, -1800);
  EXPECT_EQ(got[0]->base.facing, FACING_LEFT);
}

// A wave moves by its velocity each update: x by 8 × 300 and y by 8 × -10 = -80. It lives 8
// updates and releases its slot on the ninth, so top returns to 7.
TEST_F(Blade, WaveLivesEightFramesAndIsReleased) {
  appear_subeweapon(1, 1000, 2000, 300, -10);
  subweapon* s = wa_objects()->subweapon_pool.head;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->base.cur.px, 1000 >> 8);
  for (int i = 0; i < 8; ++i) wave_update(s);
  EXPECT_EQ(s->base.alive, 1);
  EXPECT_EQ(s->base.cur.x, 1000 + 8 * 300);
  EXPECT_EQ(s->base.cur.py, (2000 - 80) >> 8);
  wave_update(s);
  EXPECT_EQ(s->base.alive, 0);
  EXPECT_EQ(wa_objects()->subweapon_pool.head, nullptr);
  EXPECT_EQ(wa_objects()->subweapon_pool.top, 7);
}

TEST_F(Blade, WaveDrawAnimatesAndMirrors) {
  wa_stage()->camera_x = px_to_fixed(10);
  wa_stage()->camera_y = px_to_fixed(20);
  // The frame pair advances every two frames (28/29 for frames 1 and 2, 30/31 for 3, 34/35 for 7
  // and 8); kind 2 uses palette 7 and kind 1 palette 6. Facing left mirrors both sprites and swaps
  // the two patterns.
  struct Case {
    int32_t kind, vx, frames, first, second, pal;
  } cases[] = {
      {1, 100, 1, 28, 29, 6}, {1, 100, 2, 28, 29, 6},  {2, 100, 3, 30, 31, 7},  {1, 100, 5, 32, 33, 6},
      {1, 100, 8, 34, 35, 6}, {2, -100, 1, 29, 28, 7}, {1, -100, 7, 35, 34, 6},
  };
  for (const Case& c : cases) {
    wa_objects()->sprite_cursor = 0;
    subweapon s{};
    s.kind = c.kind;
    s.base.cur.x = px_to_fixed(110);
    s.base.cur.y = px_to_fixed(70);
    s.base.facing = c.vx < 0 ? 4 : 6;
    s.base.frames = c.frames;
    wave_draw(&s);
    ASSERT_EQ(wa_objects()->sprite_cursor, 2);
    // These are raw entry coordinates. The first sprite sits at x 100 (110 - 10) and the second 16
    // to its right; y is 58 for a screen y of 50.
    EXPECT_EQ(sprite(0).x, 100);
    EXPECT_EQ(sprite(0).y, 58);
    EXPECT_EQ(sprite(1).x, 116);
    EXPECT_EQ(pattern_of(sprite(0)), BASE + c.first) << "frames " << c.frames;
    EXPECT_EQ(pattern_of(sprite(1)), BASE + c.second);
    EXPECT_EQ(palette_of(sprite(0)), c.pal);
    EXPECT_EQ(mirrored(sprite(0)), c.vx < 0);
    EXPECT_EQ(mirrored(sprite(1)), c.vx < 0);
  }
  // One entry left: nothing drawn, the cursor closes.
  wa_objects()->sprite_cursor = 255;
  subweapon s{};
  wave_draw(&s);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
}

// The slash is three 16-pixel sprites with patterns BASE + 22 to 24. Facing right they run
// rightward from x - 8; facing left they are mirrored and run leftward from x + 24.
TEST_F(Blade, SlashSpritesKeepTheirStartFlipAndStopAt128) {
  wa_stage()->camera_x = 0;
  for (int32_t facing : {6, 4}) {
    wa_objects()->sprite_cursor = 0;
    blade_record b{};
    b.base.cur.x = px_to_fixed(100);
    b.base.cur.y = px_to_fixed(50);
    b.base.facing = facing;
    draw_blade(&b);
    ASSERT_EQ(wa_objects()->sprite_cursor, 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sprite(i).x, facing == 4 ? 100 + 24 - 16 * i : 100 - 8 + 16 * i);
      EXPECT_EQ(sprite(i).y, 58);
      EXPECT_EQ(pattern_of(sprite(i)), BASE + 22 + i);
      EXPECT_EQ(palette_of(sprite(i)), 6);
      EXPECT_EQ(mirrored(sprite(i)), facing == 4);
      EXPECT_EQ(sprite(i).prio, 3);
    }
  }
  // From entry 127 only one sprite fits before 128, so the cursor stops there.
  wa_objects()->sprite_cursor = 127;
  blade_record b{};
  draw_blade(&b);
  EXPECT_EQ(wa_objects()->sprite_cursor, 128);
  // The two refused sprites, and those of the next slash, log one line.
  draw_blade(&b);
  EXPECT_EQ(count_of(scratch::take_core_log(), "draw_blade : SPの最大値を超えました。\n"), 1);
}

// The bomb is kind 3 with hit_kind 2 and damage 150, and it has no draw function. Its appearance
// sets the placed player's invincibility to 300.
TEST_F(Blade, BombCoversTheScreenFor241FramesAndSparesKind15Bullets) {
  place(100, 100);
  player().invincible = 5;
  stage_context* st = wa_stage();
  st->camera_x = px_to_fixed(1000);
  st->camera_y = px_to_fixed(30);
  enemy_bullet* keep = pool_appear(wa_objects()->bullet_pool);
  enemy_bullet* gone = pool_appear(wa_objects()->bullet_pool);
  ASSERT_TRUE(keep && gone);
  keep->kind = 15;
  gone->kind = 3;
  spy_sounds();
  appear_subeweapon(3, 12345, 6789, 1, 1);
  subweapon* s = wa_objects()->subweapon_pool.head;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, 3);
  EXPECT_EQ(s->hit_kind, 2);
  EXPECT_EQ(s->damage, 150);
  EXPECT_EQ(s->base.draw, nullptr);
  EXPECT_EQ(player().invincible, 300);

  // The first update removes every bullet except kind 15 and sets invincibility to 60. It also
  // centres a ±128 box on the camera plus 128 pixels: 1000 + 128 and 30 + 128.
  bomb_update(s);
  EXPECT_EQ(wa_objects()->bullet_pool.head, keep);
  EXPECT_EQ(gone->base.alive, 0);
  EXPECT_EQ(keep->base.alive, 1);
  EXPECT_EQ(s->base.cur.px, 1128);
  EXPECT_EQ(s->base.cur.py, 158);
  EXPECT_EQ(s->base.hit_box.x1, -128);
  EXPECT_EQ(s->base.hit_box.y2, 128);
  EXPECT_EQ(player().invincible, 60);
  EXPECT_EQ(rand_index, 4);  // the bomb's two, then the explosion's own two
  // A large explosion somewhere on the screen, by the bomb's two draws,
  // scattered by the explosion's own two at full spread.
  explosion* ex = wa_objects()->explosion_pool.head;
  ASSERT_NE(ex, nullptr);
  // The explosion sits at the camera plus the bomb's two draws masked to 0–255 pixels. Its
  // velocity is the explosion's own two draws minus 127.
  EXPECT_EQ(ex->base.cur.x, st->camera_x + px_to_fixed(rand_table[0] & 0xFF));
  EXPECT_EQ(ex->base.cur.y, st->camera_y + px_to_fixed(rand_table[1] & 0xFF));
  EXPECT_EQ(ex->base.cur.vx, (rand_table[2] & 0xFF) - 127);
  EXPECT_EQ(ex->base.cur.vy, (rand_table[3] & 0xFF) - 127);
  wa_objects()->sprite_cursor = 0;
  ex->base.draw(ex);
  ASSERT_GT(wa_objects()->sprite_cursor, 0);
  EXPECT_EQ(palette_of(sprite(0)), 6);  // kind 2's palette
  // The blast sound on the bomb's frames 0, 16, ... 240.
  std::vector<int32_t> blasts;
  if (last_se() == SE_BOMB_EXP) blasts.push_back(0);
  int32_t updates = 1;
  // The 300 limit only guards the loop; the bomb ends after 241 updates, frames 0 through 240.
  while (s->base.alive && updates < 300) {
    bomb_update(s);
    const int32_t se = last_se();
    if (se >= 0) {
      EXPECT_EQ(se, SE_BOMB_EXP);
      blasts.push_back(updates);
    }
    ++updates;
  }
  EXPECT_EQ(updates, 241);
  std::vector<int32_t> every16;
  for (int32_t f = 0; f <= 240; f += 16) every16.push_back(f);
  EXPECT_EQ(blasts, every16);
  // Two draws on frames 0, 4, ... 240, and two for each of the 16 explosions
  // that found a slot (nothing updates them here, so the pool stays full).
  EXPECT_EQ(rand_index, 61 * 2 + 16 * 2);
  EXPECT_EQ(wa_objects()->subweapon_pool.top, 7);
}

// Without place(), invincibility stays at 0, but the bomb still appears.
TEST_F(Blade, BombLeavesAnIdlePlayerAlone) {
  appear_subeweapon(3, 0, 0, 0, 0);
  EXPECT_EQ(player().invincible, 0);
  EXPECT_NE(wa_objects()->subweapon_pool.head, nullptr);
}

TEST_F(Blade, UnknownKindAndFullPoolMakeNothing) {
  // Kinds 0, 4 and -1 take no slot, so top stays 7 and head stays empty.
  for (int32_t kind : {0, 4, -1}) {
    appear_subeweapon(kind, 0, 0, 0, 0);
    EXPECT_EQ(wa_objects()->subweapon_pool.top, 7) << kind;
    EXPECT_EQ(wa_objects()->subweapon_pool.head, nullptr);
  }
  // Logged for the first only.
  const std::string log = scratch::take_core_log();
  EXPECT_EQ(count_of(log, "appear_subeweapon : 不明なサブウェポンタイプ 0\n"), 1);
  // Only the first unknown kind writes a log line.
  EXPECT_EQ(count_of(log, "appear_subeweapon : "), 1);
  appear_subeweapon(1, 0, 0, 0, 0);
  // The kind-1 wave gets slot 0, which shows that the refused kinds returned it.
  EXPECT_EQ(wa_objects()->subweapon_pool.head->base.slot, 0);  // the slot went back
  // The kind-1 wave plus eight kind-2 waves are nine requests for eight slots, so the last one
  // finds none and top ends at -1.
  for (int i = 0; i < 8; ++i) appear_subeweapon(2, 0, 0, 0, 0);
  EXPECT_EQ(wa_objects()->subweapon_pool.top, -1);
  int32_t n = 0;
  for (subweapon* s = wa_objects()->subweapon_pool.head; s; s = s->next) ++n;
  EXPECT_EQ(n, 8);
}

}  // namespace
