// A clean set of game records in a scratch folder with the core log open;
// the fixtures of the other pieces build on it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/pools.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/resource_settings.h"
#include "records/records.h"
#include "tests/host/scratch_test.h"

namespace stagetest {

class StageTest : public scratch::ScratchFolderTest {
 protected:
  // The folder is named after the prefix and the test.
  explicit StageTest(const char* prefix = "stage_") : scratch::ScratchFolderTest(prefix, true) {}
  void SetUp() override {
    scratch::ScratchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    std::memset(&g_launch_options, 0, sizeof g_launch_options);
    core_log_reset_once_flags();
    rand_index = 0;
    init_object_pools();
    wa_stage()->sprite_base = 64;
  }
  void TearDown() override {
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    scratch::ScratchFolderTest::TearDown();
  }
  // A quiet small stage: both transfer queues, sound off, level 2, stage 1
  // and the angle tables.
  void quiet_stage() {
    game_settings* gs = wa_settings();
    gs->max_sp_transfer_sets = SP_TRANSFER_CAPACITY;
    gs->max_pal_transfer_sets = PAL_TRANSFER_CAPACITY;
    gs->no_sound = 1;
    gs->game_level = 2;
    video_regs* v = wa_video();
    v->sp_transfer_queue = queue_;
    v->pal_transfer_queue = pal_queue_;
    wa_stage()->stage = 1;
    build_angle_tables();
  }
  static int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // The pattern of a sprite entry relative to sprite_base.
  static int pat(const sprite_entry& e) { return ((e.attr >> 8) & 0xFF) - wa_stage()->sprite_base; }
  static int pal(const sprite_entry& e) { return (e.attr >> 4) & 0xF; }

  transfer_set queue_[SP_TRANSFER_CAPACITY] = {};
  transfer_set pal_queue_[PAL_TRANSFER_CAPACITY] = {};
};

template <typename T, int N>
int active_count(const object_pool<T, N>& pool) {
  int n = 0;
  for (const T* r = pool.head; r && n <= N; r = r->next) ++n;
  return n;
}

// The records whose update or draw ran, in order (note_update and
// note_draw as callbacks), and any marks the test pushes between them.
inline std::vector<const void*>& calls() {
  static std::vector<const void*> list;
  return list;
}
inline int32_t note_update(void* self) {
  calls().push_back(self);
  return 0;
}
inline void note_draw(void* self) { calls().push_back(self); }

// Two records in each of the six pools whose update and draw note them;
// each list newest first, as the active lists hold them.
struct noted_pools {
  std::vector<const void*> subweapons, enemies, bullets, explosions, items, effects;
};
template <typename T, int N>
std::vector<const void*> appear_two_noted(object_pool<T, N>& pool) {
  T* older = pool_appear(pool);
  T* newer = pool_appear(pool);
  for (T* r : {older, newer}) {
    r->base.update = note_update;
    r->base.draw = note_draw;
  }
  return {newer, older};
}
inline noted_pools appear_noted_pools() {
  object_work* ow = wa_objects();
  return {appear_two_noted(ow->subweapon_pool), appear_two_noted(ow->enemy_pool), appear_two_noted(ow->bullet_pool),
          appear_two_noted(ow->explosion_pool), appear_two_noted(ow->item_pool),  appear_two_noted(ow->effect_pool)};
}
// The lists appended to `out` in the given order.
inline void append_lists(std::vector<const void*>& out, std::initializer_list<const std::vector<const void*>*> lists) {
  for (const std::vector<const void*>* l : lists) out.insert(out.end(), l->begin(), l->end());
}

}  // namespace stagetest
