// The pictures of a scene: every sheet and plane picture the loaders load
// is a texture of the drawing device, and all of them together stay within
// one total, as the sounds do.
#pragma once
#include <cstdint>

// The most the pictures loaded at one time may take decoded (4 bytes a
// pixel): a scene's sheets with their palette blocks, its transfer banks and
// its planes. 64 MiB, sixteen pictures of 1024 x 1024: a stage whose five
// sheets hold all their 256 cells in each of the 16 blocks (20 MiB) and
// whose five planes are all of the largest size the game uses (20 MiB)
// fits, and so, twice over, does the demo data's largest scene (stages 3
// and 5, 32 MiB).
#define SCENE_PICTURE_MAX_TOTAL_BYTES (64u * 1024u * 1024u)

enum scene_picture_use { PICTURE_FOR_SPRITES, PICTURE_FOR_GRAPHICS };
// Loads the picture at path as a texture of the drawing device, for sprites
// or for a plane's graphic. The texture index, or -1 when it cannot be
// loaded (the device's lines) or when it would take the loaded pictures past
// SCENE_PICTURE_MAX_TOTAL_BYTES: it is then released again and `writer`
// names it in the core log.
int32_t add_scene_picture(const char* writer, const char* path, scene_picture_use use);
