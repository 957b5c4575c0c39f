// The device context of the emulated video hardware. The frame renderer
// that draws from it is renderer.h; presenting a frame, present.h.
#pragma once
#include <cstdint>

enum {
  DEVS_PAL_BLOCKS = 16,     // palette blocks
  DEVS_PATTERNS = 256,      // 16 x 16 patterns (and 8 x 8 background patterns) per block
  DEVS_TBG_BANKS = 32,      // transfer source banks
  DEVS_TBG_PATTERNS = 256,  // 16 x 16 patterns per bank and block
  DEVS_TBG_QUARTERS = 1024  // 8 x 8 quarters per bank and block: 4p to 4p + 3 belong to pattern p
};

// One bank of transfer sources for one palette block: drawing-device sprite indices.
struct tbg_block {
  int32_t pattern[DEVS_TBG_PATTERNS];
  int32_t quarter[DEVS_TBG_QUARTERS];
};

class CDevsContextWin {
 public:
  // The one device context, created on first use.
  static CDevsContextWin* GetInstance();
  virtual ~CDevsContextWin();

  // The state of creation: block 0 present, the others not; patterns, graphic
  // pages, tbg_count and tbg_buff 0; rtt_index -1. txt_graphic and the
  // volumes are kept.
  void Reset();
  // A new frame of input was latched: present_frame() may save the next
  // screenshot. It saves at most one per capture, so frames presented again
  // with the same press edge (slow-down, hit-stop) save no second picture.
  void InputCaptured() { screenshot_served = false; }

  uint8_t pal_block_present[DEVS_PAL_BLOCKS];
  int32_t sp_pattern[DEVS_PAL_BLOCKS][DEVS_PATTERNS];  // [block][pattern]
  int32_t bg_pattern[DEVS_PAL_BLOCKS][DEVS_PATTERNS];  // [block][8 x 8 pattern]
  int32_t grp_graphic[4];                              // graphic pages 0 to 3
  int32_t txt_graphic;
  int32_t tbg_count;                                    // next free transfer bank
  tbg_block tbg_buff[DEVS_TBG_BANKS][DEVS_PAL_BLOCKS];  // [bank][block]
  int32_t rtt_index;                                    // "RTT", -1 while there is none
  int32_t bgm_volume;
  int32_t se_volume;
  bool screenshot_served;  // a screenshot was saved since the last capture

 private:
  CDevsContextWin();
  CDevsContextWin(const CDevsContextWin&) = delete;
  CDevsContextWin& operator=(const CDevsContextWin&) = delete;
};

// CDevsContextWin::GetInstance()->Reset() (the core entry's reset).
void devs_context_reset();
void devs_context_set_volumes(int32_t bgm_volume, int32_t se_volume);

// Finds or creates the render target "RTT" and clears both buffers. 0.
int32_t prepare_render_target();
