// Every scene of the game loads from the generated data set, in both sound
// configurations, with the real loaders on a headless device: no error
// line in the core log or the library's logs, and everything the scene
// needs is registered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "classlib/dshow.h"
#include "classlib/logfile.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/mapstore.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "host/scenesound.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/tools/datagen_fixture.h"

namespace {

namespace fs = std::filesystem;

// Pasted in front of each path literal, so the expected names use backslashes. expect_from and
// graphic_file compare them byte for byte with the file names the textures report.
#define WIN "resources\\Win\\"

// One tile sheet of a scene. Its place in Scene::banks is the first index into the device's
// tbg_buff.
struct Bank {
  const char* sheet;
  // When true, expect_registered also requires the bank's quarter table to come from this sheet.
  bool quarters;  // the 8 x 8 quarters are registered too
};

// One scene to load. It holds the loader to call, its row of the music table, the sheets whose
// blocks must fill the pattern tables, and the text plane and pages whose file names the
// registered graphics must carry.
struct Scene {
  const char* name;
  // Returns 0 on success; the test expects exactly 0.
  int32_t (*load)();
  // Row of resource_settings.bgm_file checked by expect_sound.
  int32_t sound_row;
  // When positive, initialize_bgmap gets these sizes before the load, and expect_registered scans
  // that many rows and columns of map page 0.
  int32_t map_w, map_h;  // 0 for a scene without a map
  const char* definition;
  std::vector<Bank> banks;         // bank 0 upwards
  const char* text;                // the text plane
  std::vector<const char*> pages;  // graphic pages 0 upwards; null for none
};

// The four frame pages that every stage registers as graphic pages 0 to 3.
const char* const kFrames[4] = {WIN "common\\FRAME0_F.bmp", WIN "common\\FRAME1_F.bmp", WIN "common\\FRAME2_F.bmp",
                                WIN "common\\FRAME3_F.bmp"};
// Bank 0 of every stage; only its full patterns are checked, not quarters.
const Bank kJiki = {WIN "common\\JIKI.bmp", false};
// Copies the four pointers so a stage's pages list can take them whole.
const std::vector<const char*> kFramePages(kFrames, kFrames + 4);

// clang-format off
const Scene kScenes[8] = {
    {"title", resource_load_title, 0, 0, 0, WIN "title\\SPBG_TTL.bmp", {}, WIN "title\\HELP_F.bmp",
     {WIN "title\\title0_F.bmp", WIN "title\\title0_F.bmp", WIN "title\\title1_F.bmp", WIN "title\\title1_F.bmp"}},
    {"stage 1", resource_load_st1, 1, 640, 64, WIN "st1\\SPBG_ST1.bmp",
     {kJiki, {WIN "st1\\BG_ST1_T.bmp", true}, {WIN "st1\\BOSS1.bmp", false}}, WIN "st1\\TXT1_F.bmp", kFramePages},
    {"stage 2", resource_load_st2, 2, 640, 96, WIN "st2\\SPBG_ST2.bmp",
     {kJiki, {WIN "st2\\BG_ST2_T.bmp", true}, {WIN "st2\\BOSS2.bmp", false}}, WIN "st2\\TXT2_F.bmp", kFramePages},
    {"stage 3", resource_load_st3, 3, 640, 96, WIN "st3\\SPBG_ST3.bmp",
     {kJiki,
      {WIN "st3\\SPBG_ST3_ANIM.bmp", true},
      {WIN "st3\\SPBG_EN3.bmp", false},
      {WIN "st3\\BOSS3.bmp", false}},
     WIN "st3\\TXT3_F.bmp", kFramePages},
    {"stage 4", resource_load_st4, 4, 64, 480, WIN "st4\\SPBG_ST4.bmp",
     {kJiki, {WIN "st4\\SPBG_ST4_ANIM.bmp", true}, {WIN "st4\\BOSS4.bmp", false}}, WIN "st4\\TXT4_F.bmp",
     kFramePages},
    {"stage 5", resource_load_st5, 5, 256, 288, WIN "st5\\SPBG_ST5.bmp",
     {kJiki,
      {WIN "st5\\SPBG_ST5_ANIM.bmp", true},
      {WIN "st5\\SPBG_EN5.bmp", false},
      {WIN "st5\\BOSS5.bmp", false}},
     WIN "st5\\TXT5_F.bmp", kFramePages},
    {"stage 6", resource_load_st6, 6, 768, 64, WIN "st6\\SPBG_ST6.bmp",
     {kJiki, {WIN "st6\\SPBG_ST6_ANIM.bmp", true}, {WIN "st6\\BOSS6.bmp", false}}, WIN "st6\\TXT6_F.bmp",
     kFramePages},
    {"ending", resource_load_ending, 7, 0, 0, WIN "ed\\SPBG_ED.bmp", {}, WIN "ed\\ED_F.bmp",
     {WIN "ed\\TRANS_F.bmp", nullptr, nullptr, nullptr}},
};
// clang-format on

// Marks of the failure lines of the loaders, the map store, the sheet
// reader, the sound loader and the drawing and sound libraries.
const char* const kFailureMarks[] = {"[ERROR]", "[error]",      "失敗",   "できません",
                                     "不足",    "一致しません", "エラー", "不正"};

// The file of palette block `block` of a sheet.
std::string block_file(const char* sheet, int block) {
  // Block 0 is the sheet's own file; the other palette blocks live in sibling files.
  std::string s(sheet);
  if (block == 0) return s;
  char suffix[16];
  // Two digits with a leading zero: block 3 gives "_03.bmp".
  std::snprintf(suffix, sizeof suffix, "_%02d.bmp", block);
  // Drops the last four characters, taken to be ".bmp", before adding the suffix. For example,
  // "SPBG_ST1.bmp" with block 3 becomes "SPBG_ST1_03.bmp".
  return s.substr(0, s.size() - 4) + suffix;
}

std::string read_text(const fs::path& p) {
  std::vector<uint8_t> d = datagen_fixture::read_file(p);
  return std::string(d.begin(), d.end());
}

// The parameter is the settings file's name, looked up under resources/Win.
class SceneData : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The loaders open paths relative to the working folder; the logs go
    // beside the set, not into it.
    work_ = datagen_fixture::scratch_root() / (std::string("run_") + GetParam());
    // The folder is emptied first so logs from an earlier run do not count. This matters because
    // taken_ starts at zero.
    fs::remove_all(work_);
    fs::create_directories(work_);
    // The symlink lets the loaders' relative resources paths reach the generated set while the
    // logs land in work_.
    fs::create_directory_symlink(datagen_fixture::data_dir() / "resources", work_ / "resources");
    ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(chdir(work_.c_str()), 0);
    // Set only after chdir succeeded, so TearDown changes back only when the folder was really
    // left.
    moved_ = true;

    info_log_.SetFileName("info.log");
    info_log_.SetLevel(2);
    error_log_.SetFileName("error.log");
    error_log_.SetLevel(2);
    SetLogFile(&info_log_);
    SetErrorLogFile(&error_log_);

    // Starts each run from zeroed records and zeroed settings.
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    clear_settings();
    ASSERT_EQ(open_nimb_log(), 0);
    // True only for RES_XVI.cnf; it is set before the settings file is read.
    wa_settings()->xvi_mode = std::strcmp(GetParam(), "RES_XVI.cnf") == 0;
    ASSERT_EQ(load_resource_settings((std::string("resources/Win/") + GetParam()).c_str()), 0);

    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    // Marks that the library came up, so TearDown releases the loaders, the map, the sound manager
    // and the library only in that case.
    library_ = true;
    dg_ = CDGControlBody::GetInstance();
    ASSERT_NE(dg_, nullptr);
    ASSERT_NE(dg_->Initialize(0, 768, 512, 60), 0);
    snd_ = CDShowControl::GetInstance();
    ASSERT_NE(snd_->Initialize(0), 0);
    dev_ = CDevsContextWin::GetInstance();
    // Clears registrations so a previous test's tables cannot pass the checks.
    dev_->Reset();
    devs_context_set_volumes(80, 80);
    ASSERT_EQ(prepare_render_target(), 0);
    ASSERT_GE(dev_->rtt_index, 0);
    // The settings file itself reads without a complaint.
    expect_no_failure_lines(take_logs());
  }

  // Releases in roughly the reverse order of SetUp, then restores the working folder.
  void TearDown() override {
    if (library_) {
      resource_unload();
      release_bgmap();
      snd_->Release();
      CDGControlBody::ReleaseInstance();
      TerminateLibrary();
      dev_->Reset();
    }
    close_nimb_log();
    clear_settings();
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    SetLogFile(nullptr);
    SetErrorLogFile(nullptr);
    info_log_.Close();
    error_log_.Close();
    if (moved_) {
      EXPECT_EQ(chdir(old_), 0);
    }
  }

  static void clear_settings() {
    // Frees the settings' storage first, then zeroes the struct so no freed pointer stays in it
    // and the next read starts empty.
    free_resource_settings();
    std::memset(static_cast<void*>(&resource_settings), 0, sizeof resource_settings);
  }

  // What the core log and the library's two logs gained since the last call.
  std::string take_logs() {
    // taken_[i] is how many bytes of log i were already returned. For example, with taken_ at 120
    // and a 200-byte file, the last 80 bytes are returned and the offset becomes 200. A shorter
    // file returns nothing and resets the offset.
    std::string fresh;
    const char* const names[3] = {NIMB_CORE_LOG_NAME, "info.log", "error.log"};
    for (int i = 0; i < 3; ++i) {
      std::string all = read_text(work_ / names[i]);
      if (all.size() > taken_[i]) fresh += all.substr(taken_[i]);
      taken_[i] = all.size();
    }
    return fresh;
  }

  // The file of a sprite's or a graphic's texture, or "".
  std::string sprite_file(int32_t index) {
    // Returns "" whenever the sprite, its texture or its file name is missing, so such entries
    // compare unequal to any sheet.
    CSprite* s = dg_->GetSprite(index);
    if (!s || !s->GetTexture() || !s->GetTexture()->GetFileName()) return "";
    return s->GetTexture()->GetFileName();
  }
  std::string graphic_file(int32_t index) {
    CGraphic* g = dg_->GetGraphic(index);
    if (!g || !g->GetTexture() || !g->GetTexture()->GetFileName()) return "";
    return g->GetTexture()->GetFileName();
  }

  // Of `n` sprite indices: at least one comes from `file`, and every other
  // non-zero one too (0 is also the table's blank).
  void expect_from(const int32_t* indices, int n, const std::string& file, const std::string& what) {
    // Counts entries from the expected file. It stops at the first non-zero entry from elsewhere,
    // giving one failure per table. Index 0 is allowed to point anywhere.
    int own = 0;
    for (int i = 0; i < n; ++i) {
      std::string f = sprite_file(indices[i]);
      if (f == file) {
        ++own;
      } else if (indices[i] != 0) {
        ADD_FAILURE() << what << " entry " << i << " comes from [" << f << "], not [" << file << "]";
        return;
      }
    }
    EXPECT_GT(own, 0) << what << " has nothing from [" << file << "]";
  }

  void expect_no_failure_lines(const std::string& log) {
    size_t start = 0;
    // Splits on '\n'. A last line without a newline is still checked.
    while (start < log.size()) {
      size_t end = log.find('\n', start);
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(start, end - start);
      for (const char* mark : kFailureMarks)
        if (line.find(mark) != std::string::npos) {
          ADD_FAILURE() << "failure line: " << line;
          // Reports a line at most once even if it holds several marks.
          break;
        }
      start = end + 1;
    }
  }

  void expect_registered(const Scene& s) {
    // Every palette block must be present. Its sprite patterns must come from the same block of
    // the definition sheet, and each bank's patterns from the same block of that bank's sheet.
    for (int b = 0; b < DEVS_PAL_BLOCKS; ++b) {
      SCOPED_TRACE("palette block " + std::to_string(b));
      EXPECT_EQ(dev_->pal_block_present[b], 1);
      expect_from(dev_->sp_pattern[b], DEVS_PATTERNS, block_file(s.definition, b), "sp_pattern");
      for (size_t k = 0; k < s.banks.size(); ++k) {
        const Bank& bank = s.banks[k];
        const tbg_block& t = dev_->tbg_buff[k][b];
        std::string file = block_file(bank.sheet, b);
        expect_from(t.pattern, DEVS_TBG_PATTERNS, file, "bank " + std::to_string(k) + " patterns");
        if (bank.quarters) expect_from(t.quarter, DEVS_TBG_QUARTERS, file, "bank " + std::to_string(k) + " quarters");
      }
    }
    // Only page 0 of the map is scanned. One non-zero cell and one non-zero attribute anywhere are
    // enough.
    if (s.map_w > 0) {
      const stage_context* sc = wa_stage();
      bool cell = false, attr = false;
      for (int r = 0; r < s.map_h; ++r)
        for (int c = 0; c < s.map_w; ++c) {
          cell |= sc->map_rows[0][r][c] != 0;
          attr |= sc->attr_rows[0][r][c] != 0;
        }
      EXPECT_TRUE(cell) << "blank cell page";
      EXPECT_TRUE(attr) << "blank attribute page";
    }
    EXPECT_EQ(graphic_file(dev_->txt_graphic), s.text);
    for (size_t i = 0; i < s.pages.size(); ++i) {
      if (s.pages[i]) {
        EXPECT_EQ(graphic_file(dev_->grp_graphic[i]), s.pages[i]) << "page " << i;
      } else {
        // A null page means the loader must leave that graphic slot at 0.
        EXPECT_EQ(dev_->grp_graphic[i], 0) << "page " << i;
      }
    }
  }

  void expect_sound(const Scene& s) {
    const sound_table* st = wa_sound();
    for (int c = 0; c < RESOURCE_BGM_COLUMNS; ++c) {
      SCOPED_TRACE("music column " + std::to_string(c));
      // A null entry must map to BGM_INDEX_NONE, "SILENT" to BGM_INDEX_SILENT, and any other name
      // to an index the sound manager holds.
      const char* f = resource_settings.bgm_file[s.sound_row][c];
      // The four main columns of every scene are named in both files.
      if (c < 4) {
        // ASSERT ends the scan of this scene's columns at the first missing main column.
        ASSERT_NE(f, nullptr);
      }
      if (!f) {
        EXPECT_EQ(st->bgm_index[c], BGM_INDEX_NONE);
      } else if (std::strcmp(f, "SILENT") == 0) {
        EXPECT_EQ(st->bgm_index[c], BGM_INDEX_SILENT);
      } else {
        EXPECT_GE(st->bgm_index[c], 0) << f;
        EXPECT_LT(st->bgm_index[c], snd_->GetMediaCount()) << f;
      }
    }
    EXPECT_EQ(st->se_loaded, 1);
    // Every effect id must be named in the settings and loaded to a valid index below the
    // manager's count.
    for (int id = 0; id < RESOURCE_SE_COUNT; ++id) {
      SCOPED_TRACE("effect " + std::to_string(id));
      ASSERT_NE(resource_settings.se[id].file, nullptr);
      EXPECT_EQ(st->se[id].valid, 1);
      EXPECT_GE(st->se[id].index, 0);
      EXPECT_LT(st->se[id].index, snd_->GetSECount());
    }
  }

  fs::path work_;
  char old_[4096] = {};
  bool moved_ = false, library_ = false;
  // Offsets for the core log, info.log and error.log, in the order take_logs reads them.
  size_t taken_[3] = {0, 0, 0};
  CLogFile info_log_, error_log_;
  CDGControlBody* dg_ = nullptr;
  CDShowControl* snd_ = nullptr;
  CDevsContextWin* dev_ = nullptr;
};

// The scenes load one after another on the same device. Each is unloaded before the next, so one
// scene's resources cannot satisfy another's checks.
TEST_P(SceneData, EverySceneLoadsWithoutAnErrorLineAndRegistersItsResources) {
  for (const Scene& s : kScenes) {
    SCOPED_TRACE(s.name);
    // The map must exist before the stage loader fills it.
    if (s.map_w > 0) {
      ASSERT_EQ(initialize_bgmap(s.map_w, s.map_h), 0);
    }
    EXPECT_EQ(s.load(), 0);
    expect_no_failure_lines(take_logs());
    expect_registered(s);
    expect_sound(s);
    EXPECT_EQ(resource_unload(), 0);
    EXPECT_EQ(release_bgmap(), 0);
    // Unloading must also log no failure line.
    expect_no_failure_lines(take_logs());
  }
}

// The XVI file differs in its music only; loading both shows each names
// files the sound manager can open.
INSTANTIATE_TEST_SUITE_P(BothSettings, SceneData, ::testing::Values("RES.cnf", "RES_XVI.cnf"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // RES.cnf is named Normal; any other parameter becomes Xvi.
                           std::string n = info.param;
                           return n == "RES.cnf" ? std::string("Normal") : std::string("Xvi");
                         });

}  // namespace
