// Clean records with both transfer queues, sound slots whose priority tells
// which effect played last, and scripted keys for the frame loops, on the
// stage fixture's scratch folder and core log.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../host/input_fixtures.h"
#include "core/base/digits.h"
#include "core/base/sound_rules.h"
#include "host/cmdline.h"
#include "host/endframe.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "records/records.h"
#include "tests/common/fixtures.h"
#include "tests/core/common/stage_fixture.h"

namespace scenes {

// No effect has played since the last clear.
constexpr int32_t NO_SE = -1;

class ScenesTest : public stagetest::StageTest {
 protected:
  ScenesTest() : stagetest::StageTest("scene_") {}
  void SetUp() override {
    stagetest::StageTest::SetUp();
    if (HasFatalFailure()) return;
    game_settings* gs = wa_settings();
    gs->max_sp_transfer_sets = SP_TRANSFER_CAPACITY;
    gs->max_pal_transfer_sets = PAL_TRANSFER_CAPACITY;
    gs->initial_life = 3;
    video_regs* v = wa_video();
    v->sp_transfer_queue = queue_;
    v->pal_transfer_queue = pal_queue_;
    // Slot i has priority 100 + i and no wait, so every effect plays and
    // se_priority names the last one.
    sound_table* s = wa_sound();
    for (int32_t i = 0; i < SE_COUNT; ++i) s->se[i] = se_slot{1, i, 100 + i, 0, 0};
    clear_se();
    ASSERT_TRUE(platform_load_key_script_text(""));
  }
  void TearDown() override {
    platform_load_key_script_text("");
    stagetest::StageTest::TearDown();
  }

  static std::string core_log_text() { return fixtures::ReadFile("nimb_core.log"); }
  // A press edge, as the input latch gives it for one frame.
  static void press(int32_t input_state::*edge) {
    *wa_input() = input_state{};
    wa_input()->*edge = 1;
  }
  static void direction_press(int32_t direction) {
    *wa_input() = input_state{};
    wa_input()->direction = direction;
    wa_input()->direction_count = 1;
  }

  static void clear_se() { wa_sound()->se_priority = NO_SE; }
  // The last effect played since clear_se, or NO_SE.
  static int32_t last_se() {
    const int32_t p = wa_sound()->se_priority;
    return p == NO_SE ? NO_SE : p - 100;
  }
  static void clear_queues() {
    wa_video()->sp_transfer_count = 0;
    wa_video()->pal_transfer_count = 0;
  }
  // The queued sprite-pattern transfers as {slot, first, target, count}.
  static std::vector<std::vector<int32_t>> sp_queue() {
    std::vector<std::vector<int32_t>> out;
    const video_regs* v = wa_video();
    for (int32_t i = 0; i < v->sp_transfer_count; ++i) {
      const transfer_set& t = v->sp_transfer_queue[i];
      out.push_back({t.slot, t.offsetIndex, t.targetIndex, t.count});
    }
    return out;
  }
  static std::vector<std::vector<int32_t>> pal_queue() {
    std::vector<std::vector<int32_t>> out;
    const video_regs* v = wa_video();
    for (int32_t i = 0; i < v->pal_transfer_count; ++i) {
      const transfer_set& t = v->pal_transfer_queue[i];
      out.push_back({t.slot, t.offsetIndex, t.targetIndex, t.count});
    }
    return out;
  }

  // Keys for the coming end_frame calls: lines "F +KEY" / "F -KEY", F >= 1:
  // the F-th end_frame from now is the first to capture the change.
  static void script(const std::string& lines) {
    inputfix::setup_reader();
    if (platform_pump_count() == 0) end_frame_no_input();
    const int64_t now = static_cast<int64_t>(platform_pump_count());
    std::string text;
    size_t at = 0;
    while (at < lines.size()) {
      size_t end = lines.find('\n', at);
      if (end == std::string::npos) end = lines.size();
      const std::string line = lines.substr(at, end - at);
      at = end + 1;
      if (line.empty()) continue;
      const size_t sp = line.find(' ');
      const int64_t f = std::strtoll(line.substr(0, sp).c_str(), nullptr, 10);
      // Frame j's pump has index now + j - 1; frame f captures what the
      // pump before it applied.
      int64_t index = now + f - 2;
      if (index < now - 1) index = now - 1;
      text += std::to_string(index) + line.substr(sp) + "\n";
    }
    ASSERT_TRUE(platform_load_key_script_text(text.c_str()));
    platform_key_script_step(static_cast<unsigned long long>(now - 1));
  }

  static int64_t digits(const int32_t* d, int32_t n) {
    int64_t v = 0;
    for (int32_t k = n - 1; k >= 0; --k) v = v * 10 + d[k];
    return v;
  }
};

}  // namespace scenes
