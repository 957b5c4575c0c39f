// Whole runs of the title and the ending: the window closed at a chosen end
// of frame, the platform library for the scenes that load their pictures or
// save one, and small music files.
#pragma once
#include "tests/core/common/scenes_fixture.h"
#include "tests/host/res_fixtures.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "classlib/dshow.h"
#include "core/scenes/music_test.h"
#include "host/devcontext.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "platform/headless.h"
#include "platform/window.h"

namespace scenes {

class SceneRunTest : public ScenesTest {
 protected:
  void TearDown() override {
    resource_unload();
    if (library_) {
      CDGControlBody::ReleaseInstance();
      TerminateLibrary();
      CDevsContextWin::GetInstance()->Reset();
    }
    platform_reload_environment();
    ScenesTest::TearDown();
  }

  // The window is open, and from the n-th end of frame from now on (n >= 1)
  // it counts as closed, which raises the quit flag. Call it before script().
  void close_window_on(int64_t n) {
    wa_score()->quit = 0;
    platform_set_quit_after(std::to_string(n).c_str());
    end_frame_no_input();  // pump 0: the next end of frame is the first
    base_ = platform_pump_count();
  }
  // Ends of frame since close_window_on.
  int64_t frames_run() const { return static_cast<int64_t>(platform_pump_count() - base_); }

  // The library with a 768 x 512 window, an empty drawing device and a
  // device context as created: pictures load and the screen can be saved.
  void start_library() {
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    library_ = true;
    ASSERT_NE(CDGControlBody::GetInstance(), nullptr);
    CDevsContextWin::GetInstance()->Reset();
  }
  // A small coded picture under its CP932 resource path.
  static void put_sheet(const std::string& system_path, int w = 32, int h = 16) {
    std::string p = system_path;
    for (char& c : p)
      if (c == '\\') c = '/';
    ASSERT_EQ(std::system(("mkdir -p '" + p.substr(0, p.rfind('/')) + "'").c_str()), 0);
    ASSERT_TRUE(resfix::write_sheet(p, w, h));
  }
  // A loaded music track that loops; its index.
  static int32_t add_track(const std::string& file) {
    if (!resfix::write_wav(file)) return -1;
    return CDShowControl::GetInstance()->AddAudio(file.c_str(), 255, 1);
  }
  static bool playing(int32_t track) {
    CDShowControl* s = CDShowControl::GetInstance();
    return s->GetMedia(track) != nullptr && s->IsStop(track) == 0;
  }

  // A sprite entry as {x, y, attr, prio}; every sprite of the title and the
  // results has palette block 5, no flips and priority 3.
  using Sprite = std::vector<int32_t>;
  static Sprite spr(int32_t x, int32_t y, int32_t pattern) { return {x, y, (pattern << 8) | (5 << 4), 3}; }
  static std::vector<Sprite> sprites(int32_t first, int32_t n) {
    std::vector<Sprite> out;
    for (int32_t i = first; i < first + n; ++i) {
      const sprite_entry& e = wa_video()->sprite_table[i];
      out.push_back({e.x, e.y, e.attr, e.prio});
    }
    return out;
  }
  // The first entry from `first` to 127 that is still placed, or -1.
  static int32_t placed_from(int32_t first) {
    for (int32_t i = first; i < 128; ++i) {
      const sprite_entry& e = wa_video()->sprite_table[i];
      if (e.x != 0 || e.y != 0) return i;
    }
    return -1;
  }
  // Fills the palette queue with a mark (slot -9) that no set has.
  void mark_palette_queue() {
    for (transfer_set& t : pal_queue_) t = transfer_set{-9, -9, -9, -9};
  }
  // The palette sets written since mark_palette_queue, in queue order, as
  // {slot, set, target, count}. The end of frame empties the queue by its
  // count and leaves each set where it was queued, so a frame's sets are
  // still there after it; a later frame writes over them from the start.
  std::vector<std::vector<int32_t>> palette_sets_written() const {
    std::vector<std::vector<int32_t>> out;
    for (const transfer_set& t : pal_queue_) {
      if (t.slot == -9) break;
      out.push_back({t.slot, t.offsetIndex, t.targetIndex, t.count});
    }
    return out;
  }
  static void scribble_sprites() {
    for (sprite_entry& e : wa_video()->sprite_table) e = sprite_entry{99, 99, 0x1234, 0, 0};
  }

 private:
  uint64_t base_ = 0;
  bool library_ = false;
};

// The title's pages and the music test: the music table's names, the page
// and row to enter, one frame's keys.
class TitleTest : public SceneRunTest {
 protected:
  void SetUp() override {
    SceneRunTest::SetUp();
    free_resource_settings();
    sound_test_row = sound_test_column = 0;
    sound_test_track = -1;
  }
  void TearDown() override {
    free_resource_settings();
    SceneRunTest::TearDown();
  }
  static void name(int32_t row, int32_t column, const char* file) {
    std::free(resource_settings.bgm_file[row][column]);
    resource_settings.bgm_file[row][column] = strdup(file);
  }
  static void enter(int32_t state, int32_t section) {
    wa_stage()->stage = state;
    wa_stage()->section = section;
  }
  // The input of one frame: press edges of A, B and pause, the direction
  // and how many frames it has been held.
  struct Keys {
    int32_t a, b, pause, direction, count;
  };
  static void set_keys(const Keys& k) {
    input_state* in = wa_input();
    *in = input_state{};
    in->a_edge = k.a;
    in->b_edge = k.b;
    in->pause_edge = k.pause;
    in->direction = k.direction;
    in->direction_count = k.count;
  }
  // One frame's keys on a page of title state `state`: where they lead
  // and the effect they play.
  struct KeyCase {
    const char* what;
    int32_t section;
    Keys keys;
    int32_t stage, section_after, se;
  };
  static void expect_keys(int32_t state, void (*update)(), const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
      enter(state, c.section);
      set_keys(c.keys);
      clear_se();
      update();
      EXPECT_EQ(wa_stage()->stage, c.stage) << c.what;
      EXPECT_EQ(wa_stage()->section, c.section_after) << c.what;
      EXPECT_EQ(last_se(), c.se) << c.what;
    }
  }
  // The version 1.06 at the top right, from entry `first` on.
  static std::vector<Sprite> version(int32_t base = 64) {
    return {spr(226, 16, 96), spr(232, 16, base + 7), spr(240, 16, 97), spr(248, 16, base + 6),
            spr(256, 16, base + 12)};
  }
  static void set_registers(int32_t value) {
    video_regs* v = wa_video();
    v->enable_reg = v->bg_control = v->priority_reg = value;
    for (scroll_pos& g : v->grp_scroll) g = {7, 7};
  }
  static std::vector<int32_t> page(int32_t p) { return {wa_video()->grp_scroll[p].x, wa_video()->grp_scroll[p].y}; }
  // Music track 9 is not loaded: each try to play it leaves this line.
  static constexpr const char* kTitleMusic = "[ERROR] BGMの再生に失敗しました。track = 9\n";
};

// Music track 9 is not loaded: each try to play it leaves this line.

}  // namespace scenes
