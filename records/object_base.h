// The block that every game object embeds, its motion, and the fixed pools
// and collision grids the objects live in.
#pragma once
#include <cstdint>

struct motion {
  int32_t ax, ay;  // 8.8
  int32_t vx, vy;  // 8.8
  int32_t x, y;    // 8.8
  int32_t px, py;  // whole pixels
};
static_assert(sizeof(motion) == 32, "motion is eight words");

struct box4 {
  int32_t x1, y1, x2, y2;
};

struct map_hit_result {
  int32_t ceiling;
  int32_t floor;
  int32_t wall_left;
  int32_t wall_right;
  int32_t water;
};

// object_base::facing.
enum { FACING_LEFT = 4, FACING_RIGHT = 6 };

struct object_base;
typedef int32_t (*object_update_fn)(void* self);
typedef void (*object_draw_fn)(void* self);
typedef void (*object_map_move_fn)(object_base* obj, int32_t flag, map_hit_result* res);
// (kind, victim record, attacker's object_base or none, damage)
typedef void (*object_hit_fn)(int32_t kind, void* self, void* other, int32_t damage);

struct object_base {
  int32_t slot;
  int32_t frames;
  motion cur;   // current motion
  motion prev;  // motion of the previous frame
  box4 map_box;
  box4 hit_box;
  int32_t offscreen;
  int32_t alive;
  int32_t facing;  // 4 left, 6 right
  int32_t anim;
  map_hit_result map_hit;
  int32_t work[2];  // the object's own kind: deflect or bullet cooldown, then a second word
  object_update_fn update;
  object_draw_fn draw;
  object_map_move_fn map_move;
  object_hit_fn hit;
};

// A fixed pool of one kind of record (each with `base`, `prev`, `next`): a
// stack of free slots and a doubly linked active list, newest first.
// `in_use` marks the slots handed out, so a second release is refused.
template <typename T, int N>
struct object_pool {
  T records[N];
  int32_t free_stack[N];
  int32_t top;  // -1 when no slot is free
  T* head;      // newest active record
  uint8_t in_use[N];
  enum { capacity = N };
};

template <int CAP>
struct hit_grid {
  uint8_t cells[4][4][CAP];
  uint8_t counts[4][4];
  uint8_t hit_flags[CAP];
};
