// The display geometry: full-screen flag, window (or display-mode) size, the
// game screen's size and the letterbox rectangle it is shown in.
#pragma once
#include <cstdint>

#include "classlib/utils.h"

// Left, top, right, bottom in window pixels; right and bottom inclusive.
struct GSRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

class CGScreenMode : public CUtils {
 public:
  // The one object, created and initialised on first use; null when that
  // fails.
  static CGScreenMode* GetInstance();
  // Deletes the object when there is one; 1.
  static int ReleaseInstance();

  virtual ~CGScreenMode();

  // Window mode, window 768 x 512, game screen 256 x 256; 1.
  int Initialize();
  // All sizes and the flag to 0; the rectangle keeps its value. 1.
  int Reset();
  // Recomputes the rectangle: the largest picture of the game screen with
  // pixels three wide by two high that fits the window, centred.
  void Update();

  int32_t GetFullScreen() const { return FullScreen; }
  int32_t GetWidth() const { return WindowWidth; }
  int32_t GetHeight() const { return WindowHeight; }
  int32_t GetGameWidth() const { return GameWidth; }
  int32_t GetGameHeight() const { return GameHeight; }
  const GSRect* GetDestRect() const { return &DestRect; }
  int32_t GetDestWidth() const { return static_cast<int32_t>(int64_t{DestRect.right} - DestRect.left + 1); }
  int32_t GetDestHeight() const { return static_cast<int32_t>(int64_t{DestRect.bottom} - DestRect.top + 1); }

  // Store the value; 1. The rectangle is recomputed only by Update.
  int SetFullScreen(int32_t flag) {
    FullScreen = flag;
    return 1;
  }
  int SetWidth(int32_t w) {
    WindowWidth = w;
    return 1;
  }
  int SetHeight(int32_t h) {
    WindowHeight = h;
    return 1;
  }
  int SetGameWidth(int32_t w) {
    GameWidth = w;
    return 1;
  }
  int SetGameHeight(int32_t h) {
    GameHeight = h;
    return 1;
  }

 private:
  CGScreenMode();
  CGScreenMode(const CGScreenMode&) = delete;
  CGScreenMode& operator=(const CGScreenMode&) = delete;

  int32_t FullScreen;
  int32_t WindowWidth;
  int32_t WindowHeight;
  int32_t GameWidth;
  int32_t GameHeight;
  GSRect DestRect;
};
