// Values built once at load, before the first export can be used, and only read afterwards.
#ifndef ROVODIVUR_FRAME_STARTUP_H
#define ROVODIVUR_FRAME_STARTUP_H

#include "util/scan/TextBytes.h"

namespace rovodivur {

// Lengths of the line end, computed at load: one for the legacy message buffer, one for the
// IX package.
extern unsigned short g_wLegacyLineEndLen;
extern unsigned short g_wIXLineEndLen;

}  // namespace rovodivur

#endif  // ROVODIVUR_FRAME_STARTUP_H
