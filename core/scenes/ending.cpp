// The ending: the slides with their transitions, the staff roll over the
// text plane, the results and the all-clear log.
#include "core/scenes/ending.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "classlib/screenmode.h"
#include "core/base/picture_layout.h"
#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/flow/sprite_build.h"
#include "core/flow/video_layers.h"
#include "core/scenes/scene_sprites.h"
#include "host/cmdline.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/nimbconf.h"
#include "host/numbered_path.h"
#include "host/renderer.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "host/texts.h"
#include "host/transfer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "records/records.h"
#include "records/units.h"

// Set to 1 by ending_results in the frame its closing transition swaps. exec_ending leaves its
// loop on it, and run_ending clears it before each load.
int32_t ending_finished;
int64_t clear_time = -1;
// Set to 1 only in the frame the results accept A. exec_ending clears it at the top of each frame
// and, once the frame is drawn, saves the log and picture when it is set.
int32_t ending_save_request;

namespace {

// Sections 0 to 10 are the still slides run by slide_step, 11 is the staff roll and anything above
// is the results. ENDING_SCENE_ROW is the ending's row of the music table.
enum { SLIDE_LAST_STILL = 10, SLIDE_STAFF_ROLL = 11, SLIDE_RESULTS = 12, ENDING_SCENE_ROW = 7 };
// The transition runs steps 1 to 17; the slide changes at step 9, behind
// frame 8 of the transition picture.
enum { TRANSITION_FIRST = 1, TRANSITION_SWAP = 9, TRANSITION_STEPS = 18 };
// The roll and the results scroll the text plane down to y 768; the roll
// waits 120 frames first. 90 quiet frames close the ending.
enum { SCROLL_END_Y = 768, ROLL_WAIT_FRAMES = 120, CLOSING_FRAMES = 90 };

// The transition's timer indexes this table: steps 1 to 8 walk forward through the picture's pages
// and steps 9 to 17 walk back to view_page(0, 0).
const scroll_pos kTransitionFrames[TRANSITION_STEPS] = {
    view_page(0, 0), view_page(1, 0), view_page(2, 0), view_page(3, 0), view_page(0, 1), view_page(1, 1),
    view_page(2, 1), view_page(3, 1), view_page(0, 2), view_page(3, 1), view_page(2, 1), view_page(1, 1),
    view_page(0, 1), view_page(3, 0), view_page(2, 0), view_page(1, 0), view_page(0, 0), view_page(0, 0)};

// One step of the transition: false when it ended in this frame, so the
// rest of the caller's step is skipped.
bool run_transition() {
  stage_context* ctx = wa_stage();
  // A timer of 0 means no transition is running, so the caller's step goes on.
  if (ctx->timer == 0) return true;
  if (ctx->timer > 0 && ctx->timer < TRANSITION_STEPS) wa_video()->grp_scroll[0] = kTransitionFrames[ctx->timer];
  ctx->timer += 1;
  // Example: at timer 17 the last page shows and the timer reaches 18 and resets to 0. The false
  // return tells the caller the transition ended in this frame, so an A in that frame cannot start
  // another one.
  if (ctx->timer >= TRANSITION_STEPS) {
    ctx->timer = 0;
    return false;
  }
  return true;
}

void show_slide(int32_t section) {
  // Sections above 12 keep showing the results slide.
  wa_video()->txt_scroll = picture_layout::ending_slides[std::clamp<int32_t>(section, 0, SLIDE_RESULTS)];
}

// A debug option or a raised starting power level hides the score: the results show 0, and the log
// shows 0 with the reason.
bool score_hidden() { return g_launch_options.debug_option || g_launch_options.start_power_level > 0; }

// The digits of the score from the highest non-zero one down, at least one.
int32_t score_digit_count() {
  const int32_t* d = wa_score()->socre;
  // The score has nine digits with socre[0] the lowest. Digits 5, 0, 3, then zeros give n = 3, for
  // a score of 305; an all-zero score gives 1.
  int32_t n = 9;
  while (n > 1 && d[n - 1] == 0) --n;
  return n;
}

void slide_step() {
  stage_context* ctx = wa_stage();
  if (!run_transition()) return;
  // The timer reads 9 in just the one frame after step 8 shows, so each transition advances the
  // section once. The ending opens at step 8, so its first frame already moves section 0 to 1.
  // From section 10 this step hands over to the staff roll and zeroes that roll's wait count.
  if (ctx->timer == TRANSITION_SWAP) {
    ctx->section += 1;
    show_slide(ctx->section);
    wa_objects()->stage_count = 0;
  }
  // A starts a transition only while none is running.
  if (wa_input()->a_edge && ctx->timer == 0) {
    ctx->timer = TRANSITION_FIRST;
    sound_play_se(SE_CURSOR);
  }
}

// The text plane scrolls down to y 768: half a pixel a frame, 8 while B is
// held.
int32_t scroll_text_plane() {
  scroll_pos& s = wa_video()->txt_scroll;
  // The plane moves only on even frame_count values, by 1 pixel or by 16 while B is held, so it
  // averages half a pixel or 8 pixels a frame.
  if (s.y < SCROLL_END_Y && (wa_score()->frame_count & 1) == 0)
    s.y = uint16_t(s.y + (wa_input()->b_count > 0 ? 16 : 1));
  // A 16-pixel step can overshoot the end: 760 + 16 gives 776, which is held at 768.
  if (s.y >= SCROLL_END_Y) s.y = SCROLL_END_Y;
  return s.y;
}

void two_digits(int32_t value, int32_t x, int32_t y) {
  draw_number(value, x, y);
  // draw_number puts the units digit at x, so a value below 10 gets a 0 eight pixels to its left:
  // 7 becomes 07.
  if (value < 10) draw_number(0, x - 8, y);
}

}  // namespace

void ending_staff_roll() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  // Palette set 3 is sent in every frame of the roll; the results send set 4.
  stack_transfer_pal(ctx->pal_slot, 3, 0, 1);
  if (!run_transition()) return;
  // stage_count was zeroed at the swap into the roll and rises once a frame in exec_ending, so the
  // roll waits 120 frames. Holding B adds 120 at once, which ends the wait by the next frame.
  if (ow->stage_count < ROLL_WAIT_FRAMES) {
    if (wa_input()->b_count > 0) ow->stage_count += ROLL_WAIT_FRAMES;
    return;
  }
  int32_t y = scroll_text_plane();
  // A is accepted only once the plane has reached 768 and no transition is running.
  if (y >= SCROLL_END_Y && ctx->timer == 0 && wa_input()->a_edge) {
    ctx->timer = TRANSITION_FIRST;
    sound_play_se(SE_CURSOR);
  }
  // show_slide replaces the text-plane position, so the results scroll down from their own start.
  // The music changes only when the ending's row of the music table names an intermission track.
  if (y >= SCROLL_END_Y && ctx->timer == TRANSITION_SWAP) {
    ctx->section = SLIDE_RESULTS;
    show_slide(SLIDE_RESULTS);
    ow->stage_count = 0;
    if (resource_settings.bgm_file[ENDING_SCENE_ROW][BGM_INTM]) {
      sound_stop_all_bgm();
      sound_play_bgm(wa_sound()->bgm_index[BGM_INTM]);
    }
  }
}

void ending_results() {
  stage_context* ctx = wa_stage();
  stack_transfer_pal(ctx->pal_slot, 4, 0, 1);
  if (!run_transition()) return;
  int32_t y = scroll_text_plane();
  // The time is taken once, in the first frame the results have fully scrolled in; later frames
  // keep that value.
  if (y >= SCROLL_END_Y && clear_time < 0) clear_time = _time64(nullptr);
  if (y >= SCROLL_END_Y && ctx->timer == 0 && wa_input()->a_edge) {
    ctx->timer = TRANSITION_FIRST;
    // The request makes exec_ending write the log and the picture in this same frame, after the
    // results are drawn.
    ending_save_request = 1;
    sound_play_se(SE_CURSOR_OK);
  }
  // This is the swap step of the closing transition; exec_ending ends its loop after this frame.
  if (y >= SCROLL_END_Y && ctx->timer == TRANSITION_SWAP) ending_finished = 1;
}

void draw_ending_results() {
  // The layout positions belong to the text plane's picture, so subtracting its scroll makes the
  // sprites move with the plane.
  const int32_t tx = wa_video()->txt_scroll.x, ty = wa_video()->txt_scroll.y;
  score_status* score = wa_score();
  object_work* ow = wa_objects();
  namespace at = picture_layout;
  const int32_t sx = at::results_score[0] - tx, sy = at::results_score[1] - ty;
  if (score_hidden()) {
    draw_number(0, sx, sy);
  } else {
    const int32_t n = score_digit_count();
    // socre[0] is drawn at sx and each higher digit 9 pixels to its left. The loop stops once the
    // sprite table is full.
    for (int32_t k = 0; k < n && ow->sprite_cursor < SPRITE_TABLE_ENTRIES; ++k)
      put_scene_sprite(sx - 9 * k, sy, PAT_RESULT_DIGITS + score->socre[k]);
  }
  draw_number(score->continues, at::results_continues[0] - tx, at::results_continues[1] - ty);
  // draw_level_name returns false when four sprites cannot be taken; the rest of this frame's
  // results are then not drawn.
  if (!draw_level_name(at::results_level[0] - tx, at::results_level[1] - ty)) return;
  draw_number(wa_settings()->initial_life, at::results_lives[0] - tx, at::results_lives[1] - ty);
  // The date and the version appear only once clear_time has been taken.
  if (clear_time >= 0) {
    int64_t t = clear_time;
    struct tm local {};
    // If the conversion fails, every field stays zero and the date shows as 1900, month 1, day 0,
    // 00:00:00.
    if (const struct tm* lt = _localtime64(&t)) local = *lt;
    const int32_t u = at::results_time[0] - tx, v = at::results_time[1] - ty;
    // The units digits sit at u for the year, u+20 for the month, u+40 for the day, u+60 for the
    // hour, u+80 for the minute and u+100 for the second, with the points and separators in the
    // gaps between them.
    draw_number(local.tm_year + 1900, u, v);
    put_scene_sprite(u + 6, v, PAT_POINT);
    two_digits(local.tm_mon + 1, u + 20, v);
    put_scene_sprite(u + 26, v, PAT_POINT);
    two_digits(local.tm_mday, u + 40, v);
    two_digits(local.tm_hour, u + 60, v);
    put_scene_sprite(u + 66, v, PAT_TIME_SEPARATOR);
    two_digits(local.tm_min, u + 80, v);
    put_scene_sprite(u + 86, v, PAT_TIME_SEPARATOR);
    two_digits(local.tm_sec, u + 100, v);
    draw_version(at::results_version[0] - tx, at::results_version[1] - ty);
  }
  hide_entries_from_cursor();
}

void write_all_clear_log(const char* path) {
  int64_t value = clear_time;
  struct tm t {};
  // This is the same conversion as on the results screen: a failure prints 1900/01/00 00:00:00.
  if (const struct tm* lt = _localtime64(&value)) t = *lt;
  // A new file: a name taken since it was chosen is left alone.
  FILE* f = plat_fopen(path, "wtx");
  // The "x" mode opens only a file that does not exist yet. Any failure is logged with its error
  // text, and nothing is written.
  if (!f) {
    core_log("[ERROR] write_all_clear_log : ファイルを開けませんでした。%s。[%s]\n", plat_error_text(errno), path);
    return;
  }
  static const char kDashes[] = "--------------------------------------------------\n";
  std::fprintf(f, "Version : ");
  std::fprintf(f, version_format, VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, dedication_text, makers_text);
  std::fprintf(f, "\n%s", kDashes);
  std::fprintf(f, "TIME STAMP   : %04d/%02d/%02d %02d:%02d:%02d\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
               t.tm_hour, t.tm_min, t.tm_sec);
  std::fprintf(f, "SCORE        : ");
  if (score_hidden()) {
    std::fprintf(f, "0 (Debug option was set)");
  } else {
    // The digits print from the highest non-zero one down, the reverse of their storage order.
    for (int32_t k = score_digit_count() - 1; k >= 0; --k) std::fprintf(f, "%d", wa_score()->socre[k]);
  }
  std::fprintf(f, "\n");
  std::fprintf(f, "CONTINUED    : %d\n", wa_score()->continues);
  static const char* const kLevels[4] = {"EASY", "NOVICE", "NORMAL", "HARD"};
  const int32_t level = wa_settings()->game_level;
  // A game_level outside 0 to 3 prints "unknown" rather than indexing past the table.
  std::fprintf(f, "LEVEL        : %s\n", (level >= 0 && level < 4) ? kLevels[level] : "unknown");
  std::fprintf(f, "INITIAL LIFE : %d\n", wa_settings()->initial_life);
  std::fprintf(f, "%s", kDashes);
  std::fprintf(f, "Thank you for your playing.\n");
  std::fprintf(f, "%s\n", makers_text);
  std::fprintf(f, "おつぺろりん.\n");
  std::fclose(f);
}

void save_all_clear_log() {
  video();
  // In replay mode neither the log nor the picture is saved.
  if (nimb_conf().REPLAY_MODE == REPLAY_MODE_REPLAY) return;
  char path[NUMBERED_PATH_SIZE];
  // The picture shares the log's number: both names must be free.
  int32_t found = make_numbered_path_pair(path, "./ClearLog", "ClearLog", "log", "png");
  // When no number is free, nothing is saved.
  if (found == NUMBERED_PATH_ALL_TAKEN) {
    core_log("[ERROR] save_all_clear_log : スクリーンショットの保存先フルパスを生成できませんでした。\n");
    return;
  }
  // A missing folder is created before the log is written into it.
  if (found == NUMBERED_PATH_NO_FOLDER) _mkdir("./ClearLog");
  write_all_clear_log(path);
  // The picture takes the same name with its last three characters replaced, so the name ending in
  // log becomes one ending in png.
  size_t n = std::strlen(path);
  if (n < 3) return;
  std::memcpy(path + n - 3, "png", 3);
  CGScreenMode* sm = CGScreenMode::GetInstance();
  // errno is cleared so that the logged error text comes from the save and not from an earlier
  // call.
  errno = 0;
  // A new file: a name taken since it was chosen is left alone.
  if (sm && SaveScreenRegionAsPng(0, 0, sm->GetWidth(), sm->GetHeight(), path, 1) != 0)
    core_log("[ERROR] save_all_clear_log : 画像を保存できませんでした。%s。[%s]\n", plat_error_text(errno), path);
}

int32_t exec_ending() {
  stage_context* ctx = wa_stage();
  // The main music plays over the slides unless sound is off.
  if (!wa_settings()->no_sound) sound_play_bgm(wa_sound()->bgm_index[BGM_MAIN]);
  for (;;) {
    // Each frame rebuilds the sprite table from entry 0 and drops the previous frame's save
    // request.
    wa_objects()->sprite_cursor = 0;
    ending_save_request = 0;
    if (ctx->section <= SLIDE_LAST_STILL)
      slide_step();
    else if (ctx->section == SLIDE_STAFF_ROLL)
      ending_staff_roll();
    else
      ending_results();
    // The results are drawn in every section, after the step, so their positions use this frame's
    // scroll.
    draw_ending_results();
    if (ending_save_request == 1) save_all_clear_log();
    end_frame();
    wa_objects()->stage_count += 1;
    // The parity of frame_count drives the text plane's half-pixel scroll.
    wa_score()->frame_count += 1;
    // A quit ends the ending in any section.
    if (ending_finished == 1 || wa_score()->quit == 1) break;
  }
  // Ninety frames pass with nothing changing before the music stops.
  for (int32_t i = 0; i < CLOSING_FRAMES; ++i) end_frame();
  sound_stop_all_bgm();
  return 0;
}

void run_ending() {
  score_status* sc = wa_score();
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();

  // frame_count is zeroed so that the text plane first moves on frame 0.
  sc->frame_count = 0;
  // The whole stage context (section, step, slide, palette slot and the rest) is cleared before
  // the fields below are set.
  std::memset(static_cast<void*>(ctx), 0, sizeof *ctx);
  prepare_render_target();
  for (int e = 0; e < SPRITES_SHOWN; ++e) {
    sprite_entry& s = v->sprite_table[e];
    s.x = 0;
    s.y = 0;
    s.attr &= ~0xFFF3;
    s.prio = 3;
  }
  ctx->sprite_base = 64;
  ctx->section = 0;
  ctx->step = 0;
  // The first frame runs the second half of a transition, which moves section 0 to 1 at once.
  ctx->timer = ENDING_OPENING_TRANSITION_STEP;
  // All layers are off while loading, and one blank frame follows.
  v->enable_reg &= ~LAYERS_ALL;
  v->bg_control = (v->bg_control & ~BG_PLANES) | 0x40;
  set_scroll(v->grp_scroll[0], 0, VIEW_PX);
  end_frame();

  // Reset before the load, so a failed load never leaves the last ending's state.
  ending_finished = 0;
  clear_time = -1;
  // On a failed load the layers stay off and no palette is sent, but the ending still runs and the
  // unload still follows.
  if (resource_load_ending() != 0) {
    core_log("ending_init : リソースの読み込み中にエラーが発生しました。\n");
  } else {
    stack_transfer_pal(ctx->pal_slot, 2, 0, 1);
    v->enable_reg |= LAYERS_ALL;
    set_stage_priorities(v);
    wa_objects()->stage_count = 0;
  }
  exec_ending();
  resource_unload();
}
