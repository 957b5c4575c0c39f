// The screen mode object: its defaults, the window and full-screen sizes,
// and the letterbox rectangle of the game screen.
#include "classlib/screenmode.h"

#include <cstdint>
#include <new>

namespace {

CGScreenMode* g_screen_mode = nullptr;

// For a double or an int64_t.
template <typename V>
int32_t clamp_to_int32(V v) {
  if (!(v > INT32_MIN)) return INT32_MIN;  // also NaN
  if (v > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

CGScreenMode* CGScreenMode::GetInstance() {
  if (g_screen_mode == nullptr) {
    CGScreenMode* mode = new (std::nothrow) CGScreenMode();
    if (mode == nullptr) return nullptr;
    if (!mode->Initialize()) {
      delete mode;
      return nullptr;
    }
    g_screen_mode = mode;
  }
  return g_screen_mode;
}

int CGScreenMode::ReleaseInstance() {
  CGScreenMode* mode = g_screen_mode;
  g_screen_mode = nullptr;
  delete mode;
  return 1;
}

CGScreenMode::CGScreenMode()
    : FullScreen(0), WindowWidth(0), WindowHeight(0), GameWidth(0), GameHeight(0), DestRect{0, 0, 0, 0} {}

CGScreenMode::~CGScreenMode() { Reset(); }

int CGScreenMode::Initialize() {
  if (!Reset()) return 0;
  FullScreen = 0;
  WindowWidth = 768;
  WindowHeight = 512;
  GameWidth = 256;
  GameHeight = 256;
  Update();
  return 1;
}

int CGScreenMode::Reset() {
  FullScreen = 0;
  WindowWidth = 0;
  WindowHeight = 0;
  GameWidth = 0;
  GameHeight = 0;
  Update();
  return 1;
}

void CGScreenMode::Update() {
  double sx = GameWidth * 3.0;
  double sy = GameHeight * 2.0;
  // Without a game-screen size in either direction (or with a negative one)
  // there is no picture to fit, and the scale would divide by zero.
  if (!(sx > 0.0) || !(sy > 0.0)) return;
  double sh = WindowHeight / sy;
  double sw = WindowWidth / sx;
  double scale = sh < sw ? sh : sw;
  int64_t w = clamp_to_int32(scale * sx);
  int64_t h = clamp_to_int32(scale * sy);
  int64_t left = (WindowWidth - w) / 2;
  int64_t top = (WindowHeight - h) / 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  DestRect.left = clamp_to_int32(left);
  DestRect.top = clamp_to_int32(top);
  DestRect.right = clamp_to_int32(left + w - 1);
  DestRect.bottom = clamp_to_int32(top + h - 1);
}
