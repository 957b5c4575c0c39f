// The host's static objects: the settings, the two logs and the input
// reader.
#include "classlib/dicontrol.h"
#include "classlib/logfile.h"
#include "host/ggame.h"
#include "host/nimbconf.h"

// Static objects, built in this order (the sound manager is the class
// library's own static object).
namespace {
CNimbConfParser g_settings;
CLogFile g_info_log;
CLogFile g_error_log;
DICONTROL g_input_reader(DICONTROL_RECORD_STEP);
}  // namespace

CNimbConfParser& nimb_conf() { return g_settings; }
CLogFile& host_info_log() { return g_info_log; }
CLogFile& host_error_log() { return g_error_log; }
DICONTROL& host_input_reader() { return g_input_reader; }
