// The fixed stage data: sprite bases, starts, section areas, section kinds
// and the section spawn tables; the map sizes, which the host reads too,
// come from records/stage_maps.h.
//
// The geometry is plain constant data in this header, so the demo data
// generator reads the same values without linking the core.
#pragma once
#include <cstdint>

#include "records/records.h"
#include "records/stage_maps.h"

enum { SECTIONS_PER_STAGE = 10 };
// Section kinds: the keypad direction of the next section, the boss
// section (a stage's last), or none (no such section).
enum {
  SECTION_NEXT_LEFT = DIR_LEFT,
  SECTION_NEXT_RIGHT = DIR_RIGHT,
  SECTION_NEXT_UP = DIR_UP,
  SECTION_KIND_BOSS = 5,
  SECTION_KIND_NONE = 0
};

struct stage_table_entry {
  map_size map;
  int32_t sprite_base, alt_sprite_base;
  int32_t camera_x, camera_y;  // pixels
  int32_t player_x, player_y;  // pixels
  int32_t player_facing;       // FACING_LEFT or FACING_RIGHT
};

// Twelve integers per section: camera area, clear area, placement area.
struct section_bounds_entry {
  box4 camera;
  box4 clear;
  box4 placement;
};

namespace stage_data {

inline constexpr stage_table_entry stages[STAGE_COUNT] = {
    {stage_map_sizes[0], 64, 144, 0, 0, 50, 450, FACING_RIGHT},
    {stage_map_sizes[1], 64, 144, 0, 0, 128, 680, FACING_RIGHT},
    {stage_map_sizes[2], 64, 144, 4864, 512, 5040, 512, FACING_RIGHT},
    {stage_map_sizes[3], 48, 128, 0, 3584, 128, 3660, FACING_LEFT},
    {stage_map_sizes[4], 64, 144, 0, 2048, 80, 2245, FACING_RIGHT},
    {stage_map_sizes[5], 64, 144, 0, 256, 128, 430, FACING_RIGHT},
};

// The sections after the boss section are SECTION_KIND_NONE.
inline constexpr int32_t kinds[STAGE_COUNT][SECTIONS_PER_STAGE] = {
    {SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_KIND_BOSS},
    {SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_KIND_BOSS},
    {SECTION_NEXT_LEFT, SECTION_NEXT_LEFT, SECTION_NEXT_LEFT, SECTION_NEXT_LEFT, SECTION_KIND_BOSS},
    {SECTION_NEXT_UP, SECTION_NEXT_UP, SECTION_NEXT_UP, SECTION_NEXT_UP, SECTION_KIND_BOSS},
    {SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_UP, SECTION_NEXT_LEFT, SECTION_NEXT_LEFT, SECTION_NEXT_UP,
     SECTION_NEXT_UP, SECTION_NEXT_RIGHT, SECTION_KIND_BOSS},
    {SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT, SECTION_NEXT_RIGHT,
     SECTION_KIND_BOSS},
};

inline constexpr section_bounds_entry bounds[STAGE_COUNT][SECTIONS_PER_STAGE] = {
    {
        {{0, 0, 1023, 511}, {0, 0, 2047, 511}, {0, 0, 1023, 511}},
        {{1024, 0, 2047, 511}, {1024, 0, 3071, 511}, {1024, 0, 2047, 511}},
        {{2048, 0, 3071, 511}, {2048, 0, 4095, 511}, {2048, 0, 3071, 511}},
        {{3072, 0, 4095, 511}, {3072, 0, 5119, 511}, {3072, 0, 4095, 511}},
        {{4096, 0, 5119, 511}, {4096, 0, 5119, 511}, {4096, 0, 5119, 511}},
    },
    {
        {{0, 0, 1023, 767}, {0, 0, 2047, 767}, {0, 0, 1023, 767}},
        {{1024, 0, 2047, 767}, {1024, 0, 3071, 767}, {1024, 0, 2047, 767}},
        {{2048, 0, 3071, 767}, {2048, 0, 4095, 767}, {2048, 0, 3071, 767}},
        {{3072, 0, 4095, 767}, {3072, 0, 5119, 767}, {3072, 0, 4095, 767}},
        {{4096, 0, 5119, 767}, {4096, 0, 5119, 767}, {4096, 0, 5119, 767}},
    },
    {
        {{4272, 0, 5119, 767}, {3072, 0, 5119, 767}, {4272, 485, 5119, 700}},
        {{3248, 0, 4095, 544}, {2048, 0, 4095, 767}, {3248, 128, 4095, 450}},
        {{2224, 0, 3071, 767}, {1024, 0, 3071, 767}, {2224, 485, 3071, 700}},
        {{1200, 0, 2047, 544}, {0, 0, 2047, 767}, {1200, 128, 2047, 450}},
        {{176, 0, 1023, 767}, {0, 0, 1023, 767}, {176, 485, 1023, 700}},
    },
    {
        {{8, 3072, 503, 3831}, {8, 2304, 503, 3831}, {8, 3072, 503, 3831}},
        {{8, 2304, 503, 3071}, {8, 1536, 503, 3071}, {8, 2304, 503, 3071}},
        {{8, 1536, 503, 2303}, {8, 768, 503, 2303}, {8, 1536, 503, 2303}},
        {{8, 768, 503, 1535}, {8, 0, 503, 1535}, {8, 768, 503, 1535}},
        {{8, 8, 503, 767}, {8, 8, 503, 767}, {4, 8, 503, 767}},
    },
    {
        {{0, 1856, 767, 2303}, {0, 1856, 1535, 2303}, {0, 1920, 767, 2303}},
        {{768, 1792, 1535, 2303}, {768, 1792, 2047, 2303}, {768, 1792, 1535, 2303}},
        {{1536, 1280, 2047, 2303}, {1536, 1024, 2047, 2303}, {1536, 1280, 2047, 2303}},
        {{1024, 1024, 2047, 1279}, {512, 1024, 2047, 1791}, {1024, 1024, 2047, 1279}},
        {{512, 1024, 1024, 1791}, {0, 1024, 1024, 1791}, {512, 1024, 1024, 1791}},
        {{0, 1024, 511, 1791}, {0, 256, 511, 1791}, {0, 1024, 511, 1791}},
        {{0, 256, 511, 1023}, {0, 0, 511, 1023}, {0, 256, 511, 1023}},
        {{0, 0, 1023, 255}, {0, 0, 2047, 1023}, {0, 0, 1023, 255}},
        {{1024, 0, 2047, 1023}, {1024, 0, 2047, 1023}, {1024, 0, 2047, 1023}},
    },
    {
        {{0, 0, 1023, 511}, {0, 0, 2047, 511}, {0, 0, 1023, 511}},
        {{1024, 0, 2047, 511}, {1024, 0, 3071, 511}, {1024, 0, 2047, 511}},
        {{2048, 0, 3071, 511}, {2048, 0, 4095, 511}, {2048, 0, 3071, 511}},
        {{3072, 0, 4095, 511}, {3072, 0, 5119, 511}, {3072, 0, 4095, 511}},
        {{4096, 0, 5119, 511}, {4096, 0, 6143, 511}, {4096, 0, 5119, 511}},
        {{5120, 0, 6143, 511}, {5120, 0, 6143, 511}, {5120, 0, 6143, 511}},
    },
};

// The number of sections that exist: up to and including the boss section.
constexpr int32_t section_count(int32_t stage_index) {
  int32_t n = 0;
  while (n < SECTIONS_PER_STAGE && kinds[stage_index][n] != SECTION_KIND_NONE) ++n;
  return n;
}

}  // namespace stage_data

// The tables of stage 1 to 6, or none for any other number.
const stage_table_entry* stage_table(int32_t stage);
// Ten entries per stage (sections 1 to 10 at 0 to 9), or none.
const section_bounds_entry* stage_section_bounds(int32_t stage);
// Ten section kinds per stage (SECTION_NEXT_*, SECTION_KIND_BOSS,
// SECTION_KIND_NONE), or none.
const int32_t* stage_section_kinds(int32_t stage);
// The stage's 20 spawn tables (section s, group g at 2 (s - 1) + g), or none.
section_spawn_table* stage_spawn_tables(int32_t stage);
