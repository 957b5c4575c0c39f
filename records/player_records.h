// The player, the blade slash, the magic ring and the sub-weapons.
#pragma once
#include <cstdint>

#include "records/object_base.h"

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

struct ring_record {
  int32_t damage;
  object_base base;  // the ring's centre; `alive` holds the ring state
  ring_piece pieces[8];
};
