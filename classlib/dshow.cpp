// The sound manager: each CDShowInterface plays one loaded sound handle;
// CDShowControl keeps the scene's music and sound effects in two lists.
#include "classlib/dshow.h"

#include <cstring>
#include <new>
#include <string>

#include "classlib/logfile.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mbstring.h"
#include "platform/sound.h"
#include "platform/sound_trace.h"

namespace {

// Polls of a stopped sound before giving up on it.
constexpr int kStopPolls = 100;
// With 100 polls every 4 ms, StopAll waits at most about 400 ms for each sound.
constexpr int kStopPollMs = 4;

}  // namespace

// ---- CDShowInterface --------------------------------------------------------

CDShowInterface::CDShowInterface() : Handle(-1), Kind(0), ListIndex(-1), Loop(0), Volume(0) { ResetNames(); }

// Frees the sound handle, if one is held.
CDShowInterface::~CDShowInterface() { Release(); }

void CDShowInterface::ResetNames() {
  // Zeroing the whole buffers keeps a shorter later name terminated.
  std::memset(Name, 0, sizeof Name);
  std::memset(WideName, 0, sizeof WideName);
}

// Loop is reset by Release, but Volume is kept.
int CDShowInterface::Initialize() {
  Release();
  Handle = -1;
  ResetNames();
  Kind = 0;
  ListIndex = -1;
  return 1;
}

int CDShowInterface::PrepareAudio(const char* path, int volume) {
  // A null path is treated as an empty one.
  if (!path) path = "";
  // Only the stored copy is cut; the file is loaded from the whole path.
  size_t len = std::strlen(path);
  // Caps the stored copy at 259 bytes plus its terminator.
  if (len > sizeof Name - 1) len = sizeof Name - 1;
  ResetNames();
  std::memcpy(Name, path, len);
  // The -1 length converts through the terminator, using the ANSI code page.
  MultiByteToWideChar(CP_ACP, 0, Name, -1, WideName, DSHOW_NAME_BYTES);
  Volume = volume;
  int handle = LoadSoundFile(path, 3, -1);
  // On failure the previous Handle is left as it was.
  if (handle == -1) {
    PrintErrorLog("CDShowInterface::PrepareAudio : 読み込みに失敗しました。[%s]\n", path);
    return 0;
  }
  Handle = handle;
  return 1;
}

int CDShowInterface::ReadyAudio(const char* path, int volume) {
  if (!PrepareAudio(path, volume)) {
    PrintErrorLog("CDShowInterface::ReadyAudio : ファイル pFilename の再生準備に失敗しました。\n");
    return 0;
  }
  // Kind is marked only after a successful load.
  Kind = DSHOW_KIND_LOADED;
  return 1;
}

int CDShowInterface::SetLoop(int flag) {
  Loop = flag;
  return 1;
}

int CDShowInterface::SetIndex(int index) {
  ListIndex = index;
  return 1;
}

int CDShowInterface::PlayAudio() {
  // The volume is applied before every play, not only once at load.
  if (SetSoundHandleVolume(Handle, Volume) == -1) {
    PrintErrorLog("CDShowInterface::PlayAudio : 音量変更に失敗しました。volume = %d\n", Volume);
    return 0;
  }
  // Only a Loop of exactly 1 repeats; any other value plays once in the background.
  int type = Loop == 1 ? SOUND_PLAY_LOOP : SOUND_PLAY_BACKGROUND;
  if (StartSound(Handle, type, 1) == -1) {
    PrintErrorLog("CDShowInterface::PlayAudio : 再生に失敗しました。\n");
    return 0;
  }
  return 1;
}

int CDShowInterface::IsStop() {
  if (Handle == -1) {
    PrintErrorLog("CDShowInterface::IsStop : 初期化前に呼ばれました。\n");
    return 0;
  }
  // IsStop returns 0 both while the sound is playing and when the state cannot be read. A poll
  // loop on it therefore runs to its limit when the state is unreadable.
  int playing = IsSoundPlaying(Handle);
  if (playing == -1) {
    PrintErrorLog("CDShowInterface::IsStop : 状態を取得できませんでした。\n");
    return 0;
  }
  return playing ? 0 : 1;
}

int CDShowInterface::Stop() { return StopAudio(); }

int CDShowInterface::StopAudio() {
  if (Handle == -1) {
    PrintErrorLog("CDShowInterface::StopAudio : 初期化前に呼ばれました。\n");
    return 0;
  }
  if (HaltSound(Handle) == -1) {
    PrintErrorLog("CDShowInterface::PlayAudio : 再生停止に失敗しました。\n");
    return 0;
  }
  return 1;
}

// Releasing twice is harmless because Handle is -1 after the first call. Volume survives.
int CDShowInterface::Release() {
  if (Handle != -1) ReleaseHandle(Handle);
  Handle = -1;
  ResetNames();
  Kind = 0;
  ListIndex = -1;
  Loop = 0;
  return 1;
}

// ---- CDShowControl ----------------------------------------------------------

CDShowControl::CDShowControl() : MediaArray(10), SEArray(10) {}

CDShowControl::~CDShowControl() {
  // Runs at exit, after the logs are gone and usually after the platform has
  // ended (its sounds are then already freed, and releasing them is a no-op):
  // no stopping, no log lines, and no object is left behind.
  for (CDArray<CDShowInterface*>* list : {&MediaArray, &SEArray}) {
    for (int i = 0; i < list->GetCount(); ++i) {
      delete list->GetAt(i);
      // Clears each slot before RemoveAll drops the slot list.
      list->GetAt(i) = nullptr;
    }
    list->RemoveAll();
  }
}

CDShowControl* CDShowControl::GetInstance() {
  // The lambda runs once, on the first call. Later calls return the same manager.
  static CDShowControl* const instance = [] {
    // Touch the platform's sound and handle state first so that it is built
    // before the manager and therefore destroyed after it.
    IsSoundPlaying(-1);
    ReleaseHandle(-1);
    // A local static is destroyed in reverse order of construction, so it is destroyed before the
    // platform state touched above.
    static CDShowControl manager;
    return &manager;
  }();
  return instance;
}

int CDShowControl::Initialize(int /*unused*/) {
  Release();
  return 1;
}

int CDShowControl::Add(const char* path, int volume, int loop, bool reuse_free_slot) {
  CDShowInterface* sound = new (std::nothrow) CDShowInterface();
  if (!sound) {
    PrintErrorLog("CDShowControl::AddAudio : インターフェイス管理のオブジェクトを作成できませんでした。\n");
    return -1;
  }
  sound->Initialize();
  if (!sound->ReadyAudio(path, volume)) {
    PrintErrorLog("CDShowControl::AddAudio : ファイル再生の準備に失敗しました。\n");
    delete sound;
    return -1;
  }
  sound->SetLoop(loop);
  // Music reuses slots that RemoveMedia set to null; sound effects always append.
  CDArray<CDShowInterface*>& list = reuse_free_slot ? MediaArray : SEArray;
  int index = -1;
  if (reuse_free_slot) {
    for (int i = 0; i < list.GetCount(); ++i) {
      if (!list.GetAt(i)) {
        index = i;
        break;
      }
    }
  }
  if (index >= 0) {
    // Example: slots [a, null, c] give the new music index 1.
    list.GetAt(index) = sound;
  } else {
    index = list.Add(sound);
    if (index < 0) {
      PrintErrorLog("CDShowControl::AddAudio : オブジェクトを追加できませんでした。\n");
      delete sound;
      return -1;
    }
  }
  // Keeps the object's ListIndex equal to its slot.
  sound->SetIndex(index);
  // The trace label reads, for example, "music 1 <path>".
  sound_trace_name(sound->Handle, (reuse_free_slot ? "music " : "se ") + std::to_string(index) + " " + sound->Name);
  return index;
}

int CDShowControl::AddAudio(const char* path, int volume, int loop) { return Add(path, volume, loop, true); }

int CDShowControl::AddSE(const char* path, int volume, int loop) { return Add(path, volume, loop, false); }

CDShowInterface* CDShowControl::GetMedia(int i) {
  return i >= 0 && i < MediaArray.GetCount() ? MediaArray.GetAt(i) : nullptr;
}

CDShowInterface* CDShowControl::GetSE(int i) { return i >= 0 && i < SEArray.GetCount() ? SEArray.GetAt(i) : nullptr; }

namespace {

// The sound at `i`, or null after the caller's line for a bad index or a
// null slot. The two texts are the caller's own formats; `func` fills the
// "%s" of those that name their method.
CDShowInterface* sound_at(CDArray<CDShowInterface*>& list, int i, const char* bad_index, const char* null_slot,
                          const char* func) {
  // An out-of-range index and a freed slot get separate lines. `func` fills the "%s" in the
  // caller's format.
  if (i < 0 || i >= list.GetCount()) {
    PrintErrorLog(bad_index, func);
    return nullptr;
  }
  CDShowInterface* sound = list.GetAt(i);
  if (!sound) PrintErrorLog(null_slot, func);
  return sound;
}

int play_in(CDArray<CDShowInterface*>& list, int i, const char* func) {
  CDShowInterface* sound = sound_at(list, i, "CDShowControl::%s : 指定されたインデックス番号が不正です。\n",
                                    "CDShowControl::%s : オブジェクトへのポインタとして NULL が返りました。\n", func);
  if (!sound) return 0;
  if (!sound->PlayAudio()) {
    PrintErrorLog("CDShowControl::%s : 再生を開始できませんでした。\n", func);
    return 0;
  }
  return 1;
}

int stop_in(CDArray<CDShowInterface*>& list, int i) {
  CDShowInterface* sound =
      sound_at(list, i, "CDShowControl::Stop : 指定されたインデックス番号が不正です。\n",
               "CDShowControl::Stop : オブジェクトへのポインタとして NULL が返りました。\n", "Stop");
  if (!sound) return 0;
  if (!sound->Stop()) {
    PrintErrorLog("CDShowControl::Stop : 停止できませんでした。\n");
    return 0;
  }
  return 1;
}

int is_stop_in(CDArray<CDShowInterface*>& list, int i) {
  CDShowInterface* sound = sound_at(list, i, "CDShowControl::IsStop : 指定されたインデックス番号が不正です。\n",
                                    "CDShowControl::IsStop : 取得したポインタが NULL です。\n", "IsStop");
  // A missing sound reads as not stopped.
  return sound ? sound->IsStop() : 0;
}

}  // namespace

int CDShowControl::PlayMedia(int i) { return play_in(MediaArray, i, "PlayMedia"); }
int CDShowControl::PlaySE(int i) { return play_in(SEArray, i, "PlaySE"); }
int CDShowControl::Stop(int i) { return stop_in(MediaArray, i); }
int CDShowControl::StopSE(int i) { return stop_in(SEArray, i); }
int CDShowControl::IsStop(int i) { return is_stop_in(MediaArray, i); }
int CDShowControl::IsStopSE(int i) { return is_stop_in(SEArray, i); }

int CDShowControl::RemoveMedia(int i) {
  // Stop already rejects a bad index or a null slot, so the slot read next holds a sound.
  if (!Stop(i)) return 0;
  CDShowInterface* sound = MediaArray.GetAt(i);
  sound->Release();
  delete sound;
  // The slot is kept as null so that later indices stay valid and AddAudio can reuse it.
  MediaArray.GetAt(i) = nullptr;
  return 1;
}

int CDShowControl::StopAll(bool media) {
  CDArray<CDShowInterface*>& list = media ? MediaArray : SEArray;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (!list.GetAt(i)) continue;
    // The first failing stop ends the loop with 0, leaving the remaining sounds untouched.
    if (!stop_in(list, i)) return 0;
    for (int sleeps = 0; !is_stop_in(list, i) && sleeps < kStopPolls; ++sleeps) {
      Sleep(kStopPollMs);
    }
  }
  return 1;
}

int CDShowControl::StopAllMedia() { return StopAll(true); }
int CDShowControl::StopAllSE() { return StopAll(false); }

int CDShowControl::ReleaseAll(bool media) {
  // If any stop fails, nothing in the list is released.
  if (!StopAll(media)) return 0;
  CDArray<CDShowInterface*>& list = media ? MediaArray : SEArray;
  for (int i = 0; i < list.GetCount(); ++i) {
    CDShowInterface* sound = list.GetAt(i);
    if (!sound) continue;
    sound->Release();
    delete sound;
    list.GetAt(i) = nullptr;
  }
  // Dropping the slots makes the next added sound index 0 again.
  list.RemoveAll();
  return 1;
}

int CDShowControl::ReleaseAllMedia() { return ReleaseAll(true); }
int CDShowControl::ReleaseAllSE() { return ReleaseAll(false); }

int CDShowControl::Release() {
  // Music is released first. If that fails, the sound effects are kept.
  if (!ReleaseAllMedia()) return 0;
  return ReleaseAllSE() ? 1 : 0;
}
