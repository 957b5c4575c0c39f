// The enemy types by name, as the stage tables spawn them and the enemy and
// boss layers set them up: the ordinary types, the six stage bosses and the
// satellites of stage 5's boss.
#pragma once
#include <cstdint>

// enemy::type: the first number of a spawn table's row and the column of
// the per-level enemy tables.
// clang-format off
enum enemy_type : int32_t {
  ENEMY_NONE = 0,              // an empty spawn-table row
  ENEMY_HOPPER = 1,            // hops, now and then walks; never shoots
  ENEMY_SHOOTING_HOPPER = 2,   // the hopper that fires a fan of three
  ENEMY_WALKER = 3,            // walks slowly, lobs three light shots
  ENEMY_TALL_WALKER = 4,       // turns to the player and hops, lobs three heavy shots
  ENEMY_PATROLLER = 5,         // flies across the section, bobbing
  ENEMY_DRIFTER = 6,           // flies sideways, bouncing off the top and bottom
  ENEMY_CHASER = 7,            // runs at the player, jumping up or dropping down to it
  ENEMY_STALKER = 8,           // flies at the player, creeping while it looks
  ENEMY_CHARGER = 9,           // walks, stands level with the player, dashes
  ENEMY_CROSS_FLYER = 10,      // flies in four directions, pausing between
  ENEMY_FOLLOWER = 11,         // hops after the player when near
  ENEMY_JUMPER = 12,           // jumps high and drops through floors
  ENEMY_CIRCLER = 13,          // circles in place
  ENEMY_BOBBER = 14,           // patrols and bobs
  ENEMY_HOVERER = 15,          // bobs in place
  ENEMY_TURRET = 16,           // stands and fires in bursts
  ENEMY_BOSS1 = 17,            // the bosses of stages 1 to 5
  ENEMY_BOSS2 = 18,
  ENEMY_BOSS3 = 19,
  ENEMY_BOSS4 = 20,
  ENEMY_BOSS5 = 21,
  ENEMY_SATELLITE = 22,        // launched by ENEMY_BOSS5
  ENEMY_BOSS6 = 23,
  ENEMY_TYPE_COUNT = 24        // the tables by type hold 0 to 23
};
// clang-format on

// The types the boss layer sets up and runs: the six bosses and the
// satellites. Every other type from ENEMY_HOPPER on is ordinary (the enemy
// layer's set-up table and routines), wherever its number lies.
constexpr bool is_boss(int32_t type) {
  switch (type) {
    case ENEMY_BOSS1:
    case ENEMY_BOSS2:
    case ENEMY_BOSS3:
    case ENEMY_BOSS4:
    case ENEMY_BOSS5:
    case ENEMY_SATELLITE:
    case ENEMY_BOSS6: return true;
    default: return false;
  }
}
