// The object-move tests' stage: section 1 of stage 1 and a player to place.
#pragma once

#include "records/units.h"
#include "tests/core/common/stage_fixture.h"

namespace objmovetest {

class ObjectMove : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ctx = wa_stage();
    ow = wa_objects();
    ctx->section_bounds = {0, 0, 1023, 511};
    ctx->stage = 1;
    ctx->section = 1;
  }
  void set_player(int32_t px, int32_t py) {
    ow->player.base.alive = 1;
    ow->player.base.cur.x = px_to_fixed(px);
    ow->player.base.cur.y = px_to_fixed(py);
  }
  stage_context* ctx = nullptr;
  object_work* ow = nullptr;
};

}  // namespace objmovetest
