// Program entry and shutdown.
#pragma once
#include <cstdint>

// The program: does what WinMain does with argv[1..] joined by single blanks.
int yeltwin_main(int argc, char** argv);
// The command line without the program name.
int WinMain(void* instance, void* previous, const char* command_line, int show);
int host_shutdown();

#define NIMB_WIN_LOG_NAME "nimb_win.log"
#define NIMB_WIN_ERROR_LOG_NAME "nimb_win_error.log"
