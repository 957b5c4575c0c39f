// The program entry lives in entry/entry.cpp; this file only forwards to it
// so that the executable target has a source of its own. The executable
// alone can be started again as a message box (platform/message_box.h):
// the test programs, which link the entry too, show their boxes themselves.
#include "platform/message_box.h"

int yeltwin_main(int argc, char** argv);

int main(int argc, char** argv) {
  platform_message_box_entry(argc, argv);
  return yeltwin_main(argc, argv);
}
