// The camera: it follows the player within the section's area and moves
// the map and background plane 1 with it.
#pragma once

void update_camera();
