// The music and sound effects of a scene, loaded into the sound manager and
// sound_table from the resource settings.
#pragma once
#include <cstdint>

#include "classlib/gstr.h"

enum { BGM_INDEX_NONE = 30000, BGM_INDEX_SILENT = 30001 };

// Replaces the sound manager's music with the scene row's (0 title, 1 to 6
// stages, 7 ending) and fills bgm_index.
void load_bgms(int32_t row);
// Replaces the sound manager's effects with the 23 effects of the resource
// settings and fills the se slots; "ref:" effects share the referred index.
void load_ses();
// folder + "/" (unless it ends in "\" or "/") + file; no folder counts as
// empty.
CGStr make_resource_path(const char* folder, const char* file);
