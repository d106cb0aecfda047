// The C runtime opens the standard streams in text mode, which turns LF into CR LF on output
// and CR LF into LF (and 0x1A into the end) on input.
#include "StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace tool {

void UseBinaryStandardStreams() {
    for (std::FILE* f : {stdin, stdout, stderr}) _setmode(_fileno(f), _O_BINARY);
}

}  // namespace tool
