// Taking sprite-table entries at sprite_cursor and filling them.
#include "core/base/sprite_table.h"

// For a request of n = 8 with the cursor at 250, only 6 entries remain, so it is refused. The
// cursor then jumps to the table's end, so any later take of one or more entries fails too. With n
// = 0 the entry at the cursor is returned without moving the cursor.
sprite_entry* sprite_take(int32_t n) {
  object_work* ow = wa_objects();
  if (n < 0 || ow->sprite_cursor < 0 || SPRITE_TABLE_ENTRIES - ow->sprite_cursor < n) {
    ow->sprite_cursor = SPRITE_TABLE_ENTRIES;
    return nullptr;
  }
  sprite_entry* e = &wa_video()->sprite_table[ow->sprite_cursor];
  ow->sprite_cursor += n;
  return e;
}

sprite_entry* sprite_take_front() {
  object_work* ow = wa_objects();
  // The cursor moves on by one only when an entry is returned.
  if (ow->sprite_cursor < 0 || ow->sprite_cursor >= SPRITES_SHOWN) return nullptr;
  return &wa_video()->sprite_table[ow->sprite_cursor++];
}

void sprite_put(sprite_entry* e, int32_t x, int32_t y, int32_t pattern, int32_t pal, int32_t mirror_x, int32_t flip_y) {
  e->x = static_cast<int16_t>(x);
  e->y = static_cast<int16_t>(y);
  // The attribute packs the pattern into bits 8 to 15, the palette into bits 4 to 7, the mirror
  // into bit 1 and the flip into bit 0. For example, pattern 0x2A, palette 3 and mirror give
  // 0x2A32.
  e->attr = ((pattern & 0xFF) << 8) | ((pal & 0xF) << 4) | (mirror_x ? 2 : 0) | (flip_y ? 1 : 0);
  e->prio = 3;
}
