// The enemy types by name: which of them the boss layer runs.
#include <gtest/gtest.h>

#include "core/base/enemy_type_names.h"

namespace {

// The bosses of stages 1 to 5 (17 to 21), the stage-5 boss's satellites
// (22) and the boss of stage 6 (23); every other number is none of them,
// also past the last type.
TEST(EnemyTypeNames, TheBossesAndTheSatellitesAreTheBossLayers) {
  for (int32_t type = -1; type <= ENEMY_TYPE_COUNT + 1; ++type)
    EXPECT_EQ(is_boss(type), type >= 17 && type <= 23) << type;
}

}  // namespace
