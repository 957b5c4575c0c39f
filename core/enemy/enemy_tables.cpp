// The per-level enemy tables (hit points, fire masks, drops, scores), the
// table rows by level and stage.
#include "core/enemy/enemy.h"

#include <algorithm>

namespace {

// The digits of `value` as a digits_add_list list, lowest position first.
constexpr digit_list list_of(int32_t value) {
  // Builds v[0] as the count of nonzero digits, then one (position, digit) pair for each nonzero
  // digit; zero digits take no pair. Example: 300 gives {1, 2, 3}, and 1250 gives {3, 1, 5, 2, 2,
  // 3, 1}.
  digit_list l{};
  int32_t n = 0;
  // At most nine positions are read, and a zero or negative value leaves the list empty with a
  // count of 0.
  for (int32_t pos = 0; value > 0 && pos < 9; ++pos, value /= 10) {
    int32_t d = value % 10;
    if (d != 0) {
      l.v[1 + 2 * n] = pos;
      l.v[2 + 2 * n] = d;
      ++n;
    }
  }
  // The count goes in last, once the loop knows how many pairs it wrote.
  l.v[0] = n;
  return l;
}

// A type's six combo levels: base doubled per level.
// clang-format off
#define DOUBLING(b) {list_of(b), list_of(2 * b), list_of(4 * b), list_of(8 * b), list_of(16 * b), list_of(32 * b)}
// Unlike DOUBLING, every combo level scores the same: FLAT(40000) gives 40000 at all six.
#define FLAT(b) {list_of(b), list_of(b), list_of(b), list_of(b), list_of(b), list_of(b)}
// clang-format on

}  // namespace

// clang-format off
const int32_t enemy_hp_table[ENEMY_LEVELS][ENEMY_TYPE_COUNT] = {
    {0, 1250, 2000, 8000, 40000, 2500, 5000, 25000, 5000, 2500, 2500, 2500, 3500, 7000, 7000, 7000, 32000,
     125000, 125000, 250000, 125000, 125000, 999999, 100000},
    {0, 1250, 2000, 8000, 40000, 2500, 5000, 25000, 5000, 2500, 2500, 2500, 3500, 7000, 7000, 7000, 32000,
     150000, 187500, 300000, 187500, 187500, 999999, 100000},
    {0, 1250, 2000, 8000, 40000, 2500, 5000, 25000, 5000, 2500, 2500, 2500, 3500, 7000, 7000, 7000, 32000,
     187500, 250000, 375000, 250000, 250000, 999999, 100000},
    {0, 1250, 2000, 8000, 40000, 2500, 5000, 25000, 15000, 2500, 2500, 2500, 3500, 7000, 7000, 7000, 32000,
     187500, 250000, 375000, 250000, 250000, 999999, 100000},
};

// Each mask is ANDed with a random draw in shot_test, so a smaller mask at a higher level fires
// more often. Type 2 with 0x7F at level 0 passes the zero rule on 1 draw in 128; with 0xF at level
// 3 it passes on 1 in 16.
const int32_t enemy_fire_mask_table[ENEMY_LEVELS][ENEMY_TYPE_COUNT] = {
    {0, 0x1, 0x7F, 0x3F, 0x3F, 0x7F, 0x7F, 0x1F, 0x7F, 0x1, 0x3F, 0x1, 0x3F, 0xFF, 0xFF, 0x7F, 0xFF, 0x1,
     0x1, 0x1, 0x1, 0x1, 0xF423F, 0x1},
    {0, 0x1, 0x3F, 0x1F, 0x1F, 0x3F, 0x3F, 0xF, 0x3F, 0x1, 0x1F, 0x1, 0x1F, 0x7F, 0x7F, 0x3F, 0x7F, 0x1, 0x1,
     0x1, 0x1, 0x1, 0xF423F, 0x1},
    {0, 0x1, 0x3F, 0x1F, 0x1F, 0x3F, 0x3F, 0xF, 0x3F, 0x1, 0x1F, 0x1, 0x1F, 0x7F, 0x7F, 0x3F, 0x7F, 0x1, 0x1,
     0x1, 0x1, 0x1, 0xF423F, 0x1},
    {0, 0x1, 0xF, 0xF, 0xF, 0x1F, 0x1F, 0x7, 0x1F, 0x1, 0xF, 0x1, 0xF, 0x3F, 0x3F, 0x1F, 0x3F, 0x1, 0x1, 0x1,
     0x1, 0x1, 0xF423F, 0x1},
};
// clang-format on

const int32_t enemy_drop_table[ENEMY_TYPE_COUNT] = {0, 3, 3, 3, 3, 3,  3,  3,  3,  3,  3, 3,
                                                    3, 5, 5, 5, 5, 16, 16, 16, 16, 16, 0, 0};

// clang-format off
const digit_list enemy_score_table[ENEMY_TYPE_COUNT][COMBO_LEVELS] = {
    FLAT(0),          DOUBLING(300),    DOUBLING(300),    DOUBLING(300),    DOUBLING(300),
    DOUBLING(300),    DOUBLING(300),    DOUBLING(300),    DOUBLING(300),    DOUBLING(300),
    DOUBLING(300),    DOUBLING(600),    DOUBLING(300),    DOUBLING(500),    DOUBLING(500),
    DOUBLING(500),    DOUBLING(500),    FLAT(40000),      FLAT(40000),      FLAT(40000),
    FLAT(40000),      FLAT(40000),      FLAT(0),          FLAT(40000),
};
// clang-format on

const digit_list kill_point_table[COMBO_LEVELS] = {list_of(100), list_of(300),  list_of(500),
                                                   list_of(700), list_of(1000), list_of(3000)};

const int32_t boss_down_pattern_table[7] = {0, 82, 250, 178, 170, 210, 146};

const int32_t type14_fire_table[7] = {0, 0, 0, 1, 0, 0, 0};

// The clamp keeps every read of a level row inside the tables, whatever game_level holds; a
// negative level reads row 0.
int32_t enemy_level_index() { return std::clamp(wa_settings()->game_level, 0, ENEMY_LEVELS - 1); }

// Clamped to 1 to 6; readers of per-stage tables subtract 1 to get a 0-based index.
int32_t enemy_stage_index() { return std::clamp(wa_stage()->stage, 1, 6); }
