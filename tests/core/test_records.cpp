// The game's shared records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "records/records.h"

namespace {

TEST(AngleTables, SineAndCosineAreNearestIntegersOfAmplitude255) {
  EXPECT_EQ(cos_table[0], 255);
  EXPECT_EQ(cos_table[64], 180);
  EXPECT_EQ(sin_table[128], 255);
  EXPECT_EQ(sin_table[384], -255);
  EXPECT_EQ(cos_table[256], -255);
  for (int k = 0; k < 512; ++k) {
    double a = 2.0 * M_PI * k / 512.0;
    EXPECT_LE(std::fabs(cos_table[k] - 255.0 * std::cos(a)), 0.5) << k;
    EXPECT_LE(std::fabs(sin_table[k] - 255.0 * std::sin(a)), 0.5) << k;
  }
}

TEST(AngleTables, DirectionAndCircleTablesAreBuilt) {
  build_angle_tables();
  const int cases[][2] = {{0, 6},   {31, 6},  {32, 3},  {95, 3},  {96, 2},  {128, 2}, {159, 2}, {160, 1},
                          {224, 4}, {287, 4}, {288, 7}, {384, 8}, {479, 9}, {480, 6}, {511, 6}};
  for (const auto& c : cases) EXPECT_EQ(direction_table[c[0]], c[1]) << "angle " << c[0];
  // Row 6 is radius 60, row 0 radius 15.
  EXPECT_EQ(circle_table[6].x[64], 60 * 180);
  EXPECT_EQ(circle_table[0].y[384], 15 * -255);
  EXPECT_EQ(circle_table[3].x[256], 30 * -255);
}

TEST(RandomTable, FixedDistinctAndWithinItsBounds) {
  EXPECT_EQ(rand_table[0], 1540073764);
  EXPECT_EQ(rand_table[1], 752331144);
  EXPECT_EQ(rand_table[2], 76821731);
  EXPECT_EQ(rand_table[3], 1693337652);
  std::set<int32_t> seen(rand_table, rand_table + 512);
  EXPECT_EQ(seen.size(), 512u);
  EXPECT_EQ(*seen.begin(), 1846842);
  EXPECT_EQ(*seen.rbegin(), 2146782512);
}

TEST(RandomTable, IndexWrapsAndIsAlwaysMasked) {
  rand_index = 510;
  EXPECT_EQ(rand_next(), rand_table[510]);
  EXPECT_EQ(rand_next(), rand_table[511]);
  EXPECT_EQ(rand_index, 0);
  EXPECT_EQ(rand_next(), rand_table[0]);
  // An index from outside (say a damaged recording) never reads past the table.
  rand_index = 1000;
  EXPECT_EQ(rand_next(), rand_table[1000 & 511]);
  EXPECT_EQ(rand_index, 1001 & 511);
  rand_index = -1;
  EXPECT_EQ(rand_next(), rand_table[511]);
  EXPECT_EQ(rand_index, 0);
}

TEST(VideoRegs, PriorityFieldsReadAsEachLayersLevel) {
  // The stage's 0x1B24: pages in front, sprites and backgrounds at 1, text
  // at the back; the title's 0x1B90: pages at the back, text at 1, sprites
  // in front; bits outside the three fields change no level.
  const struct {
    int32_t reg, sprites, text, pages;
  } rows[] = {{0x1B24, 1, 2, 0}, {0x1B90, 0, 1, 2}, {0xFF03, 0, 0, 0}, {0xFC, 3, 3, 3}};
  for (const auto& r : rows) {
    EXPECT_EQ(layer_level(r.reg, PRIO_SPRITES_SHIFT), r.sprites) << std::hex << r.reg;
    EXPECT_EQ(layer_level(r.reg, PRIO_TEXT_SHIFT), r.text) << std::hex << r.reg;
    EXPECT_EQ(layer_level(r.reg, PRIO_PAGES_SHIFT), r.pages) << std::hex << r.reg;
  }
}

TEST(Records, WorkAreaTableReachesTheSevenRecordsInOneBlock) {
  EXPECT_EQ(work_area_table[WA_INPUT_STATE], &g_records.stage.objects.input);
  EXPECT_EQ(work_area_table[WA_VIDEO_REGS], &g_records.video);
  EXPECT_EQ(work_area_table[WA_STAGE_CONTEXT], &g_records.stage);
  EXPECT_EQ(work_area_table[WA_GAME_SETTINGS], &g_records.settings);
  EXPECT_EQ(work_area_table[WA_SOUND_TABLE], &g_records.sound);
  EXPECT_EQ(work_area_table[WA_OBJECT_WORK], &g_records.stage.objects);
  EXPECT_EQ(work_area_table[WA_SCORE_STATUS], &g_records.score);
  // Memory order: settings, score, stage (objects, input last), sound, video.
  auto at = [](int i) { return reinterpret_cast<uintptr_t>(work_area_table[i]); };
  EXPECT_LT(at(WA_GAME_SETTINGS), at(WA_SCORE_STATUS));
  EXPECT_LT(at(WA_SCORE_STATUS), at(WA_STAGE_CONTEXT));
  EXPECT_LT(at(WA_OBJECT_WORK), at(WA_INPUT_STATE));
  EXPECT_LT(at(WA_STAGE_CONTEXT), at(WA_SOUND_TABLE));
  EXPECT_LT(at(WA_SOUND_TABLE), at(WA_VIDEO_REGS));
}

TEST(Records, TransferLimitsAreClampedToTheQueuesRoom) {
  struct row {
    int32_t sp_in, pal_in, sp_out, pal_out;
  };
  const row rows[] = {{12, 8, 12, 8}, {99, 1000, 12, 8}, {-4, -1, 0, 0}, {3, 2, 3, 2}};
  for (const row& r : rows) {
    game_settings gs = {r.sp_in, r.pal_in, 0, 1, 3, 0, 0};
    clamp_transfer_limits(&gs);
    EXPECT_EQ(gs.max_sp_transfer_sets, r.sp_out);
    EXPECT_EQ(gs.max_pal_transfer_sets, r.pal_out);
    EXPECT_EQ(gs.initial_life, 3);
  }
}

TEST(Records, SpawnTablesCountOnlyRowsWithAType) {
  section_spawn_table t[3] = {};
  t[0].remaining = 77;  // rows all of type 0, counts ignored
  t[0].rows[0][2] = 5;
  t[1].rows[0][0] = 3;
  t[1].rows[0][2] = 4;
  t[1].rows[1][0] = 0;
  t[1].rows[1][2] = 9;
  t[1].rows[23][0] = 12;
  t[1].rows[23][2] = 2;
  t[2].remaining = 5;
  count_spawn_tables(t, 2);
  EXPECT_EQ(t[0].remaining, 0);
  EXPECT_EQ(t[1].remaining, 6);
  EXPECT_EQ(t[2].remaining, 5);     // beyond n: untouched
  count_spawn_tables(nullptr, 20);  // a stage without data
}

TEST(RandAngle, TakesOneDrawAndKeepsItsLowNineBits) {
  // The table's first entries (1540073764, 752331144, 76821731) less whole
  // multiples of 512.
  const struct {
    int32_t index;
    int32_t angle;
  } rows[] = {{0, 292}, {1, 392}, {2, 227}};
  for (const auto& r : rows) {
    rand_index = r.index;
    EXPECT_EQ(rand_angle(), r.angle) << r.index;
    EXPECT_EQ(rand_index, r.index + 1) << "one draw, not " << rand_index - r.index;
  }
  // Every entry lands inside the turn, and the index wraps after the last.
  rand_index = 0;
  for (int k = 0; k < 512; ++k) {
    const int32_t a = rand_angle();
    ASSERT_GE(a, 0);
    ASSERT_LT(a, ANGLE_STEPS);
  }
  EXPECT_EQ(rand_index, 0);
}

}  // namespace
