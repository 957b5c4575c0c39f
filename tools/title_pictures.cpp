// The title's pictures: the help pages of its text plane and the two
// pictures of its graphic pages (title, menu, configuration, backdrop).
#include "tools/pictures.h"

#include <string>
#include <vector>

#include "core/base/picture_layout.h"
#include "tools/cells.h"
#include "tools/drawing.h"

namespace datagen {

namespace {

// ---- the help pages

// The sprites the pages show, cut from the sheets the game draws them with.
struct HelpSprites {
  Image jiki = jiki_sheet();
  Image stage = stage_definition(kStages[0]);
  int sb = kStages[0].sprite_base;
};

void figure(Image& img, int x, int y, Pose pose, int frame) {
  const Image f = outlined(player_figure(pose, frame));
  img.stamp(x, y, f, 0, 0, f.width(), f.height());
}

// The picture above a page's text, in the band from y 40 to 112.
void help_illustration(Image& img, int x, int y, int page, const HelpSprites& s) {
  const int sb = s.sb;
  switch (page) {
    case 1:  // moving: walking over a thin floor
      for (int k = 0; k < 3; ++k) figure(img, x + 60 + 48 * k, y + 48, Pose::Walk, k);
      for (int k = 0; k < 20; ++k) tile_picture(img, x + 48 + 8 * k, y + 96, Tile::Platform, 1);
      break;
    case 2: {  // jumping: the arc of a jump
      figure(img, x + 40, y + 56, Pose::Stand, 0);
      figure(img, x + 112, y + 46, Pose::Walk, 1);
      figure(img, x + 184, y + 56, Pose::Stand, 0);
      for (int k = 0; k <= 20; ++k) {
        const int px = x + 72 + 6 * k, py = y + 84 - (k * (20 - k)) / 3;
        img.set(px, py, kYellow), img.set(px + 1, py, kYellow);
      }
      for (int k = 0; k < 28; ++k) tile_picture(img, x + 16 + 8 * k, y + 104, Tile::GroundTop, 1);
      break;
    }
    case 3:  // the blade: a slash and a wave
      figure(img, x + 56, y + 54, Pose::Stand, 0);
      stamp_cells(img, x + 78, y + 58, s.jiki, {84, 85, 86}, 3);
      stamp_cells(img, x + 140, y + 66, s.stage, {sb + 28, sb + 29}, 2, 2);
      break;
    case 4:  // the charge
      figure(img, x + 108, y + 56, Pose::Charge, 0);
      stamp_cells(img, x + 124, y + 46, s.jiki, {96, 97}, 2);
      for (int k = 0; k < 4; ++k) stamp_cells(img, x + 70 + 32 * k, y + 40 + (k % 2) * 44, s.stage, {sb + 36}, 1);
      break;
    case 5:  // the ring thrown
      figure(img, x + 40, y + 56, Pose::Charge, 1);
      stamp_cells(img, x + 150, y + 58, s.stage, {sb + 38, sb + 40, sb + 39, sb + 41}, 2);
      for (int k = 0; k < 5; ++k) stamp_cells(img, x + 80 + 14 * k, y + 66, s.stage, {sb + 37}, 1);
      break;
    case 6:  // the dash
      for (int k = 0; k < 3; ++k) figure(img, x + 60 + 24 * k, y + 56, Pose::Dash, k & 1);
      stamp_cells(img, x + 150, y + 70, s.stage, {sb + 30, sb + 31}, 2);
      break;
    case 7:  // the bomb gauge filling
      for (int k = 0; k < 4; ++k) {
        stamp_cells(img, x + 40 + 48 * k, y + 56, s.jiki, {99 + (k == 3 ? 16 : 5 * k)}, 1, 2);
        img.small_number(x + 48 + 48 * k, y + 94, k == 3 ? 15 : 5 * k, kWhite);
      }
      break;
    case 8:  // a hit
      figure(img, x + 112, y + 56, Pose::Damaged, 0);
      stamp_cells(img, x + 80, y + 64, s.stage, {sb + 44}, 1, 2);
      break;
    case 9:  // the lives as the status display shows them
      for (int k = 0; k < 3; ++k) stamp_cells(img, x + 72 + 20 * k, y + 70, s.stage, {sb + 0}, 1, 2);
      stamp_cells(img, x + 148, y + 66, s.stage, {sb + 9}, 1, 2);
      break;
    case 10:  // a shop door
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
          tile_picture(img, x + 128 + 8 * c, y + 72 + 8 * r, r ? Tile::DoorBody : Tile::DoorTop, 1);
      figure(img, x + 88, y + 56, Pose::Stand, 0);
      for (int k = 0; k < 28; ++k) tile_picture(img, x + 16 + 8 * k, y + 104, Tile::GroundTop, 1);
      break;
    case 11: {  // the floors, each named
      const Tile tiles[6] = {Tile::Platform, Tile::Ice,           Tile::Spikes,
                             Tile::Mud,      Tile::ConveyorRight, Tile::WaterSurface};
      const char* names[6] = {"THIN", "ICE", "SPIKES", "MUD", "BELT", "WATER"};
      for (int k = 0; k < 6; ++k) {
        const int tx = x + 16 + 38 * k;
        for (int c = 0; c < 4; ++c) tile_picture(img, tx + 8 * c, y + 64, tiles[k], 1);
        centred(img, tx + 16, y + 80, names[k], kLightGrey);
      }
      break;
    }
    case 12:  // the status display: the top band, drawn small
      break;
    case 13:  // an enemy and the arrow that points to one out of view
      stamp_cells(img, x + 60, y + 64, s.stage, {144, 145}, 1);
      stamp_cells(img, x + 180, y + 72, s.stage, {sb + 3}, 1);
      break;
    case 14:  // coins
      for (int k = 0; k < 5; ++k) stamp_cells(img, x + 64 + 26 * k, y + 68, s.stage, {sb + 63 + (k & 1)}, 1);
      break;
    default: break;
  }
}

// Page 13: the status display as play shows it, its places named. The top
// rows and the band under them, then the bottom rows.
void status_page(Image& img, int x, int y, const HelpSprites& s) {
  const int sb = s.sb;
  auto sprite = [&](int pattern, int cx, int cy) { stamp_cells(img, x + cx, y + cy, s.stage, {sb + pattern}, 1); };
  auto digits = [&](const char* n, int cx, int cy, int step) {
    for (int k = 0; n[k]; ++k) sprite(6 + (n[k] - '0'), cx + step * k, cy);
  };
  const int top = 44, bottom = 126;
  img.fill_rect(x + 3, y + top, 250, 40, ramp(10, 4));
  img.fill_rect(x + 3, y + bottom, 250, 40, ramp(10, 4));
  img.fill_rect(x + 3, y + top + 32, 250, 8, ramp(12, 2));
  img.fill_rect(x + 64, y + top + 34, 100, 4, kCyan);
  status_labels(img, x, y + top);
  for (int k = 0; k < 3; ++k) sprite(1, 8 + 40 * k + 3 * (k + 1), top + 3);
  digits("1250", 211, top, 9);
  sprite(6 + 2, 64, top + 16);
  digits("245", 108, top + 16, 9);
  sprite(6 + 7, 172, top + 16);
  for (int k = 0; k < 3; ++k) sprite(0, 24 + 16 * k, bottom + 25);
  digits("3560", 176, bottom + 24, 8);
  stamp_cells(img, x + 218, y + bottom, s.jiki, {104}, 1);
  sprite(6 + 3, 240, bottom + 25);
  // The names under the rows, each on a line up to its place.
  auto name = [&](int nx, int ny, int to_x, int to_y, const char* what) {
    img.line(x + to_x, y + to_y, x + to_x, y + ny - 2, ramp(10, 9));
    img.text_shadow(x + nx, y + ny, what, kWhite);
  };
  name(6, top + 46, 20, top + 16, "POWER");
  name(44, top + 58, 70, top + 32, "COMBO");
  name(92, top + 70, 120, top + 40, "MAGIC (MP)");
  name(160, top + 58, 178, top + 32, "ENEMIES LEFT");
  name(200, top + 46, 230, top + 16, "SCORE");
  name(14, bottom + 46, 40, bottom + 40, "LIVES");
  name(150, bottom + 46, 190, bottom + 40, "POINTS");
  name(204, bottom + 58, 226, bottom + 16, "BOMB");
  img.text_shadow(x + 16, y + bottom + 76, "THE NUMBER AT THE BOTTOM RIGHT\nCOUNTS YOUR LIVES TOO.", kLightGrey, 1, 12);
}

struct HelpPage {
  const char* title;
  const char* text;  // lines 12 pixels apart
};

// clang-format off
const HelpPage kHelp[16] = {
    {"CONTROLS", ""},
    {"MOVING", "LEFT AND RIGHT WALK.\nHOLD DOWN AND PRESS Z TO DROP\nTHROUGH A THIN FLOOR.\nARROWS AT THE EDGE OF THE VIEW\nPOINT TO ENEMIES OUT OF SIGHT."},
    {"JUMPING", "Z (BUTTON B) JUMPS.\nHOLD Z TO JUMP LONGER,\nHOLD UP AS WELL TO JUMP HIGHER.\nTHIN FLOORS LET YOU JUMP UP\nTHROUGH THEM FROM BELOW."},
    {"BLADE", "X (BUTTON A) SLASHES IN FRONT\nOF YOU. FROM BLADE LEVEL 1 EACH\nSLASH ALSO THROWS A WAVE.\nTHE BLADE LEVEL IS THE FIRST\nMARK AT THE TOP LEFT."},
    {"CHARGE", "HOLD X: AFTER A MOMENT THE MAGIC\nRING CHARGES AROUND YOU, WHILE\nMAGIC IS LEFT (THE MP BAR AT\nTHE TOP). THE CHARGING RING\nHURTS THE ENEMIES IT TOUCHES."},
    {"MAGIC RING", "WHILE CHARGING, PRESS Z TO\nTHROW THE RING: IT FLIES OUT\nAND COMES BACK. A THROW TAKES\nA FIFTH OF THE MP BAR. THE MAGIC\nLEVEL (SECOND MARK) SHAPES IT."},
    {"DASH", "WHILE CHARGING, HOLD A DIRECTION\nAND LET GO OF X: YOU DASH AND\nHIT WHAT YOU PASS. A DASH TAKES\nA TENTH OF THE MP BAR. THE THIRD\nMARK IS THE CHARGE LEVEL."},
    {"BOMB", "EACH ENEMY YOU DEFEAT FILLS THE\nBOMB GAUGE (BOTTOM RIGHT): 15\nFILL IT. THEN PRESS X AND Z\nTOGETHER: THE BOMB HITS EVERY\nENEMY ON THE SCREEN AND CLEARS\nTHEIR SHOTS."},
    {"HIT POINTS", "YOU HAVE 5 HIT POINTS: EACH HIT\nTAKES ONE, AND THE HIT THAT\nFINDS NONE LEFT COSTS A LIFE.\nTHE STATUS DISPLAY DOES NOT\nSHOW THEM. ON EASY AND NOVICE\nEACH SECTION CLEAR GIVES ONE\nBACK AND EACH STAGE ALL FIVE."},
    {"LIVES", "YOUR LIVES: THE FIGURES AT THE\nBOTTOM LEFT, AND THE NUMBER AT\nTHE BOTTOM RIGHT. A LOST LIFE\nLOWERS EACH POWER LEVEL BY ONE.\nWITH NONE LEFT: CONTINUE?\nLEFT AND X TAKE YES."},
    {"SHOP", "STAND AT A DOOR, HOLD DOWN AND\nPRESS X. MOVE THE HAND OVER A\nBOX AND PRESS X TO BUY: POWER,\nA HIT POINT OR A LIFE. POINTS\n(BOTTOM CENTRE) COME FROM COINS.\nONE VISIT IN EACH SECTION."},
    {"FLOORS", "ICE SLIDES, SPIKES HURT, MUD\nAND SOME THIN FLOORS SLOW YOU,\nBELTS CARRY YOU ALONG.\nYOU FLOAT ON WATER: HOLD DOWN\nAND PRESS Z TO GO UNDER."},
    {"STATUS DISPLAY", ""},
    {"SECTIONS", "A STAGE IS CUT INTO SECTIONS.\nDEFEAT THE ENEMIES (HOW MANY ARE\nLEFT STANDS AT THE TOP) AND YOU\nWALK ON INTO THE NEXT SECTION.\nTHE LAST ONE HOLDS THE BOSS."},
    {"SCORE", "ENEMIES GIVE SCORE, THEIR COINS\nSCORE AND POINTS. DEFEAT THEM\nQUICKLY TO RAISE THE COMBO: IT\nRAISES WHAT EACH ONE GIVES.\nA SECTION CLEAR PAYS A BONUS FOR\nTHE TIME, LIVES AND HIT POINTS\nLEFT."},
    {"PAUSE", "ESCAPE PAUSES: LEFT AND X GIVE\nTHE GAME UP, RIGHT AND X OR\nESCAPE PLAY ON.\nEACH STAGE OPENS WITH ITS\nSTORY: X STEPS ON, ESCAPE\nSKIPS IT.\n\nGOOD LUCK!"},
};
// clang-format on

// Page 1: the keys, on caps.
void controls_page(Image& img, int x, int y) {
  struct Row {
    std::vector<const char*> keys;
    const char* what;
  };
  const Row rows[7] = {{{"ARROWS"}, "WALK, AIM"},        {{"X"}, "BUTTON A: SLASH"}, {{"Z"}, "BUTTON B: JUMP"},
                       {{"X", "Z"}, "TOGETHER: BOMB"},   {{"ESC"}, "PAUSE"},         {{"S"}, "SCREENSHOT"},
                       {{"ALT", "ENTER"}, "FULL SCREEN"}};
  for (int r = 0; r < 7; ++r) {
    int kx = x + 16;
    const int ky = y + 48 + 20 * r;
    for (size_t k = 0; k < rows[r].keys.size(); ++k) {
      if (k) img.text_shadow(kx + 1, ky + 2, "+", kWhite), kx += 9;
      kx += key_cap(img, kx, ky, rows[r].keys[k]) + 2;
    }
    img.text_shadow(x + 100, ky + 2, rows[r].what, kWhite);
  }
  img.text_shadow(x + 16, y + 196, "THE CONFIGURATION PAGE SWAPS\nA AND B.", kLightGrey, 1, 12);
}

}  // namespace

Image help_picture() {
  Image img(1024, 1024);
  const HelpSprites sprites;
  for (int p = 0; p < 16; ++p) {
    const int x = (p & 3) * 256, y = ((p >> 2) & 3) * 256;
    panel(img, x, y, 256, 256, 10 + p % 3);
    img.fill_rect(x + 3, y + 3, 250, 30, ramp(10 + p % 3, 4));
    centred(img, x + 128, y + 11, kHelp[p].title, kYellow, 2);
    const std::string number = std::to_string(p + 1) + "/16";
    img.text_shadow(x + 250 - text_width(number), y + 14, number, kLightGrey);
    if (p == 0) controls_page(img, x, y);
    if (p == 12) status_page(img, x, y, sprites);
    help_illustration(img, x, y, p, sprites);
    const bool pictured = p != 0 && p != 12 && p != 15;
    img.text_shadow(x + 16, y + (pictured ? 124 : 56), kHelp[p].text, kWhite, 1, 12);
    // Left and right turn the pages; Z goes back to the menu, X on the
    // last page too.
    if (p > 0) img.text_shadow(x + 12, y + 238, "< PREV", kLightGrey);
    centred(img, x + 128, y + 238, p == 15 ? "X OR Z: MENU" : "Z: MENU", kLightGrey);
    if (p < 15) img.text_shadow(x + 208, y + 238, "NEXT >", kLightGrey);
  }
  return img;
}

namespace {

// ---- the title's graphic pages

void logo(Image& img, int cx, int y, int scale) {
  const std::string name = "YELTWIN";
  const int x = cx - (text_width(name, scale) - scale) / 2;
  for (int d = 1; d <= 2; ++d) img.text(x + d * scale / 2, y + d * scale / 2, name, ramp(1, 3), scale);
  img.text(x, y, name, kYellow, scale);
  // A light top edge on each letter.
  for (int yy = y; yy < y + scale; ++yy)
    for (int xx = x; xx < x + text_width(name, scale); ++xx)
      if (img.at(xx, yy) == kYellow) img.set(xx, yy, ramp(2, 15));
}

}  // namespace

Image title_picture(int which) {
  namespace at = picture_layout;
  Image img(512, 512);
  if (which == 0) {
    // (0,0) and (0,256): the title, with and without the prompt; the
    // version's sprites stand in the top right corner.
    for (int half = 0; half < 2; ++half) {
      const int y = half * 256;
      logo(img, 128, y + 54, 5);
      centred(img, 128, y + 100, "A TWO-D ACTION GAME", kWhite);
      if (half == 0) centred(img, 128, y + 164, "PRESS X", kWhite, 2);
      centred(img, 128, y + 232, "DEMO DATA, DRAWN BY ITS GENERATOR", kGrey);
    }
    // (256,256): the menu, each entry beside the cursor's place, and the
    // level's name (sprites) under its label.
    logo(img, 384, 256 + 44, 4);
    const char* menu[4] = {"START", "CONFIG", "HELP", "EXIT"};
    for (int k = 0; k < 4; ++k)
      img.text_shadow(256 + at::menu_cursor_corner[0] + 18,
                      256 + at::menu_cursor_corner[1] + 4 + at::menu_row_height * k, menu[k], kWhite);
    img.text_shadow(256 + at::menu_level_corner[0] + 2, 256 + at::menu_level_corner[1] - 11, "LEVEL", kLightGrey);
    img.text_shadow(256 + 150, 256 + 246, "X: OK  Z: BACK", kLightGrey);
    // (256,0): the configuration page, each row's name beside the cursor's
    // place and the values (sprites) after it.
    panel(img, 256, 0, 256, 256, 11);
    centred(img, 384, 14, "CONFIGURATION", kYellow, 2);
    const auto& rows = at::config_row_corners;
    const char* names[6] = {"LEVEL", "LIVES", "SLASH", "JUMP", "MUSIC", "BACK"};
    for (int k = 0; k < 6; ++k) img.text_shadow(256 + rows[k][0] + 18, rows[k][1] + 5, names[k], kWhite);
    const int lives_x = 256 + at::config_lives[0] - 16;
    img.text_shadow(lives_x - 12, at::config_lives[1] - 11, "<", kLightGrey);
    img.text_shadow(lives_x + 12, at::config_lives[1] - 11, ">", kLightGrey);
    img.text_shadow(256 + 52, 114, "ON EACH ROW, PRESS THE BUTTON\nTHAT IS TO SLASH OR TO JUMP", kLightGrey, 1, 11);
    img.text_shadow(256 + 52, 178, "LEFT, RIGHT: SCENE AND TRACK\nX PLAYS IT, Z STOPS IT", kLightGrey, 1, 11);
    img.text_shadow(256 + 16, 244, "UP, DOWN: ROW  LEFT, RIGHT: VALUE", kLightGrey);
  } else {
    // Backdrop behind the title, the menu and the configuration page: a
    // night sky over hills, the stars clear of the corners where sprites go.
    for (int y = 0; y < 512; ++y) img.fill_rect(0, y, 512, 1, ramp(10, (y % 256) / 24));
    for (int k = 1; k < 90; ++k) {
      const int sx = (k * 97) % 512, sy = (k * 61) % 512;
      if ((sy % 256) < 200 && (sx % 256) > 6 && (sx % 256) < 200) img.set(sx, sy, k % 3 ? kLightGrey : kWhite);
    }
    for (int half = 0; half < 2; ++half) {
      const int ox = half * 256;
      img.disc(ox + 214, 136, 12, ramp(2, 14));
      img.disc(ox + 219, 132, 10, ramp(10, 2));
      for (int x = 0; x < 256; ++x) {
        const int h = 26 + ((x * 5) % 37) / 4 + ((x / 40) % 2) * 10;
        img.fill_rect(ox + x, 256 - h, 1, h, ramp(9, 2));
        const int h2 = 12 + ((x * 3) % 23) / 3;
        img.fill_rect(ox + x, 256 - h2, 1, h2, ramp(9, 1));
      }
    }
  }
  return img;
}

}  // namespace datagen
