// Game-core scenes that later work replaces. Each placeholder names itself
// once in the core log ("placeholder: <name>") and reports success.
#pragma once
#include <cstdint>

#include "records/records.h"

// Title scene.
int32_t title_init();

// Stage set-up: the stage's spawn tables (SPAWN_TABLES_PER_STAGE of them)
// or none, and the preparation of a stage.
section_spawn_table* stage_spawn_tables(int32_t stage);
int32_t prepare_stage_context(int32_t stage);

// Intermission and the stage-1 opening.
int32_t exec_stage_intermission(int32_t stage, int32_t pal_slot, int32_t pal_set);
int32_t exec_stage_opening(int32_t stage);

// Stage loop: the placeholder runs empty frames until the quit flag.
int32_t exec_stage_main(int32_t stage);

// Score log.
int32_t open_score_log();
void close_score_log();

// Ending and all-clear log.
extern int32_t ending_finished;
extern int64_t clear_time;  // -1: none
int32_t exec_ending();
