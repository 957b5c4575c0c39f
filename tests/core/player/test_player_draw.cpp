// The player's pose transfers and sprites.
#include <vector>

#include "records/units.h"
#include "tests/core/player/test_player_fixture.h"

namespace {

// Sets up a player at a fixed screen position so that each draw test can predict exact sprite
// coordinates and patterns.
class PlayerDraw : public PlayerStage {
 public:
  // Every test starts from the player at (100, 100), a screen position of (100, 90) and an empty
  // sprite table. Entry 0 is then the first one taken.
  void SetUp() override {
    PlayerStage::SetUp();
    place(100, 100);
    wa_stage()->player_screen_x = px_to_fixed(100) + 200;  // whole pixels 100
    wa_stage()->player_screen_y = px_to_fixed(90);
    wa_objects()->sprite_cursor = 0;
  }
  // Clears the transfer queue before the call, so the result reflects only this call. Returns -1
  // when no transfer reaches the six body slots at BASE + 16.
  int32_t pose() {
    wa_video()->sp_transfer_count = 0;
    jiki_pose_transfer(&player());
    return transfer_to(BASE + 16).offsetIndex;
  }
  // Checks the six body entries from `first` at top-left row y0.
  void expect_body(int32_t first, int32_t sx, int32_t y0, int32_t facing) {
    // The body is two columns of three rows. Facing 4 mirrors it, so column 0 sits at sx + 16.
    // Patterns go row by row, so column 1, row 2 is BASE + 21.
    for (int32_t c = 0; c < 2; ++c)
      for (int32_t r = 0; r < 3; ++r) {
        const sprite_entry& e = sprite(first + 3 * c + r);
        EXPECT_EQ(e.x, facing == 4 ? sx + 16 - 16 * c : sx + 16 * c) << "c " << c << " r " << r;
        EXPECT_EQ(e.y, y0 + 16 * r);
        EXPECT_EQ(pattern_of(e), BASE + 16 + 2 * r + c);
        EXPECT_EQ(palette_of(e), 5);
        EXPECT_EQ(mirrored(e), facing == 4);
        EXPECT_FALSE(vflipped(e));
        EXPECT_EQ(e.prio, 3);
      }
  }
};

TEST_F(PlayerDraw, PoseByState) {
  object_base& b = pb();
  object_work* ow = wa_objects();
  // Standing, walking by frames, in the air, with the blade out, swimming.
  b.map_hit.floor = 1;
  EXPECT_EQ(pose(), 0);
  wa_video()->pad_bits = KEY_RIGHT;
  b.cur.vx = 768;
  // Pairs of {frames, pose}. The pose advances every 4 frames through 6, 12, 18 and 24 and wraps
  // after 16 frames. Frames 0 and 16 both give 6.
  const int32_t walk[][2] = {{0, 6}, {3, 6}, {4, 12}, {8, 18}, {12, 24}, {16, 6}};
  for (const auto& w : walk) {
    b.frames = w[0];
    EXPECT_EQ(pose(), w[1]) << "frames " << w[0];
  }
  // With right still held but no velocity the standing pose returns, so the walking pose depends
  // on vx, not on the pad.
  b.cur.vx = 0;  // held against a wall
  EXPECT_EQ(pose(), 0);
  b.map_hit.floor = 0;
  EXPECT_EQ(pose(), 6);
  b.map_hit.floor = 1;
  // A live blade gives the air pose 6 even on the floor.
  ow->blade.base.alive = 2;
  EXPECT_EQ(pose(), 6);
  ow->blade.base.alive = 0;
  b.map_hit.water = 1;
  // Pairs of {frames, pose}. Swimming moves 16 frames a pose through 66, 72, 78, 72 and is back at
  // 66 by 64.
  const int32_t swim[][2] = {{0, 66}, {16, 72}, {32, 78}, {48, 72}, {64, 66}};
  for (const auto& s : swim) {
    b.frames = s[0];
    EXPECT_EQ(pose(), s[1]);
  }
  b.map_hit.floor = 0;  // slashing while afloat still swims
  ow->blade.base.alive = 2;
  EXPECT_EQ(pose(), 66);
  ow->blade.base.alive = 0;
  // Magic in the water still swims by its own frames. Out of the water it takes its pose from the
  // stage counter instead.
  b.alive = JIKI_MAGIC;
  b.frames = 16;
  EXPECT_EQ(pose(), 72);
  b.map_hit.water = 0;
  ow->stage_count = 4;
  EXPECT_EQ(pose(), 60);
  b.alive = JIKI_DASH;
  ow->stage_count = 3;
  EXPECT_EQ(pose(), 54);
  b.alive = JIKI_DAMAGED;
  EXPECT_EQ(pose(), 128);
  b.alive = JIKI_DOWN;
  // The down pose switches between 0x1F and 0x20: 134 below, 140 from there.
  ow->stage_count = 0x20;
  EXPECT_EQ(pose(), 140);
  ow->stage_count = 0x1F;
  EXPECT_EQ(pose(), 134);
  b.alive = JIKI_IDLE;
  // The idle state queues no transfer at all.
  EXPECT_EQ(pose(), -1);
  EXPECT_EQ(wa_video()->sp_transfer_count, 0);
}

TEST_F(PlayerDraw, WalkAndJumpPosesComeFromTheFrameBeforeTheMove) {
  stand(100);
  steps(4, 0);  // settled on the floor, frames 4
  EXPECT_EQ(queued_pose(), 0);
  // Walking: the state's frame count before this frame's step (4 to 19),
  // 4 frames a pose.
  const int32_t walk[] = {12, 12, 12, 12, 18, 18, 18, 18, 24, 24, 24, 24, 6, 6, 6, 6};
  for (int32_t i = 0; i < 16; ++i) {
    step(KEY_RIGHT);
    EXPECT_EQ(queued_pose(), walk[i]) << "walk frame " << i + 1;
  }
  // The jump's first frame still stands on the floor it leaves.
  step(0);
  step(KEY_B);
  EXPECT_EQ(queued_pose(), 0);
  // The floor is already cleared after this frame's move, yet the queued pose is still the
  // standing one.
  EXPECT_EQ(pb().map_hit.floor, 0);
  step(KEY_B);
  EXPECT_EQ(queued_pose(), 6);
}

TEST_F(PlayerDraw, MagicReleaseInWaterSwimsByItsOwnFrames) {
  ASSERT_NO_FATAL_FAILURE(float_in_water(100));
  steps(16, KEY_A);
  step(KEY_A);
  ASSERT_EQ(pb().alive, JIKI_CHARGE);
  std::vector<int32_t> poses;
  // Holding A for 17 frames reached the charge, and adding B releases the magic.
  step(KEY_A | KEY_B);
  ASSERT_EQ(pb().alive, JIKI_MAGIC);
  poses.push_back(queued_pose());
  while (poses.size() < 30) {
    step(0);
    if (pb().alive != JIKI_MAGIC) break;
    poses.push_back(queued_pose());
  }
  // 21 frames: 16 of the first swim pose, then the second.
  std::vector<int32_t> want(16, 66);
  want.resize(21, 72);
  EXPECT_EQ(poses, want);
  EXPECT_EQ(pb().cur.py, 263);  // still afloat, no movement
}

TEST_F(PlayerDraw, ChargePoseTurnsWithTheStageCounterAndCarriesTheGlow) {
  pb().alive = JIKI_CHARGE;
  // Pairs of {stage_count, pose}. The charge turns every 4 counts through 30, 36, 42 and 48 and
  // wraps at 16.
  const int32_t poses[][2] = {{0, 30}, {4, 36}, {8, 42}, {12, 48}, {16, 30}};
  for (const auto& p : poses) {
    wa_objects()->stage_count = p[0];
    EXPECT_EQ(pose(), p[1]);
    // The glow under the feet is queued with every charge pose: two patterns from offset 96 into
    // BASE + 22 of the same bank.
    const transfer_set glow = transfer_to(BASE + 22);
    EXPECT_EQ(glow.slot, BANK);
    EXPECT_EQ(glow.offsetIndex, 96);
    EXPECT_EQ(glow.count, 2);
  }
  EXPECT_EQ(transfer_to(BASE + 16).count, 6);
  EXPECT_EQ(transfer_to(BASE + 16).slot, BANK);
}

TEST_F(PlayerDraw, GaugePatternByBombCharge) {
  // Pairs of {charge, pattern}. Charges 1 to 14 map to 99 + charge, while 15 jumps to 115, not
  // 114.
  const int32_t cases[][2] = {{0, 99}, {1, 100}, {7, 106}, {14, 113}, {15, 115}};
  for (const auto& c : cases) {
    wa_score()->bomb_charge = c[0];
    wa_video()->sp_transfer_count = 0;
    jiki_gauge_transfer();
    EXPECT_EQ(transfer_to(BASE + 26).offsetIndex, c[1]) << "charge " << c[0];
    EXPECT_EQ(transfer_to(BASE + 26).count, 1);
  }
}

TEST_F(PlayerDraw, GaugeThenBodyFacingEitherWay) {
  // Facing 6 and then 4. The cursor reaching 7 is the gauge plus the six body entries.
  for (int32_t facing : {6, 4}) {
    wa_objects()->sprite_cursor = 0;
    pb().facing = facing;
    jiki_draw(&player());
    ASSERT_EQ(wa_objects()->sprite_cursor, 7);
    // The gauge stays at (234, 232) in palette 7 whatever the facing.
    EXPECT_EQ(sprite(0).x, 234);
    EXPECT_EQ(sprite(0).y, 232);
    EXPECT_EQ(pattern_of(sprite(0)), BASE + 26);
    EXPECT_EQ(palette_of(sprite(0)), 7);
    // The body's top row is at 82, eight pixels above the screen y of 90.
    expect_body(1, 100, 82, facing);
  }
  // Down: one pixel lower.
  wa_objects()->sprite_cursor = 0;
  pb().alive = JIKI_DOWN;
  jiki_draw(&player());
  expect_body(1, 100, 83, 4);
}

TEST_F(PlayerDraw, FiveEntriesLeftKeepTheGaugeButDropTheBody) {
  // Six entries are left. The gauge takes 250, and the six-entry body no longer fits in the five
  // remaining.
  wa_objects()->sprite_cursor = 250;
  jiki_draw(&player());
  // The table is closed at 256 even though nothing went in 251 to 255. A zero x there shows the
  // entry was untouched.
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(pattern_of(sprite(250)), BASE + 26);
  EXPECT_EQ(sprite(251).x, 0);
  // The charge takes its body and glow as one block of 8.
  pb().alive = JIKI_CHARGE;
  wa_objects()->sprite_cursor = 248;  // the gauge, then 7 left
  jiki_draw(&player());
  EXPECT_EQ(wa_objects()->sprite_cursor, 256);
  EXPECT_EQ(pattern_of(sprite(248)), BASE + 26);
  EXPECT_EQ(sprite(249).x, 0);
}

TEST_F(PlayerDraw, InvincibilityBlinksTwoFramesInFour) {
  struct Case {
    // The field "entries" is 1 when only the gauge shows and 7 when the body shows. A case with
    // stage_count 2 or 3 hides, while 4 shows.
    int32_t stage_count, invincible, no_blink, hitstop, state, entries;
  } cases[] = {
      {2, 10, 0, 0, JIKI_NORMAL, 1},  {3, 10, 0, 0, JIKI_NORMAL, 1}, {4, 10, 0, 0, JIKI_NORMAL, 7},
      {2, 0, 0, 0, JIKI_NORMAL, 7},   {2, 10, 1, 0, JIKI_NORMAL, 7}, {2, 10, 0, 1, JIKI_NORMAL, 7},
      {2, 10, 0, 0, JIKI_DAMAGED, 7}, {2, 10, 0, 0, JIKI_DOWN, 7},   {2, 10, 0, 0, JIKI_MAGIC, 1},
      {4, 10, 0, 0, JIKI_MAGIC, 7},
  };
  for (const Case& c : cases) {
    wa_objects()->sprite_cursor = 0;
    wa_objects()->stage_count = c.stage_count;
    wa_objects()->hitstop_flag = c.hitstop;
    player().invincible = c.invincible;
    player().no_blink = c.no_blink;
    pb().alive = c.state;
    wa_score()->bomb_charge = 15;  // the sparkle blinks with the body
    jiki_draw(&player());
    // A full charge adds the sparkle, which hides with the body. A shown body therefore adds one
    // entry more than "entries".
    EXPECT_EQ(wa_objects()->sprite_cursor, c.entries == 1 ? 1 : c.entries + 1)
        << "stage_count " << c.stage_count << " state " << c.state;
  }
}

TEST_F(PlayerDraw, SparkleCirclesInFrontThenBehind) {
  wa_score()->bomb_charge = 15;
  pb().frames = 0;  // angle 0: in front, cos 255 >> 4 = 15
  jiki_draw(&player());
  // The gauge, the sparkle and the six body entries.
  ASSERT_EQ(wa_objects()->sprite_cursor, 8);
  // In front, the sparkle goes right after the gauge, ahead of the body entries.
  EXPECT_EQ(pattern_of(sprite(1)), BASE + 25);
  EXPECT_EQ(sprite(1).x, 100 + 8 + 15);
  EXPECT_EQ(sprite(1).y, 90 + 16);
  EXPECT_EQ(palette_of(sprite(1)), 7);
  expect_body(2, 100, 82, 6);

  // The last frame in front and the first behind.
  for (int32_t frames : {31, 32}) {
    wa_objects()->sprite_cursor = 0;
    pb().frames = frames;
    jiki_draw(&player());
    EXPECT_EQ(pattern_of(sprite(frames == 31 ? 1 : 7)), BASE + 25) << "frames " << frames;
  }

  wa_objects()->sprite_cursor = 0;
  pb().frames = 64 + 48;  // angle 384: behind, sin -255 >> 5 = -8
  jiki_draw(&player());
  ASSERT_EQ(wa_objects()->sprite_cursor, 8);
  expect_body(1, 100, 82, 6);
  EXPECT_EQ(pattern_of(sprite(7)), BASE + 25);
  // Behind, x still takes the cosine shifted by 4 and y the sine shifted by 5.
  EXPECT_EQ(sprite(7).x, 100 + 8 + (cos_table[384] >> 4));
  EXPECT_EQ(sprite(7).y, 90 + 16 - 8);
}

TEST_F(PlayerDraw, DoorSignShows12FramesIn16) {
  player().on_door = 1;
  // Triples of {frame_count, facing, shown}. The sign hides for frames 0 to 3 of each 16, which 16
  // itself confirms.
  const int32_t cases[][3] = {{4, 6, 1}, {0, 6, 0}, {3, 6, 0}, {8, 4, 1}, {12, 6, 1}, {16, 6, 0}};
  for (const auto& c : cases) {
    wa_objects()->sprite_cursor = 0;
    wa_score()->frame_count = c[0];
    pb().facing = c[1];
    jiki_draw(&player());
    ASSERT_EQ(wa_objects()->sprite_cursor, 7 + c[2]) << "frame " << c[0];
    if (!c[2]) continue;
    // Facing 4 puts the sign 12 pixels left of the body. Otherwise it sits 28 pixels right.
    EXPECT_EQ(sprite(7).x, c[1] == 4 ? 100 - 12 : 100 + 28);
    EXPECT_EQ(sprite(7).y, 90);
    EXPECT_EQ(pattern_of(sprite(7)), BASE + 4);
    EXPECT_TRUE(vflipped(sprite(7)));
    EXPECT_FALSE(mirrored(sprite(7)));
  }
}

TEST_F(PlayerDraw, ChargeAddsTheGlowUnderTheFeet) {
  pb().alive = JIKI_CHARGE;
  jiki_draw(&player());
  // The gauge, the six body entries and two glow entries.
  ASSERT_EQ(wa_objects()->sprite_cursor, 9);
  expect_body(1, 100, 82, 6);
  EXPECT_EQ(sprite(7).x, 100);
  // The glow sits at 126, 36 pixels below the screen y, with its halves 16 pixels apart.
  EXPECT_EQ(sprite(7).y, 126);
  EXPECT_EQ(pattern_of(sprite(7)), BASE + 22);
  EXPECT_EQ(sprite(8).x, 116);
  EXPECT_EQ(pattern_of(sprite(8)), BASE + 23);
  EXPECT_EQ(palette_of(sprite(8)), 5);
}

TEST_F(PlayerDraw, DashDecorationAndXviAfterimages) {
  pb().alive = JIKI_DASH;
  pb().facing = 4;
  wa_objects()->stage_count = 4;
  jiki_draw(&player());
  // The gauge, six decoration entries and the six body entries.
  ASSERT_EQ(wa_objects()->sprite_cursor, 13);
  // Each row holds an x offset, a y offset and a pattern offset from BASE + 20, for the mirrored
  // facing.
  const int32_t deco[6][3] = {{-16, 8, 12}, {-32, 8, 13}, {0, 0, 14}, {-16, 0, 15}, {0, 16, 14}, {-16, 16, 15}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sprite(1 + i).x, 100 + deco[i][0]) << i;
    EXPECT_EQ(sprite(1 + i).y, 90 + deco[i][1]);
    EXPECT_EQ(pattern_of(sprite(1 + i)), BASE + 16 + 4 + deco[i][2]);
    EXPECT_EQ(palette_of(sprite(1 + i)), 7);
    EXPECT_TRUE(mirrored(sprite(1 + i)));
  }
  expect_body(7, 100, 82, 4);

  // XVI: four afterimages from trail entries frame_count, -2, -4, -6, shown while frame_count & 2 is 0.
  wa_settings()->xvi_mode = 1;
  // With the camera at 1000, trail entry i appears on screen at x = 10 * i.
  wa_stage()->camera_x = px_to_fixed(1000);
  wa_stage()->camera_y = 0;
  for (int i = 0; i < 8; ++i) {
    player().trail[i].x = px_to_fixed(1000 + 10 * i);
    player().trail[i].y = px_to_fixed(50 + i);
  }
  wa_score()->frame_count = 9;
  wa_objects()->sprite_cursor = 0;
  jiki_draw(&player());
  ASSERT_EQ(wa_objects()->sprite_cursor, 13 + 24);
  // With frame_count 9, the entries 9, 7, 5 and 3 masked by 7 give 1, 7, 5 and 3.
  const int32_t index[4] = {1, 7, 5, 3};
  for (int k = 0; k < 4; ++k) expect_body(13 + 6 * k, 10 * index[k], 50 + index[k] - 8, 4);
  wa_score()->frame_count = 10;
  wa_objects()->sprite_cursor = 0;
  jiki_draw(&player());
  // At 10, the bit 2 is set, so no afterimages are drawn.
  EXPECT_EQ(wa_objects()->sprite_cursor, 13);
}

TEST_F(PlayerDraw, DashWritesTheTrailInXviMode) {
  wa_settings()->xvi_mode = 1;
  stand(100);
  // Seventeen frames of A reach the charge, and the next move to the right starts the dash.
  steps(17, KEY_A);
  ASSERT_EQ(pb().alive, JIKI_CHARGE);
  step(KEY_RIGHT);
  ASSERT_EQ(pb().alive, JIKI_DASH);
  // All eight filled at the start, then entry frames & 7 with each move.
  EXPECT_EQ(player().trail[1].x, pb().cur.x);
  EXPECT_EQ(player().trail[0].x, pb().cur.x - 2696);
  step(KEY_RIGHT);
  EXPECT_EQ(player().trail[2].x, pb().cur.x);
  for (const motion& t : player().trail) EXPECT_EQ(t.y, pb().cur.y);  // a level dash
}

}  // namespace
