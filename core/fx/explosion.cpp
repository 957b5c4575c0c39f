// Explosions: the small, large and bomb bursts, their updates and draws.
#include "core/fx/explosion.h"

#include "core/base/pools.h"
#include "core/fx/effect.h"
#include "host/corelog.h"

namespace {

explosion* as_exp(void* self) { return static_cast<explosion*>(self); }

int32_t small_update(void* self) {
  explosion* e = as_exp(self);
  int32_t k = e->base.frames >> 3;
  // frames advances by 2 each update, so k = frames / 8 moves up every four updates. The update
  // that would show k 5 (the 21st) resets frames and pushes the burst instead.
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

int32_t large_update(void* self) { return large_burst_update(as_exp(self)); }

void small_draw(void* self) { small_burst_draw(as_exp(self)->base, 6); }

template <int PAL>
void large_draw(void* self) {
  large_burst_draw(as_exp(self)->base, PAL);
}

}  // namespace

void appear_exp(int32_t kind, int32_t x, int32_t y, int32_t spread) {
  object_work* ow = wa_objects();
  int32_t slot = pool_pop_slot(ow->explosion_pool);
  if (slot < 0) return;
  // The slot is popped before the kind check and given back on a bad kind. A full pool returns
  // silently.
  if (kind < 0 || kind > EXPLOSION_BOMB) {
    core_log("appear_exp : 不正なタイプが指定されました。type=%d\n", kind);
    pool_give_back(ow->explosion_pool, slot);
    return;
  }
  explosion* e = pool_link(ow->explosion_pool, slot);
  const int32_t r1 = rand_next();
  const int32_t r2 = rand_next();
  // Each velocity axis is ((r & 255) - 127) * spread / 256, which ranges from about -half to +half
  // of spread. The product is taken in 64 bits so a large spread cannot overflow.
  motion_place(e->base.cur, x, y, static_cast<int32_t>((static_cast<int64_t>((r1 & 255) - 127) * spread) >> 8),
               static_cast<int32_t>((static_cast<int64_t>((r2 & 255) - 127) * spread) >> 8));
  if (kind == EXPLOSION_SMALL) {
    e->base.update = small_update;
    e->base.draw = small_draw;
  } else {
    e->base.update = large_update;
    // The large explosion draws in palette block 7 and the bomb in block 6.
    e->base.draw = kind == EXPLOSION_LARGE ? large_draw<7> : large_draw<6>;
  }
  e->base.alive = 1;
}
