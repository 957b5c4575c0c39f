// The game instance: its initialisation of the drawing device, the screen,
// the input and the sound, its release, and the input update.
#include "host/ggame.h"

#include <new>

#include "classlib/dgcontrol.h"
#include "classlib/dshow.h"
#include "classlib/logfile.h"
#include "classlib/screenmode.h"
#include "host/devcontext.h"
#include "host/nimbconf.h"
#include "host/present.h"
#include "platform/input.h"
#include "platform/window.h"

CGGame* CGGame::GetInstance() {
  static CGGame* instance = nullptr;
  // Allocated with nothrow: on failure the result is null and the next call tries again.
  if (!instance) instance = new (std::nothrow) CGGame();
  return instance;
}

// Calls this class's own Release, as a virtual call inside a destructor would not reach a derived
// override anyway.
CGGame::~CGGame() { CGGame::Release(); }

int CGGame::Prepare() { return 1; }

int CGGame::Initialize() {
  CGScreenMode* sm = CGScreenMode::GetInstance();
  // Releasing first tears down the sound and device of an earlier Initialize before they are built
  // again.
  if (!Release()) return 0;
  Device = CDGControlBody::GetInstance();
  if (!Device) {
    PrintLog("CGGame::Initialize : DGControlオブジェクトを構築できませんでした。\n");
    return 0;
  }
  CNimbConfParser& conf = nimb_conf();
  // A nonzero BILINEAR_FILTER selects filter 0, otherwise 1.
  SelectFullScreenFilter(conf.BILINEAR_FILTER ? 0 : 1, 0);
  // Resolution 2 when FULLSCREEN_MODE is nonzero, else 0 with FULLSCREEN_VIRTUAL set, else 1.
  SelectFullScreenResolution(conf.FULLSCREEN_MODE != 0 ? 2 : (conf.FULLSCREEN_VIRTUAL ? 0 : 1));
  int32_t fullscreen = 0, width = conf.WINDOWMODE_WIDTH, height = conf.WINDOWMODE_HEIGHT;
  if (sm) {
    // The screen mode starts windowed at the configured size; full screen is entered only after
    // the device exists, through toggle_fullscreen.
    sm->SetFullScreen(0);
    sm->SetWidth(conf.WINDOWMODE_WIDTH);
    sm->SetHeight(conf.WINDOWMODE_HEIGHT);
    sm->Update();
    fullscreen = sm->GetFullScreen();
    width = sm->GetWidth();
    height = sm->GetHeight();
  }
  if (!Device->Initialize(fullscreen, width, height, 60)) {
    PrintLog("CGGame::Initialize : 画面の初期化に失敗しました。\n");
    return 0;
  }
  if (conf.FULLSCREEN) toggle_fullscreen();

  DICONTROL& reader = host_input_reader();
  reader.InitJoystick(conf.CONTROLLER_ID);
  // Only the arrow keys are bound by key; every other key entry is zero.
  const uint8_t no_keys[DICONTROL_BUTTONS] = {};
  reader.SetKeyConfig(VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, no_keys);
  // The reader keeps joystick numbers outside 0 to 31 away from its tables.
  reader.SetButtonConfig(conf.Bindings);

  if (!CDShowControl::GetInstance()->Initialize(0)) {
    PrintErrorLog("CGGameCore::Initialize : DShowControlの初期化に失敗しました。\n");
    return 0;
  }
  devs_context_set_volumes(conf.BGM_VOLUME, conf.SE_VOLUME);
  return 1;
}

int CGGame::Release() {
  CDShowControl* sound = CDShowControl::GetInstance();
  if (!sound->StopAllMedia())
    PrintErrorLog("CGGame::Release : DShowControlのMedia停止処理中にエラーが発生しました。\n");
  if (!sound->StopAllSE()) PrintErrorLog("CGGame::Release : DShowControlのSE停止処理中にエラーが発生しました。\n");
  if (!sound->Release()) PrintErrorLog("CGGame::Release : DShowControlの解放処理中にエラーが発生しました。\n");
  // ReleaseInstance runs only when a device was held; Flag returns to 0 either way.
  if (Device) CDGControlBody::ReleaseInstance();
  Device = nullptr;
  Flag = 0;
  return 1;
}

int32_t CGGame::GetFlag() { return Flag; }

// Any nonzero GetAsyncKeyState result counts, including the pressed-since-last-query bit.
int CGGame::IsEscapePressed() { return GetAsyncKeyState(VK_ESCAPE) != 0 ? 1 : 0; }

int CGGame::UpdateInput() {
  host_input_reader().Update();
  return 1;
}
