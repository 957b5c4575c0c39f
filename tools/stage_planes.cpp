// A stage's text plane: the far background of play, the intermission's
// panels (the stage's story, panel by panel along its route) and the
// shop's panel.
#include "tools/pictures.h"

#include <cmath>
#include <string>

#include "core/base/picture_layout.h"
#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// ---- the far background

// The sky's hue of each stage, dim enough for the objects to stand out.
const int kSkyHue[6] = {12, 9, 14, 7, 10, 0};

// A row of towers with battlements and lit windows, standing on `base`.
void castle(Image& img, int x0, int w, int base, uint8_t c, uint8_t lit) {
  for (int x = x0; x < x0 + w; x += 64) {
    img.fill_rect(x, base - 60, 64, 60, c);
    img.fill_rect(x + 8, base - 100, 22, 100, c);
    for (int k = 0; k < 3; ++k) img.fill_rect(x + 8 + 8 * k, base - 106, 6, 6, c);
    for (int k = 0; k < 8; ++k) img.fill_rect(x + 8 * k, base - 66, 5, 6, c);
    img.fill_rect(x + 16, base - 84, 3, 5, lit), img.fill_rect(x + 44, base - 40, 3, 5, lit);
  }
}

// The far background over the whole plane: every feature repeats across
// the plane's width and every 512 rows, so the wrapping scroll shows no
// seam. Play shows the rows 0 to 511 (stage 4 the right half's every row):
// on most stages the rows 256 to 511 while the player is near the floor,
// on stage 6 the rows 0 to 383, so the horizon lies there.
void far_background(Image& img, int stage) {
  const int sky = kSkyHue[stage - 1];
  const int horizon = stage == 6 ? 300 : 440;
  for (int y = 0; y < 1024; ++y) img.fill_rect(0, y, 1024, 1, ramp(sky, 1 + (y % 512) * 4 / horizon));
  for (int half = 0; half < 2; ++half) {
    const int top = half * 512, base = top + horizon;
    switch (stage) {
      case 1:  // the marsh at dusk: reeds over still water
        hills(img, 0, 1024, base, 40, 1, ramp(sky, 5));
        img.fill_rect(0, base, 1024, 512 - horizon, ramp(6, 2));
        for (int y = base + 6; y < top + 512; y += 10)
          img.line((y * 53) % 1024, y, (y * 53) % 1024 + 40, y, ramp(6, 4));
        for (int x = 0; x < 1024; x += 11) img.line(x, base, x + (x % 3) - 1, base - 14 - (x * 7) % 16, ramp(4, 4));
        break;
      case 2:  // the windy hills by day: clouds over layered hills
        for (int k = 0; k < 8; ++k) {
          const int cx = 64 + 128 * k, cy = top + 200 + (k % 3) * 40;
          img.ellipse(cx, cy, 26, 8, ramp(sky, 6)), img.ellipse(cx + 14, cy - 6, 14, 7, ramp(sky, 6));
        }
        hills(img, 0, 1024, base, 80, 3, ramp(5, 3));
        hills(img, 0, 1024, base + 30, 50, 7, ramp(5, 2));
        img.fill_rect(0, base + 30, 1024, 482 - horizon, ramp(5, 2));
        break;
      case 3:  // the keep against a red dusk
        hills(img, 0, 1024, base, 30, 2, ramp(sky, 4));
        castle(img, 0, 1024, base, ramp(11, 1), ramp(2, 8));
        img.fill_rect(0, base, 1024, 512 - horizon, ramp(11, 1));
        break;
      case 4:  // the well's stones, row upon row
        for (int y = top; y < top + 512; ++y)
          for (int x = 0; x < 1024; ++x) {
            const int row = y / 16, bx = (x + (row % 2) * 16) % 32;
            if (y % 16 == 0 || bx == 0)
              img.set(x, y, ramp(sky, 0));
            else if ((x * 7 + y * 3) % 29 == 0)
              img.set(x, y, ramp(sky, 3));
          }
        break;
      case 5:  // the tower garden by night: stars, towers, trees
        stars(img, 0, top, 1024, horizon - 60, 160, ramp(10, 9));
        for (int x = 40; x < 1024; x += 200) {
          img.fill_rect(x, base - 150, 28, 150, ramp(12, 2));
          img.triangle(x - 6, base - 150, x + 34, base - 150, x + 14, base - 186, ramp(12, 2));
          img.fill_rect(x + 12, base - 130, 4, 6, ramp(2, 7));
        }
        for (int x = 0; x < 1024; x += 23) img.disc(x, base - 8, 12 + (x % 5), ramp(5, 1));
        img.fill_rect(0, base, 1024, 512 - horizon, ramp(5, 1));
        break;
      default:  // the lair: rock teeth from the roof, a glow from below
        for (int x = 0; x < 1024; x += 24)
          img.triangle(x, top, x + 24, top, x + 12, top + 30 + (x * 13) % 50, ramp(sky, 0));
        hills(img, 0, 1024, base, 60, 5, ramp(sky, 0));
        for (int y = base; y < top + 512; ++y) img.fill_rect(0, y, 1024, 1, ramp(1, 1 + (y - base) / 64));
        break;
    }
  }
}

// ---- the intermission's panels

enum class Actor { None, Hero, Enemy, Boss, Stars, Door, Orbs };

struct Cast {
  Actor kind = Actor::None;
  int what = 0;  // the hero's pose, the enemy type, the number of stars
  int x = 0;     // the figure's centre and foot, in the panel
  int foot = 0;
  bool left = false;  // facing left
};

struct Panel {
  const char* story;  // two lines
  Cast cast[3];
};

constexpr int kHero = int(Pose::Stand), kWalk = int(Pose::Walk), kCharge = int(Pose::Charge);

// The panels of each stage, in the order of its route.
// clang-format off
const Panel kStory[6][9] = {
    {
        {"LONG AGO, TWIN STARS WATCHED\nOVER THE VALLEY OF YEL.", {{Actor::Stars, 2, 128, 110}, {Actor::Hero, kHero, 128, 176}}},
        {"ONE NIGHT SIX LORDS STOLE THEM,\nAND THE VALLEY FELL DARK.", {{Actor::Stars, 0, 128, 110}}},
        {"THE FROG KING TOOK THE MARSH;\nHIS HOPPERS GUARD IT.",
         {{Actor::Boss, 1, 150, 176}, {Actor::Enemy, ENEMY_HOPPER, 70, 176}, {Actor::Enemy, ENEMY_HOPPER, 220, 176}}},
        {"A YOUNG SWORDSMAN SETS OUT WITH\nHIS BLADE AND A RING OF MAGIC.", {{Actor::Hero, kCharge, 128, 176}}},
        {"X SLASHES, Z JUMPS. HOLD X TO\nCHARGE THE MAGIC RING.", {{Actor::Hero, kWalk, 100, 176}, {Actor::Enemy, ENEMY_HOPPER, 170, 176, true}}},
        {"DEFEAT THE ENEMIES OF A SECTION\nAND WALK ON INTO THE NEXT.",
         {{Actor::Hero, kWalk, 60, 176}, {Actor::Enemy, ENEMY_HOPPER, 150, 176}, {Actor::Enemy, ENEMY_HOPPER, 200, 176}}},
        {"COINS BUY POWER AT A SHOP DOOR:\nHOLD DOWN THERE AND PRESS X.", {{Actor::Door, 0, 150, 176}, {Actor::Hero, kHero, 100, 176}}},
        {"THE FROG KING WAITS AT THE\nFAR END OF THE MARSH.", {{Actor::Boss, 1, 128, 176}}},
        {"THE JOURNEY BEGINS!", {{Actor::Hero, kWalk, 128, 176}}},
    },
    {
        {"ONE STAR SHINES AGAIN. THE ROAD\nCLIMBS INTO THE WINDY HILLS.", {{Actor::Stars, 1, 180, 90}, {Actor::Hero, kWalk, 90, 176}}},
        {"WASPS AND BEETLES SWARM\nOVER THE GRASS.",
         {{Actor::Enemy, ENEMY_PATROLLER, 90, 120}, {Actor::Enemy, ENEMY_WALKER, 170, 176}, {Actor::Enemy, ENEMY_PATROLLER, 200, 100}}},
        {"HOLD UP AS YOU PRESS Z TO JUMP\nHIGH OVER THE HILLTOPS.", {{Actor::Hero, kWalk, 128, 140}}},
        {"HIGH ABOVE, A DRAGON CIRCLES\nWITH THE SECOND STAR.", {{Actor::Boss, 2, 128, 176}, {Actor::Stars, 1, 60, 80}}},
        {"ITS FIRE FOLLOWS YOU:\nKEEP MOVING.", {{Actor::Boss, 2, 170, 176}, {Actor::Hero, kWalk, 60, 176}}},
        {"SPEND YOUR POINTS: POWER MAKES\nTHE BLADE AND THE RING STRONGER.", {{Actor::Door, 0, 150, 176}, {Actor::Hero, kHero, 100, 176}}},
        {"ON TO THE HILLTOP!", {{Actor::Hero, kWalk, 128, 176}}},
    },
    {
        {"AN OLD KEEP BARS THE ROAD WEST.", {{Actor::Hero, kHero, 200, 176, true}}},
        {"SPEARMEN AND IMPS HOLD ITS\nHALLS.", {{Actor::Enemy, ENEMY_TALL_WALKER, 90, 176}, {Actor::Enemy, ENEMY_CHASER, 170, 176}}},
        {"THE GUARDS CHANGE FROM\nHALL TO HALL.",
         {{Actor::Enemy, ENEMY_DRIFTER, 80, 110}, {Actor::Enemy, ENEMY_CROSS_FLYER, 150, 176}, {Actor::Enemy, ENEMY_WALKER, 210, 176}}},
        {"THE BLACK KNIGHT WAITS AT THE\nGATE, HIS BOMBS IN HAND.", {{Actor::Boss, 3, 128, 176}}},
        {"HE DASHES AND LEAPS: JUMP\nOVER HIS BLADE.", {{Actor::Boss, 3, 90, 150}, {Actor::Hero, kHero, 190, 176, true}}},
        {"THE KEEP RUNS WEST:\nTHIS TIME, GO LEFT.", {{Actor::Hero, kWalk, 128, 176, true}}},
        {"STORM THE KEEP!", {{Actor::Hero, kCharge, 128, 176, true}}},
    },
    {
        {"UNDER THE KEEP, A FLOODED WELL:\nTHE ONLY WAY IS UP.", {{Actor::Hero, kHero, 128, 176}}},
        {"SLIMES AND CRABS CLING TO\nITS WET STONES.", {{Actor::Enemy, ENEMY_CROSS_FLYER, 80, 176}, {Actor::Enemy, ENEMY_CHARGER, 170, 176}}},
        {"WATER HOLDS YOU UP. HOLD DOWN\nAND PRESS Z TO GO UNDER.", {{Actor::Hero, kHero, 128, 180}}},
        {"OCTOPUSES LURK IN THE POOLS,\nBATS IN THE DARK.", {{Actor::Enemy, ENEMY_CIRCLER, 90, 176}, {Actor::Enemy, ENEMY_DRIFTER, 180, 100}}},
        {"A GREAT GHOST HAUNTS THE TOP\nOF THE SHAFT.", {{Actor::Boss, 4, 128, 176}}},
        {"ITS WISPS HUNT YOU: STRIKE\nTHEM DOWN AS THEY COME.", {{Actor::Boss, 4, 170, 176}, {Actor::Hero, kCharge, 60, 176}}},
        {"CLIMB!", {{Actor::Hero, kWalk, 128, 176}}},
    },
    {
        {"THE WELL OPENS ON THE\nSORCERER'S TOWER GARDEN.", {{Actor::Hero, kHero, 70, 176}}},
        {"RABBITS AND GHOSTS ROAM ITS\nWINDING PATHS.", {{Actor::Enemy, ENEMY_FOLLOWER, 80, 176}, {Actor::Enemy, ENEMY_STALKER, 170, 120}}},
        {"THE PATHS TURN UP, LEFT AND\nRIGHT: FOLLOW THE ARROWS.", {{Actor::Enemy, ENEMY_JUMPER, 90, 176}, {Actor::Hero, kWalk, 170, 176}}},
        {"THE SORCERER HOLDS THE FIFTH\nSTAR ON HIS STAFF.", {{Actor::Boss, 5, 128, 176}}},
        {"FOUR ORBS CIRCLE HIM:\nBREAK THEM FIRST.", {{Actor::Orbs, 0, 128, 120}}},
        {"CANNONS AND SPEARMEN GUARD\nTHE LAST SECTIONS.", {{Actor::Enemy, ENEMY_TURRET, 90, 176}, {Actor::Enemy, ENEMY_TALL_WALKER, 180, 176}}},
        {"INTO THE TOWER!", {{Actor::Hero, kCharge, 128, 176}}},
    },
    {
        {"ONE STAR IS LEFT, DEEP IN\nTHE BEAST'S LAIR.", {{Actor::Stars, 1, 128, 100}, {Actor::Hero, kHero, 128, 176}}},
        {"IMPS AND BATS FILL ITS\nLONG ROAD.", {{Actor::Enemy, ENEMY_CHASER, 90, 176}, {Actor::Enemy, ENEMY_DRIFTER, 180, 100}}},
        {"CANNONS FIRE FROM THE WALLS;\nCRABS SCUTTLE BELOW.", {{Actor::Enemy, ENEMY_TURRET, 90, 176}, {Actor::Enemy, ENEMY_CHARGER, 180, 176}}},
        {"THE HORNED BEAST SLEEPS IN\nA SHELL OF STONE.", {{Actor::Boss, 6, 128, 176}}},
        {"WHEN THE SHELL CRACKS,\nIT WAKES.", {{Actor::Boss, 6, 170, 176}, {Actor::Hero, kCharge, 70, 176}}},
        {"BRING THE TWIN STARS HOME\nTO YEL.", {{Actor::Stars, 2, 128, 110}}},
        {"THE LAST FIGHT!", {{Actor::Hero, kCharge, 128, 176}}},
    },
};
// clang-format on

Image mirrored(const Image& f) {
  Image m(f.width(), f.height());
  for (int y = 0; y < f.height(); ++y)
    for (int x = 0; x < f.width(); ++x) m.set(f.width() - 1 - x, y, f.at(x, y));
  return m;
}

void stand(Image& img, const Image& f, int x, int foot, bool flip) {
  stand_figure(img, flip ? mirrored(f) : f, x, foot);
}

void cast_member(Image& img, int x0, int y0, const Cast& c) {
  const int x = x0 + c.x, foot = y0 + c.foot;
  switch (c.kind) {
    case Actor::Hero: stand(img, outlined(player_figure(Pose(c.what), 1)), x, foot, c.left); break;
    case Actor::Enemy: stand(img, enemy_figure(enemy_type(c.what)), x, foot, c.left); break;
    case Actor::Boss: stand(img, boss_portrait(c.what), x, foot, c.left); break;
    case Actor::Stars:
      if (c.what == 0)
        star(img, x - 20, foot, false), star(img, x + 20, foot, false);
      else if (c.what == 1)
        star(img, x, foot, true);
      else
        star(img, x - 20, foot, true), star(img, x + 20, foot, true);
      break;
    case Actor::Door:
      for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
          tile_picture(img, x - 12 + 8 * k, foot - 40 + 8 * r, r ? Tile::DoorBody : Tile::DoorTop, 1);
      break;
    case Actor::Orbs:
      for (int k = 0; k < 4; ++k) {
        const double a = k * 3.14159265 / 2 + 0.4;
        glow(img, x + int(std::lround(std::cos(a) * 44)), foot + int(std::lround(std::sin(a) * 30)), 8,
             tone(kOrbHue[k], 9));
      }
      stand(img, boss_portrait(5), x, foot + 56, false);
      break;
    case Actor::None: break;
  }
}

// The scenery behind a panel's figures, in the rows 40 to 199.
void panel_scenery(Image& img, int x, int y, int stage, int k) {
  const int sky = kSkyHue[stage - 1];
  for (int j = 40; j < 200; ++j) img.fill_rect(x, y + j, 256, 1, ramp(sky, 3 + (j - 40) / 32 + (k % 2)));
  switch (stage) {
    case 1: hills(img, x, 256, y + 176, 30, k, ramp(sky, 6)); break;
    case 2: hills(img, x, 256, y + 176, 60, k + 3, ramp(5, 5)); break;
    case 3: castle(img, x, 256, y + 176, ramp(11, 2), ramp(2, 10)); break;
    case 4:
      for (int j = 40; j < 200; ++j)
        for (int i = 0; i < 256; ++i) {
          const int row = j / 16, bx = (i + (row % 2) * 16) % 32;
          if (j % 16 == 0 || bx == 0) img.set(x + i, y + j, ramp(sky, 2));
        }
      break;
    case 5:
      stars(img, x, y + 40, 256, 100, 30, ramp(10, 12));
      img.fill_rect(x + 200, y + 60, 30, 116, ramp(12, 3));
      img.triangle(x + 194, y + 60, x + 236, y + 60, x + 215, y + 40, ramp(12, 3));
      break;
    default:
      for (int i = 0; i < 256; i += 24)
        img.triangle(x + i, y + 40, x + i + 24, y + 40, x + i + 12, y + 70 + (i * 13) % 30, ramp(sky, 1));
      break;
  }
  // The ground the figures stand on.
  const Tile ground = stage == 4 ? Tile::WaterSurface : Tile::GroundTop;
  for (int i = 0; i < 256; i += 8) {
    tile_picture(img, x + i, y + 176, ground, stage_hue(stage));
    for (int r = 1; r < 3; ++r)
      tile_picture(img, x + i, y + 176 + 8 * r, stage == 4 ? Tile::Water : Tile::Ground, stage_hue(stage));
  }
}

// One panel, laid out around page 0's band (rows 32 to 39): the stage's
// number and name in a frame of their own above it, the picture, its lines
// of story and the mark of the button that steps on in a frame below it.
void intermission_panel(Image& img, int x, int y, int stage, int k, const Panel& p) {
  const int sky = kSkyHue[stage - 1];
  img.fill_rect(x, y, 256, 256, ramp(sky, 1));
  centred(img, x + 128, y + 3, "STAGE " + std::to_string(stage), kYellow, 2);
  centred(img, x + 128, y + 20, stage_name(stage), kWhite);
  img.frame_rect(x, y, 256, 32, ramp(sky, 7));
  img.fill_rect(x, y + 32, 256, 8, ramp(12, 2));  // behind page 0's band
  panel_scenery(img, x, y, stage, k);
  for (const Cast& c : p.cast) cast_member(img, x, y, c);
  img.line(x, y + 200, x + 255, y + 200, ramp(sky, 6));
  img.text_shadow(x + 12, y + 208, p.story, kWhite, 1, 12);
  step_mark(img, x + 226, y + 242);
  img.frame_rect(x, y + 40, 256, 216, ramp(sky, 7));
}

// ---- the shop

void shop_panel(Image& img, int sy) {
  namespace at = picture_layout;
  img.fill_rect(0, sy, 256, 256, ramp(4, 1));
  for (int j = 0; j < 256; j += 4) img.line(0, sy + j, 255, sy + j, ramp(4, 2));
  img.fill_rect(0, sy + 32, 256, 8, ramp(12, 2));  // behind page 0's band
  centred(img, 128, sy + 42, "SHOP: MOVE THE HAND, X BUYS", kYellow);
  // Each box's name on top; its value and price (sprites) stand on its
  // bottom edge, after "LV" or before "MORE", and before "PTS".
  const char* names[SHOP_BOXES] = {"BLADE", "MAGIC", "CHARGE", "HIT POINT", "LIFE", "EXIT"};
  for (int b = 0; b < SHOP_BOXES; ++b) {
    const at::shop_box& box = at::shop_boxes[b];
    const int w = box.x2 - box.x1 + 1, h = box.y2 - box.y1 + 1;
    img.fill_rect(box.x1, sy + box.y1, w, h, ramp(4, 3));
    img.frame_rect(box.x1, sy + box.y1, w, h, ramp(4, 8));
    img.text_shadow(box.x1 + 5, sy + box.y1 + 5, names[b], kCyan);
    if (b == SHOP_BOX_LEAVE) {
      centred(img, box.x1 + w / 2, sy + box.y1 + 30, "BACK TO PLAY", kWhite);
      continue;
    }
    const int bottom = sy + box.y2 - 12;
    const int value_end = box.x1 + at::shop_numbers[b].value_dx - 16 + 7;
    if (b <= SHOP_BOX_CHARGE)
      img.text_shadow(value_end - 20, bottom, "LV", kLightGrey);
    else
      img.text_shadow(value_end + 3, bottom, "MORE", kLightGrey);
    img.text_shadow(box.x2 + at::shop_numbers[b].price_dx - 8, bottom, "PTS", kLightGrey);
  }
}

}  // namespace

const char* stage_name(int stage) {
  static const char* const kNames[6] = {"FROG MARSH",  "WINDY HILLS",      "KNIGHT'S KEEP",
                                        "SUNKEN WELL", "SORCERER'S TOWER", "BEAST'S LAIR"};
  return kNames[(stage + 5) % 6];
}

Image stage_text_plane(const StageLayout& s) {
  Image img(1024, 1024);
  far_background(img, s.number);
  const intermission_waypoint* route = picture_layout::intermission_routes[s.number - 1];
  for (int k = 0; route[k].x >= 0; ++k)
    intermission_panel(img, route[k].x, route[k].y, s.number, k, kStory[s.number - 1][k]);
  shop_panel(img, picture_layout::shop_panel(s.number).y);
  return img;
}

}  // namespace datagen
