// Types 3, 4, 5, 6, 9, 10, 11, 14, 15 and 16: traces of their updates,
// their shots and their pictures.
#include "records/units.h"
#include "tests/core/enemy/test_enemy_types_fixture.h"

namespace typetest {
namespace {

using EnemyTypesGroup2 = TypeTest;

// Expected values for one bullet: its kind, its velocity and its facing. A facing of 0 means the
// facing is not compared.
struct Bullet {
  int kind, vx, vy, facing;
};

// Compares the live bullets, in the order bullets() returns them, with want element by element. A
// size mismatch ends the helper at the ASSERT before any element is checked, so callers that must
// stop too wrap it in ASSERT_NO_FATAL_FAILURE. Facing is compared only when check_facing is set
// and the wanted facing is nonzero.
void expect_bullets(const std::vector<Bullet>& want, bool check_facing) {
  std::vector<enemy_bullet*> bs = bullets();
  ASSERT_EQ(bs.size(), want.size());
  for (size_t i = 0; i < bs.size(); ++i) {
    EXPECT_EQ(bs[i]->kind, want[i].kind) << i;
    EXPECT_EQ(bs[i]->base.cur.vx, want[i].vx) << i;
    EXPECT_EQ(bs[i]->base.cur.vy, want[i].vy) << i;
    if (check_facing && want[i].facing != 0) {
      EXPECT_EQ(bs[i]->base.facing, want[i].facing) << i;
    }
  }
}

// Returns every live bullet through stack_push so the next case starts with none. Without it,
// bullets() would still list the shots of earlier cases and expect_bullets would see the wrong
// count.
void clear_bullets() {
  for (enemy_bullet* b : bullets()) stack_push(b);
}

// Each call gives a type, its four masks in level order and the boolean rule flag as listed, plus
// the move routine the type is expected to use. Types 3 and 4 expect ground_move, and the others
// expect none.
TEST_F(EnemyTypesGroup2, ShotTestsUseEachTypesOwnMaskAndRuleAtEachLevel) {
  expect_shot_rule({3, {0x3F, 0x1F, 0x1F, 0xF}, false}, ground_move);
  expect_shot_rule({4, {0x3F, 0x1F, 0x1F, 0xF}, false}, ground_move);
  expect_shot_rule({5, {0x7F, 0x3F, 0x3F, 0x1F}, true}, nullptr);
  expect_shot_rule({6, {0x7F, 0x3F, 0x3F, 0x1F}, true}, nullptr);
  expect_shot_rule({14, {0xFF, 0x7F, 0x7F, 0x3F}, true}, nullptr);
  expect_shot_rule({15, {0x7F, 0x3F, 0x3F, 0x1F}, true}, nullptr);
}

// Type 3 draws twice on each frame where it turns and once on every other frame. From index 2, the
// first frame leaves 4, then 127 frames give 131, and the turn at update 129 gives 133. The turn
// repeats every 128 updates.
TEST_F(EnemyTypesGroup2, Type3TurnsEvery128FramesAndTestsAShotEachFrame) {
  enemy* e = make(3, 100, 200, 4);
  rand_index = 2;  // odd: right
  run(e, 1);
  EXPECT_EQ(e->base.cur.vx, 64);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  EXPECT_EQ(rand_index, 4);
  run(e, 127);
  // 128 frames at 64 each: the turning frame moves too, not only the 127 that follow it.
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 128 * 64);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(200));  // standing on the ground
  EXPECT_EQ(rand_index, 131);
  run(e, 1);  // rand 131 is even: left
  EXPECT_EQ(e->base.cur.vx, -64);
  EXPECT_EQ(e->base.facing, FACING_LEFT);
  // The turning frame already moves with the new velocity, so x loses one step of 64 on that
  // frame.
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 128 * 64 - 64);
  EXPECT_EQ(e->base.frames, 129);
  EXPECT_EQ(rand_index, 133);
}

// Each row rebuilds the player and the enemy. rand_index always advances by two, whether or not
// the hop happens. A player at x 100, level with the enemy, gets the same vx and facing as a
// player to its right.
TEST_F(EnemyTypesGroup2, Type4TurnsToThePlayerAndHopsOnEvenDraws) {
  // clang-format off
  struct Case {
    int player_px, index, landed;
    int vx, facing, vy;
  } cases[] = {
      {200, 0, 1, 48, 6, -768 + 12},  // 1540073764 is even
      {200, 2, 1, 48, 6, 12},         // odd: no hop
      {200, 0, 0, 48, 6, 12},         // in the air: no hop
      {40, 0, 1, -48, 4, -756},
      {100, 0, 1, 48, 6, -756},       // level counts as right
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_px << " rand " << c.index);
    // solid_y is set again in every case, since other tests in this file change it.
    g_ground.solid_y = 250;
    place_player(c.player_px, 200, 4);
    enemy* e = make(4, 100, 200, 4);
    // The floor flag is set by hand to stand for the previous frame's landing. A row with 0 shows
    // that no hop is tried in the air.
    e->base.map_hit.floor = c.landed;
    rand_index = c.index;
    run(e, 1);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.facing, c.facing);
    EXPECT_EQ(e->base.cur.vy, c.vy);
    EXPECT_EQ(rand_index, c.index + 2);
    // The enemy is pushed back before the next make, so each row starts from one fresh enemy.
    stack_push(e);
  }
}

// Fixture for type 9. Its map has a floor along row 28 with a gap, and walker builds a type 9 on
// ground_move that already counts as standing.
class EnemyType9 : public TypeTest {
 protected:
  void SetUp() override {
    TypeTest::SetUp();
    // A floor in row 28 (feet at 223 stand on it) with a gap in columns 15 to 20.
    for (int col = 0; col < 64; ++col)
      if (col < 15 || col > 20) map_->set(col, 28, 1);
  }
  enemy* walker(int px, int py, int facing) {
    // The box bottom of 23 puts the feet at py + 23: 200 + 23 = 223, the height the floor comment
    // names.
    enemy* e = make(9, px, py, facing, ground_move, box4{-13, -20, 12, 23});
    // Marked as landed so the first update does the gap check, which only happens while standing.
    e->base.map_hit.floor = 1;
    return e;
  }
};

// The first update sees the player level and ahead, so the enemy enters TYPE9_CHARGING with frames
// at 1. It still walks 128 that frame and adds one kind-7 effect. The next 59 frames stand still
// and fire nothing. The 61st switches to TYPE9_DASHING with frames 0, vx 4096 and one kind-2
// bullet at 1024, placed at the enemy's x. No random draw happens in the whole sequence, so
// rand_index stays 77.
TEST_F(EnemyType9, ChargesWhenFacingThePlayerThenDashesAndWalksAgain) {
  place_player(160, 200, 4);
  enemy* e = walker(100, 200, 6);
  rand_index = 77;
  run(e, 1);
  EXPECT_EQ(e->base.alive, TYPE9_CHARGING);
  EXPECT_EQ(e->base.frames, 1);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 128);  // the attack frame still walks
  EXPECT_EQ(enemytest::effects_of(7).size(), 1u);
  run(e, 59);
  EXPECT_EQ(e->base.alive, TYPE9_CHARGING);
  EXPECT_EQ(e->base.cur.vx, 0);
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 128);
  EXPECT_TRUE(bullets().empty());
  run(e, 1);  // frame 61 of the charge
  EXPECT_EQ(e->base.alive, TYPE9_DASHING);
  EXPECT_EQ(e->base.frames, 0);
  EXPECT_EQ(e->base.cur.vx, 4096);
  ASSERT_NO_FATAL_FAILURE(expect_bullets({{2, 1024, 0, 0}}, false));
  EXPECT_EQ(bullets()[0]->base.cur.x, px_to_fixed(100) + 128);
  // Three quarters a frame: 3072, 2304, ... 171, 127, then walking.
  run(e, 11);
  EXPECT_EQ(e->base.alive, TYPE9_DASHING);
  EXPECT_EQ(e->base.cur.vx, 171);
  run(e, 1);
  EXPECT_EQ(e->base.alive, ENEMY_ACTIVE);
  EXPECT_EQ(e->base.cur.vx, 0);
  // The moves listed above, 3072 down to 171, add up to 11762, and the final 127 makes 11889. The
  // frame that sets 4096 does not add to x.
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + 128 + 11889);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(200));
  EXPECT_EQ(e->base.cur.vy, 0);
  EXPECT_EQ(rand_index, 77);
  clear_bullets();
}

// Each row varies the level, the player's place and the facing. The walker moves at 128 in its
// final facing in every row, so the attack frame still walks.
TEST_F(EnemyType9, AttacksOnlyWhenLevelAndFacingThePlayerButTurnsFirstOnHard) {
  struct Case {
    int level, player_px, player_py, facing;
    int alive, facing_after;
  } cases[] = {
      {2, 160, 200, FACING_RIGHT, TYPE9_CHARGING, FACING_RIGHT},
      {2, 40, 200, FACING_RIGHT, ENEMY_ACTIVE, FACING_RIGHT},  // the player behind it: walks on
      {2, 40, 200, FACING_LEFT, TYPE9_CHARGING, FACING_LEFT},
      {2, 160, 199, FACING_RIGHT, ENEMY_ACTIVE, FACING_RIGHT},  // feet not level
      {3, 40, 200, FACING_RIGHT, TYPE9_CHARGING, FACING_LEFT},  // HARD turns to the player
      {3, 100, 200, FACING_RIGHT, ENEMY_ACTIVE, FACING_RIGHT},  // HARD, right above it: dx 0, no attack
      {0, 160, 200, FACING_LEFT, ENEMY_ACTIVE, FACING_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " player " << c.player_px << " facing " << c.facing);
    // game_level is set per row, so one row's HARD setting does not carry into the next.
    wa_settings()->game_level = c.level;
    place_player(c.player_px, c.player_py, 4);
    enemy* e = walker(100, 200, c.facing);
    run(e, 1);
    EXPECT_EQ(e->base.alive, c.alive);
    EXPECT_EQ(e->base.facing, c.facing_after);
    EXPECT_EQ(e->base.cur.vx, c.facing_after == FACING_LEFT ? -128 : 128);
    // Exactly one kind-7 effect appears when the walker charges, and none otherwise. The effects
    // are pushed back at once so the next row counts from zero.
    EXPECT_EQ(static_cast<int>(enemytest::effects_of(7).size()), c.alive == TYPE9_CHARGING ? 1 : 0);
    for (effect* f : enemytest::effects_of(7)) stack_push(f);
    stack_push(e);
  }
}

// Attribute values 0 to 11 go into the gap cell ahead. The walker keeps facing right (6) on 1, 2,
// 3, 5, 6, 9, 10 and 11, and turns to 4 on 0, 4, 7 and 8. The player at 300,100 is never level, so
// no charge gets in the way.
TEST_F(EnemyType9, StandsOnEveryFloorAttribute) {
  place_player(300, 100, 4);
  // The cell ahead of a walker at 116 facing right is (15, 28), in the gap.
  for (int attr = 0; attr <= 11; ++attr) {
    map_->set(15, 28, attr);
    enemy* e = walker(116, 200, 6);
    run(e, 1);
    const bool floor =
        attr == 1 || attr == 2 || attr == 3 || attr == 5 || attr == 6 || attr == 9 || attr == 10 || attr == 11;
    EXPECT_EQ(e->base.facing, floor ? 6 : 4) << "attribute " << attr;
    stack_push(e);
  }
}

TEST_F(EnemyType9, ComparesItsFeetWithThePlayersOwnFeet) {
  // The player's box reaches 15 below its position: feet at 208 + 15 = 223,
  // level with the walker's 200 + 23.
  place_player(160, 208, 4);
  wa_objects()->player.base.map_box = box4{-8, -8, 7, 15};
  enemy* e = walker(100, 200, 6);
  run(e, 1);
  // The player's feet at 223 match the walker's 223, so it charges.
  EXPECT_EQ(e->base.alive, TYPE9_CHARGING);
  stack_push(e);
  for (effect* f : enemytest::effects_of(7)) stack_push(f);
  // A player at 200 with the same box has feet at 215, not 223, so the walker keeps walking.
  place_player(160, 200, 4);
  wa_objects()->player.base.map_box = box4{-8, -8, 7, 15};
  e = walker(100, 200, 6);
  run(e, 1);
  EXPECT_EQ(e->base.alive, ENEMY_ACTIVE);
}

// Facing left, the probe is 4 px ahead: 172 gives 168, column 21, which has floor, and 171 gives
// 167, column 20, in the gap. Facing right, 112 probes column 14 and 116 probes column 15. Every
// row stays ENEMY_ACTIVE, since the player is never level.
TEST_F(EnemyType9, TurnsAtGapsAndSectionEdges) {
  place_player(300, 100, 4);  // never level with it
  struct Case {
    int px, py, facing, landed;
    int facing_after, vx;
  } cases[] = {
      {112, 200, 6, 1, 6, 128},   // column 14 ahead has floor
      {116, 200, 6, 1, 4, -128},  // column 15 is the gap
      {116, 200, 6, 0, 6, 128},   // in the air it does not look
      {172, 200, 4, 1, 4, -128},  // 168: column 21
      {171, 200, 4, 1, 6, 128},   // 167: column 20, the gap
      {500, 200, 6, 1, 4, -128},  // past the right edge of the section less its box
      {12, 200, 4, 1, 6, 128},    // left of the left edge plus 13
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << " facing " << c.facing);
    enemy* e = walker(c.px, c.py, c.facing);
    // The landed flag comes from each row. With 0, the walker keeps its facing even over the gap.
    e->base.map_hit.floor = c.landed;
    run(e, 1);
    EXPECT_EQ(e->base.facing, c.facing_after);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.alive, ENEMY_ACTIVE);
    stack_push(e);
  }
  // Below the map the row is clamped to the last one.
  g_ground.solid_y = 240;
  map_->set(13, 31, 1);
  enemy* e = walker(100, 240, 6);
  run(e, 1);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  EXPECT_EQ(rand_index, 0);
}

// expect_step checks vx, facing, vy, alive and flag together. draws is the number of random draws
// each row expects, and it is 0 when no decision is made. The player 256 px to the right (356 -
// 100) is followed and 257 px (357 - 100) is not. A player 257 px lower (457 - 200) is also left
// waiting.
TEST_F(EnemyTypesGroup2, Type11HopsAfterANearPlayerAndWaitsOtherwise) {
  struct Case {
    int player_px, player_py, landed, stage_count, index;
    int vx, facing, vy, alive, flag, draws;
  } cases[] = {
      {300, 192, 1, 0, 0, 768 - 36, 6, 48, 1, 0, 1},           // feet level
      {300, 150, 1, 0, 0, 732, 6, -1536 - 136 + 48, 1, 0, 2},  // the player higher: jump
      {0, 230, 1, 64, 2, 227 - 768, 4, 48, 6, 1, 1},           // lower: drop through
      {0, 230, 0, 64, 2, 227 - 768, 4, 48, 1, 0, 1},           // in the air: no change of state
      {300, 192, 1, 5, 0, 0, 4, 48, 1, 0, 0},                  // between decisions
      {357, 192, 1, 0, 0, 0, 4, 24, 1, 0, 0},                  // 257 px away: waits
      {356, 192, 1, 0, 0, 732, 6, 48, 1, 0, 1},                // 256 px: follows
      {300, 457, 1, 0, 0, 0, 4, 24, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player_px << "," << c.player_py << " rand " << c.index);
    g_ground.solid_y = 250;
    place_player(c.player_px, c.player_py, 4);
    // Per the rows, stage_count 0 and 64 give a decision frame and 5 does not.
    wa_objects()->stage_count = c.stage_count;
    enemy* e = make(11, 100, 200, 4);
    e->base.map_hit.floor = c.landed;
    rand_index = c.index;
    run(e, 1);
    expect_step(e, c.vx, c.facing, c.vy, c.alive, c.flag);
    EXPECT_EQ(rand_index, c.index + c.draws);
    stack_push(e);
  }
}

// Records the frame count each time the shot total grows over 200 updates. The result is every 8
// frames from 8 to 56, nothing from 64 to 120, then 128 to 184 again. The enemy on the ground
// stays where it was made and never draws from the random table.
TEST_F(EnemyTypesGroup2, Type16SchedulesBurstsInEveryOther64FrameWindowOnlyOnScreen) {
  enemy* e = make(16, 100, 200, 4, ground_move, box4{-11, -22, 10, 23});
  std::vector<int> at;
  for (int i = 0; i < 200; ++i) {
    int before = shots(e);
    run(e, 1);
    if (shots(e) != before) at.push_back(e->base.frames);
  }
  const std::vector<int> want = {8, 16, 24, 32, 40, 48, 56, 128, 136, 144, 152, 160, 168, 176, 184};
  EXPECT_EQ(at, want);
  EXPECT_EQ(e->base.cur.y, px_to_fixed(200));
  EXPECT_EQ(e->base.cur.x, px_to_fixed(100));
  EXPECT_EQ(rand_index, 0);
  stack_push(e);
  // In the air it falls at 384 a frame more each frame.
  enemy* g = make(16, 100, 100, 4, ground_move, box4{-11, -22, 10, 23});
  // After two frames vy is 768 and y has moved 384 + 768. The speed grows before each move, so the
  // first frame already moves 384.
  run(g, 2);
  EXPECT_EQ(g->base.cur.vy, 768);
  EXPECT_EQ(g->base.cur.y, px_to_fixed(100) + 384 + 768);
  stack_push(g);
  // Off screen: none, and over a column without floor it stops below the map.
  enemy* f = make(16, 100, 0, 4, nullptr);
  f->base.offscreen = 1;
  look_away();
  run(f, 3400);
  EXPECT_EQ(shots(f), 0);
  EXPECT_EQ(f->base.cur.y, px_to_fixed(32 * 8 + 256));
  EXPECT_EQ(f->base.cur.vy, 0);
  EXPECT_EQ(f->base.cur.py, 32 * 8 + 256);
}

// Type 5 draws once per frame in every row, off screen included, and x always moves by the frame's
// vx, the turning frame too. It turns at x 0 and x 511 but not at 1 or 510, because the test uses
// (x + vx) >> 8. The bob is ±16 at level 2 and ±64 at level 3.
TEST_F(EnemyTypesGroup2, Type5PatrolsBobsAndShootsEvenOffScreen) {
  struct Case {
    int level, px, facing, frames, offscreen, index;
    int vx, facing_after, vy, shot;
  } cases[] = {
      {2, 100, 0, 0, 0, 0, 256, 0, 16, 0},     // facing 0 goes right; 36 & 0x3F: no shot
      {2, 511, 0, 0, 0, 25, -256, 4, 16, 1},   // turns at the right edge; 1 < 3
      {2, 0, 4, 16, 0, 14, 256, 6, -16, 1},    // turns at the left edge
      {2, 1, 4, 0, 0, 0, -256, 4, 16, 0},      // (x + d) >> 8 = 0: no turn
      {2, 510, 6, 0, 0, 0, 256, 6, 16, 0},     // 511: no turn
      {2, 100, 4, 48, 1, 25, -256, 4, 16, 1},  // off screen it still shoots
      {3, 100, 4, 32, 0, 0, -256, 4, -64, 0},  // HARD bobs four times as hard
      {3, 100, 4, 0, 0, 0, -256, 4, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "px " << c.px << " frames " << c.frames);
    wa_settings()->game_level = c.level;
    enemy* e = make(5, c.px, 100, c.facing, nullptr);
    e->base.frames = c.frames;
    e->base.offscreen = c.offscreen;
    // The camera is pushed far away in the off-screen row so the enemy is out of view and not only
    // flagged.
    wa_stage()->camera_x = c.offscreen ? px_to_fixed(100000) : 0;
    rand_index = c.index;
    run(e, 1);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.facing, c.facing_after);
    EXPECT_EQ(e->base.cur.vy, c.vy);
    EXPECT_EQ(e->base.cur.x, px_to_fixed(c.px) + c.vx);
    EXPECT_EQ(shots(e), c.shot);
    EXPECT_EQ(rand_index, c.index + 1);
    for (effect* f : enemytest::effects_of(7)) stack_push(f);
    stack_push(e);
  }
}

// On frames that are multiples of 64 a decision draws three times, and on other frames only the
// shot test draws, once. Nothing is drawn off screen. vy first decays and then gains ay: 20 loses
// 8 to 12, plus 4 makes 16. 5 stays and then gains -4 to reach 1. The ay sign is flipped at frames
// 64 and 128 but not at 0 or 192.
TEST_F(EnemyTypesGroup2, Type6DriftsDecaysAndBounces) {
  struct Case {
    int frames, index, facing, px, py, vy0, offscreen;
    int ay, facing_after, vx, vy, draws;
  } cases[] = {
      {0, 2, 4, 100, 100, 20, 0, 4, 4, -256, 12 + 4, 3},    // 227 & 15 = 3; 52 even
      {0, 14, 4, 100, 100, -20, 0, 2, 6, 256, -12 + 2, 3},  // 193 & 15 = 1; 15 odd: turns
      {64, 2, 4, 100, 100, 5, 0, -4, 4, -256, 1, 3},        // second window: ay negated
      {128, 2, 4, 100, 100, 5, 0, -4, 4, -256, 1, 3},       // third: negated
      {192, 2, 4, 100, 100, 5, 0, 4, 4, -256, 9, 3},        // fourth: not
      {1, 0, 4, 32, 100, 0, 0, 0, 6, 256, 0, 1},            // 31 < 32: turns at the left
      {1, 0, 6, 479, 100, 0, 0, 0, 4, -256, 0, 1},          // 480 > 479: turns at the right
      {1, 0, 6, 100, 39, -2000, 0, 0, 6, 256, 1992, 1},     // bounces off the top
      {1, 0, 6, 100, 100, -2000, 1, 0, 6, 256, -1992, 0},   // off screen: no shot test
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frames " << c.frames << " px " << c.px << " py " << c.py);
    enemy* e = make(6, c.px, c.py, c.facing, nullptr);
    e->base.frames = c.frames;
    e->base.cur.vy = c.vy0;
    e->base.offscreen = c.offscreen;
    wa_stage()->camera_x = c.offscreen ? px_to_fixed(100000) : 0;
    rand_index = c.index;
    run(e, 1);
    EXPECT_EQ(e->base.cur.ay, c.ay);
    EXPECT_EQ(e->base.facing, c.facing_after);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.cur.vy, c.vy);
    EXPECT_EQ(e->base.cur.y, px_to_fixed(c.py) + c.vy);
    EXPECT_EQ(rand_index, c.index + c.draws);
    for (effect* f : enemytest::effects_of(7)) stack_push(f);
    stack_push(e);
  }
}

// Frames at 1 with offscreen set rule out both the decision and the shot test, so rand_index stays
// 0 and each row shows only the decay, the turn and the bounce.
TEST_F(EnemyTypesGroup2, Type6DecayAndTurnsAtTheirBoundaries) {
  // Section 0..511 x 0..255: it turns past 32 and 479 in x, bounces past 32
  // and 223 in y. No decision at frame 1, and off screen no shot test.
  // clang-format off
  struct Case {
    int facing, px, py, vy0;
    int facing_after, vx, vy;
  } cases[] = {
      {4, 100, 100, 8, 4, -256, 0},   // 8 and more lose 8
      {4, 100, 100, 9, 4, -256, 1},
      {4, 100, 100, 7, 4, -256, 7},   // 0 to 7 stay
      {4, 100, 100, 0, 4, -256, 0},
      {4, 100, 100, -1, 4, -256, 7},  // below 0 gains 8
      {4, 100, 100, -8, 4, -256, 0},
      {4, 100, 100, -9, 4, -256, -1},
      {4, 100, 33, -264, 4, -256, -256},  // (y + vy) >> 8 = 32: no bounce
      {4, 100, 33, -265, 4, -256, 257},   // 31: bounces
      {4, 100, 223, 263, 4, -256, 255},   // 223: no bounce
      {4, 100, 223, 264, 4, -256, -256},  // 224: bounces
      {4, 33, 100, 0, 4, -256, 0},        // (x + d) >> 8 = 32: no turn
      {6, 478, 100, 0, 6, 256, 0},        // 479: no turn
      {6, 20, 100, 0, 6, 256, 0},         // left of the margin but heading away
      {4, 490, 100, 0, 4, -256, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at " << c.px << "," << c.py << " vy " << c.vy0);
    enemy* e = make(6, c.px, c.py, c.facing, nullptr);
    e->base.frames = 1;
    e->base.offscreen = 1;
    e->base.cur.vy = c.vy0;
    run(e, 1);
    EXPECT_EQ(e->base.facing, c.facing_after);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.cur.vy, c.vy);
    EXPECT_EQ(e->base.cur.x, px_to_fixed(c.px) + c.vx);
    EXPECT_EQ(e->base.cur.y, px_to_fixed(c.py) + c.vy);
    EXPECT_EQ(rand_index, 0);
    stack_push(e);
  }
}

namespace {

// Reports a floor under the object without stopping it.
void floor_only(object_base*, int32_t, map_hit_result* r) {
  // Zeroes the result and sets only the floor flag. The object's speed and position are not
  // touched.
  std::memset(r, 0, sizeof *r);
  r->floor = 1;
}
// Reports nothing at all, which stands for being in the air.
void no_floor(object_base*, int32_t, map_hit_result* r) { std::memset(r, 0, sizeof *r); }

}  // namespace

// In every state, type 9 first falls 24 this frame. On a floor, vy is then cleared but the move
// already made is kept, and the state never changes. A dash row starts with vx 4096 so it matches
// a real dash.
TEST_F(EnemyTypesGroup2, Type9StopsFallingWhereverItStands) {
  place_player(300, 100, 4);  // never level with it
  for (object_map_move_fn move : {floor_only, no_floor}) {
    for (int alive : std::initializer_list<int>{ENEMY_ACTIVE, TYPE9_CHARGING, TYPE9_DASHING}) {
      SCOPED_TRACE(testing::Message() << "alive " << alive << (move == floor_only ? " on a floor" : " in the air"));
      enemy* e = make(9, 100, 150, 6, move, box4{-13, -20, 12, 23});
      e->base.alive = alive;
      e->base.cur.vx = alive == TYPE9_DASHING ? 4096 : 0;
      run(e, 1);
      // Every state falls by 24 this frame; standing ends the fall.
      EXPECT_EQ(e->base.cur.y, px_to_fixed(150) + 24);
      EXPECT_EQ(e->base.cur.vy, move == floor_only ? 0 : 24);
      EXPECT_EQ(e->base.alive, alive);
      stack_push(e);
    }
  }
}

// Both types draw four sprites, all in block 12. Their patterns run from a start that depends on
// the stage and move up by 4 at frame 16. Sprite 1's left and sprite 2's top match the enemy's
// 100,120.
TEST_F(EnemyTypesGroup2, Types6And11TakeTheirPictureFromTheirStagesPattern) {
  struct Case {
    int type, stage, first;
  } cases[] = {
      {6, 1, 0},    {6, 2, 0},    {6, 3, 168},  {6, 4, 152},  {6, 5, 144},  {6, 6, 156},
      {11, 1, 160}, {11, 2, 160}, {11, 3, 160}, {11, 4, 144}, {11, 5, 160}, {11, 6, 160},
  };
  for (const Case& c : cases) {
    for (int frames : {0, 16}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " stage " << c.stage << " frames " << frames);
      wa_stage()->stage = c.stage;
      enemy* e = make(c.type, 100, 120, 4, nullptr);
      e->base.frames = frames;
      // The cursor starts at 0 so sprite(0) to sprite(3) are this draw's four entries.
      wa_objects()->sprite_cursor = 0;
      e->base.draw(e);
      ASSERT_EQ(wa_objects()->sprite_cursor, 4);
      const int k = frames == 16 ? 4 : 0;
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pattern(sprite(i)), c.first + k + i) << i;
        EXPECT_EQ(pal(sprite(i)), 12) << i;
      }
      EXPECT_EQ(left(sprite(1)), 100);
      EXPECT_EQ(top(sprite(2)), 120);
      stack_push(e);
    }
  }
}

// Every type from 1 to 16 draws its own number of entries from cursor 20, all at priority 3, in
// its block or in block 15 when damaged. The stage is fixed at 3 for all rows.
TEST_F(EnemyTypesGroup2, EveryTypeDrawsInItsBlockAndFlashesInBlock15) {
  struct Case {
    int type, entries, block;
  } cases[] = {
      {1, 2, 12}, {2, 2, 13},  {3, 4, 12},  {4, 8, 12},  {5, 4, 12},  {6, 4, 12},  {7, 6, 12},  {8, 4, 14},
      {9, 8, 12}, {10, 4, 12}, {11, 4, 12}, {12, 4, 14}, {13, 9, 11}, {14, 9, 12}, {15, 9, 10}, {16, 9, 12},
  };
  wa_stage()->stage = 3;
  for (const Case& c : cases) {
    for (int damaged : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " damaged " << damaged);
      enemy* e = make(c.type, 100, 120, 6, nullptr);
      e->damaged = damaged;
      wa_objects()->sprite_cursor = 20;
      e->base.draw(e);
      ASSERT_EQ(wa_objects()->sprite_cursor, 20 + c.entries);
      for (int i = 0; i < c.entries; ++i) {
        EXPECT_EQ(pal(sprite(20 + i)), damaged ? 15 : c.block) << i;
        EXPECT_EQ(sprite(20 + i).prio, 3) << i;
      }
      stack_push(e);
    }
  }
}

// A decision draws once. At level 2 it is made on frames 0 and 16 but not 8, and at level 3 also
// on 8. Level 2 moves at 512 and level 3 at 1024. An even draw moves toward the player in x, and
// an odd one moves toward it in y, with the new facing as listed for each old facing. Frame 0
// still decides the facing but does not move.
TEST_F(EnemyTypesGroup2, Type10DecidesAndAlternatesMovingAndPausing) {
  struct Case {
    int level, frames, index, facing, player_px, player_py;
    int facing_after, vx, vy, draws;
  } cases[] = {
      {2, 16, 0, 4, 200, 100, 6, 512, 0, 1},  // even: towards the player
      {2, 16, 2, 4, 200, 50, 7, 0, -512, 1},  // odd, the player higher, looking left
      {2, 16, 2, 6, 200, 50, 8, 0, -512, 1},
      {2, 16, 2, 6, 200, 150, 3, 0, 512, 1},  // odd, the player lower, looking right
      {2, 16, 2, 1, 200, 150, 1, 0, 512, 1},
      {2, 0, 0, 4, 200, 100, 6, 0, 0, 1},     // the pausing window
      {2, 8, 0, 4, 200, 100, 4, 0, 0, 0},     // no decision
      {3, 8, 0, 4, 200, 100, 6, 1024, 0, 1},  // HARD: every 8 frames, 4 px a frame
      {3, 8, 2, 7, 50, 150, 1, 0, 1024, 1},
      {2, 16, 0, 6, 50, 100, 4, -512, 0, 1},
      {2, 16, 0, 4, 100, 100, 6, 512, 0, 1},  // level in x: right
      {2, 16, 2, 4, 200, 100, 1, 0, 512, 1},  // level in y: down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " frames " << c.frames << " rand " << c.index
                                    << " facing " << c.facing);
    wa_settings()->game_level = c.level;
    place_player(c.player_px, c.player_py, 4);
    enemy* e = make(10, 100, 100, c.facing, nullptr);
    e->base.frames = c.frames;
    rand_index = c.index;
    run(e, 1);
    EXPECT_EQ(e->base.facing, c.facing_after);
    EXPECT_EQ(e->base.cur.vx, c.vx);
    EXPECT_EQ(e->base.cur.vy, c.vy);
    EXPECT_EQ(e->base.cur.x, px_to_fixed(100) + c.vx);
    EXPECT_EQ(rand_index, c.index + c.draws);
    stack_push(e);
  }
  // Shots from the frame counter: NORMAL mask 0x1F, at frames 32 and 64.
  wa_settings()->game_level = 2;
  enemy* e = make(10, 100, 100, 4, nullptr);
  rand_index = 0;
  // Over 64 frames from a fresh enemy, shots come at frames 32 and 64 and decisions at 0, 16, 32
  // and 48.
  run(e, 64);
  EXPECT_EQ(shots(e), 2);
  EXPECT_EQ(rand_index, 4);  // decisions at 0, 16, 32 and 48
  // Off screen it hangs still.
  e->base.offscreen = 1;
  look_away();
  e->base.cur.vx = 512;
  const int32_t x = e->base.cur.x;
  // Off screen the enemy clears vx and does not move, fire or draw over 64 frames.
  run(e, 64);
  EXPECT_EQ(e->base.cur.x, x);
  EXPECT_EQ(e->base.cur.vx, 0);
  EXPECT_EQ(shots(e), 2);
  EXPECT_EQ(rand_index, 4);
}

TEST_F(EnemyTypesGroup2, Types14And15BobAndShootBelowThreeOnScreen) {
  // Type 14 patrols at half a pixel, 32 px off the edges.
  enemy* e = make(14, 40, 100, 4, nullptr);
  // The shot test draws once per frame on screen: 25, then 26, then 27.
  rand_index = 25;  // & 0x7F = 1: a shot
  run(e, 1);
  EXPECT_EQ(e->base.cur.vx, -128);
  EXPECT_EQ(e->base.cur.vy, 16);
  EXPECT_EQ(shots(e), 1);
  // At x 32, 32 px from the edge, the enemy turns right and moves at 128.
  e->base.cur.x = px_to_fixed(32);
  run(e, 1);
  EXPECT_EQ(e->base.facing, FACING_RIGHT);
  EXPECT_EQ(e->base.cur.vx, 128);
  EXPECT_EQ(rand_index, 27);
  e->base.offscreen = 1;
  look_away();
  // Off screen, five frames make no draw.
  run(e, 5);
  EXPECT_EQ(rand_index, 27);
  stack_push(e);
  for (effect* f : enemytest::effects_of(7)) stack_push(f);
  // The camera goes back to 0,0 so the type 15 enemy made next starts in view.
  wa_stage()->camera_x = wa_stage()->camera_y = 0;

  // Type 15 bobs through one sine turn every 64 frames and never moves sideways.
  enemy* h = make(15, 100, 100, 6, nullptr);
  // The 300 is cleared: type 15 never moves sideways.
  h->base.cur.vx = 300;
  rand_index = 0;
  run(h, 17);
  EXPECT_EQ(h->base.cur.vy, 255);  // frame 16: sin 128
  // After 64 frames in all, y is back where it started, since one full sine turn sums to zero. One
  // draw per frame gives 64.
  run(h, 47);
  EXPECT_EQ(h->base.cur.y, px_to_fixed(100));
  EXPECT_EQ(h->base.cur.x, px_to_fixed(100));
  EXPECT_EQ(h->base.cur.vx, 0);
  EXPECT_EQ(rand_index, 64);
  // Out of view it bobs on without a shot test.
  h->base.offscreen = 1;
  look_away();
  run(h, 5);
  EXPECT_EQ(rand_index, 64);
}

// fire makes the listed bullets without any random draw. Type 4's fan has twice type 3's vx and
// four times its vy (247 to 494, 130 to 520). Type 5 facing 0 fires to the right. Only type 14's
// bullets have their facing checked.
TEST_F(EnemyTypesGroup2, FireRoutines) {
  struct Case {
    int type, facing;
    std::vector<Bullet> out;
  } cases[] = {
      {3, 4, {{3, -247, -130, 0}, {3, -195, -328, 0}, {3, -86, -480, 0}}},
      {3, 6, {{3, 247, -130, 0}, {3, 195, -328, 0}, {3, 86, -480, 0}}},
      {4, 4, {{4, -494, -520, 0}, {4, -390, -1312, 0}, {4, -172, -1920, 0}}},
      {4, 6, {{4, 494, -520, 0}, {4, 390, -1312, 0}, {4, 172, -1920, 0}}},
      {5, 4, {{2, -640, 0, 0}}},
      {5, 0, {{2, 640, 0, 0}}},
      {6, 6, {{6, 1024, 0, 0}}},
      {16, 4, {{7, -1020, 0, 0}, {7, -1016, 76, 0}}},
      {16, 6, {{7, 1020, 0, 0}, {7, 1016, -76, 0}}},
      {14, 4, {{8, 720, 720, 3}, {8, 0, 1020, 2}, {8, -720, 720, 1}, {10, -256, -256, 0}, {10, 256, -256, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " facing " << c.facing);
    enemy* e = make(c.type, 100, 100, c.facing, nullptr);
    e->fire(e);
    expect_bullets(c.out, c.type == 14);
    EXPECT_EQ(rand_index, 0);
    clear_bullets();
    stack_push(e);
  }
  // Type 10 fires one kind-8 bullet at 1024 along an axis that depends on its facing, with the
  // bullet's own facing as listed.
  struct Way {
    int facing;
    Bullet b;
  } ways[] = {
      {4, {8, -1024, 0, 4}}, {6, {8, 1024, 0, 6}},  {1, {8, 0, 1024, 2}}, {3, {8, 0, 1024, 2}},
      {7, {8, 0, -1024, 8}}, {8, {8, 0, -1024, 8}}, {5, {8, 1024, 0, 4}},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(testing::Message() << "type 10 facing " << w.facing);
    enemy* e = make(10, 100, 100, w.facing, nullptr);
    e->fire(e);
    expect_bullets({w.b}, true);
    clear_bullets();
    stack_push(e);
  }
}

TEST_F(EnemyTypesGroup2, Type14FireStopsAtTheFirstRefusedBullet) {
  enemy* e = make(14, 100, 100, 4, nullptr);
  // Fourteen filler bullets are placed first, so only two more of the routine's bullets are
  // accepted.
  for (int i = 0; i < 14; ++i) ASSERT_NE(appear_enemy_bullet(0, 0, 0, 0, 0), nullptr);
  type14_fire_routine(0)(e);
  std::vector<enemy_bullet*> bs = bullets();
  // The two accepted bullets are the first two the routine lists, and nothing is added after the
  // first refusal.
  ASSERT_EQ(bs.size(), 16u);
  EXPECT_EQ(bs[14]->kind, 8);
  EXPECT_EQ(bs[14]->base.cur.vx, 720);
  EXPECT_EQ(bs[15]->kind, 8);
  EXPECT_EQ(bs[15]->base.cur.vy, 1020);
  clear_bullets();
  // The second routine: the three downward bullets only.
  type14_fire_routine(1)(e);
  expect_bullets({{8, 720, 720, 3}, {8, 0, 1020, 2}, {8, -720, 720, 1}}, true);
  clear_bullets();
  // The two routines are different functions.
  EXPECT_NE(type14_fire_routine(0), type14_fire_routine(1));
}

// The aim is 2 * (player - enemy): dx 128 and dy -64 become 256 and -128. Each scattered shot adds
// the differences of its draws: the first two go to vy and the next two to vx, eight draws in all.
TEST_F(EnemyTypesGroup2, Type15AimsAtThePlayerWithTwoScatteredShots) {
  place_player(228, 36, 4);
  enemy* e = make(15, 100, 100, 4, nullptr);
  rand_index = 0;
  e->fire(e);
  // (128 x 256) >> 7 = 256 and (-64 x 256) >> 7 = -128; rand & 511: 292, 392, 227, 52,
  // then 273, 382, 252, 460.
  expect_bullets(
      {{1, 256, -128, 0}, {1, 256 + 227 - 52, -128 + 292 - 392, 0}, {1, 256 + 252 - 460, -128 + 273 - 382, 0}}, false);
  EXPECT_EQ(rand_index, 8);
  clear_bullets();
}

// Each row sets the stage, param, frames, alive and facing. It then checks every sprite's offset
// from 100,120, its pattern, both flips and the block. alt_sprite_base is set to 144 once for all
// rows.
TEST_F(EnemyTypesGroup2, Pictures) {
  struct Sprite {
    int x, y, pattern, hflip, vflip;
  };
  // clang-format off
  struct Case {
    int type, stage, param, facing, frames, alive, pal;
    std::vector<Sprite> out;
  } cases[] = {
      {3, 3, 1, 4, 0, 1, 12, {{-16, -16, 160, 0, 0}, {0, -16, 161, 0, 0}, {-16, 0, 162, 0, 0}, {0, 0, 163, 0, 0}}},
      {3, 3, 7, 6, 16, 1, 12, {{0, -16, 164, 1, 0}, {-16, -16, 165, 1, 0}, {0, 0, 166, 1, 0}, {-16, 0, 167, 1, 0}}},
      {3, 3, -4, 4, 0, 1, 12, {{-16, -16, 144, 0, 0}, {0, -16, 145, 0, 0}, {-16, 0, 146, 0, 0}, {0, 0, 147, 0, 0}}},
      {4, 5, 0, 6, 16, 1, 12, {{0, -32, 152, 1, 0}, {-16, -32, 153, 1, 0}, {0, -16, 154, 1, 0}, {-16, -16, 155, 1, 0},
                               {0, 0, 156, 1, 0}, {-16, 0, 157, 1, 0}, {0, 16, 158, 1, 0}, {-16, 16, 159, 1, 0}}},
      // alt_sprite_base 144 + 4, step 2 of 0, 1, 2, 1.
      {5, 2, 0, 0, 32, 1, 12, {{0, -16, 156, 1, 0}, {-16, -16, 157, 1, 0}, {0, 0, 158, 1, 0}, {-16, 0, 159, 1, 0}}},
      {5, 2, 0, 4, 48, 1, 12, {{-16, -16, 152, 0, 0}, {0, -16, 153, 0, 0}, {-16, 0, 154, 0, 0}, {0, 0, 155, 0, 0}}},
      {10, 3, 0, 4, 24, 1, 12, {{-14, -16, 188, 0, 0}, {-2, -16, 189, 0, 0}, {-14, 0, 190, 0, 0}, {-2, 0, 191, 0, 0}}},
      {10, 3, 0, 6, 16, 1, 12, {{-2, -15, 188, 1, 0}, {-14, -15, 189, 1, 0}, {-2, -1, 190, 1, 0}, {-14, -1, 191, 1, 0}}},
      {10, 3, 0, 7, 16, 1, 12, {{-14, -15, 188, 0, 0}, {-2, -15, 189, 0, 0}, {-14, -1, 190, 0, 0}, {-2, -1, 191, 0, 0}}},
      {16, 6, 0, 6, 0, 1, 12, {{8, -24, 176, 1, 0}, {-8, -24, 177, 1, 0}, {-24, -24, 178, 1, 0},
                               {8, -8, 179, 1, 0}, {-8, -8, 180, 1, 0}, {-24, -8, 181, 1, 0},
                               {8, 8, 182, 1, 0}, {-8, 8, 183, 1, 0}, {-24, 8, 184, 1, 0}}},
      {15, 3, 0, 6, 0, 1, 10, {{-24, -24, 153, 0, 0}, {-8, -24, 154, 0, 0}, {8, -24, 153, 1, 0},
                               {-24, -8, 155, 0, 0}, {-8, -8, 156, 0, 0}, {8, -8, 155, 1, 0},
                               {-24, 8, 157, 0, 0}, {-8, 8, 158, 0, 0}, {8, 8, 157, 1, 0}}},
      // Type 9 at stage_count 0: jitter from rand 0 to 5 (& 3: 0, 0; & 1: 0, 0, 1, 0, 1, 0).
      {9, 1, 0, 4, 16, 1, 12, {{0, 4, 155, 0, 0}, {-7, 8, 154, 0, 0}, {-18, -19, 148, 0, 0}, {-2, -19, 149, 0, 0},
                               {-18, -3, 152, 0, 0}, {-2, -3, 153, 0, 0}, {-21, -20, 144, 0, 0}, {-21, -4, 145, 0, 0}}},
      {9, 1, 0, 4, 0, 3, 12, {{0, 4, 155, 0, 0}, {-7, 8, 154, 0, 0}, {-18, -17, 148, 0, 0}, {-2, -17, 149, 0, 0},
                              {-18, -1, 150, 0, 0}, {-2, -1, 151, 0, 0}, {-16, -30, 146, 0, 0}, {0, -30, 147, 0, 0}}},
      {9, 1, 0, 4, 0, 6, 12, {{0, 4, 155, 0, 0}, {-7, 8, 154, 0, 0}, {-18, -17, 148, 0, 0}, {-2, -17, 149, 0, 0},
                              {-18, -1, 150, 0, 0}, {-2, -1, 151, 0, 0}, {-15, 8, 146, 1, 1}, {-31, 8, 147, 1, 1}}},
      {9, 1, 0, 6, 16, 6, 12, {{-16, 4, 155, 1, 0}, {-7, 8, 154, 1, 0}, {2, -19, 148, 1, 0}, {-14, -19, 149, 1, 0},
                               {2, -3, 152, 1, 0}, {-14, -3, 153, 1, 0}, {-1, 8, 146, 0, 1}, {15, 8, 147, 0, 1}}},
      {9, 1, 0, 6, 0, 1, 12, {{-16, 4, 155, 1, 0}, {-7, 8, 154, 1, 0}, {2, -17, 148, 1, 0}, {-14, -17, 149, 1, 0},
                              {2, -1, 150, 1, 0}, {-14, -1, 151, 1, 0}, {7, -20, 144, 1, 0}, {7, -4, 145, 1, 0}}},
      {9, 1, 0, 6, 0, 3, 12, {{-16, 4, 155, 1, 0}, {-7, 8, 154, 1, 0}, {2, -17, 148, 1, 0}, {-14, -17, 149, 1, 0},
                              {2, -1, 150, 1, 0}, {-14, -1, 151, 1, 0}, {0, -30, 146, 1, 0}, {-16, -30, 147, 1, 0}}},
  };
  // clang-format on
  wa_stage()->alt_sprite_base = 144;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " facing " << c.facing << " alive " << c.alive << " param "
                                    << c.param);
    wa_stage()->stage = c.stage;
    enemy* e = make(c.type, 100, 120, c.facing, nullptr);
    e->param = c.param;
    e->base.frames = c.frames;
    e->base.alive = c.alive;
    // Type 9 with exactly its eight entries left is drawn.
    const int first = c.type == 9 ? 248 : 10;
    wa_objects()->sprite_cursor = first;
    e->base.draw(e);
    EXPECT_EQ(wa_objects()->sprite_cursor, first + static_cast<int>(c.out.size()));
    for (size_t i = 0; i < c.out.size(); ++i) {
      const sprite_entry& s = wa_video()->sprite_table[first + i];
      EXPECT_EQ(left(s), 100 + c.out[i].x) << i;
      EXPECT_EQ(top(s), 120 + c.out[i].y) << i;
      EXPECT_EQ(pattern(s), c.out[i].pattern) << i;
      EXPECT_EQ(hflip(s), c.out[i].hflip) << i;
      EXPECT_EQ(vflip(s), c.out[i].vflip) << i;
      EXPECT_EQ(pal(s), c.pal) << i;
    }
    stack_push(e);
  }
  // Nine entries wanted, eight left: nothing, and the cursor at the end.
  enemy* e = make(14, 100, 120, 4, nullptr);
  e->damaged = 1;
  std::memset(&wa_video()->sprite_table[248], 0, 8 * sizeof(sprite_entry));
  wa_objects()->sprite_cursor = 248;
  e->base.draw(e);
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(wa_video()->sprite_table[248].attr, 0);
  // With room, the hit flash takes block 15.
  wa_objects()->sprite_cursor = 0;
  e->base.draw(e);
  EXPECT_EQ(pal(wa_video()->sprite_table[0]), 15);
  EXPECT_EQ(pal(wa_video()->sprite_table[8]), 15);
  stack_push(e);
  // Type 9's first sprite jitters by J0 & 3 facing left, J0 & 1 facing right;
  // J0 is the entry at stage_count & 504 (one whose seventh neighbour differs).
  int32_t at = -1;
  for (int32_t i = 0; i < 512 && at < 0; i += 8)
    if ((rand_table[i] & 3) == 3 && (rand_table[i + 7] & 1) == 0) at = i;
  ASSERT_GE(at, 0);
  wa_stage()->stage = 1;
  // at + 7 & 504 is still at, so both counts must give the same left.
  for (int32_t count : {at, at + 7}) {  // the same jitter for 8 frames
    wa_objects()->stage_count = count;
    for (int facing : {4, 6}) {
      enemy* t9 = make(9, 100, 120, facing, nullptr);
      wa_objects()->sprite_cursor = 0;
      t9->base.draw(t9);
      EXPECT_EQ(left(sprite(0)), facing == 4 ? 103 : 85) << facing << " at " << count;
      stack_push(t9);
    }
  }
}

}  // namespace
}  // namespace typetest
