#include "core/flow/object_move.h"

#include <string>
#include <vector>

#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/flow/camera.h"
#include "core/flow/offscreen_marker.h"
#include "host/mapstore.h"
#include "tests/core/player/map_fixture.h"
#include "tests/core/stage/stage_fixture.h"

namespace {

class ObjectMove : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ctx = wa_stage();
    ow = wa_objects();
    ctx->section_bounds = {0, 0, 1023, 511};
    ctx->stage = 1;
    ctx->section = 1;
  }
  void set_player(int32_t px, int32_t py) {
    ow->player.base.alive = 1;
    ow->player.base.cur.x = px << 8;
    ow->player.base.cur.y = py << 8;
  }
  stage_context* ctx = nullptr;
  object_work* ow = nullptr;
};

TEST_F(ObjectMove, GroupAtItsMostAliveSpawnsNothing) {
  section_spawn_table& t = ctx->spawn_table[0];
  t = {3, 5, {{1, 0, 5}}};
  ow->group_alive[0] = 3;
  move_objects();
  EXPECT_EQ(t.remaining, 5);
  EXPECT_EQ(t.rows[0][2], 5);
  EXPECT_EQ(rand_index, 0);
  EXPECT_EQ(ow->enemy_pool.top, 15);
}

TEST_F(ObjectMove, RowChoiceSkipsEmptyRowsAndALostSpawnStillCounts) {
  // A full pool: every spawn is lost, yet it draws and lowers the counts.
  ow->enemy_pool.top = -1;
  section_spawn_table& t = ctx->spawn_table[1];
  t = {8, 3, {{1, 0, 0}, {2, 7, 2}, {3, 0, 0}, {4, 9, 1}}};
  // rand_table[0] = 1540073764 and [1] = 752331144 are even: position 0 of
  // the two rows with a count, which is row 1.
  move_objects();
  EXPECT_EQ(t.rows[1][2], 1);
  EXPECT_EQ(t.remaining, 2);
  EXPECT_EQ(rand_index, 1);
  move_objects();
  EXPECT_EQ(t.rows[1][2], 0);
  EXPECT_EQ(t.rows[3][2], 1);
  // The last enemy comes from the only row left.
  move_objects();
  EXPECT_EQ(t.rows[3][2], 0);
  EXPECT_EQ(t.remaining, 0);
  EXPECT_EQ(rand_index, 3);
  move_objects();  // nothing more to come: no draw
  EXPECT_EQ(rand_index, 3);
  EXPECT_EQ(t.rows[0][2], 0);
  EXPECT_EQ(t.rows[2][2], 0);
}

// With free slots each group brings in one enemy of the picked row, with
// the row's parameter and the group's number.
TEST_F(ObjectMove, SpawnerMakesOneEnemyPerGroupInAFreeSlot) {
  map_fixture::AttrMap map(std::vector<std::string>(32, std::string(64, '.')));
  ctx->spawn_area = {0, 0, 511, 255};
  ow->player.base.cur.px = -10000;
  ctx->spawn_table[0] = {4, 2, {{6, 3, 2}}};
  ctx->spawn_table[1] = {4, 1, {{0, 0, 0}, {8, 5, 1}}};
  move_objects();
  EXPECT_EQ(ow->enemy_pool.top, 13);
  EXPECT_EQ(ow->group_alive[0], 1);
  EXPECT_EQ(ow->group_alive[1], 1);
  EXPECT_EQ(ctx->spawn_table[0].remaining, 1);
  EXPECT_EQ(ctx->spawn_table[1].remaining, 0);
  const enemy& first = ow->enemy_pool.records[0];
  const enemy& second = ow->enemy_pool.records[1];
  EXPECT_EQ(first.base.alive, 1);
  EXPECT_EQ(first.type, 6);
  EXPECT_EQ(first.param, 3);
  EXPECT_EQ(first.group, 0);
  EXPECT_EQ(second.base.alive, 1);
  EXPECT_EQ(second.type, 8);
  EXPECT_EQ(second.param, 5);
  EXPECT_EQ(second.group, 1);
}

TEST_F(ObjectMove, BothGroupsDrawOncePerFrameGroupZeroFirst) {
  ow->enemy_pool.top = -1;
  ctx->spawn_table[0] = {8, 2, {{1, 0, 2}}};
  ctx->spawn_table[1] = {8, 4, {{2, 0, 1}, {3, 0, 3}}};
  rand_index = 510;  // the draws wrap
  move_objects();
  EXPECT_EQ(ctx->spawn_table[0].remaining, 1);
  EXPECT_EQ(ctx->spawn_table[1].remaining, 3);
  EXPECT_EQ(rand_index, 0);
  // Row of group 1: rand_table[511] mod 2.
  const int picked = rand_table[511] % 2;
  EXPECT_EQ(ctx->spawn_table[1].rows[picked][2], picked == 0 ? 0 : 2);
}

TEST_F(ObjectMove, CameraIsClampedToTheSection) {
  struct {
    int32_t player_x, player_y, cam_x, cam_y;
    int32_t want_x, want_y;
  } cases[] = {
      // Pulled left of x1 and above y1: held at 0, 0.
      {10, 10, 0, 0, 0, 0},
      // Past (x2 - 255): 768 * 256 + 2352 is held at 196608; y closes
      // (115200 - 43520) / 16 = 4480.
      {1000, 450, 768 * 256, 0, 196608, 4480},
      // Below: y held at (511 - 255) * 256.
      {500, 511, 300 * 256, 256 * 256, 300 * 256 + ((500 - 300 - 85) * 256 >> 4), 65536},
  };
  for (const auto& c : cases) {
    set_player(c.player_x, c.player_y);
    wa_video()->bg_scroll[0] = {3, 4};
    ctx->camera_x = c.cam_x;
    ctx->camera_y = c.cam_y;
    ctx->focus_x = ctx->focus_target_x = 85 << 8;
    ctx->focus_y = ctx->focus_target_y = 170 << 8;
    update_camera();
    EXPECT_EQ(ctx->camera_x, c.want_x) << c.player_x;
    EXPECT_EQ(ctx->camera_y, c.want_y) << c.player_x;
    EXPECT_EQ(ctx->prev_camera_x, c.cam_x);
    EXPECT_EQ(ctx->player_screen_x, (c.player_x << 8) - c.want_x);
    EXPECT_EQ(ctx->player_screen_y, (c.player_y << 8) - c.want_y);
    EXPECT_EQ(wa_video()->bg_scroll[1].x, (c.want_x >> 8) & 0x1FF);
    EXPECT_EQ(wa_video()->bg_scroll[1].y, (c.want_y >> 8) & 0x1FF);
    EXPECT_EQ(wa_video()->bg_scroll[0].x, 0);
    EXPECT_EQ(wa_video()->bg_scroll[0].y, 0);
  }
}

TEST_F(ObjectMove, CameraStaysWhileThePlayerIsDown) {
  set_player(600, 300);
  ow->player.base.alive = 0;
  ctx->camera_x = 5;
  ctx->prev_camera_x = 9;
  update_camera();
  EXPECT_EQ(ctx->camera_x, 5);
  EXPECT_EQ(ctx->prev_camera_x, 9);
}

TEST_F(ObjectMove, FocusFollowsA170PixelMoveIn17Frames) {
  ctx->section_bounds = {0, 0, 5119, 511};
  set_player(400, 300);
  ctx->focus_x = 85 << 8;
  ctx->focus_target_x = 255 << 8;
  ctx->focus_y = ctx->focus_target_y = 170 << 8;
  for (int f = 1; f <= 16; ++f) {
    update_camera();
    ASSERT_EQ(ctx->focus_x, (85 << 8) + 2560 * f);
  }
  update_camera();
  EXPECT_EQ(ctx->focus_x, 255 << 8);
  update_camera();
  EXPECT_EQ(ctx->focus_x, 255 << 8);
  // And back: never past the target.
  ctx->focus_target_x = 250 << 8;
  update_camera();
  EXPECT_EQ(ctx->focus_x, 250 << 8);
  EXPECT_EQ(ctx->focus_y, 170 << 8);
  // Up by 20 pixels: two frames.
  ctx->focus_target_y = 150 << 8;
  update_camera();
  EXPECT_EQ(ctx->focus_y, 160 << 8);
  update_camera();
  EXPECT_EQ(ctx->focus_y, 150 << 8);
}

TEST_F(ObjectMove, TimeLimitTicksEvery30FramesAndStopsAt000) {
  int32_t* t = ow->timelimit;
  t[0] = 1;
  t[1] = 0;
  t[2] = 0;
  for (int f = 0; f < 29; ++f) move_objects();
  EXPECT_EQ(t[0], 1);
  move_objects();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(ctx->time_tick, 0);
  for (int f = 0; f < 30; ++f) move_objects();
  EXPECT_EQ(t[0] + t[1] + t[2], 0);
  // 100 goes to 099.
  t[2] = 1;
  for (int f = 0; f < 30; ++f) move_objects();
  EXPECT_EQ(t[2], 0);
  EXPECT_EQ(t[1], 9);
  EXPECT_EQ(t[0], 9);
  // Outside play the tick counts on but the limit stays.
  ctx->sub_state = 1;
  for (int f = 0; f < 40; ++f) move_objects();
  EXPECT_EQ(t[0], 9);
  EXPECT_EQ(ctx->time_tick, 40);
}

TEST_F(ObjectMove, ComboDecayByGameLevel) {
  struct {
    int32_t level, lv, timer;
    int32_t want_lv, want_timer;
  } cases[] = {
      {0, 3, 0, 2, 480},   // EASY: one level, another 480 frames
      {0, 3, 5, 3, 4},     // still running
      {1, 3, 1, 1, 480},   // NOVICE: two levels
      {2, 1, 0, 0, 0},     // NORMAL: below 0 becomes 0
      {3, 5, 1, 0, 0},     // HARD: at once to 0
      {3, 0, 0, 0, 0},     // no combo: nothing
  };
  for (const auto& c : cases) {
    ctx->sub_state = 0;
    wa_settings()->game_level = c.level;
    ow->combo_lv = c.lv;
    ow->combo_timer = c.timer;
    move_objects();
    EXPECT_EQ(ow->combo_lv, c.want_lv) << c.level << " " << c.lv;
    EXPECT_EQ(ow->combo_timer, c.want_timer) << c.level << " " << c.lv;
  }
  // Outside play the combo holds.
  for (int32_t sub : {1, 2}) {
    ctx->sub_state = sub;
    ow->combo_lv = 3;
    ow->combo_timer = 0;
    move_objects();
    EXPECT_EQ(ow->combo_lv, 3) << sub;
    EXPECT_EQ(ow->combo_timer, 0) << sub;
  }
}

int32_t pull_up(void*) { return 0; }

TEST_F(ObjectMove, EnemiesAreKeptInsideTheSectionButNotBelow) {
  ctx->stage = 1;
  ctx->section = 2;  // camera area 1024, 0 - 2047, 511
  struct {
    int32_t px, py, want_px, want_py;
  } cases[] = {{1000, -20, 1024, 0}, {2100, 100, 2047, 100}, {1500, 700, 1500, 700},
               {1023, -1, 1024, 0},  {2048, 0, 2047, 0},    {1024, 511, 1024, 511}};
  for (const auto& c : cases) {
    enemy* e = pool_appear(ow->enemy_pool);
    e->base.update = pull_up;
    e->damaged = 1;
    e->base.cur.px = c.px;
    e->base.cur.py = c.py;
    e->base.cur.x = c.px * 256;
    e->base.cur.y = c.py * 256;
    move_objects();
    EXPECT_EQ(e->damaged, 0);
    EXPECT_EQ(e->base.cur.px, c.want_px);
    EXPECT_EQ(e->base.cur.py, c.want_py);
    EXPECT_EQ(e->base.cur.x, c.want_px * 256);
    EXPECT_EQ(e->base.cur.y, c.want_py * 256);
    stack_push(e);
  }
}

int fired = 0;
int32_t updates_before_fire = 0;
int enemy_updates = 0;
int32_t count_enemy_update(void*) {
  ++enemy_updates;
  return 0;
}
void note_fire(enemy*) {
  ++fired;
  updates_before_fire = enemy_updates;
}

// A delayed shot counts down after its enemy's update and fires with its
// sound when it falls due.
TEST_F(ObjectMove, DelayedShotsFireAfterTheEnemysUpdate) {
  wa_sound()->se[SE_ENEMY_SHOT] = {1, -1, 7, 0, 0};
  wa_sound()->se_priority = 0;
  enemy* e = pool_appear(ow->enemy_pool);
  e->base.update = count_enemy_update;
  e->fire = note_fire;
  e->shot_ring[0] = 2;
  fired = enemy_updates = 0;
  move_objects();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(e->shot_ring[0], 1);
  move_objects();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(updates_before_fire, 2);
  EXPECT_EQ(wa_sound()->se_priority, 7);
}

// Each update releases its own record: the walk still reaches every record.
int updates = 0;
int32_t release_self(void* self) {
  ++updates;
  stack_push(static_cast<explosion*>(self));
  return 0;
}

TEST_F(ObjectMove, AnUpdateMayReleaseItsOwnRecord) {
  for (int i = 0; i < 4; ++i) pool_appear(ow->explosion_pool)->base.update = release_self;
  updates = 0;
  move_objects();
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(ow->explosion_pool.head, nullptr);
  EXPECT_EQ(ow->explosion_pool.top, 15);
}

int move_mark, frame_mark;
uint32_t rand_at_move_hook;
int32_t camera_at_frame_hook;
void mark_move() {
  stagetest::calls().push_back(&move_mark);
  rand_at_move_hook = rand_index;
}
void mark_frame() {
  stagetest::calls().push_back(&frame_mark);
  camera_at_frame_hook = wa_stage()->camera_x;
}

// The move hook before the spawner draws; the player, the blade slash and
// the ring when alive, then each active list newest first: sub-weapons,
// enemies, bullets, explosions, items, effects; the frame hook once the
// camera has moved.
TEST_F(ObjectMove, UpdatesRunInTheirFixedOrderBetweenTheHooks) {
  using stagetest::note_update;
  ctx->move_hook = mark_move;
  ctx->frame_hook = mark_frame;
  ctx->spawn_table[0] = {8, 1, {{99, 0, 1}}};  // a draw, and no enemy of that type
  set_player(500, 300);
  ctx->focus_x = ctx->focus_target_x = 85 << 8;
  ctx->focus_y = ctx->focus_target_y = 170 << 8;
  ow->player.base.update = note_update;
  ow->blade.base.update = note_update;
  ow->ring.base.update = note_update;
  const stagetest::noted_pools l = stagetest::appear_noted_pools();
  // The blade slash alive, then not: it drops out of the order.
  for (int32_t blade : {2, 0}) {
    SCOPED_TRACE(blade);
    ow->blade.base.alive = blade;
    ow->ring.base.alive = 1;
    ctx->camera_x = ctx->camera_y = 0;
    rand_index = 0;
    ctx->spawn_table[0] = {8, 1, {{99, 0, 1}}};  // a draw, and no enemy of that type
    stagetest::calls().clear();
    move_objects();
    std::vector<const void*> want = {&move_mark, &ow->player, &ow->blade, &ow->ring};
    if (!blade) want.erase(want.begin() + 2);
    stagetest::append_lists(want, {&l.subweapons, &l.enemies, &l.bullets, &l.explosions, &l.items, &l.effects});
    want.push_back(&frame_mark);
    EXPECT_EQ(stagetest::calls(), want);
    EXPECT_EQ(rand_at_move_hook, 0u);
    EXPECT_EQ(rand_index, 1u);
    // (500 - 85) px ahead: the camera closes a sixteenth, 6640.
    EXPECT_EQ(camera_at_frame_hook, 6640);
  }
}

// A camera move copies the cells it brings into view into plane 1's name
// table: 25 pixels to the right expose columns 32 to 35.
TEST_F(ObjectMove, CameraMoveBringsTheNewCellsIntoTheNameTable) {
  std::vector<bg_cell> table(64 * 64, 0);
  wa_video()->bg_name_table[1] = table.data();
  ASSERT_EQ(initialize_bgmap(128, 64), 0);
  for (int32_t r = 0; r < 64; ++r)
    for (int32_t col = 0; col < 128; ++col) ctx->map_pages[0][r * 128 + col] = static_cast<bg_cell>(col << 8);
  set_player(500, 170);
  ctx->camera_x = ctx->camera_y = 0;
  ctx->focus_x = ctx->focus_target_x = 85 << 8;
  ctx->focus_y = ctx->focus_target_y = 170 << 8;
  update_camera();
  ASSERT_EQ(ctx->camera_x >> 8, 25);
  for (int32_t col = 32; col <= 35; ++col) EXPECT_EQ(table[10 * 64 + col] >> 8, static_cast<uint32_t>(col)) << col;
  EXPECT_EQ(table[10 * 64 + 36], 0u);
  wa_video()->bg_name_table[1] = nullptr;
  release_bgmap();
}

TEST_F(ObjectMove, GraphicPageZeroFollowsTheSlide) {
  ctx->slide = 300;
  move_objects();
  EXPECT_EQ(wa_video()->grp_scroll[0].x, 300);
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
  ctx->slide = 255;
  move_objects();
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 0);
  ctx->slide = 256;
  move_objects();
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
}

TEST_F(ObjectMove, OffscreenMarkerByWhereTheEnemyIs) {
  struct {
    int32_t sx, sy;
    int32_t x, y, pattern, mirror, flip, palette;
  } cases[] = {
      {-10, 100, 16, 108, 3, 1, 0, 7},  {-200, 100, 16, 108, 3, 1, 0, 6}, {-10, 10, 16, 32, 2, 1, 0, 7},
      {0, 240, 16, 239, 2, 1, 1, 7},    {-10, 400, 16, 239, 2, 1, 1, 6},  {300, 10, 255, 32, 2, 0, 0, 7},
      {300, 240, 255, 239, 2, 0, 1, 7}, {400, 100, 255, 108, 3, 0, 0, 6}, {100, -200, 108, 32, 4, 0, 0, 6},
      {100, 300, 108, 239, 4, 0, 1, 7}, {100, 500, 108, 239, 4, 0, 1, 6}, {100, 100, 108, 108, 37, 0, 0, 2},
      // 128 pixels beyond an edge is already far.
      {-127, 100, 16, 108, 3, 1, 0, 7}, {-128, 100, 16, 108, 3, 1, 0, 6}, {383, 100, 255, 108, 3, 0, 0, 7},
      {384, 100, 255, 108, 3, 0, 0, 6}, {100, -127, 108, 32, 4, 0, 0, 7}, {100, -128, 108, 32, 4, 0, 0, 6},
      {100, 383, 108, 239, 4, 0, 1, 7}, {100, 384, 108, 239, 4, 0, 1, 6},
      // The edges of the view proper.
      {7, 23, 16, 32, 2, 1, 0, 7},      {8, 24, 16, 32, 37, 0, 0, 2},      {247, 231, 255, 239, 37, 0, 0, 2},
      {248, 232, 255, 239, 2, 0, 1, 7},
  };
  ctx->camera_x = 1000 << 8;
  ctx->camera_y = 50 << 8;
  enemy e{};
  for (const auto& c : cases) {
    ow->sprite_cursor = 0;
    e.base.cur.x = (1000 + c.sx) * 256;
    e.base.cur.y = (50 + c.sy) * 256;
    draw_offscreen_marker(&e);
    const sprite_entry& s = wa_video()->sprite_table[0];
    EXPECT_EQ(ow->sprite_cursor, 1);
    EXPECT_EQ(s.x, c.x) << c.sx << "," << c.sy;
    EXPECT_EQ(s.y, c.y) << c.sx << "," << c.sy;
    EXPECT_EQ(pat(s), c.pattern) << c.sx << "," << c.sy;
    EXPECT_EQ((s.attr >> 1) & 1, c.mirror) << c.sx << "," << c.sy;
    EXPECT_EQ(s.attr & 1, c.flip) << c.sx << "," << c.sy;
    EXPECT_EQ(pal(s), c.palette) << c.sx << "," << c.sy;
    EXPECT_EQ(s.prio, 3);
  }
  // A marker is a block of one: taken past 127 too, never at 256.
  ow->sprite_cursor = 200;
  draw_offscreen_marker(&e);
  EXPECT_EQ(ow->sprite_cursor, 201);
  ow->sprite_cursor = 256;
  draw_offscreen_marker(&e);
  EXPECT_EQ(ow->sprite_cursor, 256);
}

}  // namespace
