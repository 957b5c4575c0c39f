// The per-scene resource loaders: each registers the sheets, transfer
// banks, map, plane pictures, music and sound effects of one scene;
// resource_unload releases all of it.
#pragma once
#include <cstdint>

int32_t resource_load_title();
int32_t resource_load_st1();
int32_t resource_load_st2();
int32_t resource_load_st3();
int32_t resource_load_st4();
int32_t resource_load_st5();
int32_t resource_load_st6();
int32_t resource_load_ending();
// Stops and releases every sound, clears sound_table, releases every
// texture, sprite and graphic and clears the device context's tables. 0.
int32_t resource_unload();
