// The map store: reading a stage's cell and attribute maps into their pages,
// and copying the camera's view into background plane 1's name table.
#include "host/mapstore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/corelog.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// Counts down the allocations of this store until one is made to fail; 0 means no failure is
// pending. Only bgmap_fail_allocation sets it and only alloc_zeroed reads it.
int32_t g_fail_countdown = 0;

// The line that names a map file refused or failed, after the line that
// says why.
const char kCellMapUnread[] = "load_bgmap : BGマップ定義のファイルを読み込めませんでした。[%s]\n";
const char kAttrMapUnread[] = "load_bgmap : パラレルワールドマップのファイルを読み込めませんでした。[%s]\n";

void* alloc_zeroed(size_t count, size_t size) {
  // The countdown reaches zero on one call, which returns null instead of allocating, and then
  // stays at zero. With n = 2 the first call allocates and the second fails. Zeroed memory also
  // matters to release_bgmap: pointer arrays start out null, so freeing them after a partial setup
  // frees nothing that was never set.
  if (g_fail_countdown > 0 && --g_fail_countdown == 0) return nullptr;
  return std::calloc(count, size);
}

// Size of a file, or -1 when it cannot be had.
int32_t file_size(const char* path) {
  struct _stat64i32 st;
  // The size comes from a stat call with a 32-bit size field. A null path or a failed stat gives
  // -1, which load_bgmap treats like a size of 0.
  if (path == nullptr || _stat64i32(path, &st) != 0) return -1;
  return st.st_size;
}

// Reads `count` bytes of the file into `out`. False when the file cannot be
// opened or holds fewer bytes.
bool read_bytes(const char* path, void* out, size_t count) {
  FILE* f = plat_fopen(path, "rb");
  if (f == nullptr) return false;
  // A count of 0 reads nothing and still reports success, since 0 bytes were wanted and 0 were
  // got.
  size_t got = count > 0 ? std::fread(out, 1, count, f) : 0;
  std::fclose(f);
  return got == count;
}

bg_cell map_cell(const stage_context* sc, int32_t row, int32_t col) {
  // Cells off the map, or with no page allocated, read as 0. So the parts of the view beyond the
  // map's edges are written as cell 0 rather than skipped.
  if (sc->map_rows == nullptr || sc->map_rows[0] == nullptr) return 0;
  if (row < 0 || col < 0 || row >= sc->map_height || col >= sc->map_width) return 0;
  return sc->map_rows[0][row][col];
}

void copy_cells(int32_t first_col, int32_t first_row, int32_t last_col, int32_t last_row) {
  const stage_context* sc = wa_stage();
  bg_cell* table = wa_video()->bg_name_table[1];
  if (table == nullptr) return;
  for (int32_t r = first_row; r <= last_row; ++r)
    for (int32_t c = first_col; c <= last_col; ++c) table[bg_name_index(r, c)] = map_cell(sc, r, c);
}

// The cells along one axis that a move of the view from pixel `from` to
// `to` brings into sight; unchanged when it did not move.
void exposed_cells(int32_t from, int32_t to, int32_t& first, int32_t& last) {
  // Moving forward exposes the cells from one past the old view's last cell up to the new view's
  // last cell. Moving back exposes the cells from the new view's first cell up to one before the
  // old view's first. Equal pixels leave first and last as they were, so the caller must not copy
  // with them then.
  if (to > from) {
    first = view_last_cell(from) + 1;
    last = view_last_cell(to);
  } else if (to < from) {
    first = view_first_cell(to);
    last = view_first_cell(from) - 1;
  }
}

}  // namespace

void bgmap_fail_allocation(int32_t n) { g_fail_countdown = n > 0 ? n : 0; }

// The word's low byte goes to bits 8 to 15, its bits 8 to 11 to bits 4 to 7, bit 14 to bit 1 and
// bit 15 to bit 0; bits 12 and 13 are dropped. For 0xC123 this gives 0x2300 | 0x10 | 2 | 1 =
// 0x2313.
uint32_t bgmap_cell_of_word(uint16_t w) {
  uint32_t cell = 0;
  cell |= (uint32_t)(w & 0xFF) << 8;
  cell |= (uint32_t)((w >> 8) & 0xF) << 4;
  if (w & 0x4000) cell |= 2;
  if (w & 0x8000) cell |= 1;
  return cell;
}

int32_t release_bgmap() {
  stage_context* sc = wa_stage();
  // The page arrays hold one entry; free whatever of it is set.
  int32_t pages = sc->map_page_count > 0 ? sc->map_page_count : 1;
  // Each outer array is checked before its entry is read, since a failed initialize_bgmap can
  // leave some of them null.
  for (int32_t i = 0; i < pages; ++i) {
    if (sc->map_pages) std::free(sc->map_pages[i]);
    if (sc->map_rows) std::free(sc->map_rows[i]);
    if (sc->attr_pages) std::free(sc->attr_pages[i]);
    if (sc->attr_rows) std::free(sc->attr_rows[i]);
  }
  std::free(sc->map_pages);
  std::free(sc->map_rows);
  std::free(sc->attr_pages);
  std::free(sc->attr_rows);
  // Clearing the pointers makes a second call free only null pointers, which does nothing.
  sc->map_pages = nullptr;
  sc->map_rows = nullptr;
  sc->attr_pages = nullptr;
  sc->attr_rows = nullptr;
  sc->map_width = 0;
  sc->map_height = 0;
  return 0;
}

int32_t initialize_bgmap(int32_t w, int32_t h) {
  stage_context* sc = wa_stage();
  // Releasing first means a second call replaces the earlier map. Each failure below calls
  // release_bgmap again, so no half-built map is left.
  if (release_bgmap() != 0) {
    core_log("initialize_bgmap : BGマップの既存領域の解放中にエラーが発生しました。\n");
    return -1;
  }
  sc->map_pages = static_cast<bg_cell**>(alloc_zeroed(1, sizeof(bg_cell*)));
  if (!sc->map_pages) {
    core_log("initialize_bgmap : BGマップのページ領域を確保できませんでした。pages=%d\n", 1);
    return -1;
  }
  sc->map_page_count = 1;  // release_bgmap frees the arrays' one entry from here on
  sc->map_rows = static_cast<bg_cell***>(alloc_zeroed(1, sizeof(bg_cell**)));
  if (!sc->map_rows) {
    core_log("initialize_bgmap : BGマップのYインデックス領域を確保できませんでした。pages=%d\n", 1);
    release_bgmap();
    return -1;
  }
  // The product is taken in 64 bits so that a large W and H cannot wrap, and it is capped at 1 <<
  // 26 cells (67,108,864). A zero, negative or too large size leaves page 0 null and takes the
  // failure path below.
  const bool size_ok = w > 0 && h > 0 && (int64_t)w * h <= (1 << 26);
  const size_t cells = size_ok ? (size_t)w * (size_t)h : 0;
  sc->map_pages[0] = size_ok ? static_cast<bg_cell*>(alloc_zeroed(cells, sizeof(bg_cell))) : nullptr;
  if (!sc->map_pages[0]) {
    release_bgmap();
    core_log("initialize_bgmap : BGの領域を確保できませんでした。page=%d, size=(%d, %d)\n", 0, w, h);
    return -1;
  }
  sc->map_rows[0] = static_cast<bg_cell**>(alloc_zeroed((size_t)h, sizeof(bg_cell*)));
  if (!sc->map_rows[0]) {
    release_bgmap();
    core_log("initialize_bgmap : BGのインデックス領域を確保できませんでした。\n");
    return -1;
  }
  // The row index points into the one contiguous page. With W = 40, row 2 starts at cell 80, so
  // map_rows[0][r][c] is page[r * W + c].
  for (int32_t r = 0; r < h; ++r) sc->map_rows[0][r] = sc->map_pages[0] + (size_t)r * w;

  sc->attr_pages = static_cast<uint8_t**>(alloc_zeroed(1, sizeof(uint8_t*)));
  if (!sc->attr_pages) {
    core_log("initialize_bgmap : パラレルワールドマップのページ領域を確保できませんでした。pages=%d\n", 1);
    release_bgmap();
    return -1;
  }
  sc->attr_rows = static_cast<uint8_t***>(alloc_zeroed(1, sizeof(uint8_t**)));
  if (!sc->attr_rows) {
    core_log("initialize_bgmap : パラレルワールドマップYインデックス領域を確保できませんでした。pages=%d\n", 1);
    release_bgmap();
    return -1;
  }
  // The attribute page holds one byte per cell, for the same W x H already checked for the cell
  // page.
  sc->attr_pages[0] = static_cast<uint8_t*>(alloc_zeroed(cells, 1));
  if (!sc->attr_pages[0]) {
    release_bgmap();
    core_log("initialize_bgmap : パラレルワールドマップの領域を確保できませんでした。page=%d, size=(%d, %d)\n", 0, w,
             h);
    return -1;
  }
  sc->attr_rows[0] = static_cast<uint8_t**>(alloc_zeroed((size_t)h, sizeof(uint8_t*)));
  if (!sc->attr_rows[0]) {
    core_log("initialize_bgmap : パラレルワールドマップYインデックス領域を確保できませんでした。\n");
    release_bgmap();
    return -1;
  }
  for (int32_t r = 0; r < h; ++r) sc->attr_rows[0][r] = sc->attr_pages[0] + (size_t)r * w;

  sc->map_width = w;
  sc->map_height = h;
  return 0;
}

int32_t load_bgmap(const char* mdt, const char* pwm, int32_t w, int32_t h) {
  stage_context* sc = wa_stage();
  // The map is loaded only into pages that initialize_bgmap has already sized for exactly this W
  // and H.
  if (!sc->map_pages || !sc->map_pages[0] || !sc->attr_pages || !sc->attr_pages[0] || w <= 0 || h <= 0 ||
      w != sc->map_width || h != sc->map_height) {
    core_log("load_bgmap : BGマップの領域が確保されていないか、大きさが一致しません。size=(%d, %d)\n", w, h);
    return -1;
  }
  const size_t cells = (size_t)w * (size_t)h;

  int32_t size = file_size(mdt);
  if (size <= 0) {
    core_log("load_bgmap : BGマップ定義のファイルサイズを取得できませんでした。size = %d\n", size);
    core_log(kCellMapUnread, mdt ? mdt : "");
    return -1;
  }
  // Each cell takes one 2-byte word. A 40 x 30 map needs 2400 bytes, so a 2399-byte file (1199
  // whole words) is refused.
  if ((size_t)size / 2 < cells) {
    core_log("load_bgmap : BGマップ定義のファイルサイズが不足しています。size = %d, 必要なサイズ = %d\n", size,
             (int32_t)(cells * 2));
    core_log(kCellMapUnread, mdt);
    return -1;
  }
  // Only the first W x H words are used; what follows them is never read.
  uint8_t* buf = static_cast<uint8_t*>(alloc_zeroed(cells, 2));
  if (!buf) {
    core_log("load_bgmap : BGマップ定義読み込み用バッファを確保できませんでした。\n");
    return -1;
  }
  if (!read_bytes(mdt, buf, cells * 2)) {
    std::free(buf);
    core_log(kCellMapUnread, mdt);
    return -1;
  }
  bg_cell* page = sc->map_pages[0];
  for (size_t i = 0; i < cells; ++i) {
    const uint16_t word = get_be16(buf + 2 * i);
    // The mask keeps bits 2 and 3, and any bit above 15, of the cell already in the page. The rest
    // is replaced with the converted word.
    page[i] = (page[i] & ~(bg_cell)0xFFF3) | bgmap_cell_of_word(word);
  }
  std::free(buf);

  size = file_size(pwm);
  if (size <= 0) {
    core_log("load_bgmap : パラレルワールドマップのファイルサイズを取得できませんでした。size = %d\n", size);
    core_log(kAttrMapUnread, pwm ? pwm : "");
    return -1;
  }
  // Only min(size, cells) bytes are read, and the rest of the page is zeroed first. With 1200
  // cells and a 1000-byte file, the last 200 cells become 0. The extra bytes of a longer file are
  // not read.
  size_t want = (size_t)size < cells ? (size_t)size : cells;
  std::memset(sc->attr_pages[0] + want, 0, cells - want);
  if (!read_bytes(pwm, sc->attr_pages[0], want)) {
    core_log(kAttrMapUnread, pwm);
    return -1;
  }
  return 0;
}

int32_t refresh_bgmap_all() {
  stage_context* sc = wa_stage();
  // Camera positions are fixed point and are turned into pixels before cells are picked.
  // refresh_window holds the first column, first row, last column and last row. Entries 4 to 7,
  // the second strip, are zeroed, since a whole-view copy needs no strip.
  int32_t px = fixed_to_px(sc->camera_x), py = fixed_to_px(sc->camera_y);
  int32_t* win = sc->refresh_window;
  win[0] = view_first_cell(px);
  win[1] = view_first_cell(py);
  win[2] = view_last_cell(px);
  win[3] = view_last_cell(py);
  win[4] = win[5] = win[6] = win[7] = 0;
  copy_cells(win[0], win[1], win[2], win[3]);
  return 0;
}

int32_t refresh_bgmap() {
  stage_context* sc = wa_stage();
  // The differences are taken in 64 bits, in the camera's fixed-point units, so they cannot
  // overflow. A move of VIEW or more on either axis redraws the whole view.
  int64_t mx = (int64_t)sc->camera_x - sc->prev_camera_x;
  int64_t my = (int64_t)sc->camera_y - sc->prev_camera_y;
  if (mx >= VIEW || mx <= -VIEW || my >= VIEW || my <= -VIEW) return refresh_bgmap_all();

  int32_t nx = fixed_to_px(sc->camera_x), ny = fixed_to_px(sc->camera_y);
  int32_t ox = fixed_to_px(sc->prev_camera_x), oy = fixed_to_px(sc->prev_camera_y);
  int32_t dx = nx - ox, dy = ny - oy;
  int32_t* win = sc->refresh_window;
  // Entries 0 to 3 are the newly exposed columns over every row of the new view. Entries 4 to 7
  // are the newly exposed rows over every column. Cells where both strips meet are copied twice.
  exposed_cells(ox, nx, win[0], win[2]);
  win[1] = view_first_cell(ny);
  win[3] = view_last_cell(ny);
  exposed_cells(oy, ny, win[5], win[7]);
  win[4] = view_first_cell(nx);
  win[6] = view_last_cell(nx);
  // A move of less than one pixel gives dx or dy of 0. That axis's strip is then skipped, because
  // its bounds were left unchanged by exposed_cells.
  if (dx != 0) copy_cells(win[0], win[1], win[2], win[3]);
  if (dy != 0) copy_cells(win[4], win[5], win[6], win[7]);
  return 0;
}
