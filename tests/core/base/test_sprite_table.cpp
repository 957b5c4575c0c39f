// Taking sprite-table entries at the cursor: blocks up to 256, single
// entries up to 128.
#include <gtest/gtest.h>

#include "core/base/sprite_table.h"
#include "tests/core/common/sprite_build_fixture.h"

namespace {

using spritetest::SpriteBuild;

TEST_F(SpriteBuild, CursorRulesAt128And256) {
  wa_objects()->sprite_cursor = 250;
  EXPECT_EQ(sprite_take(6), &entry(250));
  EXPECT_EQ(cursor(), 256);
  wa_objects()->sprite_cursor = 250;
  EXPECT_EQ(sprite_take(7), nullptr);
  EXPECT_EQ(cursor(), 256);
  EXPECT_EQ(sprite_take(1), nullptr);

  wa_objects()->sprite_cursor = 127;
  EXPECT_EQ(sprite_take_front(), &entry(127));
  EXPECT_EQ(cursor(), 128);
  EXPECT_EQ(sprite_take_front(), nullptr);
  EXPECT_EQ(cursor(), 128);
  EXPECT_NE(sprite_take(1), nullptr);  // blocks may go on past 128, unseen
}

}  // namespace
