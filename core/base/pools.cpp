// The release step of each object pool, and the pools' set-up.
#include "core/base/pools.h"

#include "host/corelog.h"

namespace {

// Shared release body for every pool. It returns true only when the record was handed back, and
// the enemy overload relies on that to decide whether to lower a group count.
template <typename T, int N>
bool release(object_pool<T, N>& pool, T* r) {
  int32_t slot = r->base.slot;
  // A release is refused if the slot is out of range, if the address is not the pool's record for
  // that slot, or if the slot is not in use. It is also refused when the free stack is full,
  // meaning top is N - 1 and every slot is already free.
  if (slot < 0 || slot >= N || &pool.records[slot] != r || !pool.in_use[slot] || pool.top >= N - 1) {
    // A second release would put the slot on the stack twice.
    core_log_once(LOG_ONCE_STACK_OVERFLOW, "stack_push : stack over flow.stack = %X\n",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(pool.free_stack)));
    return false;
  }
  r->base.alive = 0;
  pool.in_use[slot] = 0;
  // Top moves up before the write, so top always indexes the last free slot. This matches
  // pool_pop_slot, which reads free_stack[top] and then decrements.
  pool.top += 1;
  pool.free_stack[pool.top] = slot;
  if (r->prev) r->prev->next = r->next;
  if (r->next) r->next->prev = r->prev;
  // Only a record with no prev can be the head, and only then does the head move on. The record's
  // own prev and next stay set, so a walk in progress can still follow r->next.
  if (!r->prev && pool.head == r) pool.head = r->next;
  return true;
}

}  // namespace

// The result of release is dropped here, so a refused release leaves only the once-per-run log
// line.
void stack_push(subweapon* r) { release(wa_objects()->subweapon_pool, r); }
void stack_push(enemy_bullet* r) { release(wa_objects()->bullet_pool, r); }
void stack_push(explosion* r) { release(wa_objects()->explosion_pool, r); }
void stack_push(item* r) { release(wa_objects()->item_pool, r); }
void stack_push(effect* r) { release(wa_objects()->effect_pool, r); }

void stack_push(enemy* r) {
  object_work* ow = wa_objects();
  int32_t group = r->group;
  // Only groups 0 and 1 keep an alive count. The count drops only after a successful release, so a
  // refused second release never lowers it twice.
  if (release(ow->enemy_pool, r) && group >= 0 && group < 2) ow->group_alive[group] -= 1;
}

// Calling this while records are still linked drops them all, because every head is cleared and
// every slot becomes free again.
void init_object_pools() {
  object_work* ow = wa_objects();
  stack_init(ow->subweapon_pool);
  stack_init(ow->enemy_pool);
  stack_init(ow->bullet_pool);
  stack_init(ow->explosion_pool);
  stack_init(ow->item_pool);
  stack_init(ow->effect_pool);
}
