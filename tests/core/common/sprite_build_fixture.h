// The sprite table and the digit counters as the frame build sees them:
// entries by index, the cursor, the digits an entry shows.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/common/stage_fixture.h"

namespace spritetest {

class SpriteBuild : public stagetest::StageTest {
 protected:
  sprite_entry& entry(int i) { return wa_video()->sprite_table[i]; }
  int cursor() { return wa_objects()->sprite_cursor; }
  // (x, y, digit) of entries [from, to).
  struct digit_at {
    int x, y, d;
    bool operator==(const digit_at& o) const { return x == o.x && y == o.y && d == o.d; }
  };
  std::vector<digit_at> digits(int from, int to) {
    std::vector<digit_at> out;
    for (int i = from; i < to; ++i) out.push_back({entry(i).x, entry(i).y, pat(entry(i)) - 6});
    return out;
  }
};

}  // namespace spritetest
