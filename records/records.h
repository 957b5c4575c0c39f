// The game's global records, the read-only tables and the random table.
//
// Every record lies in one zero-initialised block reached through
// work_area_table; the host reads and writes some of them too.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/units.h"

// ---------------------------------------------------------------------------
// Video hardware model (read by the renderer each frame).

struct sprite_entry {
  int16_t x;  // pattern's top-left corner plus 16
  int16_t y;
  int32_t attr;  // bit 1 h-mirror, bit 0 v-mirror, bits 4-7 palette, 8-15 pattern
  int16_t prio;
  int16_t spare;
};
static_assert(sizeof(sprite_entry) == 12, "sprite_entry is 12 bytes");

typedef uint32_t bg_cell;  // pattern bits 8-15, palette bits 4-7, flips bits 1 and 0

// A background name table holds 64 x 64 cells, row by row, and is read as a
// ring: the map's cell (row, column) lands at (row & 63, column & 63).
enum { BG_NAME_TABLE_SIDE = 64 };
inline int32_t bg_name_index(int32_t row, int32_t col) {
  return (row & (BG_NAME_TABLE_SIDE - 1)) * BG_NAME_TABLE_SIDE + (col & (BG_NAME_TABLE_SIDE - 1));
}

struct transfer_set {
  int32_t slot;
  int32_t offsetIndex;
  int32_t count;
  int32_t targetIndex;
};
static_assert(sizeof(transfer_set) == 16, "transfer_set is 16 bytes");

// Fixed room of the two transfer queues; the per-frame limits of
// game_settings never exceed it.
enum { SP_TRANSFER_CAPACITY = 12, PAL_TRANSFER_CAPACITY = 8 };

struct scroll_pos {
  uint16_t x;
  uint16_t y;
};

// The sprite table's entries; the frame shows the first 128 (entry 0 in
// front), the rest are room that object draws may take and are not shown.
enum { SPRITE_TABLE_ENTRIES = 256, SPRITES_SHOWN = 128 };

// Bits of video_regs::pad_bits: the four directions, the two buttons. The
// input capture rewrites the port's low 8 bits each frame and leaves the
// others alone.
enum { PAD_UP = 0x80, PAD_DOWN = 0x40, PAD_LEFT = 0x20, PAD_RIGHT = 0x10, PAD_A = 0x02, PAD_B = 0x04 };
enum { PAD_PORT_BITS = 0xFF };

// Bits of video_regs::enable_reg: the layer switches. The other bits are the
// core's.
enum : int32_t {
  LAYER_SPRITES = 0x200,  // sprites and background planes
  LAYER_TEXT = 0x400,
  LAYER_ONE_PAGE = 0x800,  // only graphic page 0 drawn, with or without LAYER_PAGE0
  LAYER_PAGE3 = 0x1000,
  LAYER_PAGE2 = 0x2000,
  LAYER_PAGE1 = 0x4000,
  LAYER_PAGE0 = 0x8000,
  LAYERS_ALL = 0xFE00
};
// Fields of video_regs::priority_reg: each layer's display level, two bits
// at these shifts. Level 2 is drawn first (at the back), level 0 last; a
// layer at level 3 is not drawn. The other bits are the core's.
enum : int32_t { PRIO_SPRITES_SHIFT = 2, PRIO_TEXT_SHIFT = 4, PRIO_PAGES_SHIFT = 6, PRIO_LEVEL_MASK = 3 };
enum : int32_t { PRIO_LEVEL_BACK = 2, PRIO_LEVEL_FRONT = 0 };
inline int32_t layer_level(int32_t priority_reg, int32_t shift) { return (priority_reg >> shift) & PRIO_LEVEL_MASK; }
// Bits of video_regs::bg_control: the two background planes shown. The
// other bits are the core's.
enum : int32_t { BG_PLANE0 = 0x8000, BG_PLANE1 = 0x1000, BG_PLANES = BG_PLANE0 | BG_PLANE1 };

struct video_regs {
  int32_t pad_bits;
  int32_t priority_reg;
  int32_t enable_reg;
  sprite_entry sprite_table[SPRITE_TABLE_ENTRIES];
  scroll_pos bg_scroll[2];
  int32_t bg_control;
  scroll_pos grp_scroll[4];
  scroll_pos txt_scroll;
  bg_cell* bg_name_table[2];  // BG_NAME_TABLE_SIDE x BG_NAME_TABLE_SIDE cells each
  int32_t sp_transfer_count;
  int32_t pal_transfer_count;
  transfer_set* sp_transfer_queue;
  transfer_set* pal_transfer_queue;
};

// ---------------------------------------------------------------------------
// Latched input (the last member of object_work).

// Keypad digits of input_state::direction (and of the section kinds and the
// facings): 7 8 9 over 4 5 6 over 1 2 3.
enum {
  DIR_DOWN_LEFT = 1,
  DIR_DOWN = 2,
  DIR_DOWN_RIGHT = 3,
  DIR_LEFT = 4,
  DIR_NONE = 5,
  DIR_RIGHT = 6,
  DIR_UP_LEFT = 7,
  DIR_UP = 8,
  DIR_UP_RIGHT = 9
};

struct input_state {
  int32_t pause_held;
  int32_t pause_edge;
  int32_t screenshot_held;
  int32_t screenshot_edge;
  int32_t fullscreen_request;
  int32_t direction;
  int32_t a_count;
  int32_t b_count;
  int32_t a_edge;
  int32_t b_edge;
  int32_t both_count;
  int32_t both_edge;
  int32_t direction_count;
};
static_assert(sizeof(input_state) == 13 * 4, "input_state is 13 words");

// ---------------------------------------------------------------------------
// Sound of the current scene.

enum { SE_COUNT = 23, BGM_COLUMNS = 14 };

struct se_slot {
  int32_t valid;
  int32_t index;
  int32_t priority;
  int32_t wait;
  int32_t same_rule;
};
static_assert(sizeof(se_slot) == 20, "se_slot is 5 words");

struct sound_table {
  int32_t bgm_index[BGM_COLUMNS];
  se_slot se[SE_COUNT];
  int32_t se_loaded;
  int32_t se_priority;
  int32_t se_wait;
};
static_assert(sizeof(sound_table) == (14 + 23 * 5 + 3) * 4, "sound_table layout");

// ---------------------------------------------------------------------------
// Settings of one run; copied into the key-input record header.

struct game_settings {
  int32_t max_sp_transfer_sets;
  int32_t max_pal_transfer_sets;
  int32_t no_sound;
  int32_t game_level;
  int32_t initial_life;
  int32_t swap_ab;
  int32_t xvi_mode;
};
static_assert(sizeof(game_settings) == 28, "game_settings is 28 bytes");
static_assert(offsetof(game_settings, xvi_mode) == 24, "game_settings field order");
// game_settings::game_level.
enum { GAME_LEVEL_EASY = 0, GAME_LEVEL_NOVICE = 1, GAME_LEVEL_NORMAL = 2, GAME_LEVEL_HARD = 3 };

// Clamps the per-frame transfer limits to the queues' fixed room (and to
// at least 0); call after anything overwrites game_settings.
void clamp_transfer_limits(game_settings* gs);

// ---------------------------------------------------------------------------
// The player's progress over a whole game.

struct score_status {
  int32_t socre[9];  // decimal digits, least significant first
  int32_t point[6];
  int32_t left;
  int32_t continues;
  int32_t lives_bought;
  int32_t hp;
  int32_t mp;
  int32_t lv_blade;  // power levels 0 to POWER_LEVEL_MAX
  int32_t lv_magic;
  int32_t lv_charge;
  int32_t bomb_charge;
  int32_t quit;
  int32_t frame_count;
};
static_assert(sizeof(score_status) == (9 + 6 + 11) * 4, "score_status layout");
// score_status::bomb_charge once the bomb is charged (one defeat each).
enum { BOMB_CHARGE_FULL = 15 };
// The highest power level of score_status::lv_blade, lv_magic, lv_charge.
enum { POWER_LEVEL_MAX = 5 };

#include "records/enemy_records.h"
#include "records/fx_records.h"
#include "records/object_base.h"
#include "records/player_records.h"

// 74 integers: most alive at once, still to come, 24 rows of (type, param, count).
struct section_spawn_table {
  int32_t max_alive;
  int32_t remaining;
  int32_t rows[24][3];
};
static_assert(sizeof(section_spawn_table) == 74 * 4, "section_spawn_table is 74 integers");

enum { SPAWN_TABLES_PER_STAGE = 20 };
// Sets `remaining` of each table to the sum of the counts of its rows whose
// type is not 0.
void count_spawn_tables(section_spawn_table* tables, int n);

// object_work::combo_timer after a defeat, in frames.
enum { COMBO_TIME = 480 };

// The shop's boxes in their order (the index of object_work::shop_sold):
// the five that raise a value, then the one that leaves.
enum {
  SHOP_BOX_BLADE = 0,
  SHOP_BOX_MAGIC = 1,
  SHOP_BOX_CHARGE = 2,
  SHOP_BOX_HP = 3,
  SHOP_BOX_LIFE = 4,
  SHOP_BOX_LEAVE = 5,
  SHOP_BOXES = 6
};

struct object_work {
  int32_t stage_count;
  int32_t slow_flag;
  int32_t hitstop_flag;
  int32_t pause_choice;
  int32_t timelimit[3];
  int32_t combo_lv;
  int32_t combo_timer;
  int32_t sprite_cursor;
  int32_t time_bonus;
  int32_t hp_bonus;
  player_record player;
  blade_record blade;
  ring_record ring;
  object_pool<subweapon, 8> subweapon_pool;
  object_pool<enemy, 16> enemy_pool;
  int32_t group_alive[2];
  object_pool<enemy_bullet, 16> bullet_pool;
  object_pool<explosion, 16> explosion_pool;
  object_pool<item, 32> item_pool;
  object_pool<effect, 16> effect_pool;
  hit_grid<16> enemy_grid;
  hit_grid<16> bullet_grid;
  hit_grid<32> item_grid;
  int32_t shop_sold[SHOP_BOXES];
  int32_t shop_cursor_x;
  int32_t shop_cursor_y;
  int32_t shop_used;
  // The stage's text-plane scroll as the shop was entered; restored as it
  // closes. Two integers, so that input_state still ends the record.
  int32_t shop_saved_txt_x;
  int32_t shop_saved_txt_y;
  input_state input;  // must stay the last member
};
static_assert(offsetof(object_work, input) + sizeof(input_state) == sizeof(object_work),
              "input_state ends object_work");

// stage_context::sub_state: the state of the play.
enum { SUB_PLAY = 0, SUB_SECTION_CLEAR = 1, SUB_STAGE_CLEAR = 2, SUB_PAUSE = 3 };
// stage_context::main_state: the state of the stage loop.
enum { MAIN_PLAY = 0, MAIN_SHOP = 1, MAIN_CONTINUE = 2, MAIN_GAME_OVER = 3, MAIN_BOMB = 4 };
// stage_context::result.
enum { RESULT_RUNNING = 0, RESULT_STAGE_CLEAR = 1, RESULT_GAME_OVER = 2, RESULT_ALL_CLEAR = 3 };

typedef void (*stage_hook_fn)();
typedef void (*section_hook_fn)(int32_t next_section);

struct stage_context {
  int32_t stage;
  int32_t section;
  int32_t sub_state;
  int32_t main_state;
  int32_t result;
  int32_t step;
  int32_t timer;
  int32_t time_tick;
  int32_t sprite_base;
  int32_t alt_sprite_base;
  int32_t jiki_bank;
  int32_t boss_bank;
  int32_t enemy_bank;
  int32_t boss_extra_bank;
  int32_t pal_slot;
  int32_t pal_stage;
  int32_t pal_shop;
  int32_t pal_intermission;
  int32_t map_page_count;
  int32_t map_width;
  int32_t map_height;
  bg_cell** map_pages;
  bg_cell*** map_rows;
  uint8_t** attr_pages;
  uint8_t*** attr_rows;
  int32_t bg_anim_bank;
  int32_t attr_page;
  int32_t camera_x, camera_y;
  int32_t prev_camera_x, prev_camera_y;
  int32_t refresh_window[8];
  box4 section_bounds;
  box4 spawn_area;
  int32_t focus_target_x, focus_target_y;
  int32_t focus_x, focus_y;
  int32_t player_screen_x, player_screen_y;
  int32_t slide;
  section_spawn_table spawn_table[2];
  object_work objects;
  stage_hook_fn frame_hook;
  stage_hook_fn move_hook;
  section_hook_fn section_hook;
};

// The block, in memory order.
struct game_records {
  game_settings settings;
  score_status score;
  stage_context stage;
  sound_table sound;
  video_regs video;
};

extern game_records g_records;

// Indices of work_area_table.
enum {
  WA_INPUT_STATE = 0,
  WA_VIDEO_REGS = 1,
  WA_STAGE_CONTEXT = 2,
  WA_GAME_SETTINGS = 3,
  WA_SOUND_TABLE = 4,
  WA_OBJECT_WORK = 5,
  WA_SCORE_STATUS = 6
};
extern void* const work_area_table[7];

inline input_state* wa_input() { return &g_records.stage.objects.input; }
inline video_regs* wa_video() { return &g_records.video; }
inline stage_context* wa_stage() { return &g_records.stage; }
inline game_settings* wa_settings() { return &g_records.settings; }
inline sound_table* wa_sound() { return &g_records.sound; }
inline object_work* wa_objects() { return &g_records.stage.objects; }
inline score_status* wa_score() { return &g_records.score; }

// ---------------------------------------------------------------------------
// Tables, one entry an angle (records/units.h: 512 steps, 0 right, 128
// down, 256 left, 384 up).

extern const int32_t cos_table[ANGLE_STEPS];
extern const int32_t sin_table[ANGLE_STEPS];

enum { CIRCLE_RADII = 7 };
extern const int32_t circle_radius[CIRCLE_RADII];  // 15, 20, 25, 30, 40, 50, 60
struct circle_offsets {
  int32_t x[ANGLE_STEPS];
  int32_t y[ANGLE_STEPS];
};
extern circle_offsets circle_table[CIRCLE_RADII];
// The keypad digit nearest to each angle, in 16 sectors of 32 steps.
enum { DIRECTION_SECTORS = 16 };
extern int32_t direction_table[ANGLE_STEPS];

// Builds circle_table and direction_table.
void build_angle_tables();

extern const int32_t rand_table[512];
extern int32_t rand_index;  // read through & 0x1FF only
// One draw: the entry at rand_index, then the index moves on (wrapping at 512).
int32_t rand_next();
// One rand_next, brought into 0 to ANGLE_MASK.
inline int32_t rand_angle() { return angle_wrap(rand_next()); }
