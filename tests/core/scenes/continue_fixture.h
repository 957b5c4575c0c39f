// The continue prompt's tests' start: the prompt just opened on a lost last life,
// with a score, levels and magic points to restore.
#pragma once

#include <utility>

#include "core/player/player.h"
#include "core/scenes/continue_prompt.h"
#include "tests/core/common/scenes_fixture.h"

namespace continuetest {

using P = std::pair<int32_t, int32_t>;

inline P scroll(int32_t page) { return {wa_video()->grp_scroll[page].x, wa_video()->grp_scroll[page].y}; }

class Continue : public scenes::ScenesTest {
 protected:
  void SetUp() override {
    scenes::ScenesTest::SetUp();
    stage_context* ctx = wa_stage();
    ctx->main_state = MAIN_CONTINUE;
    ctx->timer = CONTINUE_FRAMES;
    continue_choice = 1;
    score_status* sc = wa_score();
    sc->left = 0;
    sc->hp = 0;
    sc->mp = 100;
    sc->lv_blade = 1;
    sc->lv_magic = 4;
    sc->lv_charge = 0;
    digits_set(sc->socre, 9, 12349);
    wa_objects()->player.base.alive = JIKI_DOWN;
  }
  static void frame(int32_t a, int32_t direction_count = 0, int32_t pad = 0) {
    wa_input()->a_edge = a;
    wa_input()->direction_count = direction_count;
    wa_video()->pad_bits = pad;
    exec_continue();
  }
};

}  // namespace continuetest
