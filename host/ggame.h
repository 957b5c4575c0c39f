// The game instance and the host's static objects.
#pragma once
#include <cstdint>

#include "classlib/dicontrol.h"
#include "classlib/utils.h"

class CDGControl;
class CLogFile;

class CGGame : public CUtils {
 public:
  static CGGame* GetInstance();

  virtual ~CGGame();
  virtual int Prepare();
  virtual int Initialize();
  virtual int Release();
  virtual int32_t GetFlag();
  virtual int IsEscapePressed();
  virtual int UpdateInput();

  CDGControl* Device;
  int32_t Flag;

 private:
  CGGame() : Device(nullptr), Flag(0) {}
};

// Static objects of the host, built before the program entry runs.
DICONTROL& host_input_reader();
CLogFile& host_info_log();
CLogFile& host_error_log();
