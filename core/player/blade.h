// The blade slash, its waves and the bomb.
#pragma once
#include <cstdint>

#include "records/records.h"

// blade_record::base.alive while the slash runs.
enum { BLADE_ACTIVE = 2 };

// Sub-weapon kinds (subweapon::kind): the two waves of the slash, and the
// bomb.
enum { SUBWEAPON_WAVE = 1, SUBWEAPON_WAVE_STRONG = 2, SUBWEAPON_BOMB = 3 };

// Once-per-run numbers of the core log: the sprite table full for the slash
// (and the ring's pieces), and an unknown sub-weapon kind.
enum { LOG_ONCE_BLADE_SPRITES = 6, LOG_ONCE_SUBWEAPON_KIND = 3 };
// The line of a slash or ring sprite refused by a full table, once per run.
void log_blade_sprites_full();

// Starts a slash at the player (a_edge with the blade idle).
void start_blade();
// The slash's three patterns of its frame count `frames` from bank 0 into
// sprite_base + PAT_BLADE (the slash, and the shop restoring them).
void blade_pattern_transfer(int32_t frames);
void draw_blade(void* self);
// Positions and speeds 8.8.
void appear_subeweapon(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
int32_t wave_update(void* self);
void wave_draw(void* self);
int32_t bomb_update(void* self);
