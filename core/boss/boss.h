// The bosses of the six stages and the satellites of stage 5.
#pragma once
#include <cstdint>

#include "records/records.h"

void setup_boss_type19(int32_t slot);
void setup_boss_type20(int32_t slot);
void setup_boss_type21(int32_t slot);
void setup_boss_type23(int32_t slot);

int32_t update_boss_type17(void* self);
void draw_boss_type17(void* self);
int32_t update_boss_type18(void* self);
void draw_boss_type18(void* self);
void fire_boss_type18(enemy* e);
int32_t update_boss_type19(void* self);
void draw_boss_type19(void* self);
int32_t update_boss_type20(void* self);
void draw_boss_type20(void* self);
int32_t update_boss_type21(void* self);
void draw_boss_type21(void* self);
int32_t update_satellite(void* self);
void draw_satellite(void* self);
int32_t update_boss_type23(void* self);
void draw_boss_type23(void* self);
