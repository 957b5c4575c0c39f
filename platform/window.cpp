// The window over SDL: the library's start and end, the window and
// full-screen modes, the message pump and the message box.
#include "platform/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/back_buffer.h"
#include "platform/display_watch.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/mbstring.h"
#include "platform/message_box.h"
#include "platform/sound.h"
#include "platform/termination.h"
#include "platform/video_state.h"

namespace {

constexpr int kMaxSide = 16384;

struct WindowSettings {
  std::string caption;  // CP932
  bool vsync = false;
  bool windowed = true;
  int width = 640;
  int height = 480;
  int fullscreen_resolution = 0;  // 0 virtual, 1 native desktop, 2 graph mode
  int display = -1;               // -1: the window's current display
  bool running = false;
  bool closed = false;
};

WindowSettings& ws() {
  static WindowSettings* s = new WindowSettings;
  return *s;
}

std::string utf8(const char* cp932) { return platform_cp932_to_utf8(cp932 ? cp932 : ""); }

int target_display() {
  const WindowSettings& s = ws();
  int count = SDL_GetNumVideoDisplays();
  if (s.display >= 0 && s.display < count) return s.display;
  SDL_Window* w = platform_video().window;
  int cur = w ? SDL_GetWindowDisplayIndex(w) : 0;
  return cur >= 0 ? cur : 0;
}

// Picks the display mode for exclusive full screen at the graph mode's
// size. 0 exact, 1 another size, -1 none to be had (SDL then picks).
int choose_display_mode(SDL_Window* win) {
  const WindowSettings& s = ws();
  SDL_DisplayMode want{};
  want.w = s.width;
  want.h = s.height;
  SDL_DisplayMode got{};
  if (!SDL_GetClosestDisplayMode(target_display(), &want, &got)) return -1;
  if (SDL_SetWindowDisplayMode(win, &got) != 0) return -1;
  return got.w == s.width && got.h == s.height ? 0 : 1;
}

// Puts the window into the mode of the settings; false when SDL refuses.
bool apply_window_mode(bool windowed) {
  SDL_Window* win = platform_video().window;
  WindowSettings& s = ws();
  if (windowed) {
    if (SDL_SetWindowFullscreen(win, 0) != 0) return false;
    SDL_SetWindowSize(win, s.width, s.height);
    int d = target_display();
    SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED_DISPLAY(d), SDL_WINDOWPOS_CENTERED_DISPLAY(d));
    return true;
  }
  int d = target_display();
  Uint32 flags = SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (s.fullscreen_resolution == 2) {
    flags = SDL_WINDOW_FULLSCREEN;
    choose_display_mode(win);
  }
  // Leave any full screen first so that the window can move displays.
  if (SDL_GetWindowFlags(win) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(win, 0);
  SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED_DISPLAY(d), SDL_WINDOWPOS_CENTERED_DISPLAY(d));
  return SDL_SetWindowFullscreen(win, flags) == 0;
}

void close_video() {
  VideoState& v = platform_video();
  platform_drop_render_resources();
  if (v.renderer) SDL_DestroyRenderer(v.renderer);
  v.renderer = nullptr;
  if (v.window) SDL_DestroyWindow(v.window);
  v.window = nullptr;
}

// True when the user named SDL's video driver `name` (SDL_VIDEODRIVER or
// its hint: a list of names split by commas, any case).
bool driver_asked_for(const char* name) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!hint || !name) return false;
  const std::string list = hint;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), name) == 0) return true;
    start = end + 1;
  }
  return false;
}

// SDL falls back to a driver that shows nothing when it finds no display;
// outside headless runs that is no start, unless the user chose it.
bool shows_nothing_unasked() {
  const char* d = SDL_GetCurrentVideoDriver();
  if (!d || platform_headless()) return false;
  const bool blind = SDL_strcasecmp(d, "offscreen") == 0 || SDL_strcasecmp(d, "dummy") == 0;
  return blind && !driver_asked_for(d);
}

SDL_Renderer* make_renderer(SDL_Window* win, bool vsync) {
  Uint32 extra = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = nullptr;
  if (!platform_headless()) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | extra);
  if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | extra);
  return r;
}

}  // namespace

int SetWindowCaption(const char* caption) {
  ws().caption = caption ? caption : "";
  if (SDL_Window* w = platform_video().window) SDL_SetWindowTitle(w, utf8(caption).c_str());
  return 0;
}

int EnableVSyncWait(int flag) {
  ws().vsync = flag != 0;
  if (SDL_Renderer* r = platform_video().renderer) SDL_RenderSetVSync(r, flag ? 1 : 0);
  return 0;
}

int ChangeWindowMode(int windowed) {
  WindowSettings& s = ws();
  const bool want = windowed != 0;
  if (!s.running) {
    s.windowed = want;
    return 0;
  }
  if (!apply_window_mode(want)) {
    std::fprintf(stderr, "platform: window mode change failed: %s\n", SDL_GetError());
    return -1;
  }
  s.windowed = want;
  return 0;
}

int SetGraphMode(int width, int height, int colour_bits, int /*refresh_rate*/) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return -1;
  if (colour_bits != 16 && colour_bits != 32) return -1;
  WindowSettings& s = ws();
  const int old_w = s.width, old_h = s.height;
  s.width = width;
  s.height = height;
  if (!s.running) return 0;
  if (!platform_create_back_buffer(width, height)) {
    s.width = old_w;
    s.height = old_h;
    platform_create_back_buffer(old_w, old_h);
    return -1;
  }
  SDL_Window* win = platform_video().window;
  if (s.windowed) {
    SDL_SetWindowSize(win, width, height);
    return 0;
  }
  // No display mode of the exact size (or none at all): another size shows.
  if (s.fullscreen_resolution == 2) return choose_display_mode(win) == 0 ? 0 : 1;
  return 0;
}

int InitializeLibrary() {
  WindowSettings& s = ws();
  if (s.running) return 0;
  if (platform_headless()) {
    // Headless never opens a real window, whatever the environment asks.
    // Hints, not the environment, which SDL's threads read.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // The termination signals are the platform's, not SDL's (a box may be up
  // when one comes); the pump reads one as a closed window, as it read the
  // quit event SDL's handlers made of it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  platform_catch_termination();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "platform: SDL video: %s\n", SDL_GetError());
    platform_release_termination();
    return -1;
  }
  if (shows_nothing_unasked()) {
    std::fprintf(stderr,
                 "platform: no display found (SDL fell back to its %s video driver); "
                 "to run without a window, start the game with YELTWIN_HEADLESS=1\n",
                 SDL_GetCurrentVideoDriver());
    SDL_Quit();
    platform_release_termination();
    return -1;
  }
  VideoState& v = platform_video();
  int d = target_display();
  Uint32 flags = SDL_WINDOW_SHOWN;
  v.window = SDL_CreateWindow(utf8(s.caption.c_str()).c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(d),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(d), s.width, s.height, flags);
  if (v.window) v.renderer = make_renderer(v.window, s.vsync);
  SDL_RendererInfo info{};
  v.software = v.renderer && SDL_GetRendererInfo(v.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!v.window || !v.renderer || !platform_create_back_buffer(s.width, s.height)) {
    std::fprintf(stderr, "platform: cannot open the window: %s\n", SDL_GetError());
    close_video();
    platform_input_close();
    SDL_Quit();
    platform_release_termination();
    return -1;
  }
  s.running = true;
  s.closed = false;
  platform_watch_display(v.window);
  if (!s.windowed && !apply_window_mode(false)) {
    std::fprintf(stderr, "platform: full screen refused, staying in a window: %s\n", SDL_GetError());
    s.windowed = true;
  }
  platform_sound_open();
  return 0;
}

int TerminateLibrary() {
  WindowSettings& s = ws();
  platform_release_all_graphs();
  platform_sound_close();  // releases every sound first
  if (!s.running) return 0;
  close_video();
  platform_input_close();
  if (platform_display_lost()) {
    // SDL's X11 end closes connections of its own, which no exit handler of
    // ours covers: Xlib would call exit there. The video stays up, its
    // server gone.
    SDL_QuitSubSystem(SDL_WasInit(0) & ~Uint32(SDL_INIT_VIDEO | SDL_INIT_EVENTS));
  } else {
    SDL_Quit();
  }
  platform_release_termination();
  s.running = false;
  return 0;
}

int SelectFullScreenFilter(int mode, int /*param*/) {
  platform_video().smooth_filter = mode == 0;
  return 0;
}

int SelectFullScreenResolution(int mode) {
  ws().fullscreen_resolution = mode == 1 || mode == 2 ? mode : 0;
  return 0;
}

int SetUseDirectDrawDeviceIndex(int display_index) {
  if (display_index < 0) return -1;
  if (SDL_WasInit(SDL_INIT_VIDEO) && display_index >= SDL_GetNumVideoDisplays()) return -1;
  ws().display = display_index;
  return 0;
}

int PumpWindowMessages() {
  WindowSettings& s = ws();
  const uint64_t index = platform_note_pump();
  if (s.running) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) s.closed = true;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) s.closed = true;
    }
  }
  if (platform_termination_requested() || platform_display_lost()) s.closed = true;
  platform_input_pump();
  platform_key_script_step(index);
  const int64_t quit_after = platform_quit_after();
  if (s.closed || (quit_after >= 0 && index >= uint64_t(quit_after))) return -1;
  return 0;
}

int MessageBoxA(HWND /*owner*/, const char* text, const char* caption, UINT type) {
  const std::string t = utf8(text), c = utf8(caption);
  // On standard error in every run: a terminal, a script or a display
  // without a window manager sees what the box says.
  std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
  // A lost display shows no box.
  if (!platform_headless() && !platform_display_lost()) {
    Uint32 flags = (type & MB_ICONERROR) == MB_ICONERROR ? SDL_MESSAGEBOX_ERROR
                   : (type & MB_ICONINFORMATION)         ? SDL_MESSAGEBOX_INFORMATION
                                                         : 0;
    platform_show_message_box(flags, c, t, platform_video().window);
  }
  return 1;
}

int platform_library_running() { return ws().running ? 1 : 0; }
int platform_window_mode() { return ws().windowed ? 1 : 0; }
void platform_graph_mode(int* width, int* height) {
  if (width) *width = ws().width;
  if (height) *height = ws().height;
}
