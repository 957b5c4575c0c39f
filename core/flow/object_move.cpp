// The object move of a frame: the stage's hooks, the spawner, every live
// object's update in a fixed order, the enemies kept in the section, the
// camera and the play's countdowns.
#include "core/flow/object_move.h"

#include "core/base/pools.h"
#include "core/base/scroll_steps.h"
#include "core/base/stage_tables.h"
#include "core/enemy/enemy.h"
#include "core/flow/camera.h"
#include "core/flow/play_timers.h"
#include "core/flow/spawner.h"
#include "records/records.h"
#include "records/units.h"

namespace {

template <typename T, int N>
void update_list(object_pool<T, N>& pool) {
  for_each_active(pool, [](T* r) {
    if (r->base.update) r->base.update(r);
  });
}

// Clamps the enemy to the section's camera box on the top, left and right edges only, with nothing
// below the bottom. The pixel field and its fixed-point twin are set together so they stay equal.
// Nothing happens when the stage has no bounds table or the section number lies outside
// 1..SECTIONS_PER_STAGE.
void keep_in_section(enemy* e) {
  const section_bounds_entry* b = stage_section_bounds(wa_stage()->stage);
  int32_t section = wa_stage()->section;
  if (!b || section < 1 || section > SECTIONS_PER_STAGE) return;
  const box4& a = b[section - 1].camera;
  motion& m = e->base.cur;
  if (m.py < a.y1) {
    m.py = a.y1;
    m.y = px_to_fixed(a.y1);
  }
  if (m.px < a.x1) {
    m.px = a.x1;
    m.x = px_to_fixed(a.x1);
  } else if (m.px > a.x2) {
    m.px = a.x2;
    m.x = px_to_fixed(a.x2);
  }
}

void update_enemies() {
  for_each_active(wa_objects()->enemy_pool, [](enemy* e) {
    // The damaged flag is cleared before each update, so it only shows hits taken in this frame's
    // collision pass.
    e->damaged = 0;
    if (e->base.update) e->base.update(e);
    enemy_shot_countdown(e);
    keep_in_section(e);
  });
}

}  // namespace

// The player moves before its weapons, and everything moves before the camera, so the camera
// follows the player's new position. The spawner runs group 0, then group 1, so at most two
// enemies can appear in one frame. Always returns 0.
int32_t move_objects() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();

  if (ctx->move_hook) ctx->move_hook();
  spawn_group(0);
  spawn_group(1);

  if (ow->player.base.alive && ow->player.base.update) ow->player.base.update(&ow->player);
  if (ow->blade.base.alive && ow->blade.base.update) ow->blade.base.update(&ow->blade);
  if (ow->ring.base.alive && ow->ring.base.update) ow->ring.base.update(&ow->ring);
  update_list(ow->subweapon_pool);
  update_enemies();
  update_list(ow->bullet_pool);
  update_list(ow->explosion_pool);
  update_list(ow->item_pool);
  update_list(ow->effect_pool);

  slide_page0();

  update_camera();
  if (ctx->frame_hook) ctx->frame_hook();
  tick_time_limit();
  decay_combo();
  return 0;
}
