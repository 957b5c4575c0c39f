// Presenting a frame: the switch between window and full screen on request,
// the renderer's frame, and the screenshot on the screenshot press.
#include "host/present.h"

#include <cerrno>
#include <cstdio>

#include "classlib/dgcontrol.h"
#include "classlib/gstr.h"
#include "classlib/screenmode.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/nimbconf.h"
#include "host/numbered_path.h"
#include "host/renderer.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "records/records.h"

namespace {

// The screenshot name when all 100 000 numbered names are taken; it is
// replaced by each shot, where a numbered one is always made new.
const char kScreenshotFallback[] = "ScreenShot\\SS.png";
}  // namespace

int32_t present_frame() {
  input_state* in = wa_input();
  CDevsContextWin* ctx = CDevsContextWin::GetInstance();
  if (in->fullscreen_request == 1) {
    toggle_fullscreen();
    in->fullscreen_request = 2;
  }
  const int32_t result = video();
  if (!in->screenshot_edge) {
    ctx->screenshot_served = false;
  } else if (!ctx->screenshot_served) {
    ctx->screenshot_served = true;
    CGStr path = screenshot_path();
    CGScreenMode* sm = CGScreenMode::GetInstance();
    // A new file: a name taken since it was chosen is left alone.
    const int new_file = path == kScreenshotFallback ? 0 : 1;
    errno = 0;
    if (path.GetLength() > 0 && sm != nullptr &&
        SaveScreenRegionAsPng(0, 0, sm->GetWidth(), sm->GetHeight(), path.GetBuffer(), new_file) != 0)
      core_log("[ERROR] present_frame : スクリーンショットを保存できませんでした。%s。[%s]\n", plat_error_text(errno),
               path.GetBuffer());
  }
  return result;
}

CGStr screenshot_path() {
  static const char kFolder[] = "ScreenShot";
  if (!PathIsDirectoryA(kFolder) && _mkdir(kFolder) != 0) {
    core_log("スクリーンショット用のディレクトリ作成に失敗しました");
    return CGStr();
  }
  CGStr path(kScreenshotFallback);
  // A name is taken by any entry, in any case, a link too (numbered_path.h).
  const int32_t n = first_free_number(kFolder, "SS", "png");
  if (n >= 0) {
    char candidate[32];
    std::snprintf(candidate, sizeof candidate, "%s\\SS%05d.png", kFolder, int(n));
    path.Set(candidate);
  }
  return path;
}

void toggle_fullscreen() {
  CGScreenMode* sm = CGScreenMode::GetInstance();
  if (sm == nullptr) return;
  const CNimbConfParser& conf = nimb_conf();
  const int32_t entering = sm->GetFullScreen() ? 0 : 1;
  sm->SetFullScreen(entering);
  int32_t width, height;
  if (!entering) {
    width = conf.WINDOWMODE_WIDTH;
    height = conf.WINDOWMODE_HEIGHT;
  } else if (conf.FULLSCREEN_MODE == 0) {
    width = 768;
    height = 512;
  } else {
    width = conf.FULLSCREEN_WIDTH;
    height = conf.FULLSCREEN_HEIGHT;
  }
  sm->SetWidth(width);
  sm->SetHeight(height);
  sm->Update();

  if (conf.FULLSCREEN_DISPLAY >= 0 && SetUseDirectDrawDeviceIndex(conf.FULLSCREEN_DISPLAY) != 0) {
    core_log("toggle_fullscreen : SetUseDirectDrawDeviceIndexに失敗しました。\n");
    return;
  }
  if (SetGraphMode(width, height, 32, 60) != 0) {
    core_log("toggle_fullscreen : SetGraphModeに失敗しました。\n");
    return;
  }
  if (ChangeWindowMode(entering ? 0 : 1) != 0) {
    core_log("toggle_fullscreen : ディスプレイモードの変更に失敗しました。\n");
    return;
  }
  if (CDGControlBody::GetInstance()->Reset() == 0) core_log("toggle_fullscreen : リソースの再構築に失敗しました。\n");
}
