// The object pools: a stack of free slots and a doubly linked active list,
// newest first. No record is ever allocated from the heap.
#pragma once
#include <cstdint>
#include <cstring>

#include "records/records.h"

// free_stack[i] := N - 1 - i, top := N - 1 (slot 0 on top), list empty.
template <typename T, int N>
void stack_init(object_pool<T, N>& pool) {
  for (int i = 0; i < N; ++i) pool.free_stack[i] = N - 1 - i;
  pool.top = N - 1;
  pool.head = nullptr;
  std::memset(pool.in_use, 0, sizeof pool.in_use);
}

// The first two appear steps: the slot on top of the free stack, or -1 when
// the pool is empty. The slot counts as in use from here on.
template <typename T, int N>
int32_t pool_pop_slot(object_pool<T, N>& pool) {
  if (pool.top < 0) return -1;
  int32_t slot = pool.free_stack[pool.top];
  pool.top -= 1;
  if (slot < 0 || slot >= N) return -1;
  pool.in_use[slot] = 1;
  return slot;
}

// The last two appear steps: zero the record of the slot, set `slot` and
// `alive` 1, and link it at the head of the active list.
template <typename T, int N>
T* pool_link(object_pool<T, N>& pool, int32_t slot) {
  T* r = &pool.records[slot];
  std::memset(static_cast<void*>(r), 0, sizeof(T));
  r->base.slot = slot;
  r->base.alive = 1;
  r->prev = nullptr;
  r->next = pool.head;
  if (pool.head) pool.head->prev = r;
  pool.head = r;
  pool.in_use[slot] = 1;
  return r;
}

// The whole appear step: a zeroed, linked record, or none when the pool is
// empty (the caller then goes on without the object).
template <typename T, int N>
T* pool_appear(object_pool<T, N>& pool) {
  int32_t slot = pool_pop_slot(pool);
  return slot < 0 ? nullptr : pool_link(pool, slot);
}

// The core log's once-per-run number of a refused release.
enum { LOG_ONCE_STACK_OVERFLOW = 4 };

// The release step of each pool: `alive` := 0, the slot back on the free
// stack, the record unlinked (its own links stay, so a list walk can go on
// after an update released its record). The enemy body also lowers the
// group's alive count. A record that is not in use is refused with a
// once-per-run line.
void stack_push(subweapon* r);
void stack_push(enemy* r);
void stack_push(enemy_bullet* r);
void stack_push(explosion* r);
void stack_push(item* r);
void stack_push(effect* r);

// Calls fn(record) for each record of the pool's active list, head first.
// The next link is read after fn returned, so fn may release its record
// (the release leaves the record's own links).
template <typename T, int N, typename Fn>
void for_each_active(object_pool<T, N>& pool, Fn fn) {
  for (T* r = pool.head; r;) {
    fn(r);
    r = r->next;
  }
}

// True when pred(record) holds for a record of the active list; the walk
// stops at the first one.
template <typename T, int N, typename Pred>
bool any_active(const object_pool<T, N>& pool, Pred pred) {
  for (const T* r = pool.head; r; r = r->next)
    if (pred(r)) return true;
  return false;
}

// The records in use: the pool's capacity less its free slots.
template <typename T, int N>
int32_t pool_in_use(const object_pool<T, N>& pool) {
  return N - (pool.top + 1);
}

// Fills the six pools' free stacks (after object_work was zeroed).
void init_object_pools();

// Gives a slot taken with pool_pop_slot back unused, when the appear step
// refuses the kind: the record is free, so it is cleared first (its stale
// links must not be followed), then released.
template <typename T, int N>
void pool_give_back(object_pool<T, N>& pool, int32_t slot) {
  T* r = &pool.records[slot];
  std::memset(static_cast<void*>(r), 0, sizeof(T));
  r->base.slot = slot;
  stack_push(r);
}
