// A full frame for the renderer's benchmarks: both background planes shown
// (33 x 33 cells each), 128 sprites, the text plane and four graphic pages.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "classlib/dgcontrol.h"
#include "host/devcontext.h"
#include "host/renderer.h"
#include "records/records.h"
#include "records/units.h"
#include "tests/common/fixtures.h"

namespace benchframe {

// Pattern cells: mostly opaque with a transparent border and holes, as game
// art is.
// The transfer queues and background name tables the program allocates at
// start-up: attach() allocates them and hands them to the video registers,
// which lose them again when the object goes.
struct HostBuffers {
  transfer_set* sp = nullptr;
  transfer_set* pal = nullptr;
  bg_cell* tables[2] = {};
  void attach() {
    video_regs* v = wa_video();
    sp = static_cast<transfer_set*>(std::calloc(SP_TRANSFER_CAPACITY, sizeof(transfer_set)));
    pal = static_cast<transfer_set*>(std::calloc(PAL_TRANSFER_CAPACITY, sizeof(transfer_set)));
    v->sp_transfer_queue = sp;
    v->pal_transfer_queue = pal;
    for (bg_cell*& t : tables) t = static_cast<bg_cell*>(std::calloc(64 * 64, sizeof(bg_cell)));
    v->bg_name_table[0] = tables[0];
    v->bg_name_table[1] = tables[1];
  }
  ~HostBuffers() {
    video_regs* v = wa_video();
    v->sp_transfer_queue = v->pal_transfer_queue = nullptr;
    v->bg_name_table[0] = v->bg_name_table[1] = nullptr;
    std::free(sp);
    std::free(pal);
    for (bg_cell* t : tables) std::free(t);
  }
};

inline uint32_t SheetPixel(int x, int y) {
  const int cx = x & 15, cy = y & 15;
  if (cx < 2 || cx > 13 || ((cx * 7 + cy * 3) % 11) == 0) return 0;
  return 0x102030u + uint32_t(x * 0x010203 + y * 0x030201);
}
// Planes: about half transparent in runs.
inline uint32_t PlanePixel(int x, int y, int seed) {
  if (((x + seed * 37) / 24 + y / 16) % 2 == 0) return 0;
  return 0x405060u + uint32_t(seed * 0x111111 + x + (y << 8));
}

// Loads one sheet of 256 patterns (and their 8 x 8 quarters) into palette
// block 0 and bank 0, and the text plane and the four pages, from BMP
// files written into dir.
inline void LoadPatternsAndPlanes(CDGControlBody* dev, const std::string& dir) {
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  const std::string sheet = dir + "/sheet.bmp";
  fixtures::WriteBmp(sheet, 256, 256, [](int x, int y) { return SheetPixel(x, y); });
  const int32_t tex = dev->AddTextureForSprite(nullptr, sheet.c_str(), 0, 1);
  for (int p = 0; p < 256; ++p) {
    const int k = p % 16, r = p / 16;
    int32_t s = dev->AddSprite(nullptr, tex, nullptr);
    dev->SetSpriteRect(s, 16 * k, 16 * r, 16 * k + 15, 16 * r + 15);
    dev->SetSpriteCenter(s, 16, 16);
    ctx->sp_pattern[0][p] = s;
    ctx->tbg_buff[0][0].pattern[p] = s;
  }
  for (int q = 0; q < 256; ++q) {
    const int p = q / 4, k = p % 16, r = p / 16;
    const int ox = (q & 2) ? 8 : 0, oy = (q & 1) ? 8 : 0;
    int32_t s = dev->AddSprite(nullptr, tex, nullptr);
    dev->SetSpriteRect(s, 16 * k + ox, 16 * r + oy, 16 * k + ox + 7, 16 * r + oy + 7);
    dev->SetSpriteCenter(s, 0, 0);
    ctx->bg_pattern[0][q] = s;
    ctx->tbg_buff[0][0].quarter[q] = s;
  }
  int32_t graphics[5];
  for (int n = 0; n < 5; ++n) {
    const std::string path = dir + "/plane" + std::to_string(n) + ".bmp";
    fixtures::WriteBmp(path, 256, 256, [n](int x, int y) { return PlanePixel(x, y, n); });
    int32_t t = dev->AddTextureForGraphic(nullptr, path.c_str(), 0, 1);
    graphics[n] = dev->AddGraphic(nullptr, t, nullptr);
    dev->SetGraphicRect(graphics[n], DGRect{0, 0, 255, 255});
  }
  ctx->txt_graphic = graphics[4];
  for (int n = 0; n < 4; ++n) ctx->grp_graphic[n] = graphics[n];
}

// Every layer on level 1 and shown, the two name tables (64 x 64 cells each)
// filled, 128 sprites, and a camera between cells.
inline void SetRegisters(bg_cell* names0, bg_cell* names1) {
  video_regs* v = wa_video();
  v->priority_reg = 0x54;
  v->enable_reg = 0x200 | 0x400 | 0x1000 | 0x2000 | 0x4000 | 0x8000;
  v->bg_control = 0x8000 | 0x1000;
  v->txt_scroll = scroll_pos{13, 7};
  for (int n = 0; n < 4; ++n) v->grp_scroll[n] = scroll_pos{uint16_t(n * 50), uint16_t(n * 9)};
  bg_cell* names[2] = {names0, names1};
  for (int plane = 0; plane < 2; ++plane)
    for (int i = 0; i < 64 * 64; ++i) names[plane][i] = bg_cell(((i * 7 + plane * 31) & 255) << 8 | (i & 3));
  v->bg_name_table[0] = names0;
  v->bg_name_table[1] = names1;
  for (int e = 0; e < 128; ++e) {
    sprite_entry& s = v->sprite_table[e];
    s.x = int16_t(16 + (e * 37) % 256);
    s.y = int16_t(16 + (e * 91) % 256);
    s.attr = ((e * 5) & 255) << 8 | (e & 3);
    s.prio = 3;
  }
  wa_stage()->camera_x = px_to_fixed(3) | 0x80;
  wa_stage()->camera_y = px_to_fixed(5);
}

}  // namespace benchframe
