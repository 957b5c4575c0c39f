// The scene loader.
#include "classlib/dshow.h"
#include "classlib/screenmode.h"
#include "host/mapstore.h"
#include "host/patterns.h"
#include "host/resource_settings.h"
#include "host/scene_pictures.h"
#include "host/sceneload.h"
#include "tests/host/res_fixtures.h"

namespace {

struct StageFiles {
  int32_t (*load)();
  const char* name;
  const char* definition;
  std::vector<const char*> banks;  // after JIKI
  const char* mdt;
  const char* pwm;
  int w, h;
  const char* text;
  int bg_anim, enemy, boss, count;
};

const StageFiles kStages[6] = {
    {resource_load_st1,
     "resource_load_st1",
     "resources\\Win\\st1\\SPBG_ST1.bmp",
     {"resources\\Win\\st1\\BG_ST1_T.bmp", "resources\\Win\\st1\\BOSS1.bmp"},
     "resources\\Win\\st1\\BG_ST1.mdt",
     "resources\\Win\\st1\\BG_ST1_PWM.pwm",
     640,
     64,
     "resources\\Win\\st1\\TXT1_F.bmp",
     1,
     -5,
     2,
     3},
    {resource_load_st2,
     "resource_load_st2",
     "resources\\Win\\st2\\SPBG_ST2.bmp",
     {"resources\\Win\\st2\\BG_ST2_T.bmp", "resources\\Win\\st2\\BOSS2.bmp"},
     "resources\\Win\\st2\\BG_ST2.mdt",
     "resources\\Win\\st2\\BG_ST2_PWM.pwm",
     640,
     96,
     "resources\\Win\\st2\\TXT2_F.bmp",
     1,
     -5,
     2,
     3},
    {resource_load_st3,
     "resource_load_st3",
     "resources\\Win\\st3\\SPBG_ST3.bmp",
     {"resources\\Win\\st3\\SPBG_ST3_ANIM.bmp", "resources\\Win\\st3\\SPBG_EN3.bmp", "resources\\Win\\st3\\BOSS3.bmp"},
     "resources\\Win\\st3\\BG_ST3.mdt",
     "resources\\Win\\st3\\BG_ST3_PWM.pwm",
     640,
     96,
     "resources\\Win\\st3\\TXT3_F.bmp",
     1,
     2,
     3,
     4},
    {resource_load_st4,
     "resource_load_st4",
     "resources\\Win\\st4\\SPBG_ST4.bmp",
     {"resources\\Win\\st4\\SPBG_ST4_ANIM.bmp", "resources\\Win\\st4\\BOSS4.bmp"},
     "resources\\Win\\st4\\BG_ST4.mdt",
     "resources\\Win\\st4\\BG_ST4_PWM.pwm",
     64,
     480,
     "resources\\Win\\st4\\TXT4_F.bmp",
     1,
     -5,
     2,
     3},
    {resource_load_st5,
     "resource_load_st5",
     "resources\\Win\\st5\\SPBG_ST5.bmp",
     {"resources\\Win\\st5\\SPBG_ST5_ANIM.bmp", "resources\\Win\\st5\\SPBG_EN5.bmp", "resources\\Win\\st5\\BOSS5.bmp"},
     "resources\\Win\\st5\\BG_ST5.mdt",
     "resources\\Win\\st5\\BG_ST5_PWM.pwm",
     256,
     288,
     "resources\\Win\\st5\\TXT5_F.bmp",
     1,
     2,
     3,
     4},
    {resource_load_st6,
     "resource_load_st6",
     "resources\\Win\\st6\\SPBG_ST6.bmp",
     {"resources\\Win\\st6\\SPBG_ST6_ANIM.bmp", "resources\\Win\\st6\\BOSS6.bmp"},
     "resources\\Win\\st6\\BG_ST6.mdt",
     "resources\\Win\\st6\\BG_ST6_PWM.pwm",
     768,
     64,
     "resources\\Win\\st6\\TXT6_F.bmp",
     1,
     -5,
     2,
     3},
};

// The shared transfer sheet; every stage is expected to register it as bank 0.
const char* const kJiki = "resources\\Win\\common\\JIKI.bmp";
const char* const kFrames[4] = {"resources\\Win\\common\\FRAME0_F.bmp", "resources\\Win\\common\\FRAME1_F.bmp",
                                "resources\\Win\\common\\FRAME2_F.bmp", "resources\\Win\\common\\FRAME3_F.bmp"};

// Every test starts and ends with zeroed resource settings, so sound settings from one test never
// reach the next.
class SceneLoad : public resfix::DeviceFolderTest {
 protected:
  void SetUp() override {
    DeviceFolderTest::SetUp();
    clear_settings();
  }
  // Unloading and releasing the map here also runs when a test stops early, so the next test finds
  // no scene textures or map.
  void TearDown() override {
    resource_unload();
    release_bgmap();
    clear_settings();
    DeviceFolderTest::TearDown();
  }
  // Freeing before the memset releases the strings the tests allocate; zeroing afterwards leaves
  // null pointers, so a later free_resource_settings does not free them a second time.
  static void clear_settings() {
    free_resource_settings();
    std::memset(static_cast<void*>(&resource_settings), 0, sizeof resource_settings);
  }
  // The loaders take system paths with backslashes, while the fixtures write files through
  // forward-slash paths, e.g. "resources\\Win\\st1\\BG_ST1.mdt" becomes
  // "resources/Win/st1/BG_ST1.mdt".
  static std::string os_path(const char* system_path) {
    std::string p(system_path);
    for (char& c : p)
      if (c == '\\') c = '/';
    return p;
  }
  // Creates the parent folders first, so a stage's files can be written into a fresh work folder.
  void put_sheet(const char* system_path, int w = 32, int h = 16) {
    std::string p = os_path(system_path);
    make_dirs(p.substr(0, p.rfind('/')));
    ASSERT_TRUE(resfix::write_sheet(p, w, h));
  }
  // The removal must succeed, so naming a file that put_stage did not write fails the test at
  // once.
  static void remove_file(const char* system_path) { ASSERT_EQ(plat_remove(system_path), 0); }
  // Every file of a stage; the map's first cell is word 0xC123.
  void put_stage(const StageFiles& s) {
    put_sheet(s.definition);
    put_sheet(kJiki);
    for (const char* b : s.banks) put_sheet(b);
    // Two bytes per map cell; for stage 1 that is 640 x 64 = 40960 cells, or 81920 bytes, all zero
    // apart from the first word.
    std::string cells(2 * s.w * s.h, '\0');
    cells[0] = '\xC1';
    cells[1] = '\x23';
    fixtures::WriteFile(os_path(s.mdt), cells);
    fixtures::WriteFile(os_path(s.pwm), std::string(s.w * s.h, '\x03'));
    put_sheet(s.text);
    for (const char* f : kFrames) put_sheet(f);
  }
  // Gives an empty string when the graphic, its texture or the file name is absent, so a
  // comparison fails instead of dereferencing null.
  std::string file_of_graphic(int32_t g) {
    CGraphic* gr = dg_->GetGraphic(g);
    if (!gr || !gr->GetTexture() || !gr->GetTexture()->GetFileName()) return "";
    return gr->GetTexture()->GetFileName();
  }
  // Empty when the graphic is absent; otherwise the rectangle's four edges, with right and bottom
  // inclusive (0..767 for a 768-pixel width).
  std::vector<int32_t> viewport(int32_t g) {
    CGraphic* gr = dg_->GetGraphic(g);
    if (!gr) return {};
    return {gr->GetRect().left, gr->GetRect().top, gr->GetRect().right, gr->GetRect().bottom};
  }
  // The files of the device's textures, in index order.
  std::vector<std::string> texture_files() {
    // Null textures and textures without a file name are skipped, so only live slots appear in the
    // list.
    std::vector<std::string> out;
    for (int32_t i = 0; i < dg_->GetTextureCount(); ++i) {
      CDGTexture* t = dg_->GetTexture(i);
      if (t && t->GetFileName()) out.push_back(t->GetFileName());
    }
    return out;
  }
  // The search starts at size - 2 to step over the log's final newline: for "a\nb\n" it finds the
  // newline at index 1 and returns "b\n". With a single line it finds none and returns the whole
  // log.
  static std::string last_line(const std::string& log) {
    if (log.empty()) return "";
    size_t start = log.rfind('\n', log.size() - 2);
    return log.substr(start == std::string::npos ? 0 : start + 1);
  }
  // The state expected after an unload or a failed load: only palette block 0 is marked present,
  // and no patterns, graphics or banks remain.
  void expect_blank_tables() {
    EXPECT_EQ(dev_->pal_block_present[0], 1);
    for (int b = 1; b < 16; ++b) EXPECT_EQ(dev_->pal_block_present[b], 0) << b;
    for (int b = 0; b < 16; ++b)
      for (int p = 0; p < 256; ++p) {
        // ASSERT stops at the first non-zero entry, so a dirty table yields a single failure
        // instead of up to 16 x 256 x 2 = 8192.
        ASSERT_EQ(dev_->sp_pattern[b][p], 0) << b << "," << p;
        ASSERT_EQ(dev_->bg_pattern[b][p], 0) << b << "," << p;
      }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dev_->grp_graphic[i], 0) << i;
    EXPECT_EQ(dev_->txt_graphic, 0);
    EXPECT_EQ(dev_->tbg_count, 0);
    EXPECT_EQ(dev_->tbg_buff[1][0].pattern[0], 0);
  }
};

// The stages load one after another in a single test; the unload at the end of each pass must
// leave room for the next stage.
TEST_F(SceneLoad, StagesRegisterBanksMapPlanesAndSound) {
  for (const StageFiles& s : kStages) {
    SCOPED_TRACE(s.name);
    put_stage(s);
    ASSERT_EQ(initialize_bgmap(s.w, s.h), 0);
    wa_stage()->enemy_bank = -5;
    wa_video()->enable_reg = 0x200;
    ASSERT_EQ(s.load(), 0);
    std::string log = take_log();
    // The loader writes no line under its own name when every step succeeds.
    EXPECT_EQ(log.find(s.name), std::string::npos);
    const stage_context* sc = wa_stage();
    EXPECT_EQ(sc->jiki_bank, 0);
    EXPECT_EQ(sc->bg_anim_bank, s.bg_anim);
    EXPECT_EQ(sc->enemy_bank, s.enemy);
    EXPECT_EQ(sc->boss_bank, s.boss);
    EXPECT_EQ(dev_->tbg_count, s.count);
    // Only the animation bank has quarters.
    EXPECT_EQ(file_of(dev_->tbg_buff[0][0].pattern[1]), std::string(kJiki));
    EXPECT_EQ(dev_->tbg_buff[0][0].quarter[0], 0);
    // Bank 1 is the first sheet after JIKI, and its last quarter of block 7 comes from that file.
    EXPECT_EQ(file_of(dev_->tbg_buff[1][7].quarter[7]), std::string(s.banks[0]));
    EXPECT_EQ(file_of(dev_->tbg_buff[s.boss][15].pattern[1]), std::string(s.banks.back()));
    EXPECT_EQ(dev_->tbg_buff[s.boss][0].quarter[0], 0);
    EXPECT_EQ(file_of(dev_->sp_pattern[0][1]), std::string(s.definition));
    EXPECT_EQ(sc->map_rows[0][0][0], 0x2313u);
    EXPECT_EQ(sc->attr_rows[0][s.h - 1][s.w - 1], 3);
    EXPECT_EQ(file_of_graphic(dev_->txt_graphic), std::string(s.text));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(file_of_graphic(dev_->grp_graphic[i]), std::string(kFrames[i])) << i;
      // The frame pages span 768 x 512 pixels.
      EXPECT_EQ(viewport(dev_->grp_graphic[i]), (std::vector<int32_t>{0, 0, 767, 511})) << i;
    }
    EXPECT_EQ(sc->pal_slot, -1);
    EXPECT_EQ(sc->pal_stage, -1);
    EXPECT_EQ(sc->pal_shop, -1);
    EXPECT_EQ(sc->pal_intermission, -1);
    EXPECT_EQ(wa_video()->enable_reg, 0x8200);
    EXPECT_EQ(wa_video()->grp_scroll[0].x, 0);
    EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
    // 30000 is what load_bgms leaves in a column with no file, and put_stage writes no music
    // settings.
    EXPECT_EQ(wa_sound()->bgm_index[0], 30000);
    EXPECT_EQ(wa_sound()->se_loaded, 1);
    EXPECT_EQ(resource_unload(), 0);
  }
}

// Each case rewrites every stage file and then removes one, so all the steps before the missing
// file succeed and the load stops at the step that needs it.
TEST_F(SceneLoad, StageStopsAtItsFirstFailingStep) {
  struct Case {
    int stage;
    const char* missing;
    const char* line;
  } cases[] = {
      {1, kStages[0].definition, "[ERROR] resource_load_st1 : SP/BG定義の画像読み込みに失敗しました。\n"},
      {1, kJiki, "[ERROR] resource_load_st1 : パターン書き換え用のキャラクタ画像読み込みに失敗しました。\n"},
      {2, kStages[1].banks[0],
       "[ERROR] resource_load_st2 : BGパターン書き換え用のキャラクタ画像読み込みに失敗しました。\n"},
      {5, kStages[4].banks[1],
       "[ERROR] resource_load_st5 : 敵パターン書き換え用のキャラクタ画像読み込みに失敗しました。\n"},
      {3, kStages[2].banks[2],
       "[ERROR] resource_load_st3 : ボスパターン書き換え用のキャラクタ画像読み込みに失敗しました。\n"},
      {4, kStages[3].mdt, "[ERROR] resource_load_st4 : BGマップの読み込みに失敗しました。\n"},
      {6, kStages[5].text, "[ERROR] resource_load_st6 : TXTの読み込みに失敗しました。\n"},
      {1, kFrames[2], "[ERROR] resource_load_st1 : GRPの読み込みに失敗しました。\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    const StageFiles& s = kStages[k.stage - 1];
    put_stage(s);
    remove_file(k.missing);
    ASSERT_EQ(initialize_bgmap(s.w, s.h), 0);
    EXPECT_EQ(s.load(), -1);
    // Only the last line is compared, because the inner loaders may write their own lines before
    // it.
    EXPECT_EQ(last_line(take_log()), k.line);
    EXPECT_EQ(wa_sound()->se_loaded, 0);  // the sound steps did not run
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dev_->grp_graphic[i], 0);
    // Unloading between cases keeps textures from one case out of the next.
    EXPECT_EQ(resource_unload(), 0);
  }
}

// A missing map ends the load before any plane is made, and the map stays all zero.
TEST_F(SceneLoad, FailedMapSkipsThePlanes) {
  const StageFiles& s = kStages[0];
  put_stage(s);
  remove_file(s.mdt);
  ASSERT_EQ(initialize_bgmap(s.w, s.h), 0);
  EXPECT_EQ(resource_load_st1(), -1);
  std::string log = take_log();
  // The two lines from load_bgmap come directly before the stage's error line.
  EXPECT_NE(log.find("load_bgmap : BGマップ定義のファイルサイズを取得できませんでした。size = -1\n"
                     "load_bgmap : BGマップ定義のファイルを読み込めませんでした。[" +
                     std::string(s.mdt) +
                     "]\n"
                     "[ERROR] resource_load_st1 : BGマップの読み込みに失敗しました。\n"),
            std::string::npos);
  EXPECT_EQ(dg_->GetGraphicCount(-1), 0);
  EXPECT_EQ(dev_->txt_graphic, 0);
  EXPECT_EQ(wa_stage()->map_rows[0][0][0], 0u);  // a blank map
}

// With one frame missing, the text plane and the other three frames are still added as textures,
// but only the text plane gets a graphic; the unload must then clear every one of them.
TEST_F(SceneLoad, MissingFrameStillAddsTheOthersAndUnloadRemovesThem) {
  const StageFiles& s = kStages[0];
  put_stage(s);
  remove_file(kFrames[2]);
  ASSERT_EQ(initialize_bgmap(s.w, s.h), 0);
  EXPECT_EQ(resource_load_st1(), -1);
  EXPECT_EQ(last_line(take_log()), "[ERROR] resource_load_st1 : GRPの読み込みに失敗しました。\n");
  std::vector<std::string> files = texture_files();
  // Guarantees that the four-element slice taken on the next line stays inside the vector.
  ASSERT_GE(files.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(files.end() - 4, files.end()),
            (std::vector<std::string>{s.text, kFrames[0], kFrames[1], kFrames[3]}));
  EXPECT_EQ(dg_->GetGraphicCount(-1), 1);  // the text plane's only
  EXPECT_EQ(file_of_graphic(dev_->txt_graphic), std::string(s.text));
  EXPECT_EQ(resource_unload(), 0);
  EXPECT_EQ(dg_->GetTextureCount(), 0);
  EXPECT_EQ(dg_->GetGraphicCount(-1), 0);
  expect_blank_tables();
  // After the unload a new texture takes index 0, so the texture list really is empty and holds no
  // freed slots.
  put_sheet("extra\\any.bmp");
  EXPECT_EQ(dg_->AddTexture(nullptr, "extra\\any.bmp", 0, 1), 0);
}

// Picture bombs (4096 x 1024, 16 MiB decoded each) in the roles of stage
// 1: its sheet and the sheet's palette variants, a transfer sheet's
// variants, the text plane and the frames. Four of them fill the scene's
// total of 64 MiB; each picture past it is refused like a missing one,
// after a line that names it, and the loader goes on as without it.
TEST_F(SceneLoad, PicturesPastTheScenesTotalAreRefusedLikeMissingOnes) {
  const StageFiles& s = kStages[0];
  const std::string sheet = s.definition, jiki = kJiki;
  // Names of the palette-block files first..last of a base path, built by make_pal_block_path into
  // a buffer of PAL_FILE_NAME_SIZE.
  auto variants = [](const std::string& base, int first, int last) {
    std::vector<std::string> out;
    char name[PAL_FILE_NAME_SIZE];
    for (int n = first; n <= last; ++n) {
      make_pal_block_path(name, base.c_str(), n);
      out.push_back(name);
    }
    return out;
  };
  // Appends b to a copy of a.
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // "writer path" for each path.
  auto by = [](const std::string& writer, std::vector<std::string> paths) {
    for (std::string& p : paths) p = writer + " " + p;
    return paths;
  };
  // In the first case the sheet and its variants 1 to 3 make four pictures of 16 MiB, exactly 64
  // MiB, so variants 4 to 15 are refused. Even the 2048-byte JIKI sheet (32 x 16 x 4) no longer
  // fits, which fails the load. In the other two cases the small sheets already loaded leave less
  // than 16 MiB after three pictures, so the fourth picture and later ones are refused. Refused
  // variants do not fail a load; a refused frame does.
  struct Case {
    const char* what;
    std::vector<std::string> bombs;
    int32_t result;
    std::vector<std::string> refused;  // "writer path", in order
    const char* last_line;
  } cases[] = {
      {"the sheet and its variants", with({sheet}, variants(sheet, 1, 15)), -1,
       with(by("load_sp_pal", variants(sheet, 4, 15)), {"load_transsp " + jiki}),
       "[ERROR] resource_load_st1 : パターン書き換え用のキャラクタ画像読み込みに失敗しました。\n"},
      {"a transfer sheet's variants", variants(jiki, 1, 15), 0, by("load_transsp", variants(jiki, 4, 15)), ""},
      {"the text plane and the frames",
       {s.text, kFrames[0], kFrames[1], kFrames[2], kFrames[3]},
       -1,
       by("resource_load_st1", {kFrames[2], kFrames[3]}),
       "[ERROR] resource_load_st1 : GRPの読み込みに失敗しました。\n"},
  };
  // The text between the writer's name and the refused path in each refusal line.
  const std::string why = " : 読み込んだ画像と合わせて67108864バイトを超えるため読み込みません。Path=";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_stage(s);
    for (const std::string& b : c.bombs) ASSERT_TRUE(resfix::write_picture_bomb(os_path(b.c_str())));
    ASSERT_EQ(initialize_bgmap(s.w, s.h), 0);
    EXPECT_EQ(s.load(), c.result);
    EXPECT_LE(dg_->GetLoadedTextureBytes(), int64_t(SCENE_PICTURE_MAX_TOTAL_BYTES));
    const std::string log = take_log();
    std::vector<std::string> refused;
    // Each match yields "writer path": the writer is the text from the start of the line up to the
    // match, and the path runs from the end of the match to the newline.
    for (size_t at = log.find(why); at != std::string::npos; at = log.find(why, at + 1)) {
      const size_t start = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
      refused.push_back(log.substr(start, at - start) + " " +
                        log.substr(at + why.size(), log.find('\n', at) - at - why.size()));
    }
    EXPECT_EQ(refused, c.refused) << log;
    // An empty expected line means the load succeeds and its last line is not checked.
    if (c.last_line[0] != '\0') {
      EXPECT_EQ(last_line(log), c.last_line);
    }
    EXPECT_EQ(resource_unload(), 0);
    // put_stage never writes variant files, so bombs left from one case would still be there in
    // the next case.
    for (const std::string& b : c.bombs) remove_file(b.c_str());
  }
  // A refused variant of the sheet is like a missing one: its block is drawn
  // with block 0's patterns.
  put_stage(s);
  for (const std::string& b : with({sheet}, variants(sheet, 1, 15)))
    ASSERT_TRUE(resfix::write_picture_bomb(os_path(b.c_str())));
  ASSERT_EQ(initialize_bgmap(s.w, s.h), 0);
  EXPECT_EQ(s.load(), -1);
  // Blocks 0 to 3 come from the sheet and the three variants that fit; the refused ones stay
  // unmarked.
  for (int b = 0; b < 16; ++b) EXPECT_EQ(dev_->pal_block_present[b], b < 4 ? 1 : 0) << b;
  // A refusal is followed by load_sp_allpal's failure line naming the same file.
  EXPECT_NE(take_log().find(std::string("load_sp_pal") + why + variants(sheet, 4, 4)[0] +
                            "\n[ERROR] load_sp_allpal : ファイル[" + variants(sheet, 4, 4)[0] +
                            "]の読み込みに失敗しました。\n"),
            std::string::npos);
}

// No file is written, so each loader fails at its first step, and without an unload the tables are
// still blank.
TEST_F(SceneLoad, EveryLoaderFailsWithItsOwnLineWithoutItsSheet) {
  struct Case {
    int32_t (*load)();
    const char* sheet;
    const char* line;
  } cases[] = {
      {resource_load_title, "resources\\Win\\title\\SPBG_TTL.bmp",
       "resource_load_st1 : SP/BG定義の画像読み込みに失敗しました。\n"},
      {resource_load_st2, "resources\\Win\\st2\\SPBG_ST2.bmp",
       "[ERROR] resource_load_st2 : SP/BG定義の画像読み込みに失敗しました。\n"},
      {resource_load_st6, "resources\\Win\\st6\\SPBG_ST6.bmp",
       "[ERROR] resource_load_st6 : SP/BG定義の画像読み込みに失敗しました。\n"},
      {resource_load_ending, "resources\\Win\\ed\\SPBG_ED.bmp",
       "[ERROR] resource_load_ed : SP/BG定義の画像読み込みに失敗しました。\n"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.load(), -1) << k.sheet;
    // The whole log is exactly two lines: the sheet failure and then the loader's own line.
    EXPECT_EQ(take_log(),
              std::string("[ERROR] load_sp_allpal : ファイル[") + k.sheet + "]の読み込みに失敗しました。\n" + k.line);
    expect_blank_tables();
  }
}

TEST_F(SceneLoad, TitleSharesItsPagesAndHidesTheSprites) {
  put_sheet("resources\\Win\\title\\SPBG_TTL.bmp", 256, 64);
  put_sheet("resources\\Win\\title\\title0_F.bmp");
  put_sheet("resources\\Win\\title\\title1_F.bmp");
  put_sheet("resources\\Win\\title\\HELP_F.bmp");
  // Every entry gets a non-zero position, so the test can show which entries the title zeroes.
  for (int i = 0; i < 256; ++i) wa_video()->sprite_table[i] = sprite_entry{50, 60, 0x100, 3, 0};
  CGScreenMode* sm = CGScreenMode::GetInstance();
  ASSERT_NE(sm, nullptr);
  int32_t w = sm->GetWidth(), h = sm->GetHeight();
  sm->SetWidth(1024);
  sm->SetHeight(768);
  EXPECT_EQ(resource_load_title(), 0);
  // Restored right after the load so the singleton's size is back whatever the checks below find.
  sm->SetWidth(w);
  sm->SetHeight(h);
  EXPECT_EQ(file_of_graphic(dev_->grp_graphic[0]), "resources\\Win\\title\\title0_F.bmp");
  // Pages 1 and 3 reuse the graphics of pages 0 and 2.
  EXPECT_EQ(dev_->grp_graphic[1], dev_->grp_graphic[0]);
  EXPECT_EQ(file_of_graphic(dev_->grp_graphic[2]), "resources\\Win\\title\\title1_F.bmp");
  EXPECT_EQ(dev_->grp_graphic[3], dev_->grp_graphic[2]);
  EXPECT_EQ(file_of_graphic(dev_->txt_graphic), "resources\\Win\\title\\HELP_F.bmp");
  for (int32_t g : {dev_->grp_graphic[0], dev_->grp_graphic[2], dev_->txt_graphic})
    EXPECT_EQ(viewport(g), (std::vector<int32_t>{0, 0, 1023, 767})) << g;
  EXPECT_EQ(file_of(dev_->sp_pattern[0][63]), "resources\\Win\\title\\SPBG_TTL.bmp");
  // Entries 0 to 127 get position 0 but keep their attributes; entry 128 is left alone.
  for (int i = 0; i < 128; ++i) {
    EXPECT_EQ(wa_video()->sprite_table[i].x, 0) << i;
    EXPECT_EQ(wa_video()->sprite_table[i].y, 0) << i;
    EXPECT_EQ(wa_video()->sprite_table[i].attr, 0x100) << i;
  }
  EXPECT_EQ(wa_video()->sprite_table[128].x, 50);
  EXPECT_EQ(wa_sound()->se_loaded, 1);
}

TEST_F(SceneLoad, TitleAndEndingPlaneFailuresNameTheirLoader) {
  put_sheet("resources\\Win\\title\\SPBG_TTL.bmp");
  put_sheet("resources\\Win\\title\\title1_F.bmp");
  put_sheet("resources\\Win\\title\\HELP_F.bmp");
  EXPECT_EQ(resource_load_title(), -1);
  EXPECT_EQ(last_line(take_log()), "[ERROR] resource_load_title : GRPの読み込みに失敗しました。\n");
  put_sheet("resources\\Win\\title\\title0_F.bmp");
  remove_file("resources\\Win\\title\\HELP_F.bmp");
  // Each retry starts from an unloaded scene; the return value is not checked here.
  resource_unload();
  EXPECT_EQ(resource_load_title(), -1);
  EXPECT_EQ(last_line(take_log()), "[ERROR] resource_load_title : TXTの読み込みに失敗しました。\n");
  EXPECT_NE(dev_->grp_graphic[0], dev_->grp_graphic[2]);  // the pages were set before the text plane

  put_sheet("resources\\Win\\ed\\SPBG_ED.bmp");
  resource_unload();
  // The ending loads its text plane before its pages, so with ED_F.bmp missing it fails at TXT;
  // the title fails at GRP first.
  EXPECT_EQ(resource_load_ending(), -1);
  EXPECT_EQ(last_line(take_log()), "[ERROR] resource_load_ending : TXTの読み込みに失敗しました。\n");
  put_sheet("resources\\Win\\ed\\ED_F.bmp");
  resource_unload();
  EXPECT_EQ(resource_load_ending(), -1);
  EXPECT_EQ(last_line(take_log()), "[ERROR] resource_load_ending : GRPの読み込みに失敗しました。\n");
}

TEST_F(SceneLoad, EndingShowsOnlyPageZero) {
  put_sheet("resources\\Win\\ed\\SPBG_ED.bmp");
  put_sheet("resources\\Win\\ed\\ED_F.bmp");
  put_sheet("resources\\Win\\ed\\TRANS_F.bmp");
  EXPECT_EQ(resource_load_ending(), 0);
  EXPECT_EQ(file_of_graphic(dev_->txt_graphic), "resources\\Win\\ed\\ED_F.bmp");
  EXPECT_EQ(file_of_graphic(dev_->grp_graphic[0]), "resources\\Win\\ed\\TRANS_F.bmp");
  for (int i = 1; i < 4; ++i) EXPECT_EQ(dev_->grp_graphic[i], 0) << i;
}

// The settings are allocated with malloc so that clear_settings can free them. Column 1 of music
// row 7 and effect 22 point at a.wav; the ending is expected to load that row, which gives
// bgm_index[1] = 0.
TEST_F(SceneLoad, UnloadReleasesSoundAndIsHarmlessTwice) {
  ASSERT_TRUE(resfix::write_wav(dir_ + "/a.wav"));
  resource_settings.DIR_BGM = static_cast<char*>(std::malloc(dir_.size() + 1));
  std::memcpy(resource_settings.DIR_BGM, dir_.c_str(), dir_.size() + 1);
  resource_settings.DIR_SE = static_cast<char*>(std::malloc(dir_.size() + 1));
  std::memcpy(resource_settings.DIR_SE, dir_.c_str(), dir_.size() + 1);
  resource_settings.bgm_file[7][1] = static_cast<char*>(std::malloc(6));
  std::memcpy(resource_settings.bgm_file[7][1], "a.wav", 6);
  resource_settings.se[22].file = static_cast<char*>(std::malloc(6));
  std::memcpy(resource_settings.se[22].file, "a.wav", 6);
  put_sheet("resources\\Win\\ed\\SPBG_ED.bmp");
  put_sheet("resources\\Win\\ed\\ED_F.bmp");
  put_sheet("resources\\Win\\ed\\TRANS_F.bmp");
  ASSERT_EQ(resource_load_ending(), 0);
  CDShowControl* snd = CDShowControl::GetInstance();
  EXPECT_EQ(wa_sound()->bgm_index[1], 0);
  EXPECT_EQ(wa_sound()->se[22].valid, 1);
  EXPECT_EQ(snd->GetMediaCount(), 1);
  EXPECT_EQ(snd->GetSECount(), 1);
  // The second pass unloads a scene that is already unloaded; it must still return 0 and leave the
  // same empty state.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(resource_unload(), 0);
    EXPECT_EQ(snd->GetMediaCount(), 0);
    EXPECT_EQ(snd->GetSECount(), 0);
    EXPECT_EQ(wa_sound()->bgm_index[1], 0);
    EXPECT_EQ(wa_sound()->se[22].valid, 0);
    EXPECT_EQ(wa_sound()->se_loaded, 0);
    EXPECT_EQ(dg_->GetTextureCount(), 0);
    expect_blank_tables();
  }
}

}  // namespace
