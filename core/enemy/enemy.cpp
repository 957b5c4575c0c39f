// The enemy framework: the set-up table of the ordinary types and the
// lookup of their routines, appear_enemy, the spot search and placement, and
// the delayed shots.
#include "core/enemy/enemy.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "core/base/map_collision.h"
#include "core/base/motion.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/enemy/enemy_types.h"
#include "core/fx/effect.h"
#include "host/corelog.h"
#include "records/units.h"

namespace {

// The speeds in the first work word, 8.8 a frame: the chaser's more on
// HARD, and the stalker's flight.
enum : int32_t {
  CHASE_HARD = PIXEL / 2,
  STALK = 25 * PIXEL / 16,
  STALK_HARD = 125 * PIXEL / 64,
};

// Each attempt takes two of the 512 random values, so after 256 attempts the
// candidates repeat.
constexpr int32_t SPOT_ATTEMPTS = 256;
// A spot lies at least the box width and this many pixels from the player.
constexpr int32_t SPOT_PLAYER_GAP = 32;
// In an area with more than a view of height to spare, spots stay this many
// pixels further from its bottom.
constexpr int32_t SPOT_TALL_AREA_CUT = 140;

constexpr int32_t SHOT_RING_MASK = ENEMY_SHOT_RING - 1;

// The start facing: 0, or one random draw after the placement.
enum setup_facing { FACING_ZERO, FACING_RANDOM };
// Map move "A": floors only on stages 1 to 3, floors and blocks from 4 on.
enum setup_map_move { MOVE_NONE, MOVE_A, MOVE_FLOOR_BLOCK, MOVE_HIT_CELL };
// A fire routine: none, the row's type's own, or the type whose routine it
// is by its name; FIRE_BY_STAGE is ENEMY_BOBBER's, chosen by stage.
enum { FIRE_NONE = ENEMY_NONE, FIRE_OWN = -1, FIRE_BY_STAGE = -2 };

// The set-up of one type, a row of the set-up table.
struct enemy_setup {
  enemy_type type;
  box4 box;  // map box and hit box for the spot search
  setup_facing facing;
  setup_map_move map_move;
  int32_t fire, hard_fire;
  object_hit_fn hit_above_easy;  // on EASY every type takes on_damage_enemy
  int32_t work0, hard_work0;     // the first work word
};

// The boxes of the placement column: spot (x1, y1, x2, y2) as given, and
// place (width, top, bottom) centred.
constexpr box4 spot(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return box4{x1, y1, x2, y2}; }
constexpr box4 place(int32_t width, int32_t top, int32_t bottom) {
  return box4{-(width >> 1), top, (width >> 1) - 1, bottom};
}

constexpr object_hit_fn HIT = on_damage_enemy;
constexpr object_hit_fn GUARD_FRONT = on_damage_enemy_guard_front;
constexpr object_hit_fn GUARD_SLASH = on_damage_enemy_guard_slash;
constexpr object_hit_fn GUARD_MOST = on_damage_enemy_guard_most;

// The set-up of each ordinary type; ENEMY_HOPPER on HARD is set up as
// ENEMY_SHOOTING_HOPPER (its `type` stays). The bosses are set up by the
// boss layer (boss_setup_table).
// clang-format off
const enemy_setup setup_table[] = {
    // type                 placement               facing         map move          fire           on HARD            hit above EASY  work[0] on HARD
    {ENEMY_HOPPER,          spot(-8, -12, 7, 11),   FACING_ZERO,   MOVE_A,           FIRE_NONE,     FIRE_NONE,         HIT,            0,     0},
    {ENEMY_SHOOTING_HOPPER, spot(-8, -12, 7, 11),   FACING_ZERO,   MOVE_A,           FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_WALKER,          place(14, -14, 15),     FACING_RANDOM, MOVE_A,           FIRE_OWN,      ENEMY_TALL_WALKER, HIT,            0,     0},
    {ENEMY_TALL_WALKER,     place(24, -31, 31),     FACING_RANDOM, MOVE_A,           FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_PATROLLER,       spot(-13, -13, 12, 12), FACING_ZERO,   MOVE_NONE,        FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_DRIFTER,         place(14, -14, 15),     FACING_RANDOM, MOVE_NONE,        FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_CHASER,          place(26, -20, 23),     FACING_RANDOM, MOVE_A,           FIRE_OWN,      FIRE_OWN,          HIT,            0,     CHASE_HARD},
    {ENEMY_STALKER,         place(14, -14, 15),     FACING_RANDOM, MOVE_NONE,        FIRE_OWN,      FIRE_OWN,          HIT,            STALK, STALK_HARD},
    {ENEMY_CHARGER,         place(26, -20, 23),     FACING_RANDOM, MOVE_FLOOR_BLOCK, FIRE_NONE,     FIRE_NONE,         GUARD_FRONT,    0,     0},
    {ENEMY_CROSS_FLYER,     place(14, -14, 15),     FACING_RANDOM, MOVE_HIT_CELL,    FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_FOLLOWER,        place(14, -14, 15),     FACING_RANDOM, MOVE_FLOOR_BLOCK, FIRE_NONE,     FIRE_NONE,         GUARD_SLASH,    0,     0},
    {ENEMY_JUMPER,          place(14, -14, 15),     FACING_RANDOM, MOVE_FLOOR_BLOCK, FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_CIRCLER,         place(22, -22, 22),     FACING_RANDOM, MOVE_HIT_CELL,    FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_BOBBER,          place(22, -22, 22),     FACING_RANDOM, MOVE_HIT_CELL,    FIRE_BY_STAGE, FIRE_OWN,          HIT,            0,     0},
    {ENEMY_HOVERER,         place(22, -22, 22),     FACING_RANDOM, MOVE_HIT_CELL,    FIRE_OWN,      FIRE_OWN,          HIT,            0,     0},
    {ENEMY_TURRET,          place(22, -22, 23),     FACING_RANDOM, MOVE_FLOOR_BLOCK, FIRE_OWN,      FIRE_OWN,          GUARD_MOST,     0,     0},
};
// clang-format on

const enemy_setup* setup_of(int32_t type) {
  for (const enemy_setup& row : setup_table)
    if (row.type == type) return &row;
  return nullptr;
}

object_map_move_fn map_move_of(setup_map_move move) {
  switch (move) {
    case MOVE_A: return wa_stage()->stage <= 3 ? move_fall_floor : move_fall_floor_block;
    case MOVE_FLOOR_BLOCK: return move_fall_floor_block;
    case MOVE_HIT_CELL: return move_hit_cell;
    default: return nullptr;
  }
}

// The fire routine of a fire column's value in the row of `type`.
enemy_fire_fn fire_of(int32_t fire, int32_t type) {
  if (fire == FIRE_BY_STAGE) return type14_fire_routine(type14_fire_table[enemy_stage_index()]);
  const enemy_type_callbacks* cb = enemy_type_routines(fire == FIRE_OWN ? type : fire);
  return cb ? cb->fire : nullptr;
}

// The set-up of the ordinary types: 0, or -1 when no spot was found.
int32_t setup_ordinary(enemy* e, int32_t type, int32_t level) {
  const bool hard = level == GAME_LEVEL_HARD;
  const int32_t as_type = (type == ENEMY_HOPPER && hard) ? ENEMY_SHOOTING_HOPPER : type;
  const enemy_setup* row = setup_of(as_type);
  const enemy_type_callbacks* cb = enemy_type_routines(as_type);
  if (!row || !cb) return -1;
  const int32_t rc = spot_place(e, row->box);
  if (row->facing == FACING_RANDOM) e->base.facing = (rand_next() & 1) ? FACING_RIGHT : FACING_LEFT;
  e->base.map_move = map_move_of(row->map_move);
  e->base.update = cb->update;
  e->base.draw = cb->draw;
  e->fire = fire_of(hard ? row->hard_fire : row->fire, as_type);
  e->base.hit = level == GAME_LEVEL_EASY ? on_damage_enemy : row->hit_above_easy;
  e->work[0] = hard ? row->hard_work0 : row->work0;
  return rc;
}

}  // namespace

const enemy_type_callbacks* enemy_type_routines(int32_t type) {
  if (type == ENEMY_NONE || is_boss(type)) return nullptr;
  for (const enemy_type_group* g : {&enemy_types_group1, &enemy_types_group2})
    for (std::size_t i = 0; i < g->count; ++i)
      if (g->rows[i].type == type) return &g->rows[i].routines;
  return nullptr;
}

void appear_enemy(int32_t slot, int32_t type, int32_t param, int32_t group) {
  object_work* ow = wa_objects();
  if (slot < 0 || slot >= ow->enemy_pool.capacity) return;
  if (ow->enemy_pool.records[slot].base.alive) return;
  enemy* e = pool_link(ow->enemy_pool, slot);
  e->base.alive = 0;
  if (group >= 0 && group < 2) ow->group_alive[group] += 1;
  e->param = param;
  e->group = group;
  e->type = type;
  if (type <= ENEMY_NONE || type >= ENEMY_TYPE_COUNT) {
    core_log("appear_enemy : 不明な敵種別が指定されました。type = %d\n", type);
    stack_push(e);
    return;
  }
  const int32_t level = enemy_level_index();
  e->hit_points = e->max_hit_points = enemy_hp_table[level][type];
  if (level == GAME_LEVEL_EASY) {
    e->hit_points >>= 1;
    e->max_hit_points >>= 1;
    if (e->hit_points == 0) e->hit_points = e->max_hit_points = 1;
  }

  if (is_boss(type)) {
    const boss_setup_fn setup = boss_setup_table.of_type[type];
    if (setup) setup(slot);
    return;
  }
  if (setup_ordinary(e, type, level) != 0) {
    stack_push(e);  // no place for it: the spawn is lost
    return;
  }
  appear_esp_vec(EFFECT_PUFF, e->base.cur.x, e->base.cur.y, 0, 0);
}

int32_t find_enemy_spot(const box4& box, enemy_spot* out) {
  const stage_context* sc = wa_stage();
  const box4& area = sc->spawn_area;
  const int32_t w = box.x2 - box.x1 + 1;
  const int32_t xr = (area.x2 - area.x1) - w;
  const int32_t d = (area.y2 - area.y1) - (box.y2 - box.y1);
  const int32_t yr = d - 1 <= VIEW_PX ? d - 1 : d - 1 - SPOT_TALL_AREA_CUT;
  if (xr >= 1 && yr >= 1) {
    const int32_t player_px = wa_objects()->player.base.cur.px;
    const int32_t map_last_col = sc->map_width - 1, map_last_row = sc->map_height - 1;
    for (int32_t attempt = 0; attempt < SPOT_ATTEMPTS; ++attempt) {
      const int32_t r1 = rand_next();
      const int32_t r2 = rand_next();
      const int32_t x = area.x1 + (r1 % xr) - box.x1;
      const int32_t y = area.y1 + (r2 % yr) - box.y1;
      const int32_t dx = player_px - x;
      if ((dx < 0 ? -dx : dx) < w + SPOT_PLAYER_GAP) continue;
      // The cells under the box, clamped into the map.
      int32_t col_from = px_to_cell(x + box.x1), col_to = px_to_cell(x + box.x2);
      int32_t row_from = px_to_cell(y + box.y1), row_to = px_to_cell(y + box.y2);
      col_from = std::max(col_from, 0);
      row_from = std::max(row_from, 0);
      col_to = std::min(col_to, map_last_col);
      row_to = std::min(row_to, map_last_row);
      bool blocked = false;
      for (int32_t row = row_from; row <= row_to && !blocked; ++row)
        for (int32_t col = col_from; col <= col_to && !blocked; ++col) blocked = attr_is_solid(map_attr_cell(col, row));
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
  if (rc == 0) motion_at_pixel(e->base.cur, spot.x, spot.y);
  e->base.alive = ENEMY_ACTIVE;
  e->base.prev = e->base.cur;
  return rc;
}

void enemy_schedule_shot(enemy* e, int32_t dx, int32_t dy) {
  e->shot_ring[e->shot_write & SHOT_RING_MASK] = ENEMY_SHOT_DELAY;
  e->shot_write = (e->shot_write + 1) & SHOT_RING_MASK;
  appear_esp_vec(EFFECT_MUZZLE_FLASH, e->base.cur.x + dx, e->base.cur.y + dy, 0, 0);
}

void enemy_shot_countdown(enemy* e) {
  e->shot_read &= SHOT_RING_MASK;
  if (e->base.alive == 0 || !e->fire || e->shot_ring[e->shot_read] <= 0) return;
  for (int32_t k = 0; k < ENEMY_SHOT_RING; ++k) {
    int32_t& c = e->shot_ring[(e->shot_read + k) & SHOT_RING_MASK];
    if (c == 0) break;
    c -= 1;
  }
  if (e->shot_ring[e->shot_read] == 0) {
    e->shot_read = (e->shot_read + 1) & SHOT_RING_MASK;
    e->fire(e);
    sound_play_se(SE_ENEMY_SHOT);
  }
}
