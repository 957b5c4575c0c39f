#include "core/enemy/enemy.h"

#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/enemy/enemy_types.h"
#include "core/fx/effect.h"
#include "host/corelog.h"

namespace {

// Each attempt takes two of the 512 random values, so after 256 attempts the
// candidates repeat.
constexpr int32_t SPOT_ATTEMPTS = 256;

void random_facing(enemy* e) { e->base.facing = (rand_next() & 1) ? 6 : 4; }

// Map move "A": floors only on stages 1 to 3, floors and blocks from 4 on.
object_map_move_fn map_move_a() {
  return wa_stage()->stage <= 3 ? move_fall_floor : move_fall_floor_block;
}

void take_routines(enemy* e, int32_t routine_type) {
  const enemy_type_callbacks* cb = enemy_type_routines(routine_type);
  if (!cb) return;
  e->base.update = cb->update;
  e->base.draw = cb->draw;
  e->fire = cb->fire;
}

// The set-up of the ordinary types 1 to 16: 0, or -1 when no spot was found.
int32_t setup_ordinary(enemy* e, int32_t type, int32_t level) {
  const bool hard = level == 3;
  const bool easy = level == 0;
  e->base.hit = on_damage_enemy;
  int32_t rc = 0;
  switch (type) {
    case 1:
    case 2:
      rc = spot_place(e, box4{-8, -12, 7, 11});
      e->base.map_move = map_move_a();
      take_routines(e, (type == 1 && hard) ? 2 : type);
      if (type == 1 && !hard) e->fire = nullptr;
      break;
    case 3: {
      rc = place_enemy_random(e, 14, -14, 15);
      random_facing(e);
      e->base.map_move = map_move_a();
      take_routines(e, 3);
      if (hard) {
        const enemy_type_callbacks* t4 = enemy_type_routines(4);
        e->fire = t4 ? t4->fire : nullptr;
      }
      break;
    }
    case 4:
      rc = place_enemy_random(e, 24, -31, 31);
      random_facing(e);
      e->base.map_move = map_move_a();
      take_routines(e, 4);
      break;
    case 5:
      rc = spot_place(e, box4{-13, -13, 12, 12});
      take_routines(e, 5);
      break;
    case 6:
      rc = place_enemy_random(e, 14, -14, 15);
      random_facing(e);
      take_routines(e, 6);
      break;
    case 7:
      rc = place_enemy_random(e, 26, -20, 23);
      random_facing(e);
      e->base.map_move = map_move_a();
      take_routines(e, 7);
      e->work[0] = hard ? 128 : 0;
      break;
    case 8:
      rc = place_enemy_random(e, 14, -14, 15);
      random_facing(e);
      take_routines(e, 8);
      e->work[0] = hard ? 500 : 400;
      break;
    case 9:
      rc = place_enemy_random(e, 26, -20, 23);
      random_facing(e);
      e->base.map_move = move_fall_floor_block;
      take_routines(e, 9);
      e->fire = nullptr;
      if (!easy) e->base.hit = on_damage_enemy_guard_front;
      break;
    case 10:
      rc = place_enemy_random(e, 14, -14, 15);
      random_facing(e);
      e->base.map_move = move_hit_cell;
      take_routines(e, 10);
      break;
    case 11:
      rc = place_enemy_random(e, 14, -14, 15);
      random_facing(e);
      e->base.map_move = move_fall_floor_block;
      take_routines(e, 11);
      e->fire = nullptr;
      if (!easy) e->base.hit = on_damage_enemy_guard_slash;
      break;
    case 12:
      rc = place_enemy_random(e, 14, -14, 15);
      random_facing(e);
      e->base.map_move = move_fall_floor_block;
      take_routines(e, 12);
      break;
    case 13:
    case 15:
      rc = place_enemy_random(e, 22, -22, 22);
      random_facing(e);
      e->base.map_move = move_hit_cell;
      take_routines(e, type);
      break;
    case 14:
      rc = place_enemy_random(e, 22, -22, 22);
      random_facing(e);
      e->base.map_move = move_hit_cell;
      take_routines(e, 14);
      e->fire = type14_fire_routine(hard ? 0 : type14_fire_table[enemy_stage_index()]);
      break;
    case 16:
      rc = place_enemy_random(e, 22, -22, 23);
      random_facing(e);
      e->base.map_move = move_fall_floor_block;
      take_routines(e, 16);
      if (!easy) e->base.hit = on_damage_enemy_guard_most;
      break;
    default:
      break;
  }
  return rc;
}

}  // namespace

void appear_enemy(int32_t slot, int32_t type, int32_t param, int32_t group) {
  object_work* ow = wa_objects();
  if (slot < 0 || slot >= 16) return;
  if (ow->enemy_pool.records[slot].base.alive) return;
  enemy* e = pool_link(ow->enemy_pool, slot);
  e->base.alive = 0;
  if (group >= 0 && group < 2) ow->group_alive[group] += 1;
  e->param = param;
  e->group = group;
  e->type = type;
  if (type < 1 || type > 23) {
    core_log("appear_enemy : 不明な敵種別が指定されました。type = %d\n", type);
    stack_push(e);
    return;
  }
  const int32_t level = enemy_level_index();
  e->hit_points = e->max_hit_points = enemy_hp_table[level][type];
  if (level == 0) {
    e->hit_points >>= 1;
    e->max_hit_points >>= 1;
    if (e->hit_points == 0) e->hit_points = e->max_hit_points = 1;
  }

  if (type <= 16) {
    if (setup_ordinary(e, type, level) != 0) {
      stack_push(e);  // no place for it: the spawn is lost
      return;
    }
    appear_esp_vec(EFFECT_PUFF, e->base.cur.x, e->base.cur.y, 0, 0);
    return;
  }

  const boss_setup_fn setup = boss_setup_table[type - FIRST_BOSS_TYPE];
  if (setup) setup(slot);
}

int32_t find_enemy_spot(const box4& box, enemy_spot* out) {
  const stage_context* sc = wa_stage();
  const box4& area = sc->spawn_area;
  const int32_t w = box.x2 - box.x1 + 1;
  const int32_t xr = (area.x2 - area.x1) - w;
  const int32_t d = (area.y2 - area.y1) - (box.y2 - box.y1);
  const int32_t yr = d - 1 <= 256 ? d - 1 : d - 141;
  if (xr >= 1 && yr >= 1) {
    const int32_t player_px = wa_objects()->player.base.cur.px;
    const int32_t last_col = sc->map_width - 1, last_row = sc->map_height - 1;
    for (int32_t attempt = 0; attempt < SPOT_ATTEMPTS; ++attempt) {
      const int32_t r1 = rand_next();
      const int32_t r2 = rand_next();
      const int32_t x = area.x1 + (r1 % xr) - box.x1;
      const int32_t y = area.y1 + (r2 % yr) - box.y1;
      const int32_t dx = player_px - x;
      if ((dx < 0 ? -dx : dx) < w + 32) continue;
      int32_t c1 = (x + box.x1) >> 3, c2 = (x + box.x2) >> 3;
      int32_t r1c = (y + box.y1) >> 3, r2c = (y + box.y2) >> 3;
      if (c1 < 0) c1 = 0;
      if (r1c < 0) r1c = 0;
      if (c2 > last_col) c2 = last_col;
      if (r2c > last_row) r2c = last_row;
      bool blocked = false;
      for (int32_t row = r1c; row <= r2c && !blocked; ++row)
        for (int32_t col = c1; col <= c2 && !blocked; ++col) blocked = attr_is_solid(enemy_attr_cell(col, row));
      if (blocked) continue;
      if (out) *out = enemy_spot{x, y};
      return 0;
    }
  }
  core_log("[ERROR] find_enemy_spot : 敵の配置場所が見つかりませんでした。\n");
  return -1;
}

int32_t spot_place(enemy* e, const box4& box) {
  e->base.map_box = box;
  e->base.hit_box = box;
  enemy_spot spot{};
  int32_t rc = find_enemy_spot(box, &spot);
  if (rc == 0) {
    e->base.cur.x = spot.x * 256;
    e->base.cur.y = spot.y * 256;
    e->base.cur.px = spot.x;
    e->base.cur.py = spot.y;
  }
  e->base.alive = 1;
  e->base.prev = e->base.cur;
  return rc;
}

int32_t place_enemy_random(enemy* e, int32_t width, int32_t top, int32_t bottom) {
  return spot_place(e, box4{-(width >> 1), top, (width >> 1) - 1, bottom});
}

void enemy_schedule_shot(enemy* e, int32_t dx, int32_t dy) {
  e->shot_ring[e->shot_write & 63] = 60;
  e->shot_write = (e->shot_write + 1) & 63;
  appear_esp_vec(EFFECT_MUZZLE_FLASH, e->base.cur.x + dx, e->base.cur.y + dy, 0, 0);
}

void enemy_shot_countdown(enemy* e) {
  e->shot_read &= 63;
  if (e->base.alive == 0 || !e->fire || e->shot_ring[e->shot_read] <= 0) return;
  for (int32_t k = 0; k < 64; ++k) {
    int32_t& c = e->shot_ring[(e->shot_read + k) & 63];
    if (c == 0) break;
    c -= 1;
  }
  if (e->shot_ring[e->shot_read] == 0) {
    e->shot_read = (e->shot_read + 1) & 63;
    e->fire(e);
    sound_play_se(SE_ENEMY_SHOT);
  }
}
