// Enemies (bosses included) and the bullets of enemies and bosses.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/object_base.h"

struct enemy;
typedef void (*enemy_fire_fn)(enemy* e);

enum { ENEMY_SHOT_RING = 64, ENEMY_WORK_WORDS = 5 };

struct enemy {
  int32_t group;  // spawn group 0 or 1; negative: none
  int32_t type;   // 1 to 23
  int32_t param;
  int32_t hit_points;
  int32_t max_hit_points;
  int32_t damaged;
  object_base base;
  int32_t shot_ring[ENEMY_SHOT_RING];  // countdowns of delayed shots
  int32_t shot_read;
  int32_t shot_write;
  enemy_fire_fn fire;
  int32_t work[ENEMY_WORK_WORDS];
  enemy* prev;
  enemy* next;
};

static_assert(offsetof(enemy, shot_read) == offsetof(enemy, shot_ring) + ENEMY_SHOT_RING * 4,
              "the shot ring holds 64 countdowns");
static_assert(sizeof(void*) != 8 || sizeof(object_base) == 184, "object_base layout");
static_assert(sizeof(void*) != 8 || sizeof(enemy) == 520, "enemy carries all of its named fields");

// enemy_bullet::kind of the debris, the hopping creature that never hurts;
// the bomb spares it. (The other kinds are the enemy layer's.)
enum { BULLET_DEBRIS = 15 };

struct enemy_bullet {
  int32_t kind;  // 0 to 10 and 15 enemy kinds, 11 to 14 boss kinds
  object_base base;
  enemy_bullet* prev;
  enemy_bullet* next;
};
static_assert(sizeof(void*) != 8 || sizeof(enemy_bullet) == 208, "enemy_bullet layout");
