// The test fixture of the drawing-device tests.
#pragma once
// files.h first: its struct has fields named like <sys/stat.h>'s macros,
// which gtest pulls in.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classlib/dgcontrol.h"
#include "classlib/logfile.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "tests/classlib/dg_fixtures.h"

namespace dgfix {

// A started platform library, an empty drawing device, and a log file that
// takes both the info and the error lines.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchDir("cdraw");
    ASSERT_FALSE(dir_.empty());
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    dev_ = CDGControlBody::GetInstance();
    ASSERT_NE(dev_, nullptr);
    OpenLog();
  }

  void TearDown() override {
    CDGControlBody::ReleaseInstance();
    TerminateLibrary();
    SetErrorLogFile(nullptr);
    SetLogFile(nullptr);
    log_.Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The lines logged since the last call.
  std::string TakeLog() {
    log_.Close();
    std::string text = ReadFile(logPath_);
    plat_remove(logPath_.c_str());
    OpenLog();
    return text;
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // A coded picture file and its texture's index.
  int32_t AddCodedTexture(const char* name, const std::string& file, int w, int h) {
    std::string path = Path(file);
    if (!WriteCodedBmp(path, w, h)) return -1;
    return dev_->AddTexture(name, path.c_str(), 0, 1);
  }

  // A render target that is selected and cleared.
  int32_t AddClearedTarget(int w, int h) {
    int32_t rt = dev_->AddRenderTargetTexture(nullptr, w, h);
    if (rt < 0 || !dev_->SetRenderTarget(rt) || !dev_->Clear()) return -1;
    return rt;
  }

  // The pixels of a render target, row-major.
  std::vector<uint32_t> Pixels(int32_t rt, int* w, int* h) {
    CDGRenderTarget* target = dev_->GetRenderTargetObject(rt);
    if (target == nullptr) return {};
    uint32_t* p = platform_graph_pixels(target->GetHandle(), w, h);
    if (p == nullptr) return {};
    return std::vector<uint32_t>(p, p + static_cast<size_t>(*w) * static_cast<size_t>(*h));
  }

  CDGControlBody* dev_ = nullptr;
  std::string dir_;

 private:
  void OpenLog() {
    logPath_ = dir_ + "/lines.log";
    log_.SetFileName(logPath_.c_str());
    log_.SetLevel(LOG_LEVEL_INFO);
    SetErrorLogFile(&log_);
    SetLogFile(&log_);
  }

  CLogFile log_;
  std::string logPath_;
};

}  // namespace dgfix
