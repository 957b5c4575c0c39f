// The player, the blade slash, the magic ring and the sub-weapons.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/object_base.h"

// Player states, kept in base.alive.
enum {
  JIKI_IDLE = 0,
  JIKI_NORMAL = 1,
  JIKI_CHARGE = 3,
  JIKI_MAGIC = 4,
  JIKI_DASH = 6,
  JIKI_DAMAGED = 7,
  JIKI_DOWN = 8
};

// The two own-kind words of the attackers' object_base.
enum { WORK_DEFLECT_COOLDOWN = 0, WORK_HITSTOP_READY = 1 };

struct player_record {
  object_base base;  // first member: `alive` holds the player state
  motion trail[8];   // last dash positions (x, y used), the XVI afterimages
  int32_t invincible;
  int32_t no_blink;
  int32_t on_door;
};

struct blade_record {
  int32_t damage;
  object_base base;
};

struct subweapon {
  int32_t kind;      // 1 and 2 waves, 3 bomb
  int32_t hit_kind;  // 0 waves, 2 bomb
  int32_t damage;
  object_base base;
  subweapon* prev;
  subweapon* next;
};

struct ring_piece {
  int32_t speed;   // angle step per frame, 512ths of a turn
  int32_t radius;  // row of circle_table
  int32_t angle;
  int32_t x, y, px, py;
  int32_t index;
  int32_t frames;
  motion trail;  // drawn position
  int32_t active;
  object_update_fn update;
  object_draw_fn draw;
};

// Ring states, kept in base.alive.
enum { RING_IDLE = 0, RING_ORBIT = 1, RING_CHARGE = 3, RING_RELEASED = 4, RING_RETURN = 5 };

struct ring_record {
  int32_t damage;
  object_base base;  // the ring's centre; `alive` holds the ring state
  ring_piece pieces[8];
};

// Layout checks: each record is its fields in order, padded only to the
// alignment of its pointers.
namespace player_records_layout {
constexpr size_t round_up(size_t n, size_t a) { return (n + a - 1) / a * a; }
}  // namespace player_records_layout

static_assert(offsetof(player_record, base) == 0, "the player's object_base comes first");
static_assert(offsetof(player_record, trail) == sizeof(object_base), "player trail follows base");
static_assert(sizeof(player_record) == player_records_layout::round_up(sizeof(object_base) + 8 * sizeof(motion) + 3 * 4,
                                                                       alignof(player_record)),
              "player_record size");
static_assert(sizeof(blade_record) ==
                  player_records_layout::round_up(alignof(object_base) + sizeof(object_base), alignof(blade_record)),
              "blade_record size");
static_assert(sizeof(ring_piece) == 9 * 4 + sizeof(motion) + 4 + 2 * sizeof(void*), "ring_piece size");
static_assert(sizeof(ring_record) == alignof(object_base) + sizeof(object_base) + 8 * sizeof(ring_piece),
              "ring_record size");
static_assert(sizeof(subweapon) == player_records_layout::round_up(3 * 4, alignof(object_base)) + sizeof(object_base) +
                                       2 * sizeof(void*),
              "subweapon size");
