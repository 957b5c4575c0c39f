// The device context, the frame renderer, screenshots and the switch
// between window and full screen.
#include "host/devcontext.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "classlib/dgcontrol.h"
#include "classlib/gstr.h"
#include "classlib/screenmode.h"
#include "records/records.h"
#include "host/corelog.h"
#include "host/nimbconf.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/window.h"

// ------------------------------------------------------------ device context

namespace {

// The screenshot name when all 100 000 numbered names are taken; it is
// replaced by each shot, where a numbered one is always made new.
const char kScreenshotFallback[] = "ScreenShot\\SS.png";

CDevsContextWin* g_devs_context = nullptr;
}  // namespace

CDevsContextWin* CDevsContextWin::GetInstance() {
  if (g_devs_context == nullptr) g_devs_context = new CDevsContextWin();
  return g_devs_context;
}

CDevsContextWin::CDevsContextWin()
    : txt_graphic(0), bgm_volume(0), se_volume(0), screenshot_served(false) {
  Reset();
}

CDevsContextWin::~CDevsContextWin() { Reset(); }

void CDevsContextWin::Reset() {
  std::memset(pal_block_present, 0, sizeof pal_block_present);
  pal_block_present[0] = 1;
  std::memset(sp_pattern, 0, sizeof sp_pattern);
  std::memset(bg_pattern, 0, sizeof bg_pattern);
  std::memset(grp_graphic, 0, sizeof grp_graphic);
  tbg_count = 0;
  std::memset(tbg_buff, 0, sizeof tbg_buff);
  rtt_index = -1;
}

void devs_context_reset() { CDevsContextWin::GetInstance()->Reset(); }

void devs_context_set_volumes(int32_t bgm_volume, int32_t se_volume) {
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  ctx->bgm_volume = bgm_volume;
  ctx->se_volume = se_volume;
}

// ------------------------------------------------------------------ transfers

namespace {

// Copies one queued set into the pattern tables of every present palette
// block. A set outside the banks or the 256 patterns is skipped or cut to
// them, with a line of its own; the quarter cut at the end of the pattern
// table and at the end of the quarter bank is the hardware's own.
void apply_sp_transfer(CDevsContextWin* ctx, const transfer_set& t) {
  if (t.slot < 0 || t.slot >= DEVS_TBG_BANKS) {
    core_log("[ERROR] transfer_sp : 転送元のバンク番号が範囲外です。転送を行いません。slot=%d, max=%d\n",
             t.slot, DEVS_TBG_BANKS);
    return;
  }
  if (t.offsetIndex < 0 || t.targetIndex < 0 || t.count < 0) {
    core_log("[ERROR] transfer_sp : 転送のインデックス番号または個数が負です。転送を行いません。"
             "offsetIndex=%d, targetIndex=%d, count=%d\n",
             t.offsetIndex, t.targetIndex, t.count);
    return;
  }
  // Patterns actually copied: what fits in the source bank and in the table.
  int64_t patterns = t.count;
  if (int64_t(t.offsetIndex) + patterns > DEVS_TBG_PATTERNS)
    patterns = DEVS_TBG_PATTERNS - int64_t(t.offsetIndex);
  if (int64_t(t.targetIndex) + patterns > DEVS_PATTERNS)
    patterns = DEVS_PATTERNS - int64_t(t.targetIndex);
  if (patterns < 0) patterns = 0;
  if (patterns != t.count) {
    core_log("[ERROR] transfer_sp : 転送範囲がパターンテーブルのサイズを越えました。%d個のうち%d個だけ転送します。"
             "slot=%d, offsetIndex=%d, targetIndex=%d, count=%d\n",
             t.count, int32_t(patterns), t.slot, t.offsetIndex, t.targetIndex, t.count);
  }

  const int64_t quarters = 4 * int64_t(t.count);
  const int64_t qsrc0 = 4 * int64_t(t.offsetIndex);
  const int64_t qdst0 = 4 * int64_t(t.targetIndex);
  for (int b = 0; b < DEVS_PAL_BLOCKS; ++b) {
    if (!ctx->pal_block_present[b]) continue;
    const tbg_block& src = ctx->tbg_buff[t.slot][b];
    if (patterns > 0)
      std::memcpy(&ctx->sp_pattern[b][t.targetIndex], &src.pattern[t.offsetIndex],
                  size_t(patterns) * sizeof(int32_t));
    for (int64_t k = 0; k < quarters; ++k) {
      if (qdst0 + k >= DEVS_PATTERNS) break;
      if (qsrc0 + k >= DEVS_TBG_QUARTERS) {
        core_log("transfer_sp : 転送元のインデックス番号がtbg_buff[][][]のサイズを越えました。index=%d, max=%d\n",
                 int32_t(qsrc0 + k), DEVS_TBG_QUARTERS);
        break;
      }
      ctx->bg_pattern[b][qdst0 + k] = src.quarter[qsrc0 + k];
    }
  }
}

void apply_transfers(CDevsContextWin* ctx, video_regs* v) {
  int32_t n = v->sp_transfer_count;
  if (n > SP_TRANSFER_CAPACITY) n = SP_TRANSFER_CAPACITY;
  if (v->sp_transfer_queue != nullptr)
    for (int32_t i = 0; i < n; ++i) apply_sp_transfer(ctx, v->sp_transfer_queue[i]);
  // Palette sets have no effect here: every palette block has its own sheets.
  v->sp_transfer_count = 0;
  v->pal_transfer_count = 0;
}

inline int32_t palette_block(const CDevsContextWin* ctx, uint32_t bits) {
  int32_t p = int32_t((bits >> 4) & 15);
  return ctx->pal_block_present[p] ? p : 0;
}

void draw_sprites(CDevsContextWin* ctx, CDGControlBody* dg, const video_regs* v) {
  for (int e = 127; e >= 0; --e) {
    const sprite_entry& s = v->sprite_table[e];
    const uint32_t attr = uint32_t(s.attr);
    dg->DrawSprite(ctx->sp_pattern[palette_block(ctx, attr)][(attr >> 8) & 255], s.x, s.y,
                   int32_t((attr >> 1) & 1), int32_t(attr & 1), -1, 0.0f);
  }
}

void draw_graphic_pages(CDevsContextWin* ctx, CDGControlBody* dg, const video_regs* v) {
  const int32_t en = v->enable_reg;
  auto page = [&](int n) {
    dg->DrawGraphicStretch(ctx->grp_graphic[n], v->grp_scroll[n].x, v->grp_scroll[n].y, 1.0f,
                           1.0f, -1, 0.0f);
  };
  if (!(en & 0x800)) {
    if (en & 0x1000) page(3);
    if (en & 0x2000) page(2);
    if (en & 0x4000) page(1);
  }
  if (en & (0x8000 | 0x800)) page(0);
}

}  // namespace

// ------------------------------------------------------------------- renderer

int32_t draw_bg_plane(int32_t plane) {
  if (plane != 0 && plane != 1) return -1;
  const video_regs* v = wa_video();
  const int32_t shown_bit = plane == 0 ? 0x8000 : 0x1000;
  if (!(v->bg_control & shown_bit)) return 0;
  const bg_cell* table = v->bg_name_table[plane];
  if (table == nullptr) return -1;

  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  CDGControlBody* dg = CDGControlBody::GetInstance();
  const stage_context* st = wa_stage();
  const int32_t px = st->camera_x >> 8;
  const int32_t py = st->camera_y >> 8;
  const int32_t cx = px / 8, cy = py / 8;
  const int32_t columns = (px + 255) / 8 - cx + 1;
  const int32_t rows = (py + 255) / 8 - cy + 1;
  const int32_t fx = px & 7, fy = py & 7;
  for (int32_t i = 0; i < rows; ++i) {
    const bg_cell* row = table + ((cy + i) & 63) * 64;
    for (int32_t j = 0; j < columns; ++j) {
      const uint32_t cell = row[(cx + j) & 63];
      dg->DrawSprite(ctx->bg_pattern[palette_block(ctx, cell)][(cell >> 8) & 255], 8 * j - fx,
                     8 * i - fy, int32_t((cell >> 1) & 1), int32_t(cell & 1), -1, 0.0f);
    }
  }
  return 0;
}

int32_t video() {
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  video_regs* v = wa_video();
  apply_transfers(ctx, v);

  if (ctx->rtt_index < 0) {
    core_log("[ERROR] video : RenderTargetが作成されていません。\n");
    return -1;
  }
  if (ctx->rtt_index > 0)
    core_log("[ERROR] video : 制御が間違っていなければRenderTargetIndexは常に0でなければおかしい。index=%d\n",
             ctx->rtt_index);

  CDGControlBody* dg = CDGControlBody::GetInstance();
  dg->SetRenderTarget(ctx->rtt_index);
  const int32_t prio = v->priority_reg;
  const int32_t en = v->enable_reg;
  for (int32_t level = 2; level >= 0; --level) {
    if (((prio >> 4) & 3) == level && (en & 0x400))
      dg->DrawGraphicStretch(ctx->txt_graphic, v->txt_scroll.x, v->txt_scroll.y, 1.0f, 1.0f, -1,
                             0.0f);
    if (((prio >> 2) & 3) == level && (en & 0x200)) {
      int32_t rc = draw_bg_plane(0);
      if (rc == 0) rc = draw_bg_plane(1);
      if (rc != 0) core_log("[ERROR] BG0の描画中にエラーが発生しました。\n");
      draw_sprites(ctx, dg, v);
    }
    if (((prio >> 6) & 3) == level) draw_graphic_pages(ctx, dg, v);
  }

  dg->SetRenderTargetAsBackBuffer();
  dg->Clear();
  CGScreenMode* sm = CGScreenMode::GetInstance();
  if (sm != nullptr) {
    const auto* r = sm->GetDestRect();
    dg->DrawRenderTargetTexture(ctx->rtt_index, r->left, r->top, sm->GetDestWidth(),
                                sm->GetDestHeight());
  }
  return 0;
}

// ------------------------------------------------------- present and screens

int32_t present_frame() {
  input_state* in = wa_input();
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  if (in->fullscreen_request == 1) {
    toggle_fullscreen();
    in->fullscreen_request = 2;
  }
  const int32_t result = video();
  if (!in->screenshot_edge) {
    ctx->screenshot_served = false;
  } else if (!ctx->screenshot_served) {
    ctx->screenshot_served = true;
    CGStr path = screenshot_path();
    CGScreenMode* sm = CGScreenMode::GetInstance();
    // A new file: a name taken since it was chosen is left alone.
    const int new_file = path == kScreenshotFallback ? 0 : 1;
    errno = 0;
    if (path.GetLength() > 0 && sm != nullptr &&
        SaveScreenRegionAsPng(0, 0, sm->GetWidth(), sm->GetHeight(), path.GetBuffer(), new_file) != 0)
      core_log("[ERROR] present_frame : スクリーンショットを保存できませんでした。%s。[%s]\n", plat_error_text(errno),
               path.GetBuffer());
  }
  return result;
}

CGStr screenshot_path() {
  static const char kFolder[] = "ScreenShot";
  if (!PathIsDirectoryA(kFolder) && _mkdir(kFolder) != 0) {
    core_log("スクリーンショット用のディレクトリ作成に失敗しました");
    return CGStr();
  }
  CGStr path(kScreenshotFallback);
  char candidate[32];
  for (int32_t n = 0; n <= 99999; ++n) {
    std::snprintf(candidate, sizeof candidate, "%s\\SS%05d.png", kFolder, int(n));
    if (!PathFileExistsA(candidate)) {
      path.Set(candidate);
      break;
    }
  }
  return path;
}

void toggle_fullscreen() {
  CGScreenMode* sm = CGScreenMode::GetInstance();
  if (sm == nullptr) return;
  const CNimbConfParser& conf = nimb_conf();
  const int32_t entering = sm->GetFullScreen() ? 0 : 1;
  sm->SetFullScreen(entering);
  int32_t width, height;
  if (!entering) {
    width = conf.WINDOWMODE_WIDTH;
    height = conf.WINDOWMODE_HEIGHT;
  } else if (conf.FULLSCREEN_MODE == 0) {
    width = 768;
    height = 512;
  } else {
    width = conf.FULLSCREEN_WIDTH;
    height = conf.FULLSCREEN_HEIGHT;
  }
  sm->SetWidth(width);
  sm->SetHeight(height);
  sm->Update();

  if (conf.FULLSCREEN_DISPLAY >= 0 && SetUseDirectDrawDeviceIndex(conf.FULLSCREEN_DISPLAY) != 0) {
    core_log("toggle_fullscreen : SetUseDirectDrawDeviceIndexに失敗しました。\n");
    return;
  }
  if (SetGraphMode(width, height, 32, 60) != 0) {
    core_log("toggle_fullscreen : SetGraphModeに失敗しました。\n");
    return;
  }
  if (ChangeWindowMode(entering ? 0 : 1) != 0) {
    core_log("toggle_fullscreen : ディスプレイモードの変更に失敗しました。\n");
    return;
  }
  if (CDGControlBody::GetInstance()->Reset() == 0)
    core_log("toggle_fullscreen : リソースの再構築に失敗しました。\n");
}

int32_t prepare_render_target() {
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  CDGControlBody* dg = CDGControlBody::GetInstance();
  int32_t index = dg->FindRenderTarget("RTT");
  if (index == -1) {
    CGScreenMode* sm = CGScreenMode::GetInstance();
    const int32_t w = sm != nullptr ? sm->GetGameWidth() : 256;
    const int32_t h = sm != nullptr ? sm->GetGameHeight() : 256;
    index = dg->AddRenderTargetTexture("RTT", w, h);
  }
  ctx->rtt_index = index;
  dg->Clear();
  dg->Flip();
  dg->Clear();
  dg->Flip();
  return 0;
}
