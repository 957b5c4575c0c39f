// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/enemy/enemy_types.h"

const enemy_type_callbacks* enemy_type_routines(int32_t) {
  note_placeholder("enemy_type_routines");
  return nullptr;
}
enemy_fire_fn type14_fire_routine(int32_t) {
  note_placeholder("type14_fire_routine");
  return 0;
}
