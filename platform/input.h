// Keyboard state and the multimedia joystick interface, over SDL.
#pragma once
#include "platform/types.h"

// Windows virtual-key codes (the settings file and the recordings store them).
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_KANA 0x15
#define VK_JUNJA 0x17
#define VK_FINAL 0x18
#define VK_KANJI 0x19
#define VK_ESCAPE 0x1B
#define VK_CONVERT 0x1C
#define VK_NONCONVERT 0x1D
#define VK_ACCEPT 0x1E
#define VK_MODECHANGE 0x1F
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_ATTN 0xF6
#define VK_CRSEL 0xF7
#define VK_EXSEL 0xF8
#define VK_EREOF 0xF9
#define VK_PLAY 0xFA
#define VK_ZOOM 0xFB
#define VK_NONAME 0xFC
#define VK_PA1 0xFD
#define VK_OEM_CLEAR 0xFE

// 0x8000 (as a negative short) while the key is held, else 0. Held means:
// the window's keyboard state (as of the last PumpWindowMessages) or the key
// script of YELTWIN_KEYS. The generic VK_SHIFT, VK_CONTROL and VK_MENU are
// held when either side is.
short GetAsyncKeyState(int vk);

// The virtual-key code of a key name as the settings file spells it: one of
// the names of the VK_ constants without "VK_" (capitals; "NUMPAD0" to
// "NUMPAD9", "F1" to "F24" included), or one character: digits and A to Z
// give their own codes, a to z the capital's. 0 for anything else.
int platform_key_code_from_name(const char* name);

// Key script (YELTWIN_KEYS). Each line is "N +KEY" or "N -KEY": from the
// PumpWindowMessages call with index N (counted from 0) on, KEY is held or
// released. KEY is a key name (see above) or a decimal virtual-key code 1 to
// 255; a single digit is the digit key by the name rule ("5" is 0x35, "05"
// is code 5). '#' starts a comment; blank lines are skipped; lines need not
// be in order of N. A malformed line is reported on standard error with the
// file name and line number, and the script is not used (no key held by it).
// Loaded at the first PumpWindowMessages or GetAsyncKeyState call.
// Test hooks: load a script from text or from a file in place of the current
// one (held keys released); false (with the message on stderr) when it is
// malformed or the file cannot be read.
bool platform_load_key_script_text(const char* text);
bool platform_load_key_script_file(const char* path);
// Applies the script's events for the pump call with the given index;
// called by PumpWindowMessages.
void platform_key_script_step(unsigned long long pump_index);
// Called by PumpWindowMessages with SDL's events handled: refreshes the
// joysticks' state.
void platform_input_pump();
// Closes the joysticks opened here; called by TerminateLibrary before SDL
// ends, so no device outlives it. The next joystick call starts afresh.
void platform_input_close();

// Multimedia joystick interface.
#define JOYERR_NOERROR 0u
#define JOYERR_PARMS 165u
#define JOYERR_UNPLUGGED 167u
#define JOY_RETURNX 0x00000001u
#define JOY_RETURNY 0x00000002u
#define JOY_RETURNZ 0x00000004u
#define JOY_RETURNR 0x00000008u
#define JOY_RETURNU 0x00000010u
#define JOY_RETURNV 0x00000020u
#define JOY_RETURNPOV 0x00000040u
#define JOY_RETURNBUTTONS 0x00000080u
#define JOY_RETURNALL 0x000000FFu
#define JOY_POVCENTERED 0xFFFFu

struct JOYINFOEX {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1;
  DWORD dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52, "JOYINFOEX is 52 bytes");

struct JOYCAPSA {
  WORD wMid;
  WORD wPid;
  char szPname[32];
  UINT wXmin;
  UINT wXmax;
  UINT wYmin;
  UINT wYmax;
  UINT wZmin;
  UINT wZmax;
  UINT wNumButtons;
  UINT wPeriodMin;
  UINT wPeriodMax;
  UINT wRmin;
  UINT wRmax;
  UINT wUmin;
  UINT wUmax;
  UINT wVmin;
  UINT wVmax;
  UINT wCaps;
  UINT wMaxAxes;
  UINT wNumAxes;
  UINT wMaxButtons;
  char szRegKey[32];
  char szOEMVxD[260];
};

// Number of joystick slots: 16, whether or not devices are attached.
UINT joyGetNumDevs();
// Capabilities of the joystick in slot id (SDL's joystick with that device
// index): axes 0 to 65535, up to 32 buttons. JOYERR_PARMS for a slot
// outside 0 to 15, JOYERR_UNPLUGGED when no device is there.
MMRESULT joyGetDevCapsA(UINT id, JOYCAPSA* caps, UINT size);
// Position of the joystick: X and Y axes 0 to 65535 (centre 32767), buttons
// as a bit mask (button i is bit i, up to 32), the first hat as a
// point-of-view angle in hundredths of a degree clockwise from up, 0xFFFF
// when centred. JOYERR_UNPLUGGED or JOYERR_PARMS as above.
// Headless runs have no joystick. All members are filled whatever dwFlags
// asks for; axes a device lacks read 32767.
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);

// The conversions joyGetPosEx uses: an SDL axis value (-32768 to 32767) to
// 0 to 65535, and SDL hat bits (1 up, 2 right, 4 down, 8 left) to the
// point-of-view angle (JOY_POVCENTERED for none or an impossible mix).
DWORD platform_joy_axis_position(int value);
DWORD platform_joy_pov_from_hat(unsigned hat);
