// The object move: enemies kept in the section, delayed shots, updates that
// release their record, the update order and graphic page 0 following the slide.
#include "core/flow/object_move.h"

#include <string>
#include <vector>

#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "host/mapstore.h"
#include "records/units.h"
#include "tests/core/common/map_fixture.h"
#include "tests/core/flow/object_move_fixture.h"

namespace {

using objmovetest::ObjectMove;

int32_t pull_up(void*) { return 0; }

TEST_F(ObjectMove, EnemiesAreKeptInsideTheSectionButNotBelow) {
  ctx->stage = 1;
  ctx->section = 2;  // camera area 1024, 0 - 2047, 511
  struct {
    int32_t px, py, want_px, want_py;
  } cases[] = {{1000, -20, 1024, 0}, {2100, 100, 2047, 100}, {1500, 700, 1500, 700},
               {1023, -1, 1024, 0},  {2048, 0, 2047, 0},     {1024, 511, 1024, 511}};
  for (const auto& c : cases) {
    enemy* e = pool_appear(ow->enemy_pool);
    e->base.update = pull_up;
    e->damaged = 1;
    e->base.cur.px = c.px;
    e->base.cur.py = c.py;
    e->base.cur.x = px_to_fixed(c.px);
    e->base.cur.y = px_to_fixed(c.py);
    move_objects();
    EXPECT_EQ(e->damaged, 0);
    EXPECT_EQ(e->base.cur.px, c.want_px);
    EXPECT_EQ(e->base.cur.py, c.want_py);
    EXPECT_EQ(e->base.cur.x, px_to_fixed(c.want_px));
    EXPECT_EQ(e->base.cur.y, px_to_fixed(c.want_py));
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
  ctx->focus_x = ctx->focus_target_x = px_to_fixed(85);
  ctx->focus_y = ctx->focus_target_y = px_to_fixed(170);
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

}  // namespace
