// The six stage maps laid out for the stage tables' sections: ground,
// platforms, doors and hazards, and their bytes as map files.
#include "tools/maps.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace datagen {

void StageMap::fill(int c0, int r0, int c1, int r1, Tile t) {
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) set(c, r, t);
}

std::vector<uint8_t> StageMap::mdt_bytes() const {
  std::vector<uint8_t> out;
  out.reserve(tiles_.size() * 2);
  for (Tile t : tiles_) {
    // Palette block 0, no mirroring: the word is the quarter number.
    uint16_t w = tile_info(t).quarter;
    append_be16(out, w);
  }
  return out;
}

std::vector<uint8_t> StageMap::pwm_bytes() const {
  std::vector<uint8_t> out;
  out.reserve(tiles_.size());
  for (Tile t : tiles_) out.push_back(tile_info(t).attribute);
  return out;
}

namespace {

// Solid ground whose top row is `top`, down to `bottom`.
void ground(StageMap& m, int c0, int c1, int top, int bottom) {
  m.fill(c0, top + 1, c1, bottom, Tile::Ground);
  m.fill(c0, top, c1, top, Tile::GroundTop);
}

void door(StageMap& m, int c, int floor_row) {
  m.fill(c, floor_row - 4, c + 1, floor_row - 4, Tile::DoorTop);
  m.fill(c, floor_row - 3, c + 1, floor_row - 1, Tile::DoorBody);
}

const Tile kSpecials[] = {Tile::Ice, Tile::Mud, Tile::ConveyorRight, Tile::Spikes, Tile::ConveyorLeft};

// A horizontal course over columns c0..c1 with its ground top at row g and
// the map bottom under it. `deep` is the deepest row a pool floor may use
// (the player must stay inside the section). Blocks of 32 columns take turns
// between flat ground, steps, platforms, special floor strips and pools.
// `door_col` >= 0 puts a shop door there on flat ground.
void course(StageMap& m, int c0, int c1, int g, int deep, int bottom, int variant, int door_col) {
  ground(m, c0, c1, g, bottom);
  int block = 0;
  for (int b0 = c0 + 16; b0 + 31 <= c1 - 8; b0 += 32, ++block) {
    int kind = (block + variant) % 6;
    if (door_col + 1 >= b0 && door_col <= b0 + 31) kind = 0;  // the door stands on flat ground
    switch (kind) {
      case 0: break;
      case 1: {  // two steps up, 3 rows each, and down again
        ground(m, b0 + 4, b0 + 27, g - 3, bottom);
        ground(m, b0 + 10, b0 + 21, g - 6, bottom);
        break;
      }
      case 2: {  // jump-through platforms, and a block to climb with them
        m.fill(b0 + 2, g - 6, b0 + 13, g - 6, Tile::Platform);
        m.fill(b0 + 10, g - 12, b0 + 21, g - 12, Tile::SlowPlatform);
        ground(m, b0 + 22, b0 + 27, g - 5, bottom);
        break;
      }
      case 3: {  // a strip of special floor
        Tile t = kSpecials[(block + variant) % 5];
        int len = t == Tile::Spikes ? 4 : 12;
        m.fill(b0 + 8, g, b0 + 8 + len - 1, g, t);
        break;
      }
      case 4: {  // a pool with a water surface at ground level
        int depth = std::min(6, deep - g);
        if (depth >= 3) {
          m.fill(b0 + 6, g, b0 + 21, g + depth - 1, Tile::Water);
          m.fill(b0 + 6, g, b0 + 21, g, Tile::WaterSurface);
          ground(m, b0 + 6, b0 + 21, g + depth, bottom);
        } else {
          m.fill(b0 + 6, g - 4, b0 + 17, g - 4, Tile::Platform);
        }
        break;
      }
      case 5: {  // a staircase of platforms up to a high wall-top ledge
        for (int k = 0; k < 4; ++k)
          m.fill(b0 + 1 + 5 * k, g - 6 - 6 * k, b0 + 8 + 5 * k, g - 6 - 6 * k, Tile::Platform);
        m.fill(b0 + 22, g - 24, b0 + 30, g - 23, Tile::Wall);
        break;
      }
    }
  }
  if (door_col >= 0) door(m, door_col, g);
}

// Cells no camera area reaches are never seen: fill them with rock.
void rock_outside(StageMap& m, const StageLayout& s) {
  for (int r = 0; r < m.height(); ++r)
    for (int c = 0; c < m.width(); ++c) {
      bool seen = false;
      for (int k = 0; k < 2 * s.section_count && !seen; ++k) {
        const Area& a = k % 2 ? s.sections[k / 2].clear : s.sections[k / 2].camera;
        seen = c * 8 + 7 >= a.x1 && c * 8 <= a.x2 && r * 8 + 7 >= a.y1 && r * 8 <= a.y2;
      }
      if (!seen) m.set(c, r, Tile::Rock);
    }
}

// Deepest cell row whose floor keeps a standing player inside y2.
int deepest_row(int y2) { return (y2 + 1) / 8; }

// Rows of air over the ground under a rock ceiling.
constexpr int kSkyRows = 32;

// The ground row of section k. A section begins only when the whole view
// lies inside its camera area; when the scroll into it may take the camera
// lower than that area's bottom y2, the camera, which keeps a standing player
// 170 pixels below its top, must be brought up by the ground: the player's
// feet (24 pixels under its position) at least 85 + 24 pixels above y2, with
// a row to spare (and a step up that a short jump still clears).
int ground_row(const StageLayout& s, int k, int g) {
  const int y2 = s.sections[k].camera.y2;
  if (k == 0 || s.sections[k - 1].clear.y2 <= y2) return g;
  return std::min(g, (y2 - 61) / 8 - 1);
}

// Enemies are placed only where no solid cell lies under their box. Where
// less than half of the placement area's height lies above the ground, the
// ground is lowered to some 32 pixels above the area's bottom, as far as a
// standing player's view (61 pixels under the feet) stays inside the camera
// area.
int open_ground_row(const Section& sec, int g) {
  const Area& p = sec.placement;
  if (g * 8 - p.y1 >= (p.y2 - p.y1 + 1) / 2) return g;
  return std::max(g, std::min((p.y2 + 1) / 8 - 4, (sec.camera.y2 - 61) / 8));
}

// Ground steps at the edge of a lowered section, from its ground row `g` up
// to the row `top` of the ground beyond the edge; the steps take columns
// from `edge` inwards (`dir` +1 or -1), 4 columns and at most 6 rows each.
void steps_up(StageMap& m, int edge, int dir, int g, int top, int bottom) {
  const int n = (g - top + 5) / 6;
  for (int i = 0; i < n; ++i) {
    const int row = top + (g - top) * i / n;
    const int a = edge + dir * 4 * i, b = a + dir * 3;
    ground(m, std::min(a, b), std::max(a, b), row, bottom);
  }
}

// Stages that run to the right (1, 2, 6) or to the left (3) along one ground,
// raised in sections whose camera area ends higher up.
StageMap horizontal(const StageLayout& s, int g0) {
  StageMap m(s.width, s.height);
  ground(m, 0, s.width - 1, g0, s.height - 1);  // also between camera areas
  for (int k = 0; k < s.section_count; ++k) {
    const Section& sec = s.sections[k];
    int c0 = sec.camera.x1 / 8, c1 = sec.camera.x2 / 8;
    const int g = open_ground_row(sec, ground_row(s, k, g0));
    int deep = deepest_row(sec.camera.y2) - 1;
    if (sec.kind == 5) {
      // A flat arena, walled at its far end: at the map's end, or just left
      // of the camera area on a leftward stage.
      if (s.sections[k - 1].kind != 4)
        m.fill(s.width - 2, 0, s.width - 1, g - 1, Tile::Wall);
      else
        m.fill(c0 - 2, 0, c0 - 1, g - 1, Tile::Wall);
      continue;
    }
    // The door sits near where the player enters the section.
    int door_col = sec.kind == 4 ? c1 - 20 : c0 + 10;
    if (k == 0) door_col = sec.kind == 4 ? s.start_x / 8 - 12 : s.start_x / 8 + 8;
    if (g > g0) m.fill(c0, g0, c1, g - 1, Tile::Air);
    course(m, c0, c1, g, deep, s.height - 1, k + s.number, door_col);
    // Up to the ground on to the next section.
    if (g > g0) steps_up(m, sec.kind == 4 ? c0 : c1, sec.kind == 4 ? 1 : -1, g, g0, s.height - 1);
    // Enemies are placed only where no solid cell lies, flyers up to some
    // 600 pixels over the area's top: where the sky is taller than two
    // screens, a rock ceiling keeps them within a jump of the ground.
    if (g * 8 - sec.camera.y1 > 512) m.fill(c0, 0, c1, g - kSkyRows - 1, Tile::Rock);
  }
  rock_outside(m, s);
  return m;
}

// A climb of jump-through platforms over columns c0..c1, from floor row
// `from` up to row `to`, every 6 rows, in three staggered lanes.
void tower(StageMap& m, int c0, int c1, int from, int to, int variant) {
  int span = c1 - c0 + 1;
  int lane_w = std::max(8, span / 3 - 2);
  int i = variant;
  for (int r = from - 6; r >= to; r -= 6, ++i) {
    static const int kLanes[4] = {0, 1, 2, 1};
    int lane = kLanes[i % 4];
    int start = c0 + 1 + lane * (span - lane_w - 2) / 2;
    Tile t = (i % 5 == 2) ? Tile::SlowPlatform : Tile::Platform;
    m.fill(start, r, start + lane_w - 1, r, t);
  }
}

StageMap stage4(const StageLayout& s) {
  StageMap m(s.width, s.height);
  const int g = 461;  // floor under the start
  m.fill(0, 0, 0, s.height - 1, Tile::Wall);
  m.fill(s.width - 1, 0, s.width - 1, s.height - 1, Tile::Wall);
  ground(m, 1, s.width - 2, g, s.height - 1);
  door(m, 40, g);
  m.fill(4, g, 11, g, Tile::Mud);
  m.fill(26, g, 33, g, Tile::ConveyorLeft);
  // Climb up to the arena floor (row 92, a jump-through floor the player
  // comes up through).
  tower(m, 1, s.width - 2, g, 94, 0);
  // Ledges of special floor on the walls, beside the lanes.
  for (int r = g - 33, i = 0; r > 110; r -= 48, ++i) {
    Tile t = kSpecials[i % 5];
    if (t == Tile::Spikes) t = Tile::Ice;
    if (i % 2 == 0)
      m.fill(1, r, 4, r, t);
    else
      m.fill(s.width - 5, r, s.width - 2, r, t);
  }
  // One door per section on a wide platform ledge: sections 2..4.
  for (int k = 1; k < 4; ++k) {
    int row = s.sections[k].camera.y2 / 8 - 10;
    m.fill(s.width - 13, row, s.width - 2, row, Tile::Platform);
    door(m, s.width - 6, row);
  }
  // A floor across the bottom row of sections 2..4: walkers that step off a
  // lane would otherwise fall out of their section, where nothing reaches them.
  for (int k = 1; k < 4; ++k) {
    const int row = s.sections[k].camera.y2 / 8;
    m.fill(1, row, s.width - 2, row, Tile::Platform);
  }
  m.fill(1, 92, s.width - 2, 92, Tile::Platform);
  return m;
}

StageMap stage5(const StageLayout& s) {
  StageMap m(s.width, s.height);
  const int bottom = s.height - 1;
  // Sections 1 and 2: along the bottom, to the right.
  course(m, 0, 191, 284, 287, bottom, 1, 18);
  // Section 3: a climb at the right end, from the bottom ground to the floor
  // of section 4 (row 156), which lets the climb through over its columns.
  ground(m, 192, 255, 284, bottom);
  m.fill(200, 284, 211, 284, Tile::Ice);
  tower(m, 192, 254, 284, 162, 1);
  door(m, 236, 284);
  m.fill(255, 0, 255, bottom, Tile::Wall);
  // Section 4: leftwards under the boss arena, floor at row 156. Over the
  // climb it is solid but for a short jump-through gap above the climb's top
  // platform, so that enemies that drop through floors stay in the section.
  ground(m, 128, 191, 156, 223);
  m.fill(192, 156, 254, 156, Tile::GroundTop);
  m.fill(200, 156, 203, 156, Tile::Platform);
  m.fill(140, 156, 151, 156, Tile::ConveyorLeft);
  door(m, 176, 156);
  // Section 5: on to the left, the ledge ends at column 64.
  course(m, 64, 127, 156, 156, 223, 3, 100);
  // Sections 6 and 7: a climb at the left, from row 220 to the floor of
  // section 8 (row 28).
  ground(m, 0, 63, 220, 223);
  m.fill(20, 220, 27, 220, Tile::Mud);
  door(m, 8, 220);
  tower(m, 0, 63, 220, 34, 2);
  m.fill(0, 28, 63, 28, Tile::Platform);
  // Solid floors near the bottoms of sections 7 and 8, so that enemies that
  // drop through floors stay in sight; the way up is a short jump-through
  // floor over a platform of the climb.
  for (int r : {28, 124}) {
    m.fill(0, r, 63, r, Tile::GroundTop);
    m.fill(10, r, 11, r, Tile::Platform);
  }
  // Section 8: to the right along row 28; section 9: the boss arena below.
  ground(m, 64, 127, 28, 31);
  door(m, 80, 28);
  ground(m, 128, 254, 124, 127);
  m.fill(64, 32, 127, 127, Tile::Rock);
  rock_outside(m, s);
  // The arena's right wall.
  m.fill(254, 0, 254, 123, Tile::Wall);
  return m;
}

}  // namespace

StageMap build_stage_map(const StageLayout& s) {
  switch (s.number) {
    case 1: return horizontal(s, 60);
    case 2: return horizontal(s, 88);
    case 3: {
      // The boss drops in to stand at y 640 (its feet on row 83): its arena
      // floor lies lower than the course.
      StageMap m = horizontal(s, 67);
      const Area& arena = s.sections[s.section_count - 1].camera;
      m.fill(arena.x1 / 8, 67, arena.x2 / 8, 82, Tile::Air);
      ground(m, arena.x1 / 8, arena.x2 / 8, 83, s.height - 1);
      return m;
    }
    case 4: return stage4(s);
    case 5: return stage5(s);
    default: return horizontal(s, 58);
  }
}

}  // namespace datagen
