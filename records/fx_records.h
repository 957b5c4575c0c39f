// Explosions, effects and items.
#pragma once
#include <cstdint>

#include "records/object_base.h"

struct explosion {
  object_base base;
  explosion* prev;
  explosion* next;
};

struct effect {
  int32_t kind;  // 0 to 12
  object_base base;
  int32_t param;
  effect* prev;
  effect* next;
};

struct item {
  int32_t kind;  // 0 coin, 1 big coin
  object_base base;
  int32_t level;  // combo level at the drop, 99 for a big coin
  int32_t lifetime;
  item* prev;
  item* next;
};

static_assert(sizeof(void*) != 8 || sizeof(explosion) == 200, "explosion layout");
static_assert(sizeof(void*) != 8 || sizeof(effect) == 216, "effect layout");
static_assert(sizeof(void*) != 8 || sizeof(item) == 216, "item layout");
