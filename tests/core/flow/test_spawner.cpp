// The section spawner: how many of a group come, which row, which slot.
#include "core/flow/spawner.h"

#include <string>
#include <vector>

#include "core/flow/object_move.h"
#include "tests/core/common/map_fixture.h"
#include "tests/core/flow/object_move_fixture.h"

namespace {

using objmovetest::ObjectMove;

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

}  // namespace
