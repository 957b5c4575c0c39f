// Windows-style scalar types used by the platform calls.
#pragma once
#include <cstdint>

typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int32_t BOOL;
typedef uint32_t MMRESULT;
typedef void* HWND;
typedef char16_t WCHAR;
