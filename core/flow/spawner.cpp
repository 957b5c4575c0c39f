// The section spawner: a random row of a group's spawn table gives the type
// of the next enemy.
#include "core/flow/spawner.h"

#include "core/base/pools.h"
#include "core/enemy/enemy.h"
#include "records/records.h"

void spawn_group(int32_t g) {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  section_spawn_table& t = ctx->spawn_table[g];
  if (t.remaining <= 0 || ow->group_alive[g] >= t.max_alive) return;

  int32_t rows[24];
  int32_t n = 0;
  for (int32_t r = 0; r < 24; ++r)
    if (t.rows[r][2] > 0) rows[n++] = r;
  if (n == 0) return;  // a to-come value that the rows do not back

  int32_t* row = t.rows[rows[rand_next() % n]];
  int32_t type = row[0], param = row[1];
  row[2] -= 1;
  t.remaining -= 1;

  int32_t slot = pool_pop_slot(ow->enemy_pool);
  if (slot >= 0) appear_enemy(slot, type, param, g);
}
