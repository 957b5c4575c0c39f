// Coins and big coins: their appearance, fall, pick-up and draw.
#include "core/fx/item.h"

#include <algorithm>

#include "core/base/digits.h"
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/fx/effect.h"
#include "host/corelog.h"

namespace {

// item::level of a big coin (a coin keeps the combo level 0 to 5).
enum { BIG_COIN_LEVEL = 99 };
// item::lifetime of a big coin; every item blinks in its last ITEM_BLINK_FRAMES.
enum { BIG_COIN_LIFETIME = 65535, ITEM_BLINK_FRAMES = 100 };
// A pickup's extension of the combo timer (at most to COMBO_TIME).
enum { COMBO_TIMER_PICKUP = 60 };
// The update, draw and hit callbacks receive the item as void*, and this casts it straight back,
// so these callbacks must only be installed on items.
item* as_item(void* self) { return static_cast<item*>(self); }

// Coin lifetime in frames, indexed by game_level clamped to GAME_LEVEL_EASY..GAME_LEVEL_HARD, so
// those two constants must stay within 0 to 3.
const int32_t coin_lifetime[4] = {600, 600, 300, 300};

}  // namespace

// A slot is taken before the kind is checked, so a full pool drops the item silently, while a bad
// kind gives the slot back and logs the kind.
void appear_item(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy) {
  object_work* ow = wa_objects();
  int32_t slot = pool_pop_slot(ow->item_pool);
  if (slot < 0) return;
  if (kind != ITEM_COIN && kind != ITEM_BIG_COIN) {
    pool_give_back(ow->item_pool, slot);
    core_log("不正なアイテム種別が指定されました。type=%d\n", kind);
    return;
  }
  item* it = pool_link(ow->item_pool, slot);
  object_base& b = it->base;
  it->kind = kind;
  if (kind == ITEM_COIN) {
    b.map_box = box4{-4, -1, 4, 7};
    // The coin keeps the combo level it had at spawn, so a later change of combo_lv does not
    // change its award.
    it->level = ow->combo_lv;
    it->lifetime = coin_lifetime[std::clamp<int32_t>(wa_settings()->game_level, GAME_LEVEL_EASY, GAME_LEVEL_HARD)];
    b.hit = on_hit_item;
  } else {
    b.map_box = box4{-7, -7, 7, 7};
    it->level = BIG_COIN_LEVEL;
    it->lifetime = BIG_COIN_LIFETIME;
    // A big coin collects only through big_coin_hit, which ignores it while it rises.
    b.hit = big_coin_hit;
  }
  b.hit_box = b.map_box;
  motion_place(b.cur, x, y, vx, vy);
  b.cur.ax = 0;
  b.cur.ay = GRAVITY;
  // prev starts equal to cur, so the first frame has no movement delta.
  b.prev = b.cur;
  b.alive = 1;
  b.update = item_update;
  b.draw = item_draw;
  b.map_move = move_fall_floor;
}

// The item falls only while map_hit.floor is 0 and is registered in the hit grid every frame; it
// is removed on the first update where frames exceeds lifetime, e.g. frame 601 for a 600-frame
// coin.
int32_t item_update(void* self) {
  item* it = as_item(self);
  object_base& b = it->base;
  if (b.map_hit.floor == 0) {
    fall_step(&b);
  }
  b.frames += 1;
  grid_entry_item(&b);
  if (b.frames > it->lifetime) stack_push(it);
  return 0;
}

void item_draw(void* self) {
  item* it = as_item(self);
  const object_base& b = it->base;
  if (b.offscreen == 1) return;
  // In the last ITEM_BLINK_FRAMES it is hidden whenever bit 1 of frames is set, giving two frames
  // shown and two hidden; a 300-frame coin starts blinking after frame 200.
  if (b.frames > it->lifetime - ITEM_BLINK_FRAMES && (b.frames & 2)) return;
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  const screen_pos p = screen_of(b.cur);
  // The pattern toggles between PAT_COIN and PAT_COIN+1 every 8 frames, and palette 7 covers
  // levels 4, 5 and BIG_COIN_LEVEL.
  sprite_put(s, p.sx + 8, p.sy + 8, wa_stage()->sprite_base + PAT_COIN + ((b.frames >> 3) & 1), it->level < 4 ? 6 : 7,
             0, 0);
}

void on_hit_item(int32_t, void* self, void*, int32_t) {
  item* it = as_item(self);
  score_status* ss = wa_score();
  object_work* ow = wa_objects();
  it->base.alive = 0;
  digits_add(ss->socre, 2, 1);
  switch (it->level) {
    case 0: digits_add(ss->point, 1, 1); break;
    case 1: digits_add(ss->point, 1, 2); break;
    case 2: digits_add(ss->point, 1, 3); break;
    case 3: digits_add(ss->point, 1, 5); break;
    case 4: digits_add(ss->point, 1, 7); break;
    case 5: digits_add(ss->point, 2, 1); break;
    case BIG_COIN_LEVEL: digits_add(ss->point, 2, 3); break;
    // An unknown level only logs: socre, the combo timer and the sound still apply.
    default: core_log("on_hit_item : コンボレベルに想定外の値が指定されました。lv=%d\n", it->level); break;
  }
  ow->combo_timer += COMBO_TIMER_PICKUP;
  // The timer is capped, e.g. 100 becomes 160, but never exceeds COMBO_TIME.
  if (ow->combo_timer > COMBO_TIME) ow->combo_timer = COMBO_TIME;
  stack_push(it);
  sound_play_se(SE_ITEM);
}

void big_coin_hit(int32_t kind, void* self, void* other, int32_t damage) {
  item* it = as_item(self);
  // Collects only when the big coin is not rising or stands on a floor.
  if (it->base.cur.vy >= 0 || it->base.map_hit.floor != 0) on_hit_item(kind, self, other, damage);
}
