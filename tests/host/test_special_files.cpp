// A FIFO or a device in place of a file the game reads: the file is refused
// like a missing one, with its loader's own lines, and the game goes on (or
// stops, for the resource settings) at once instead of hanging. Each run has
// a time limit; a run ended by it exits with 124.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e_util.h"

namespace {

constexpr int kTimeLimit = 60;

// Puts a FIFO, or a link to a device, at path.
enum Kind { kFifo, kZero, kRandom };
bool make_special(const std::string& path, Kind kind) {
  ::unlink(path.c_str());
  if (kind == kFifo) return ::mkfifo(path.c_str(), 0666) == 0;
  return ::symlink(kind == kZero ? "/dev/zero" : "/dev/urandom", path.c_str()) == 0;
}

const char* name_of(Kind kind) { return kind == kFifo ? "FIFO" : kind == kZero ? "/dev/zero" : "/dev/urandom"; }

TEST(SpecialFiles, SettingsFileThatIsNoFileLeavesTheDefaults) {
  for (Kind kind : {kFifo, kZero, kRandom}) {
    SCOPED_TRACE(name_of(kind));
    const std::string dir = e2e::scratch_dir("special_conf");
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(make_special(dir + "/NimbConf.cnf", kind));
    const e2e::run_result r = e2e::run(dir, "-s 1 -st -si", 30, "", kTimeLimit);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(e2e::read_file(dir + "/nimb_win.log"),
              "設定ファイルの読み込みを試みます。[NimbConf.cnf]\n"
              "設定ファイルが存在しませんでした。デフォルトの設定で起動します。[NimbConf.cnf]\n"
              "CDGControlBody::InitializeCore : オブジェクトの初期化を開始します。\n");
    EXPECT_FALSE(e2e::file_exists(dir + "/nimb_win_error.log"));
  }
}

TEST(SpecialFiles, ResourceSettingsThatAreNoFileStopTheStart) {
  for (Kind kind : {kFifo, kZero, kRandom}) {
    SCOPED_TRACE(name_of(kind));
    const std::string dir = e2e::scratch_dir("special_res");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "/resources/Win'").c_str()), 0);
    ASSERT_TRUE(make_special(dir + "/resources/Win/RES.cnf", kind));
    const e2e::run_result r = e2e::run(dir, "-s 1 -st -si", 30, "", kTimeLimit);
    EXPECT_NE(r.exit_code, 124) << "the start hung";
    const std::string log = e2e::read_file(dir + "/nimb_core.log");
    EXPECT_NE(log.find("ファイルを開けませんでした。\n"
                       "[ERROR] [ERROR] リソース設定の読み込みに失敗しました。\n"
                       "システムの初期化中にエラーが発生しました。\n"),
              std::string::npos)
        << log;
    EXPECT_LT(log.size(), 4096u);
  }
}

TEST(SpecialFiles, SheetThatIsAFifoFailsItsLoad) {
  const std::string dir = e2e::folder_without_the_sheet("special_sheet");
  ASSERT_FALSE(dir.empty());
  ASSERT_TRUE(make_special(dir + "/resources/Win/st1/SPBG_ST1.bmp", kFifo));
  const e2e::run_result r = e2e::run(dir, "-s 1 -st -si", 30, "", kTimeLimit);
  EXPECT_EQ(r.exit_code, 0);
  const std::string sheet = "resources\\Win\\st1\\SPBG_ST1.bmp";
  const std::string log = e2e::read_file(dir + "/nimb_win_error.log");
  EXPECT_EQ(log.find("[error] CDGTexture::LoadTextureFile : ファイルからの読み込みに失敗しました。[" + sheet +
                     "]\n[error] CDGTexture::Load : テクスチャの読み込みに失敗しました。[" + sheet +
                     "]\n[error] CDGControlBody::AddTextureForSprite : 画像を読み込めませんでした。\n"),
            0u)
      << log.substr(0, 600);
}

}  // namespace
