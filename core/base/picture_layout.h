// Where the game puts its sprites over its pictures, and which patterns of
// a stage's sheet each enemy type's picture starts at: one table, read by
// the scenes and the enemy types that draw there and by the demo data
// generator, which lays its pictures out around the same places.
// Positions are sprite coordinates (a sprite's top-left corner plus 16)
// unless a name says corner (the top-left corner itself).
#pragma once
#include <cstdint>

#include "core/base/scroll_steps.h"
#include "records/records.h"

// One waypoint of an intermission's route over the text plane.
struct intermission_waypoint {
  int32_t x, y;   // text-plane scroll of the panel; both -1 ends the route
  int32_t speed;  // pixels per frame
  int32_t palette_set;
  int32_t slide_target;
};

namespace picture_layout {

// ---- the title

// The menu cursor's corner on the first entry; each entry is a row lower.
inline constexpr int32_t menu_cursor_corner[2] = {162, 182};
inline constexpr int32_t menu_row_height = 16;
// The game level's name under the menu, its first pattern's corner.
inline constexpr int32_t menu_level_corner[2] = {4, 236};

// The configuration page: the cursor's corner on each of its six rows
// (level, lives, the buttons that act as A and as B, music test, back).
inline constexpr int32_t config_row_corners[6][2] = {{34, 73}, {34, 93}, {34, 137}, {34, 157}, {34, 201}, {96, 222}};
// The level's name (its first pattern's corner), the lives, the two
// button marks (corners), the music test's row and column numbers and the
// separator between them (corner).
inline constexpr int32_t config_level_corner[2] = {128, 73};
inline constexpr int32_t config_lives[2] = {141, 109};
inline constexpr int32_t config_button_corners[2][2] = {{125, 137}, {125, 157}};
inline constexpr int32_t config_music_row[2] = {141, 217};
inline constexpr int32_t config_music_column[2] = {165, 217};
inline constexpr int32_t config_music_separator_corner[2] = {133, 201};

// ---- the stages' text planes

// Each stage's intermission route: the panels it visits in turn, ended by
// its end row (the rows past it are unused).
enum { INTERMISSION_ROUTE_ROWS = 17 };
// An end row; it keeps the last palette set, so the slide-out keeps its
// colours.
constexpr intermission_waypoint route_end(int32_t palette_set) { return {-1, -1, 0, palette_set, 0}; }
// clang-format off
inline constexpr intermission_waypoint intermission_routes[6][INTERMISSION_ROUTE_ROWS] = {
    {{0, 768, 32, 7, 0}, {768, 256, 1024, 2, 0}, {768, 0, 1024, 3, 0}, {256, 768, 1024, 4, 0},
     {256, 512, 1024, 5, 0}, {512, 512, 32, 5, 0}, {768, 512, 32, 5, 0}, {512, 768, 1024, 6, 0},
     {768, 768, 1024, 2, 0}, route_end(2)},
    {{0, 768, 32, 4, 0}, {256, 768, 1024, 4, 0}, {256, 512, 1024, 4, 0}, {512, 512, 32, 4, 0},
     {768, 512, 32, 4, 0}, {512, 768, 1024, 2, 0}, {768, 768, 32, 2, 0}, route_end(2)},
    {{0, 768, 32, 4, 0}, {256, 768, 32, 4, 0}, {512, 768, 1024, 5, 0}, {768, 768, 1024, 6, 0},
     {768, 512, 1024, 7, 0}, {512, 512, 1024, 2, 0}, {256, 512, 32, 2, 0}, route_end(2)},
    {{256, 0, 32, 4, 0}, {256, 256, 1024, 5, 0}, {0, 256, 32, 5, 0}, {0, 512, 1024, 6, 0},
     {0, 768, 32, 6, 0}, {256, 768, 32, 6, 0}, {256, 512, 32, 6, 0}, route_end(6)},
    {{0, 768, 32, 3, 0}, {256, 768, 1024, 4, 0}, {256, 512, 1024, 4, 0}, {512, 512, 32, 4, 0},
     {512, 768, 32, 4, 0}, {768, 768, 1024, 5, 0}, {768, 512, 32, 5, 0}, route_end(5)},
    {{0, 768, 32, 4, 0}, {256, 768, 1024, 4, 0}, {256, 512, 32, 4, 0}, {512, 512, 1024, 4, 0},
     {512, 768, 32, 4, 0}, {768, 768, 32, 4, 0}, {768, 512, 1024, 2, 0}, route_end(2)},
};
// clang-format on

// The shop's panel: the text-plane scroll while the shop is open.
constexpr scroll_pos shop_panel(int32_t stage) { return view_page(0, stage == 4 ? 0 : 2); }

// ---- play

// The status display, by its sprites' corners: the power levels' markers
// (blade, magic, charge, each 3 pixels further right a level), the score's
// and the time limit's digits (the highest first), the enemies left (the
// units digit; draw_number sets the higher ones leftwards), the combo
// level's digit and its timer's mark (further left a pixel per 16 frames
// left of the timer), the points' digits, the lives' digit and their icons.
inline constexpr int32_t status_level_corner[2] = {8, 3};
inline constexpr int32_t status_level_spacing = 40, status_level_step = 3;
inline constexpr int32_t status_score_corner[2] = {168, 0};
inline constexpr int32_t status_digit_step = 9;  // the score's and the time limit's
inline constexpr int32_t status_time_corner[2] = {108, 16};
inline constexpr int32_t status_enemies_left_corner[2] = {172, 16};
inline constexpr int32_t number_digit_step = 8;  // draw_number's, leftwards
inline constexpr int32_t status_combo_corner[2] = {64, 16};
inline constexpr int32_t status_combo_mark_corner[2] = {56, 16};  // at a timer of 0
inline constexpr int32_t status_points_corner[2] = {152, 240};
inline constexpr int32_t status_points_step = 8;
inline constexpr int32_t status_lives_digit_corner[2] = {240, 241};
inline constexpr int32_t status_lives_corner[2] = {24, 241};
inline constexpr int32_t status_lives_step = 16;

// The pause cursor on the give-up and the resume entry, and its height.
inline constexpr int32_t pause_cursor_x[2] = {90, 152};
inline constexpr int32_t pause_cursor_y = 152;
// The continue prompt: the seconds left, and the cursor on YES and on NO.
inline constexpr int32_t continue_seconds[2] = {140, 102};
inline constexpr int32_t continue_cursor_x[2] = {90, 151};
inline constexpr int32_t continue_cursor_y = 119;

// The shop's boxes as cursor rectangles (pixels, inclusive), in the order
// of the SHOP_BOX_* numbers.
struct shop_box {
  int32_t x1, y1, x2, y2;
};
inline constexpr shop_box shop_boxes[SHOP_BOXES] = {
    {13, 53, 122, 106},   {133, 53, 242, 106}, {13, 117, 122, 170},
    {133, 117, 242, 170}, {13, 181, 122, 234}, {133, 181, 242, 234},
};
// Where a box's two numbers end (the value's and the price's last digit) on
// its bottom edge: the value from the box's left edge, the price from its
// right edge, which in the right column stands a pixel further in.
struct shop_box_numbers {
  int32_t value_dx, price_dx;
};
inline constexpr shop_box_numbers shop_numbers[SHOP_BOX_LEAVE] = {
    {38, -16}, {38, -17}, {38, -16}, {14, -17}, {15, -16}};
// The sold sign's first pattern, from the box's top-left pixel.
inline constexpr int32_t shop_sold_dx = 55, shop_sold_dy = 28;

// ---- the ending

// The text plane's scroll for each slide: 1 to 10 the still slides, 11 the
// staff roll (scrolled down from there by 256), 12 the results (by 768).
inline constexpr scroll_pos ending_slides[13] = {view_page(0, 0), view_page(0, 0), view_page(0, 1), view_page(0, 2),
                                                 view_page(0, 3), view_page(1, 0), view_page(1, 1), view_page(1, 2),
                                                 view_page(1, 3), view_page(2, 0), view_page(2, 1), view_page(2, 2),
                                                 view_page(3, 0)};

// The results, in the ending picture's pixels (the sprites move with its
// scroll).

inline constexpr int32_t results_score[2] = {958, 896};
inline constexpr int32_t results_continues[2] = {905, 923};
inline constexpr int32_t results_level[2] = {908, 939};
inline constexpr int32_t results_lives[2] = {905, 955};
// The clear's date and time: the year's last digit.
inline constexpr int32_t results_time[2] = {924, 784};
// The version's units digit.
inline constexpr int32_t results_version[2] = {1000, 798};

// ---- the enemies' pictures: the first pattern of each picture by stage 1
// to 6 (types 3 and 7 by stage + 6 x param; types 14 and 15 share theirs)

inline constexpr int32_t hopper_patterns[6] = {144, 144, 60, 128, 144, 144};
inline constexpr int32_t type7_patterns[12] = {160, 160, 176, 144, 144, 144, 160, 160, 176, 144, 144, 144};
inline constexpr int32_t type8_patterns[6] = {152, 152, 168, 152, 168, 156};
inline constexpr int32_t type12_patterns[6] = {144, 144, 144, 144, 176, 176};
inline constexpr int32_t type13_patterns[6] = {185, 185, 153, 185, 185, 185};
inline constexpr int32_t type3_patterns[12] = {160, 160, 144, 144, 144, 144, 160, 160, 160, 144, 144, 144};
inline constexpr int32_t type4_patterns[6] = {160, 160, 160, 144, 144, 144};
inline constexpr int32_t type6_patterns[6] = {0, 0, 168, 152, 144, 156};
inline constexpr int32_t type9_patterns[6] = {144, 144, 144, 132, 148, 164};
inline constexpr int32_t type10_patterns[6] = {0, 0, 188, 128, 144, 144};
inline constexpr int32_t type11_patterns[6] = {160, 160, 160, 144, 160, 160};
inline constexpr int32_t type14_patterns[6] = {185, 185, 153, 185, 185, 185};
inline constexpr int32_t type16_patterns[6] = {185, 185, 153, 185, 144, 176};
// Type 5's picture starts this many patterns after the stage's alt_sprite_base.
inline constexpr int32_t type5_offset = 4;

}  // namespace picture_layout
