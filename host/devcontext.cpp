// The device context: the pattern tables, graphic pages, transfer banks,
// render target and volumes of the emulated video hardware, and the render
// target's making for a scene.
#include "host/devcontext.h"

#include <cstring>

#include "classlib/dgcontrol.h"
#include "classlib/screenmode.h"

namespace {

// Created on the first GetInstance call and shared by every later caller.
CDevsContextWin* g_devs_context = nullptr;
}  // namespace

CDevsContextWin* CDevsContextWin::GetInstance() {
  if (g_devs_context == nullptr) g_devs_context = new CDevsContextWin();
  return g_devs_context;
}

// txt_graphic and the volumes are set only here; Reset leaves them.
CDevsContextWin::CDevsContextWin() : txt_graphic(0), bgm_volume(0), se_volume(0), screenshot_served(false) { Reset(); }

CDevsContextWin::~CDevsContextWin() { Reset(); }

void CDevsContextWin::Reset() {
  std::memset(pal_block_present, 0, sizeof pal_block_present);
  // After a reset block 0 is the only palette block marked present.
  pal_block_present[0] = 1;
  std::memset(sp_pattern, 0, sizeof sp_pattern);
  std::memset(bg_pattern, 0, sizeof bg_pattern);
  std::memset(grp_graphic, 0, sizeof grp_graphic);
  tbg_count = 0;
  std::memset(tbg_buff, 0, sizeof tbg_buff);
  // Stays -1 until prepare_render_target records the target's index.
  rtt_index = -1;
}

void devs_context_reset() { CDevsContextWin::GetInstance()->Reset(); }

void devs_context_set_volumes(int32_t bgm_volume, int32_t se_volume) {
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  ctx->bgm_volume = bgm_volume;
  ctx->se_volume = se_volume;
}

int32_t prepare_render_target() {
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  CDGControlBody* dg = CDGControlBody::GetInstance();
  // Looked up by name first, so repeated scenes reuse the one target.
  int32_t index = dg->FindRenderTarget("RTT");
  if (index == -1) {
    CGScreenMode* sm = CGScreenMode::GetInstance();
    // Without a screen mode the target is 256 by 256.
    const int32_t w = sm != nullptr ? sm->GetGameWidth() : 256;
    const int32_t h = sm != nullptr ? sm->GetGameHeight() : 256;
    index = dg->AddRenderTargetTexture("RTT", w, h);
  }
  ctx->rtt_index = index;
  // Clearing and flipping twice leaves both buffers cleared.
  dg->Clear();
  dg->Flip();
  dg->Clear();
  dg->Flip();
  return 0;
}
