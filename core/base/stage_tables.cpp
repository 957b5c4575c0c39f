// The stages' section spawn tables, and the lookups of the stage tables by
// stage number.
#include "core/base/stage_tables.h"

namespace {

// Per stage, the two spawn groups of each section on a line: {most alive,
// to come, rows}. Rows are {type, parameter, count}; the to-come value is
// counted at core entry.
section_spawn_table spawn_tables[STAGE_COUNT][SPAWN_TABLES_PER_STAGE] = {
    {
        {6, 0, {{1, 0, 12}}}, {},  // section 1
        {6, 0, {{1, 0, 6}, {2, 0, 6}}}, {},  // section 2
        {8, 0, {{1, 0, 4}, {2, 0, 8}}}, {},  // section 3
        {8, 0, {{2, 0, 12}}}, {},  // section 4
        {1, 0, {{17, 0, 1}}}, {},  // section 5
    },
    {
        {6, 0, {{1, 0, 6}, {2, 0, 4}, {5, 0, 3}}}, {},  // section 1
        {6, 0, {{1, 0, 4}, {2, 0, 6}, {5, 0, 3}}}, {},  // section 2
        {8, 0, {{1, 0, 3}, {2, 0, 7}, {5, 0, 3}}}, {},  // section 3
        {8, 0, {{1, 0, 2}, {2, 0, 5}, {5, 0, 3}, {3, 0, 2}}}, {},  // section 4
        {1, 0, {{18, 0, 1}}}, {},  // section 5
    },
    {
        {1, 0, {{4, 0, 3}, {14, 0, 3}}}, {2, 0, {{3, 0, 4}, {10, 0, 2}, {7, 0, 2}}},  // section 1
        {5, 0, {{10, 0, 3}, {6, 0, 3}, {3, 1, 2}, {7, 0, 4}}}, {},  // section 2
        {1, 0, {{4, 0, 3}, {14, 0, 3}}}, {2, 0, {{3, 0, 3}, {7, 0, 3}, {10, 0, 2}}},  // section 3
        {5, 0, {{5, 0, 2}, {10, 0, 2}, {6, 0, 2}, {7, 0, 4}}}, {},  // section 4
        {5, 0, {{19, 0, 1}}}, {},  // section 5
    },
    {
        {3, 0, {{3, 0, 2}, {6, 0, 2}, {10, 0, 2}, {8, 0, 2}, {9, 0, 0}}}, {2, 0, {{13, 0, 2}}},  // section 1
        {3, 0, {{3, 0, 2}, {6, 0, 2}, {10, 0, 2}, {8, 0, 2}, {9, 0, 0}}}, {2, 0, {{13, 0, 2}}},  // section 2
        {3, 0, {{3, 0, 2}, {6, 0, 2}, {10, 0, 3}, {8, 0, 2}, {9, 0, 0}}}, {2, 0, {{13, 0, 2}}},  // section 3
        {3, 0, {{3, 0, 2}, {6, 0, 2}, {10, 0, 3}, {8, 0, 4}, {9, 0, 0}}}, {2, 0, {{13, 0, 3}}},  // section 4
        {1, 0, {{20, 0, 1}}}, {},  // section 5
    },
    {
        {5, 0, {{10, 0, 0}, {9, 0, 2}, {11, 0, 3}}}, {1, 0, {{14, 0, 1}, {13, 0, 1}}},  // section 1
        {5, 0, {{10, 0, 0}, {9, 0, 2}, {11, 0, 3}}}, {1, 0, {{14, 0, 1}, {13, 0, 1}}},  // section 2
        {5, 0, {{10, 0, 0}, {12, 0, 2}, {8, 0, 2}, {9, 0, 2}, {11, 0, 2}, {14, 0, 2}}}, {},  // section 3
        {5, 0, {{10, 0, 0}, {12, 0, 1}, {8, 0, 2}, {9, 0, 2}, {11, 0, 2}, {14, 0, 2}}}, {},  // section 4
        {5, 0, {{10, 0, 0}, {12, 0, 2}, {13, 0, 1}, {15, 0, 2}}}, {},  // section 5
        {4, 0, {{10, 0, 0}, {12, 0, 2}, {13, 0, 1}}}, {2, 0, {{4, 0, 3}}},  // section 6
        {5, 0, {{10, 0, 0}, {12, 0, 2}, {13, 0, 1}, {11, 0, 3}, {15, 0, 1}}}, {3, 0, {{16, 0, 3}}},  // section 7
        {5, 0, {{10, 0, 0}, {12, 0, 3}, {13, 0, 1}, {11, 0, 3}, {15, 0, 1}}}, {3, 0, {{16, 0, 3}}},  // section 8
        {1, 0, {{21, 0, 1}}}, {},  // section 9
    },
    {
        {5, 0, {{9, 0, 3}, {6, 0, 2}, {14, 0, 0}, {15, 0, 1}}}, {2, 0, {{16, 0, 3}}},  // section 1
        {5, 0, {{9, 0, 3}, {6, 0, 2}, {7, 0, 2}, {14, 0, 1}, {15, 0, 0}}}, {2, 0, {{16, 0, 4}}},  // section 2
        {5, 0, {{9, 0, 2}, {8, 0, 2}, {7, 0, 2}, {14, 0, 0}, {15, 0, 1}}}, {2, 0, {{16, 0, 4}}},  // section 3
        {5, 0, {{9, 0, 2}, {8, 0, 2}, {14, 0, 1}, {15, 0, 0}}}, {2, 0, {{16, 0, 5}}},  // section 4
        {5, 0, {{9, 0, 2}, {8, 0, 2}, {14, 0, 0}, {15, 0, 1}}}, {2, 0, {{16, 0, 5}}},  // section 5
        {5, 0, {{23, 0, 1}}}, {},  // section 6
    },
};

bool valid_stage(int32_t stage) { return stage >= 1 && stage <= STAGE_COUNT; }

}  // namespace

const stage_table_entry* stage_table(int32_t stage) {
  return valid_stage(stage) ? &stage_data::stages[stage - 1] : nullptr;
}

const section_bounds_entry* stage_section_bounds(int32_t stage) {
  return valid_stage(stage) ? stage_data::bounds[stage - 1] : nullptr;
}

const int32_t* stage_section_kinds(int32_t stage) {
  return valid_stage(stage) ? stage_data::kinds[stage - 1] : nullptr;
}

section_spawn_table* stage_spawn_tables(int32_t stage) {
  return valid_stage(stage) ? spawn_tables[stage - 1] : nullptr;
}
