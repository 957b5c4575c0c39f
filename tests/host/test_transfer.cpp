// The per-frame transfer queues: what they accept, what they refuse and the
// lines a refusal writes.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/renderer.h"
#include "host/transfer.h"
#include "records/records.h"
#include "tests/common/fixtures.h"
#include "tests/host/scratch_test.h"

namespace {

class TransferQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixtures::MakeScratchDir("transfer");
    ASSERT_FALSE(dir_.empty());
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::memset(&g_records, 0, sizeof g_records);
    wa_settings()->max_sp_transfer_sets = 12;
    wa_settings()->max_pal_transfer_sets = 8;
    wa_video()->sp_transfer_queue = sp_room_;
    wa_video()->pal_transfer_queue = pal_room_;
    ASSERT_EQ(open_nimb_log(), 0);
  }
  void TearDown() override {
    close_nimb_log();
    std::memset(&g_records, 0, sizeof g_records);
    ASSERT_EQ(chdir(old_cwd_), 0);
    fixtures::RemoveTree(dir_);
  }
  // The core-log text written since the last call.
  std::string TakeLog() { return scratch::take_core_log(); }

  std::string dir_;
  char old_cwd_[4096];
  transfer_set sp_room_[SP_TRANSFER_CAPACITY];
  transfer_set pal_room_[PAL_TRANSFER_CAPACITY];
};

TEST_F(TransferQueueTest, SpriteQueueTakesTwelveAndDumpsItselfOnTheThirteenth) {
  wa_stage()->stage = 4;
  for (int i = 0; i < 12; ++i) {
    // The stored set holds count before targetIndex.
    ASSERT_EQ(stack_transfer_sp(i, 10 + i, 100 + i, 1 + i % 3), i);
    const transfer_set& t = sp_room_[i];
    EXPECT_EQ(t.slot, i);
    EXPECT_EQ(t.offsetIndex, 10 + i);
    EXPECT_EQ(t.count, 1 + i % 3);
    EXPECT_EQ(t.targetIndex, 100 + i);
  }
  EXPECT_EQ(wa_video()->sp_transfer_count, 12);
  EXPECT_EQ(TakeLog(), "");

  EXPECT_EQ(stack_transfer_sp(31, 7, 200, 2), -1);
  EXPECT_EQ(wa_video()->sp_transfer_count, 12);
  std::string want = "[ERROR} stack_transfer_sp : 1フレームあたりの書き換えセット数を超えました。stage=4\n";
  for (int i = 0; i < 12; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "\t[%d]slot=%d, offsetIndex=%d, targetIndex=%d, count=%d\n", i, i, 10 + i, 100 + i,
                  1 + i % 3);
    want += line;
  }
  want += "\t[x]slot=31, offsetIndex=7, targetIndex=200, count=2\n";
  EXPECT_EQ(TakeLog(), want);

  // Every refusal is logged, not only the first.
  EXPECT_EQ(stack_transfer_sp(0, 0, 0, 1), -1);
  EXPECT_NE(TakeLog().find("[x]slot=0, offsetIndex=0, targetIndex=0, count=1\n"), std::string::npos);
}

TEST_F(TransferQueueTest, DrawnFrameEmptiesBothQueues) {
  for (int i = 0; i < 12; ++i) ASSERT_EQ(stack_transfer_sp(0, 0, 0, 0), i);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(stack_transfer_pal(1, 2, 0, 1), i);
  EXPECT_EQ(stack_transfer_sp(0, 0, 0, 0), -1);
  // No render target: the frame is not drawn, but the queues are applied and emptied.
  CDevsContextWin::GetInstance()->Reset();
  EXPECT_EQ(video(), -1);
  EXPECT_EQ(wa_video()->sp_transfer_count, 0);
  EXPECT_EQ(wa_video()->pal_transfer_count, 0);
  EXPECT_EQ(stack_transfer_sp(3, 0, 0, 1), 0);
  EXPECT_EQ(stack_transfer_pal(1, 2, 0, 1), 0);
  EXPECT_EQ(sp_room_[0].slot, 3);
}

TEST_F(TransferQueueTest, PaletteQueueRefusals) {
  EXPECT_EQ(stack_transfer_pal(-1, 2, 0, 1), -1);
  EXPECT_EQ(wa_video()->pal_transfer_count, 0);
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(stack_transfer_pal(5, 40 + i, 0, 1), i);
    EXPECT_EQ(pal_room_[i].slot, 5);
    EXPECT_EQ(pal_room_[i].offsetIndex, 40 + i);
    EXPECT_EQ(pal_room_[i].count, 1);
    EXPECT_EQ(pal_room_[i].targetIndex, 0);
  }
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(stack_transfer_pal(5, 99, 0, 1), -1);
  EXPECT_EQ(TakeLog(), "[ERROR} stack_transfer_pal : 1フレームあたりの書き換えセット数を超えました。\n");
  // A negative slot is refused silently, also with the queue full.
  EXPECT_EQ(stack_transfer_pal(-3, 99, 0, 1), -1);
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(wa_video()->pal_transfer_count, 8);
}

// The queues never take more than the room they were given, whatever the
// settings (say, a replayed header) claim; a smaller setting is honoured.
TEST_F(TransferQueueTest, LimitsAreKeptWithinTheAllocatedRoom) {
  struct Case {
    int32_t sp_setting, pal_setting;
    int32_t sp_accepted, pal_accepted;
  };
  const Case cases[] = {
      {1000, 1000, SP_TRANSFER_CAPACITY, PAL_TRANSFER_CAPACITY},
      {3, 2, 3, 2},
      {-5, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sp_setting);
    wa_settings()->max_sp_transfer_sets = c.sp_setting;
    wa_settings()->max_pal_transfer_sets = c.pal_setting;
    wa_video()->sp_transfer_count = 0;
    wa_video()->pal_transfer_count = 0;
    int32_t sp = 0, pal = 0;
    while (sp < 100 && stack_transfer_sp(1, 2, 3, 4) >= 0) ++sp;
    while (pal < 100 && stack_transfer_pal(1, 2, 0, 1) >= 0) ++pal;
    EXPECT_EQ(sp, c.sp_accepted);
    EXPECT_EQ(pal, c.pal_accepted);
    std::string log = TakeLog();
    // The dump lists the sets really queued, never past the room.
    char last[64];
    std::snprintf(last, sizeof last, "\t[%d]", c.sp_accepted);
    EXPECT_EQ(log.find(last), std::string::npos);
    if (c.sp_accepted > 0) {
      std::snprintf(last, sizeof last, "\t[%d]slot=1", c.sp_accepted - 1);
      EXPECT_NE(log.find(last), std::string::npos);
    }
  }
}

TEST_F(TransferQueueTest, MissingQueueRefusesEverySet) {
  wa_video()->sp_transfer_queue = nullptr;
  wa_video()->pal_transfer_queue = nullptr;
  EXPECT_EQ(stack_transfer_sp(0, 0, 0, 1), -1);
  EXPECT_EQ(stack_transfer_pal(0, 0, 0, 1), -1);
  EXPECT_EQ(wa_video()->sp_transfer_count, 0);
  EXPECT_EQ(wa_video()->pal_transfer_count, 0);
}

}  // namespace
