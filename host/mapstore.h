// The stage-map store: the cell page and the attribute page of the whole
// stage in stage_context, and the copy of the camera's view into the ring
// name table of background plane 1.
#pragma once
#include <cstdint>

// Allocates one cell page and one attribute page of W x H cells, cleared
// (an earlier allocation is released first). 0, or -1 with nothing left
// allocated.
int32_t initialize_bgmap(int32_t width, int32_t height);
// Frees every page and row index and clears the pointers; the map size
// becomes 0. Safe when nothing is allocated. 0.
int32_t release_bgmap();
// Loads a ".mdt" cell map (big-endian words) and a ".pwm" attribute map
// into page 0. The pages must have been allocated with the same W and H.
// 0 or -1.
int32_t load_bgmap(const char* mdt_path, const char* pwm_path, int32_t width, int32_t height);
// Copies the whole view of the camera into plane 1's name table. 0.
int32_t refresh_bgmap_all();
// Copies the strips that the last camera move exposed (the whole view after
// a move of 256 pixels or more). 0.
int32_t refresh_bgmap();

// The bg_cell of a ".mdt" word.
uint32_t bgmap_cell_of_word(uint16_t word);

// Test hook: the n-th allocation of the map store from now on fails
// (1 = the next one); 0 turns it off.
void bgmap_fail_allocation(int32_t n);
