// The standard streams carry bytes: wire messages, images and --raw output pass unchanged,
// and text lines end in LF on every platform. One implementation per platform (posix/,
// win32/), chosen at build time.
#ifndef ROVODIVUR_TOOL_STANDARDSTREAMS_H
#define ROVODIVUR_TOOL_STANDARDSTREAMS_H

namespace tool {

// Puts stdin, stdout and stderr into byte mode; called once at start.
void UseBinaryStandardStreams();

}  // namespace tool

#endif  // ROVODIVUR_TOOL_STANDARDSTREAMS_H
