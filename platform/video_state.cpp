// The one VideoState, shared by the window calls, the back buffer and the
// graphs.
#include "platform/video_state.h"

VideoState& platform_video() {
  static VideoState* v = new VideoState;
  return *v;
}
