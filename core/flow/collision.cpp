// The collision passes of a frame: the player's attacks over the enemy and
// bullet grids, the enemies and bullets against the player, the items.
#include "core/flow/collision.h"

#include <algorithm>
#include <cstring>

#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"

namespace {

const int32_t dash_damage[6] = {350, 400, 450, 500, 550, 600};
// The ring's hit box reaches 30 pixels while it charges, 60 once released;
// charging, it deals 30. The dash deals 5 to a bullet.
enum { RING_CHARGE_REACH = 30, RING_RELEASED_REACH = 60, RING_CHARGE_DAMAGE = 30, DASH_BULLET_DAMAGE = 5 };

// One pass of an attacker over a grid: `on_hit` is called for each
// overlapping live victim, at most once each, and returns false to stop the
// pass. Returns the number of hits.
template <typename T, int N, int CAP, typename F>
int32_t grid_pass(hit_grid<CAP>& grid, object_pool<T, N>& pool, object_base* attacker, F on_hit) {
  static_assert(CAP >= N, "a grid cell holds every slot of its pool");
  grid_range r;
  if (grid_cell_range(attacker, &r) != 0) return 0;
  std::memset(grid.hit_flags, 0, sizeof grid.hit_flags);
  int32_t hits = 0;
  for (int32_t row = r.cy1; row <= r.cy2; ++row)
    for (int32_t col = r.cx1; col <= r.cx2; ++col) {
      int32_t n = grid.counts[row][col];
      if (n > CAP) n = CAP;
      for (int32_t i = 0; i < n; ++i) {
        int32_t slot = grid.cells[row][col][i];
        if (slot >= N || grid.hit_flags[slot]) continue;
        T* victim = &pool.records[slot];
        if (victim->base.alive == 0) continue;
        if (!hit_test_rect(&victim->base, attacker)) continue;
        hits += 1;
        grid.hit_flags[slot] = 1;
        if (!on_hit(victim)) return hits;
      }
    }
  return hits;
}

// An attack: the victim's own hit callback.
template <typename T, int N, int CAP>
int32_t attack(hit_grid<CAP>& grid, object_pool<T, N>& pool, object_base* attacker, int32_t kind, int32_t damage) {
  return grid_pass(grid, pool, attacker, [&](T* victim) {
    if (victim->base.hit) victim->base.hit(kind, victim, attacker, damage);
    return true;
  });
}

// The player's body is the victim.
void player_hit(int32_t kind, object_base* other) {
  player_record& p = wa_objects()->player;
  if (p.base.hit) p.base.hit(kind, &p, other, 1);
}

void hitstop(object_base* attacker) {
  if (attacker->work[WORK_HITSTOP_READY] == 0) return;
  wa_objects()->hitstop_flag = 1;
  attacker->work[WORK_HITSTOP_READY] = 0;
  sound_play_se(SE_DASH_HIT);
}

bool on_screen(const object_base* obj) {
  grid_range r;
  return grid_cell_range(obj, &r) == 0;
}

void ring_pass() {
  object_work* ow = wa_objects();
  ring_record& ring = ow->ring;
  int32_t state = ring.base.alive;
  if (state != RING_CHARGE && state != RING_RELEASED && state != RING_RETURN) return;
  int32_t half = state == RING_CHARGE ? RING_CHARGE_REACH : RING_RELEASED_REACH;
  ring.base.hit_box = box4{-half, -half, half, half};
  int32_t kind = state == RING_CHARGE ? HIT_RING_CHARGE : HIT_RING_RELEASED;
  int32_t damage = state == RING_CHARGE ? RING_CHARGE_DAMAGE : ring.damage;
  if (!on_screen(&ring.base)) return;
  if (attack(ow->enemy_grid, ow->enemy_pool, &ring.base, kind, damage) > 0 && state != RING_CHARGE) hitstop(&ring.base);
  attack(ow->bullet_grid, ow->bullet_pool, &ring.base, kind, damage);
}

void dash_pass() {
  object_work* ow = wa_objects();
  player_record& p = ow->player;
  if (p.base.alive != JIKI_DASH || !on_screen(&p.base)) return;
  const int32_t lv = std::clamp<int32_t>(wa_score()->lv_blade, 0, POWER_LEVEL_MAX);
  if (attack(ow->enemy_grid, ow->enemy_pool, &p.base, HIT_DASH, dash_damage[lv]) > 0) hitstop(&p.base);
  attack(ow->bullet_grid, ow->bullet_pool, &p.base, HIT_DASH, DASH_BULLET_DAMAGE);
}

bool player_vulnerable() {
  const player_record& p = wa_objects()->player;
  return p.base.alive == JIKI_NORMAL && p.invincible <= 0;
}

}  // namespace

void check_collisions() {
  object_work* ow = wa_objects();

  if (ow->blade.base.alive != 0) attack(ow->enemy_grid, ow->enemy_pool, &ow->blade.base, HIT_BLADE, ow->blade.damage);

  for_each_active(ow->subweapon_pool, [ow](subweapon* sw) {
    if (sw->base.alive != 0) attack(ow->enemy_grid, ow->enemy_pool, &sw->base, sw->hit_kind, sw->damage);
  });

  ring_pass();
  dash_pass();

  player_record& p = ow->player;
  if (player_vulnerable())
    grid_pass(ow->enemy_grid, ow->enemy_pool, &p.base, [&](enemy* e) {
      player_hit(HIT_ENEMY_BODY, &e->base);
      return p.base.alive != JIKI_DAMAGED;
    });
  if (player_vulnerable())
    grid_pass(ow->bullet_grid, ow->bullet_pool, &p.base, [&](enemy_bullet* b) {
      player_hit(HIT_ENEMY_BULLET, &b->base);
      stack_push(b);
      return p.base.alive != JIKI_DAMAGED;
    });

  check_item_pickup();
}

void check_item_pickup() {
  object_work* ow = wa_objects();
  attack(ow->item_grid, ow->item_pool, &ow->player.base, HIT_ITEM, 1);
}
