// Collision between objects through the per-frame hit grids: the blade,
// waves, ring and dash against the enemies and bullets, the enemies and
// bullets against the player, the player against the items.
#pragma once

void check_collisions();
void check_item_pickup();
