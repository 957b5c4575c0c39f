// Pattern sheets: BMP sheets of 16 x 16 cells cut into device sprites, one
// copy of each sheet per palette block ("x.bmp" for block 0, "x_NN.bmp" for
// block NN).
#pragma once
#include <cstdint>

enum { PAL_FILE_NAME_SIZE = 256 };

// The file of palette block `block` (1 to 15) for a sheet path: the path
// without a trailing ".bmp", ".BMP" or ".Bmp", then "_%02d.bmp". False when
// it does not fit the 256-byte buffer `out`.
bool make_pal_block_path(char* out, const char* sheet_path, int32_t block);

// A definition sheet for all 16 palette blocks into sp_pattern and
// bg_pattern. 0, or -1 when block 0's sheet cannot be loaded.
int32_t load_sp_allpal(const char* path);
// One definition sheet for one palette block. 0 or -1.
int32_t load_sp_pal(const char* path, int32_t palBlock);
// A transfer sheet into bank `bank` of tbg_buff for all 16 palette blocks
// (a missing block variant uses block 0's sheet). 0, or -1 when block 0's
// sheet fails.
int32_t load_transsp_all(const char* path, int32_t bank, int32_t quarters);
// One transfer sheet into one bank and palette block; with `quarters` the
// 8 x 8 quarters too. 0 or -1.
int32_t load_transsp(const char* path, int32_t bank, int32_t palBlock, int32_t quarters);
