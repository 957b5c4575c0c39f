// Sound manager: the current scene's music and sound effects by index.
#pragma once
#include "classlib/darray.h"
#include "classlib/utils.h"
#include "platform/types.h"

#define DSHOW_NAME_BYTES 260
// Kind of a sound object with a loaded file.
#define DSHOW_KIND_LOADED 2

// One sound file loaded into a sound handle.
class CDShowInterface : public CUtils {
 public:
  CDShowInterface();
  virtual ~CDShowInterface();

  int Initialize();
  int PrepareAudio(const char* path, int volume);
  int ReadyAudio(const char* path, int volume);
  int SetLoop(int flag);
  int SetIndex(int index);
  int PlayAudio();
  int IsStop();
  int Stop();
  int StopAudio();
  int Release();

  int Handle;
  char Name[DSHOW_NAME_BYTES];
  WCHAR WideName[DSHOW_NAME_BYTES];
  int Kind;
  int ListIndex;
  int Loop;
  int Volume;

 private:
  CDShowInterface(const CDShowInterface&) = delete;
  CDShowInterface& operator=(const CDShowInterface&) = delete;
  void ResetNames();
};

class CDShowControl : public CUtils {
 public:
  CDShowControl();
  virtual ~CDShowControl();

  static CDShowControl* GetInstance();

  int Initialize(int unused);
  int AddAudio(const char* path, int volume, int loop);
  int AddSE(const char* path, int volume, int loop);
  int PlayMedia(int i);
  int PlaySE(int i);
  int Stop(int i);
  int StopSE(int i);
  int IsStop(int i);
  int IsStopSE(int i);
  int RemoveMedia(int i);
  int StopAllMedia();
  int StopAllSE();
  int ReleaseAllMedia();
  int ReleaseAllSE();
  int Release();

  int GetMediaCount() { return MediaArray.GetCount(); }
  int GetSECount() { return SEArray.GetCount(); }
  // The sound in slot i, or null for a bad index or a freed slot.
  CDShowInterface* GetMedia(int i);
  CDShowInterface* GetSE(int i);

  CDArray<CDShowInterface*> MediaArray;
  CDArray<CDShowInterface*> SEArray;

 private:
  CDShowControl(const CDShowControl&) = delete;
  CDShowControl& operator=(const CDShowControl&) = delete;
  int Add(const char* path, int volume, int loop, bool reuse_free_slot);
  int StopAll(bool media);
  int ReleaseAll(bool media);
};
