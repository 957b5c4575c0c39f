// Message boxes in a child process: the program runs itself again (a fresh
// image: no copy of this process's SDL state or of its display connection)
// with a first argument that marks the box, and waits for it in the
// termination module's loop.
#include "platform/message_box.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/termination.h"

namespace {

// argv[0] of a box child; a program started by a user has its path there.
const char kBoxMarker[] = "yeltwin:message-box";
// The program's own file, whatever its name or where it was started from.
const char kSelf[] = "/proc/self/exe";

bool g_child_boxes = false;

// Ends the box's process group: the box and the process SDL's box forks to
// show itself, which no death signal of its own reaches.
void end_box_group(int) { kill(0, SIGKILL); }

// The box ends with its game, however the game ends (a SIGKILL, a crash):
// the kernel sends SIGTERM when the parent goes, and a parent gone before
// that was set shows as another parent.
void end_with_the_game(const char* game_pid) {
  struct sigaction sa {};
  sa.sa_handler = end_box_group;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  // A box in the game's own group (never made so) must not end the game.
  if (getpgrp() != getpid()) _exit(1);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != pid_t(std::strtol(game_pid, nullptr, 10))) _exit(1);
}

}  // namespace

void platform_message_box_entry(int argc, char** argv) {
  if (argc == 5 && argv[0] && std::string(argv[0]) == kBoxMarker) {
    end_with_the_game(argv[4]);
    const Uint32 flags = Uint32(std::strtoul(argv[1], nullptr, 10));
    const int shown = SDL_ShowSimpleMessageBox(flags, argv[2], argv[3], nullptr);
    // Nothing of the program runs in a box child, its static objects' ends
    // included.
    _exit(shown == 0 ? 0 : 1);
  }
  g_child_boxes = true;
}

void platform_show_message_box(Uint32 flags, const std::string& title, const std::string& text, SDL_Window* window) {
  if (platform_termination_requested()) return;
  if (!g_child_boxes) {
    SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), window);
    return;
  }
  std::string marker = kBoxMarker, flag_text = std::to_string(flags), t = title, x = text;
  std::string game = std::to_string(getpid());
  char* argv[] = {&marker[0], &flag_text[0], &t[0], &x[0], &game[0], nullptr};
  platform_run_child_until_termination(kSelf, argv);
}
