#include "core/fx/explosion.h"

#include "core/base/pools.h"
#include "core/base/sprite_table.h"
#include "core/fx/effect.h"
#include "host/corelog.h"

namespace {

explosion* as_exp(void* self) { return static_cast<explosion*>(self); }

int32_t small_update(void* self) {
  explosion* e = as_exp(self);
  int32_t k = e->base.frames >> 3;
  if (k >= 5) {
    e->base.frames = 0;
    stack_push(e);
    return 0;
  }
  e->base.anim = k;
  motion_step(e->base.cur);
  e->base.prev = e->base.cur;
  e->base.frames += 2;
  return 0;
}

int32_t large_update(void* self) {
  explosion* e = as_exp(self);
  motion_step(e->base.cur);
  if (e->base.frames >= 32) stack_push(e);
  e->base.anim = (e->base.frames >> 3) & 3;
  e->base.frames += 1;
  return 0;
}

void small_draw(void* self) {
  explosion* e = as_exp(self);
  sprite_entry* s = sprite_take_front();
  if (!s) return;
  int32_t sx = (e->base.cur.x - wa_stage()->camera_x) >> 8;
  int32_t sy = (e->base.cur.y - wa_stage()->camera_y) >> 8;
  sprite_put(s, sx - 8 + 16, sy - 8 + 16, wa_stage()->sprite_base + 42 + e->base.anim, 6, 0, 0);
}

template <int PAL>
void large_draw(void* self) {
  explosion* e = as_exp(self);
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  int32_t sx = (e->base.cur.x - wa_stage()->camera_x) >> 8;
  int32_t sy = (e->base.cur.y - wa_stage()->camera_y) >> 8;
  int32_t p = wa_stage()->sprite_base + 47 + 4 * e->base.anim;
  sprite_put(&s[0], sx, sy, p, PAL, 0, 0);
  sprite_put(&s[1], sx + 16, sy, p + 1, PAL, 0, 0);
  sprite_put(&s[2], sx, sy + 16, p + 2, PAL, 0, 0);
  sprite_put(&s[3], sx + 16, sy + 16, p + 3, PAL, 0, 0);
}

}  // namespace

void appear_exp(int32_t kind, int32_t x, int32_t y, int32_t spread) {
  object_work* ow = wa_objects();
  int32_t slot = pool_pop_slot(ow->explosion_pool);
  if (slot < 0) return;
  if (kind < 0 || kind > EXPLOSION_BOMB) {
    core_log("appear_exp : 不正なタイプが指定されました。type=%d\n", kind);
    pool_give_back(ow->explosion_pool, slot);
    return;
  }
  explosion* e = pool_link(ow->explosion_pool, slot);
  motion& m = e->base.cur;
  m.x = x;
  m.y = y;
  m.px = x >> 8;
  m.py = y >> 8;
  int32_t r1 = rand_next();
  int32_t r2 = rand_next();
  m.vx = static_cast<int32_t>((static_cast<int64_t>((r1 & 255) - 127) * spread) >> 8);
  m.vy = static_cast<int32_t>((static_cast<int64_t>((r2 & 255) - 127) * spread) >> 8);
  if (kind == EXPLOSION_SMALL) {
    e->base.update = small_update;
    e->base.draw = small_draw;
  } else {
    e->base.update = large_update;
    e->base.draw = kind == EXPLOSION_LARGE ? large_draw<7> : large_draw<6>;
  }
  e->base.alive = 1;
}
