// The two transfer queues: queuing within the frame's limit, and the core
// log's dump of a full sprite-pattern queue.
#include "host/transfer.h"

#include "host/corelog.h"
#include "records/records.h"

namespace {
// The settings' limit kept within the room of the queue; a replayed header
// or a changed setting must never let a queue be written past its end.
int32_t clamp_limit(int32_t limit, int32_t capacity, const transfer_set* queue) {
  if (queue == nullptr || limit < 0) return 0;
  return limit < capacity ? limit : capacity;
}

// The limits the two operations enforce: game_settings' limit, kept within
// the room allocated for the queue (0 when the queue is not allocated).
int32_t sp_transfer_limit() {
  return clamp_limit(wa_settings()->max_sp_transfer_sets, SP_TRANSFER_CAPACITY, wa_video()->sp_transfer_queue);
}

int32_t pal_transfer_limit() {
  return clamp_limit(wa_settings()->max_pal_transfer_sets, PAL_TRANSFER_CAPACITY, wa_video()->pal_transfer_queue);
}
}  // namespace

int32_t stack_transfer_sp(int32_t slot, int32_t offsetIndex, int32_t targetIndex, int32_t count) {
  video_regs* v = wa_video();
  const int32_t limit = sp_transfer_limit();
  if (v->sp_transfer_count >= 0 && v->sp_transfer_count < limit) {
    int32_t pos = v->sp_transfer_count;
    v->sp_transfer_queue[pos] = transfer_set{slot, offsetIndex, count, targetIndex};
    v->sp_transfer_count = pos + 1;
    return pos;
  }
  core_log("[ERROR} stack_transfer_sp : 1フレームあたりの書き換えセット数を超えました。stage=%d\n", wa_stage()->stage);
  for (int32_t i = 0; i < limit; ++i) {
    const transfer_set& t = v->sp_transfer_queue[i];
    core_log("\t[%d]slot=%d, offsetIndex=%d, targetIndex=%d, count=%d\n", i, t.slot, t.offsetIndex, t.targetIndex,
             t.count);
  }
  core_log("\t[x]slot=%d, offsetIndex=%d, targetIndex=%d, count=%d\n", slot, offsetIndex, targetIndex, count);
  return -1;
}

int32_t stack_transfer_pal(int32_t slot, int32_t offsetIndex, int32_t targetIndex, int32_t count) {
  if (slot < 0) return -1;
  video_regs* v = wa_video();
  if (v->pal_transfer_count >= 0 && v->pal_transfer_count < pal_transfer_limit()) {
    int32_t pos = v->pal_transfer_count;
    v->pal_transfer_queue[pos] = transfer_set{slot, offsetIndex, count, targetIndex};
    v->pal_transfer_count = pos + 1;
    return pos;
  }
  core_log("[ERROR} stack_transfer_pal : 1フレームあたりの書き換えセット数を超えました。\n");
  return -1;
}
