// The stage tables: each section's areas and kind, and the spawn tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/enemy_type_names.h"
#include "core/base/stage_tables.h"

namespace {

bool inside(const box4& a, int32_t w, int32_t h) { return a.x1 >= 0 && a.y1 >= 0 && a.x2 < w && a.y2 < h; }

TEST(StageData, EverySectionsAreasLieInsideItsMap) {
  for (int s = 1; s <= 6; ++s) {
    const stage_table_entry* t = stage_table(s);
    const section_bounds_entry* b = stage_section_bounds(s);
    const int32_t* kinds = stage_section_kinds(s);
    ASSERT_TRUE(t && b && kinds);
    const int32_t w = t->map.width * 8, h = t->map.height * 8;
    for (int k = 0; k < SECTIONS_PER_STAGE && kinds[k] != 0; ++k) {
      EXPECT_TRUE(inside(b[k].camera, w, h)) << s << "." << k + 1;
      EXPECT_TRUE(inside(b[k].clear, w, h)) << s << "." << k + 1;
      EXPECT_TRUE(inside(b[k].placement, w, h)) << s << "." << k + 1;
    }
    // The start lies in the first section.
    EXPECT_GE(t->player_x, b[0].camera.x1);
    EXPECT_LE(t->player_x, b[0].camera.x2);
    EXPECT_GE(t->player_y, b[0].camera.y1);
    EXPECT_LE(t->player_y, b[0].camera.y2);
  }
}

TEST(StageData, EveryKindLeadsToASectionAFullViewCanEnter) {
  for (int s = 1; s <= 6; ++s) {
    const section_bounds_entry* b = stage_section_bounds(s);
    const int32_t* kinds = stage_section_kinds(s);
    int k = 0;
    for (; kinds[k] != 5; ++k) {
      ASSERT_LT(k + 1, SECTIONS_PER_STAGE) << "stage " << s << " has no boss section";
      ASSERT_NE(kinds[k], 0) << s << "." << k + 1;
      const box4& now = b[k].camera;
      const box4& next = b[k + 1].camera;
      const box4& scroll = b[k].clear;
      ASSERT_NE(kinds[k + 1], 0) << s << "." << k + 2;
      // The next section lies the way the kind says.
      if (kinds[k] == 6) {
        EXPECT_GT(next.x1, now.x1) << s << "." << k + 1;
      } else if (kinds[k] == 4) {
        EXPECT_LT(next.x1, now.x1) << s << "." << k + 1;
      } else {
        EXPECT_EQ(kinds[k], 8) << s << "." << k + 1;
        EXPECT_LT(next.y1, now.y1) << s << "." << k + 1;
      }
      // While the clear scroll runs the camera is held to the clear area:
      // a 256 x 256 view must fit where it meets the next camera area.
      int32_t x1 = std::max(next.x1, scroll.x1), x2 = std::min(next.x2, scroll.x2);
      int32_t y1 = std::max(next.y1, scroll.y1), y2 = std::min(next.y2, scroll.y2);
      EXPECT_GE(x2 - x1 + 1, 256) << s << "." << k + 2;
      EXPECT_GE(y2 - y1 + 1, 256) << s << "." << k + 2;
      // The clear area covers this section too.
      EXPECT_LE(scroll.x1, now.x1);
      EXPECT_GE(scroll.x2, now.x2);
    }
    EXPECT_EQ(k + 1, stage_data::section_count(s - 1));
    for (int j = k + 1; j < SECTIONS_PER_STAGE; ++j) EXPECT_EQ(kinds[j], 0) << s << "." << j + 1;
  }
}

TEST(StageData, NumbersOutsideOneToSixReadNoTable) {
  for (int s : {0, 7, -1, 1000}) {
    EXPECT_EQ(stage_table(s), nullptr);
    EXPECT_EQ(stage_section_bounds(s), nullptr);
    EXPECT_EQ(stage_section_kinds(s), nullptr);
    EXPECT_EQ(stage_spawn_tables(s), nullptr);
  }
}

TEST(StageData, SpawnTablesCountTheirRows) {
  // A copy: the program's tables are counted at core entry.
  section_spawn_table t[SPAWN_TABLES_PER_STAGE];
  struct {
    int stage, table, max_alive, to_come;
  } cases[] = {
      {1, 0, 6, 12}, {1, 1, 0, 0}, {2, 6, 8, 12}, {3, 1, 2, 8},  {3, 2, 5, 12}, {4, 0, 3, 8},
      {4, 7, 2, 3},  {5, 0, 5, 5}, {5, 11, 2, 3}, {5, 16, 1, 1}, {6, 2, 5, 8},  {6, 10, 5, 1},
  };
  for (const auto& c : cases) {
    const section_spawn_table* src = stage_spawn_tables(c.stage);
    for (int i = 0; i < SPAWN_TABLES_PER_STAGE; ++i) t[i] = src[i];
    count_spawn_tables(t, SPAWN_TABLES_PER_STAGE);
    EXPECT_EQ(t[c.table].max_alive, c.max_alive) << c.stage << "/" << c.table;
    EXPECT_EQ(t[c.table].remaining, c.to_come) << c.stage << "/" << c.table;
  }
  // Rows with a count of 0 stay in the data; the parameter of 3.2's row.
  const section_spawn_table* s3 = stage_spawn_tables(3);
  EXPECT_EQ(s3[2].rows[2][0], 3);
  EXPECT_EQ(s3[2].rows[2][1], 1);
  EXPECT_EQ(s3[2].rows[2][2], 2);
  const section_spawn_table* s4 = stage_spawn_tables(4);
  EXPECT_EQ(s4[0].rows[4][0], 9);
  EXPECT_EQ(s4[0].rows[4][2], 0);
  const section_spawn_table* s6 = stage_spawn_tables(6);
  EXPECT_EQ(s6[10].rows[0][0], 23);
}

// The boss section of each stage spawns that stage's boss once, alone, and
// no other section spawns a boss; every row's type is one of the types.
TEST(StageData, EachStageSpawnsItsBossInItsLastSectionOnly) {
  const int32_t boss_of_stage[6] = {17, 18, 19, 20, 21, 23};
  for (int s = 1; s <= 6; ++s) {
    const section_spawn_table* t = stage_spawn_tables(s);
    const int32_t* kinds = stage_section_kinds(s);
    ASSERT_TRUE(t && kinds);
    for (int k = 0; k < SECTIONS_PER_STAGE; ++k) {
      for (int g = 0; g < 2; ++g) {
        const section_spawn_table& table = t[2 * k + g];
        SCOPED_TRACE(testing::Message() << "section " << s << "." << k + 1 << " group " << g);
        for (const auto& row : table.rows) {
          EXPECT_GE(row[0], 0);
          EXPECT_LT(row[0], ENEMY_TYPE_COUNT);
          if (kinds[k] != SECTION_KIND_BOSS) {
            EXPECT_FALSE(is_boss(row[0])) << row[0];
          }
        }
        if (kinds[k] != SECTION_KIND_BOSS) continue;
        const int32_t only[3] = {g == 0 ? boss_of_stage[s - 1] : 0, 0, g == 0 ? 1 : 0};
        EXPECT_EQ(table.max_alive, g == 0 ? (s == 3 || s == 6 ? 5 : 1) : 0);
        for (int r = 0; r < 24; ++r)
          for (int i = 0; i < 3; ++i) EXPECT_EQ(table.rows[r][i], r == 0 ? only[i] : 0) << r << "," << i;
      }
    }
  }
}

}  // namespace
