// A clean set of game records in a scratch folder with the core log open.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/stage/pools.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/resource_settings.h"
#include "records/records.h"
#include "tests/host/scratch_test.h"

namespace stagetest {

// Starts each test from zeroed records and launch options, reset once-flags of the core log,
// random index 0, freshly initialised pools and a sprite base of 64. TearDown zeroes the records
// again.
class StageTest : public e2e::ScratchFolderTest {
 protected:
  StageTest() : e2e::ScratchFolderTest("stage_", true) {}
  void SetUp() override {
    e2e::ScratchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    std::memset(&g_launch_options, 0, sizeof g_launch_options);
    core_log_reset_once_flags();
    rand_index = 0;
    init_object_pools();
    // pat() subtracts this base, so expected patterns in tests are written relative to 64.
    wa_stage()->sprite_base = 64;
  }
  void TearDown() override {
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    e2e::ScratchFolderTest::TearDown();
  }
  static int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after each hit, so overlaps count: "aa" in "aaa" gives 2.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // The pattern of a sprite entry relative to sprite_base.
  static int pat(const sprite_entry& e) { return ((e.attr >> 8) & 0xFF) - wa_stage()->sprite_base; }
  // Bits 4 to 7 of attr; pat() reads bits 8 to 15.
  static int pal(const sprite_entry& e) { return (e.attr >> 4) & 0xF; }
};

template <typename T, int N>
int active_count(const object_pool<T, N>& pool) {
  int n = 0;
  // The n <= N bound stops a list that loops after N + 1 steps, so a result above N shows a broken
  // chain.
  for (const T* r = pool.head; r && n <= N; r = r->next) ++n;
  return n;
}

}  // namespace stagetest
