// What the ordinary enemy types of both groups share: the routines table
// their rows fill, and where each type's picture starts in its stage's
// patterns.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

#include "core/enemy/enemy_types.h"
#include "tests/core/enemy/test_enemy_types_fixture.h"

namespace typetest {
namespace {

using EnemyTypes = TypeTest;

// Types 1 to 16 are the ordinary ones: each has one row in one group's
// file, and the table gives that row's routines; the bosses, type 0 and the
// numbers outside the types have none.
TEST(EnemyTypeRoutines, EveryOrdinaryTypeHasTheRoutinesOfItsOneRow) {
  for (int32_t type = -1; type <= ENEMY_TYPE_COUNT; ++type) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    const enemy_type_row* found = nullptr;
    int rows = 0;
    for (const enemy_type_group* g : {&enemy_types_group1, &enemy_types_group2})
      for (std::size_t i = 0; i < g->count; ++i)
        if (g->rows[i].type == type) {
          found = &g->rows[i];
          ++rows;
        }
    const bool ordinary = type >= 1 && type <= 16;
    EXPECT_EQ(rows, ordinary ? 1 : 0);
    const enemy_type_callbacks* cb = enemy_type_routines(type);
    if (!ordinary || !found) {
      EXPECT_EQ(cb, nullptr);
      continue;
    }
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->update, found->routines.update);
    EXPECT_EQ(cb->draw, found->routines.draw);
    EXPECT_EQ(cb->fire, found->routines.fire);
    EXPECT_NE(cb->draw, nullptr);
  }
}

// The first pattern of each type's picture on stages 1 to 6; types 3 and 7
// by their spawn parameter too.
TEST_F(EnemyTypes, EveryPictureStartsAtItsStagesPattern) {
  // clang-format off
  struct Case {
    int type, param;
    int first[6];
  } cases[] = {
      {1, 0, {144, 144, 60, 128, 144, 144}},
      {2, 0, {144, 144, 60, 128, 144, 144}},
      {3, 0, {160, 160, 144, 144, 144, 144}},
      {3, 1, {160, 160, 160, 144, 144, 144}},
      {4, 0, {160, 160, 160, 144, 144, 144}},
      {7, 0, {160, 160, 176, 144, 144, 144}},
      {7, 1, {160, 160, 176, 144, 144, 144}},
      {8, 0, {152, 152, 168, 152, 168, 156}},
      {9, 0, {144, 144, 144, 132, 148, 164}},
      {10, 0, {0, 0, 188, 128, 144, 144}},
      {12, 0, {144, 144, 144, 144, 176, 176}},
      {13, 0, {185, 185, 153, 185, 185, 185}},
      {14, 0, {185, 185, 153, 185, 185, 185}},
      {15, 0, {185, 185, 153, 185, 185, 185}},
      {16, 0, {185, 185, 153, 185, 144, 176}},
  };
  // clang-format on
  for (const Case& c : cases) expect_first_patterns(c.type, c.param, c.first);
}

}  // namespace
}  // namespace typetest
