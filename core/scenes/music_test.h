// The configuration page's music test: the selected entry of the music
// table, the track it loaded, and the keys that pick, play and stop it.
#pragma once
#include <cstdint>

// The selection (scene row and column of the music table) and the loaded
// track (-1 none).
extern int32_t sound_test_row;
extern int32_t sound_test_column;
extern int32_t sound_test_track;

// One frame of the music-test row: right and left pick the next or previous
// playable entry, A plays it, B stops it. 0, or -1 when the chosen track
// cannot be loaded.
int32_t config_move_sound();
// 1 when a playable entry was found (row and column moved there), else 0.
int32_t sound_test_next(int32_t depth);
int32_t sound_test_prev(int32_t depth);

// The selection back on the first entry and no track, as a newly loaded
// title scene has none (its sounds were all released with the last scene).
void music_test_reset();
// As the title closes: the test track stopped and released, then reset.
void music_test_close();
