// Every test program runs headless: dummy video and audio, virtual clock.
// Set before main, so the platform reads it at its first use.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
  HeadlessEnvironment() {
    setenv("YELTWIN_HEADLESS", "1", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headless_environment;

}  // namespace
