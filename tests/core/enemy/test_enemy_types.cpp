// The pictures of the ordinary enemy types of both groups: where each
// type's picture starts in its stage's patterns.
#include <gtest/gtest.h>

#include "tests/core/enemy/test_enemy_types_fixture.h"

namespace typetest {
namespace {

using EnemyTypes = TypeTest;

// The first pattern of each type's picture on stages 1 to 6; types 3 and 7
// by their spawn parameter too.
TEST_F(EnemyTypes, EveryPictureStartsAtItsStagesPattern) {
  struct Case {
    int type, param;
    int first[6];
  } cases[] = {
      {1, 0, {144, 144, 60, 128, 144, 144}},
      {2, 0, {144, 144, 60, 128, 144, 144}},
      {3, 0, {160, 160, 144, 144, 144, 144}},
      {3, 1, {160, 160, 160, 144, 144, 144}},
      {4, 0, {160, 160, 160, 144, 144, 144}},
      {7, 0, {160, 160, 176, 144, 144, 144}},
      {7, 1, {160, 160, 176, 144, 144, 144}},
      {8, 0, {152, 152, 168, 152, 168, 156}},
      {9, 0, {144, 144, 144, 132, 148, 164}},
      {10, 0, {0, 0, 188, 128, 144, 144}},
      {12, 0, {144, 144, 144, 144, 176, 176}},
      {13, 0, {185, 185, 153, 185, 185, 185}},
      {14, 0, {185, 185, 153, 185, 185, 185}},
      {15, 0, {185, 185, 153, 185, 185, 185}},
      {16, 0, {185, 185, 153, 185, 144, 176}},
  };
  for (const Case& c : cases) expect_first_patterns(c.type, c.param, c.first);
}

}  // namespace
}  // namespace typetest
