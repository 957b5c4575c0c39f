// The frame renderer: the sprite-pattern transfers applied, then the text
// plane, the background planes, the sprites and the graphic pages drawn into
// "RTT" by the priority and enable registers, and "RTT" stretched into the
// letterbox rectangle of the back buffer.
#include "host/renderer.h"

#include <cstring>

#include "classlib/dgcontrol.h"
#include "classlib/screenmode.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "records/records.h"
#include "records/units.h"

// ------------------------------------------------------------------ transfers

namespace {

// Copies one queued set into the pattern tables of every present palette
// block. A set outside the banks or the 256 patterns is skipped or cut to
// them, with a line of its own; the quarter cut at the end of the pattern
// table and at the end of the quarter bank is the hardware's own.
void apply_sp_transfer(CDevsContextWin* ctx, const transfer_set& t) {
  if (t.slot < 0 || t.slot >= DEVS_TBG_BANKS) {
    core_log("[ERROR] transfer_sp : 転送元のバンク番号が範囲外です。転送を行いません。slot=%d, max=%d\n", t.slot,
             DEVS_TBG_BANKS);
    return;
  }
  if (t.offsetIndex < 0 || t.targetIndex < 0 || t.count < 0) {
    core_log(
        "[ERROR] transfer_sp : 転送のインデックス番号または個数が負です。転送を行いません。"
        "offsetIndex=%d, targetIndex=%d, count=%d\n",
        t.offsetIndex, t.targetIndex, t.count);
    return;
  }
  // Patterns actually copied: what fits in the source bank and in the table.
  int64_t patterns = t.count;
  if (int64_t(t.offsetIndex) + patterns > DEVS_TBG_PATTERNS) patterns = DEVS_TBG_PATTERNS - int64_t(t.offsetIndex);
  if (int64_t(t.targetIndex) + patterns > DEVS_PATTERNS) patterns = DEVS_PATTERNS - int64_t(t.targetIndex);
  if (patterns < 0) patterns = 0;
  if (patterns != t.count) {
    core_log(
        "[ERROR] transfer_sp : 転送範囲がパターンテーブルのサイズを越えました。%d個のうち%d個だけ転送します。"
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
      std::memcpy(&ctx->sp_pattern[b][t.targetIndex], &src.pattern[t.offsetIndex], size_t(patterns) * sizeof(int32_t));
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
  for (int e = SPRITES_SHOWN - 1; e >= 0; --e) {
    const sprite_entry& s = v->sprite_table[e];
    const uint32_t attr = uint32_t(s.attr);
    dg->DrawSprite(ctx->sp_pattern[palette_block(ctx, attr)][(attr >> 8) & 255], s.x, s.y, int32_t((attr >> 1) & 1),
                   int32_t(attr & 1), -1, 0.0f);
  }
}

void draw_graphic_pages(CDevsContextWin* ctx, CDGControlBody* dg, const video_regs* v) {
  const int32_t en = v->enable_reg;
  auto page = [&](int n) {
    dg->DrawGraphicStretch(ctx->grp_graphic[n], v->grp_scroll[n].x, v->grp_scroll[n].y, 1.0f, 1.0f, -1, 0.0f);
  };
  if (!(en & LAYER_ONE_PAGE)) {
    if (en & LAYER_PAGE3) page(3);
    if (en & LAYER_PAGE2) page(2);
    if (en & LAYER_PAGE1) page(1);
  }
  if (en & (LAYER_PAGE0 | LAYER_ONE_PAGE)) page(0);
}

}  // namespace

// ------------------------------------------------------------------- renderer

int32_t draw_bg_plane(int32_t plane) {
  if (plane != 0 && plane != 1) return -1;
  const video_regs* v = wa_video();
  const int32_t shown_bit = plane == 0 ? BG_PLANE0 : BG_PLANE1;
  if (!(v->bg_control & shown_bit)) return 0;
  const bg_cell* table = v->bg_name_table[plane];
  if (table == nullptr) return -1;

  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  CDGControlBody* dg = CDGControlBody::GetInstance();
  const stage_context* st = wa_stage();
  const int32_t px = fixed_to_px(st->camera_x);
  const int32_t py = fixed_to_px(st->camera_y);
  const int32_t cx = view_first_cell(px), cy = view_first_cell(py);
  const int32_t columns = view_last_cell(px) - cx + 1;
  const int32_t rows = view_last_cell(py) - cy + 1;
  const int32_t fx = px_in_cell(px), fy = px_in_cell(py);
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      const uint32_t cell = table[bg_name_index(cy + i, cx + j)];
      dg->DrawSprite(ctx->bg_pattern[palette_block(ctx, cell)][(cell >> 8) & 255], cells_to_px(j) - fx,
                     cells_to_px(i) - fy, int32_t((cell >> 1) & 1), int32_t(cell & 1), -1, 0.0f);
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
  for (int32_t level = PRIO_LEVEL_BACK; level >= PRIO_LEVEL_FRONT; --level) {
    if (layer_level(prio, PRIO_TEXT_SHIFT) == level && (en & LAYER_TEXT))
      dg->DrawGraphicStretch(ctx->txt_graphic, v->txt_scroll.x, v->txt_scroll.y, 1.0f, 1.0f, -1, 0.0f);
    if (layer_level(prio, PRIO_SPRITES_SHIFT) == level && (en & LAYER_SPRITES)) {
      int32_t rc = draw_bg_plane(0);
      if (rc == 0) rc = draw_bg_plane(1);
      if (rc != 0) core_log("[ERROR] BG0の描画中にエラーが発生しました。\n");
      draw_sprites(ctx, dg, v);
    }
    if (layer_level(prio, PRIO_PAGES_SHIFT) == level) draw_graphic_pages(ctx, dg, v);
  }

  dg->SetRenderTargetAsBackBuffer();
  dg->Clear();
  CGScreenMode* sm = CGScreenMode::GetInstance();
  if (sm != nullptr) {
    const auto* r = sm->GetDestRect();
    dg->DrawRenderTargetTexture(ctx->rtt_index, r->left, r->top, sm->GetDestWidth(), sm->GetDestHeight());
  }
  return 0;
}
