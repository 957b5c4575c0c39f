// Host services that later work replaces. Each placeholder names itself once
// in the core log ("placeholder: <name>") and reports success.
#pragma once
#include <cstdint>

#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/inputcap.h"
#include "host/mapstore.h"
#include "host/resource_settings.h"
#include "host/sceneload.h"
#include "host/transfer.h"

