// The section spawner: enemies drawn from the two spawn tables.
#pragma once
#include <cstdint>

// Brings in at most one enemy of spawn group g (0 or 1): a random row of
// the group's table with enemies to come, while the group has fewer alive
// than its table allows.
void spawn_group(int32_t g);
