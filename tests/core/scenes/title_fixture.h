// Whole runs of the title and the ending: the window closed at a chosen end
// of frame, the platform library for the scenes that load their pictures or
// save one, and small music files.
#pragma once
#include "tests/core/common/scenes_fixture.h"
#include "tests/host/res_fixtures.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "classlib/dshow.h"
#include "host/devcontext.h"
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

}  // namespace scenes
