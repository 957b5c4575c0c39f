// The enemies' hit callbacks: damage, the defeat with its score, combo and
// drops, the guards that turn hits away, and the bosses' defeat.
#include <algorithm>

#include "core/base/digits.h"
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"
#include "core/fx/explosion.h"
#include "core/fx/item.h"
#include "host/transfer.h"
#include "records/records.h"
#include "records/units.h"

namespace {

constexpr int32_t COMBO_TOP = COMBO_LEVELS - 1;
// The attacker's cooldown after a deflect, in frames.
constexpr int32_t DEFLECT_COOLDOWN = 2;
// The speeds a defeat throws its sparks and its runner at, 8.8 a frame:
// the sparks up to POINT_SPARK_SPEED either way and upwards by it and up to
// a pixel more, the runner straight up.
enum : int32_t { POINT_SPARK_SPEED = 2 * PIXEL, RUNNER_SPEED = 8 * PIXEL };

// Keeps the combo level a valid table row, e.g. -1 gives 0 and 9 gives 5.
int32_t combo_index(int32_t lv) { return std::clamp(lv, 0, COMBO_TOP); }

// Out-of-range types fall to column 0, the unused ENEMY_NONE column, so the table reads stay in
// bounds.
int32_t type_index(int32_t type) { return type < 0 || type >= ENEMY_TYPE_COUNT ? 0 : type; }

void combo_up(object_work* ow) {
  if (ow->combo_lv < COMBO_TOP) ow->combo_lv += 1;
  ow->combo_timer = COMBO_TIME;
}

// A turned-away hit: nothing while the attacker's cooldown runs; else the
// cooldown, `count` sparks of speed `speed` at (x, y), and the sound.
void deflect(object_base* attacker, int32_t x, int32_t y, int32_t count, int32_t speed) {
  // While the cooldown runs the hit is swallowed entirely: no sparks, no sound and, because the
  // guards return, no damage.
  if (attacker->work[WORK_DEFLECT_COOLDOWN] != 0) return;
  attacker->work[WORK_DEFLECT_COOLDOWN] = DEFLECT_COOLDOWN;
  for (int32_t i = 0; i < count; ++i) {
    int32_t a = rand_angle();
    appear_esp_vec(EFFECT_SHORT_SPARK, x, y, speed * cos_table[a], speed * sin_table[a]);
  }
  sound_play_se(SE_DASH_HIT);
}

}  // namespace

void on_damage_enemy(int32_t, void* self, void*, int32_t damage) {
  enemy* e = static_cast<enemy*>(self);
  object_work* ow = wa_objects();
  score_status* ss = wa_score();
  e->hit_points -= damage;
  e->damaged = 1;
  // An enemy at exactly 0 points survives; e.g. 3 points taking 3 damage stays alive and the next
  // hit defeats it.
  if (e->hit_points >= 0) {
    sound_play_se(SE_ENEMY_DAMAGE);
    return;
  }
  e->base.alive = 0;
  const int32_t type = type_index(e->type);
  const int32_t n = enemy_drop_table[type];
  const int32_t combo = combo_index(ow->combo_lv);
  // The score row uses the combo level from before this kill's combo_up, so the first kill of a
  // chain scores at level 0.
  digits_add_list(ss->socre, enemy_score_table[type][combo].v);
  stack_push(e);

  const int32_t x = e->base.cur.x, y = e->base.cur.y;
  appear_exp(EXPLOSION_LARGE, x, y, 256);
  if (wa_settings()->xvi_mode)
    for (int32_t i = 0; i < 8; ++i) appear_exp(EXPLOSION_SMALL, x, y, 1536);
  // Level 2 gives three sparks; assuming PIXEL is a power of two, the masks give vx from -2 to
  // just under 2 pixels and vy from -2 to almost -3 pixels a frame.
  for (int32_t i = 0; i <= combo; ++i) {
    int32_t r1 = rand_next();
    int32_t r2 = rand_next();
    appear_esp_vec(EFFECT_POINT_SPARK, x, y, (r2 & (2 * POINT_SPARK_SPEED - 1)) - POINT_SPARK_SPEED,
                   -POINT_SPARK_SPEED - (r1 & (PIXEL - 1)));
  }
  digits_add_list(ss->point, kill_point_table[combo].v);
  appear_esp_vec(EFFECT_RUNNER, x, y, 0, -RUNNER_SPEED);
  for (int32_t i = 0; i < n; ++i) {
    // Each coin is thrown along an angle from 320 to 447 of the tables, with vx scaled by 4 and vy
    // by 5.
    int32_t a = 320 + (rand_next() & 127);
    appear_item(ITEM_COIN, x, y, 4 * cos_table[a], 5 * sin_table[a]);
  }
  if (combo > 0) {
    effect* fx = appear_esp_vec(EFFECT_MULTIPLIER, x, y, 0, 0);
    if (fx) fx->param = combo;
  }
  // The ring and sound play only on the kill that reaches BOMB_CHARGE_FULL; at full the next kill
  // goes one above, fails the equality, and is clamped back, so it never plays again while full.
  ss->bomb_charge += 1;
  if (ss->bomb_charge == BOMB_CHARGE_FULL) {
    appear_spark_ring(ow->player.base.cur.x, ow->player.base.cur.y);
    sound_play_se(SE_BOMB_CHARGE);
  }
  if (ss->bomb_charge > BOMB_CHARGE_FULL) ss->bomb_charge = BOMB_CHARGE_FULL;
  combo_up(ow);
  sound_play_se(SE_ENEMY_DOWN);
}

void on_damage_enemy_guard_slash(int32_t kind, void* self, void* other, int32_t damage) {
  object_base* attacker = static_cast<object_base*>(other);
  // With no attacker even a blade or ring charge falls through to damage.
  if (attacker && (kind == HIT_BLADE || kind == HIT_RING_CHARGE)) {
    deflect(attacker, attacker->cur.x, attacker->cur.y, 1, 1);
    return;
  }
  on_damage_enemy(kind, self, other, damage);
}

void on_damage_enemy_guard_most(int32_t kind, void* self, void* other, int32_t damage) {
  enemy* e = static_cast<enemy*>(self);
  object_base* attacker = static_cast<object_base*>(other);
  // Every kind but blade and bomb is turned away, with three faster sparks at the enemy rather
  // than at the attacker.
  if (attacker && kind != HIT_BLADE && kind != HIT_BOMB) {
    deflect(attacker, e->base.cur.x, e->base.cur.y, 3, 3);
    return;
  }
  on_damage_enemy(kind, self, other, damage);
}

void on_damage_enemy_guard_front(int32_t kind, void* self, void* other, int32_t damage) {
  enemy* e = static_cast<enemy*>(self);
  object_base* attacker = static_cast<object_base*>(other);
  // A ring charge is always turned; a blade or dash only when the enemy and attacker face
  // different ways.
  const bool turned = kind == HIT_RING_CHARGE ||
                      ((kind == HIT_BLADE || kind == HIT_DASH) && attacker && e->base.facing != attacker->facing);
  if (attacker && turned) {
    deflect(attacker, attacker->cur.x, attacker->cur.y, 1, 1);
    return;
  }
  on_damage_enemy(kind, self, other, damage);
}

void on_damage_boss(int32_t, void* self, void*, int32_t damage) {
  enemy* e = static_cast<enemy*>(self);
  object_work* ow = wa_objects();
  const stage_context* sc = wa_stage();
  // Hits during the defeat are ignored, so the defeat, score and drops run once.
  if (e->base.alive == BOSS_DYING) return;
  e->hit_points -= damage;
  e->damaged = 1;
  if (e->hit_points >= 0) {
    sound_play_se(SE_ENEMY_DAMAGE);
    return;
  }
  const int32_t type = type_index(e->type);
  int32_t n = enemy_drop_table[type];
  // On levels 0 and 1 every boss that drops anything drops 32 big coins.
  if (enemy_level_index() <= 1 && n > 0) n = 32;
  e->base.alive = BOSS_DYING;
  e->base.frames = 0;
  digits_add_list(wa_score()->socre, enemy_score_table[type][combo_index(ow->combo_lv)].v);
  combo_up(ow);
  stack_transfer_sp(sc->boss_bank, boss_down_pattern_table[enemy_stage_index()], sc->sprite_base + PAT_COIN, 2);
  const int32_t x = e->base.cur.x, y = e->base.cur.y;
  for (int32_t i = 0; i < n; ++i) {
    int32_t a = 320 + (rand_next() & 127);
    int32_t k = 0;
    // k counts the ones in nine random bits, 0 to 9 and mostly near the middle, so the vertical
    // scale runs from 4 to 13.
    for (int32_t j = 0; j < 9; ++j) k += rand_next() & 1;
    appear_item(ITEM_BIG_COIN, x, y, 4 * cos_table[a], (4 + k) * sin_table[a]);
  }
  ow->player.invincible = BOSS_DYING_INVINCIBLE;
  ow->player.no_blink = 1;
}
