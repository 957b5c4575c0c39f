// The program entry: the start-up before the game core (logs, settings, command
// line, window and library), the call into the core, and the shutdown.
#include "entry/entry.h"

#include <cstdio>
#include <new>
#include <string>

#include "classlib/darray.h"
#include "classlib/dshow.h"
#include "classlib/gstr.h"
#include "classlib/logfile.h"
#include "classlib/screenmode.h"
#include "core/core_main.h"
#include "host/cmdline.h"
#include "host/ggame.h"
#include "host/inputcap.h"
#include "host/nimbconf.h"
#include "host/start_files.h"
#include "host/texts.h"
#include "platform/display_watch.h"
#include "platform/files.h"
#include "platform/termination.h"
#include "platform/window.h"

namespace {

void SetDefaultScreenMode() {
  CGScreenMode* sm = CGScreenMode::GetInstance();
  if (!sm) {
    WriteErrorToLog(&host_error_log(), "::SetDefaultScreenMode : CGScreenMode オブジェクトを取得できませんでした。");
    MessageBoxA(nullptr, "画面モード設定用オブジェクトの作成に失敗しました。", "Error", MB_OK);
    return;
  }
  if (!sm->Initialize()) {
    WriteErrorToLog(&host_error_log(), "::SetDefaultScreenMode : CGScreenMode オブジェクトの初期化に失敗しました。");
    MessageBoxA(nullptr, "画面モード設定用オブジェクトの初期化に失敗しました。", "Error", MB_OK);
    CGScreenMode::ReleaseInstance();
    return;
  }
  sm->SetFullScreen(0);
  sm->SetWidth(768);
  sm->SetHeight(512);
  sm->SetGameWidth(256);
  sm->SetGameHeight(256);
  sm->Update();
}

bool install_log(CLogFile& log, const char* name) {
  plat_remove(name);
  if (!log.SetFileName(name)) return false;
  log.SetLevel(LOG_LEVEL_INFO);
  return true;
}

}  // namespace

int host_shutdown() {
  if (CGGame* game = CGGame::GetInstance()) game->Release();
  CGScreenMode::ReleaseInstance();
  TerminateLibrary();
  host_info_log().Close();
  host_error_log().Close();
  // A recording still open is written with its header, or not at all.
  input_record_shutdown();
  host_input_reader().EndRecordReplay(nullptr, 0);
  return 1;
}

int WinMain(void*, void*, const char* command_line, int) {
  if (!install_log(host_info_log(), NIMB_WIN_LOG_NAME)) return 0;
  SetLogFile(&host_info_log());
  if (!install_log(host_error_log(), NIMB_WIN_ERROR_LOG_NAME)) return 0;
  SetErrorLogFile(&host_error_log());

  SetDefaultScreenMode();
  nimb_conf().Load();

  // Without the screen-mode object the window size cannot be applied.
  CGScreenMode* sm = CGScreenMode::GetInstance();
  if (!sm) return -1;
  sm->SetFullScreen(0);
  sm->SetWidth(nimb_conf().WINDOWMODE_WIDTH);
  sm->SetHeight(nimb_conf().WINDOWMODE_HEIGHT);
  sm->Update();

  CGStr line(command_line ? command_line : "");
  CDStringArray pieces(10);
  if (!line.Split(" ", pieces)) return -1;
  int32_t count = pieces.GetCount();
  char** argv = new (std::nothrow) char*[count > 0 ? count : 1];
  if (!argv) return -1;
  for (int32_t i = 0; i < count; ++i) argv[i] = pieces.GetAt(i);

  int32_t parsed = parse_options(count, argv, nimb_conf().XVI_MODE, nimb_conf().GAME_LEVEL);
  const std::string dropped = dropped_options_line(count, argv);
  delete[] argv;
  if (parsed == 1) {
    char text[VERSION_TEXT_SIZE];
    format_version_text(text, sizeof text);
    MessageBoxA(nullptr, text, "Version", MB_OK);
    host_shutdown();
    return 0;
  }
  if (parsed == 2) {
    MessageBoxA(nullptr, usage_text, "Usage", MB_OK);
    host_shutdown();
    return 0;
  }
  if (g_launch_options.error_code == OPTION_MISSING_VALUE) {
    char text[256];
    std::snprintf(text, sizeof text, "パラメータが不正です。error_code=%d\n%s\n", g_launch_options.error_code,
                  g_launch_options.error_text);
    MessageBoxA(nullptr, text, "Error", MB_OK);
    return 1;
  }
  // Other errors start all the same, with the options before the bad one.
  if (!dropped.empty()) {
    std::fputs(dropped.c_str(), stderr);
    std::fflush(stderr);
  }
  if (nimb_conf().SCORE_LOG == 1) g_launch_options.score_log = 1;

  SetWindowCaption("Yeltwin");
  EnableVSyncWait(nimb_conf().WAIT_VSYNC ? 1 : 0);
  ChangeWindowMode(1);
  SetGraphMode(sm->GetWidth(), sm->GetHeight(), 32, 60);
  if (InitializeLibrary() == -1) return -1;

  CGGame* game = CGGame::GetInstance();
  if (!game || !game->Prepare()) {
    WriteErrorToLog(&host_error_log(), "::WinMain : CGGameオブジェクトの事前準備に失敗しました。\n");
    host_shutdown();
    return 181;
  }

  int exit_code = 0;
  if (nimbcore_main() != 0) {
    static const char* const text = "nimbcoreがエラーで終了しました。";
    MessageBoxA(nullptr, text, "Error", MB_OK);
    WriteErrorToLog(&host_error_log(), "%s", text);
    // The box names no file: the terminal is told which one and where to start.
    std::fputs(start_failure_line().c_str(), stderr);
    std::fflush(stderr);
    // A failed start of the core is a failure of the program.
    exit_code = 1;
  }
  host_shutdown();
  return exit_code;
}

int yeltwin_main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  // The termination signals stay caught until the last file is written
  // (the library's start and end catch them for their own time as well);
  // then a signal that came ends the program by itself.
  platform_catch_termination();
  int code = WinMain(nullptr, nullptr, line.c_str(), 0);
  platform_release_termination();
  if (platform_termination_signal() != 0) {
    // No static object's end runs after the signal: the logs that an early
    // return left open are closed here (a second close does nothing).
    host_info_log().Close();
    host_error_log().Close();
  }
  platform_end_by_termination_signal();
  // A lost display is a failure, however far the game got.
  if (platform_display_lost() && code == 0) code = 1;
  return code;
}
