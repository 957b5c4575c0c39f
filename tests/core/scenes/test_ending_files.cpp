// The all-clear log and its picture where links stand in the run folder:
// nothing is written through them, and each refused file has its line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "core/scenes/ending.h"
#include "host/devcontext.h"
#include "host/nimbconf.h"
#include "tests/core/scenes/title_fixture.h"

namespace {

// 2026-02-10 01:01:01 UTC.
const int64_t kClearMoment = 1767225600 + 40 * 86400 + 3661;

class EndingFiles : public scenes::SceneRunTest {
 protected:
  void SetUp() override {
    SceneRunTest::SetUp();
    if (HasFatalFailure()) return;
    keep_replay_mode_ = nimb_conf().REPLAY_MODE;
    nimb_conf().REPLAY_MODE = REPLAY_MODE_OFF;
    clear_time = kClearMoment;
    outside_ = fixtures::MakeScratchDir("ending_outside");
    ASSERT_FALSE(outside_.empty());
  }
  void TearDown() override {
    nimb_conf().REPLAY_MODE = keep_replay_mode_;
    clear_time = -1;
    fixtures::RemoveTree(outside_);
    SceneRunTest::TearDown();
  }
  int32_t keep_replay_mode_ = 0;
  std::string outside_;
};

TEST_F(EndingFiles, LinksInTheClearLogFolderAreNotWrittenThrough) {
  start_library();
  if (HasFatalFailure()) return;
  ASSERT_EQ(prepare_render_target(), 0);
  const std::string text_line = "[ERROR] write_all_clear_log : ファイルを開けませんでした。";
  const std::string picture_line = "[ERROR] save_all_clear_log : 画像を保存できませんでした。";
  // clang-format off
  struct Case {
    const char* name;
    const char* link;    // in the run folder
    const char* target;  // below the outside folder, "" for the folder itself
    std::vector<std::string> inside;  // what ClearLog holds afterwards
    std::string lines;
  } cases[] = {
      {"the folder", "ClearLog", "", {},
       text_line + "リンクをたどれません。[./ClearLog/ClearLog00000.log]\n" + picture_line +
           "リンクをたどれません。[./ClearLog/ClearLog00000.png]\n"},
      // A link under either name takes the number, dangling or not.
      {"the text", "ClearLog/ClearLog00000.log", "new.log",
       {"ClearLog00000.log", "ClearLog00001.log", "ClearLog00001.png"}, ""},
      {"the picture", "ClearLog/ClearLog00000.png", "new.png",
       {"ClearLog00000.png", "ClearLog00001.log", "ClearLog00001.png"}, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system("rm -rf ClearLog"), 0);
    if (std::string(c.link).find('/') != std::string::npos) {
      ASSERT_EQ(std::system("mkdir ClearLog"), 0);
    }
    ASSERT_EQ(symlink((outside_ + "/" + c.target).c_str(), c.link), 0);
    const std::string before = core_log_text();
    save_all_clear_log();
    EXPECT_EQ(core_log_text().substr(before.size()), c.lines);
    EXPECT_EQ(fixtures::ListDir(outside_), std::vector<std::string>{});
    if (!c.inside.empty()) {
      EXPECT_EQ(fixtures::ListDir("ClearLog"), c.inside);
    }
  }
}

// A hard link under the picture's name (the number was once chosen from
// the text's name alone) is another file, maybe one outside: the number is
// taken, and the file keeps its bytes.
TEST_F(EndingFiles, AHardLinkAsThePictureTakesTheNumber) {
  start_library();
  if (HasFatalFailure()) return;
  ASSERT_EQ(prepare_render_target(), 0);
  ASSERT_EQ(std::system("rm -rf ClearLog elsewhere && mkdir ClearLog elsewhere"), 0);
  ASSERT_TRUE(fixtures::WriteFile("elsewhere/kept.txt", "outside\n"));
  ASSERT_EQ(link("elsewhere/kept.txt", "ClearLog/ClearLog00000.png"), 0);
  const std::string before = core_log_text();
  save_all_clear_log();
  EXPECT_EQ(core_log_text().substr(before.size()), "");
  EXPECT_EQ(fixtures::ListDir("ClearLog"),
            (std::vector<std::string>{"ClearLog00000.png", "ClearLog00001.log", "ClearLog00001.png"}));
  EXPECT_EQ(fixtures::ReadFile("elsewhere/kept.txt"), "outside\n");
  EXPECT_EQ(fixtures::ReadFile("ClearLog/ClearLog00000.png"), "outside\n");
}

}  // namespace
