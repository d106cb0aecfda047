// POSIX streams have no text mode: they carry bytes already.
#include "StandardStreams.h"

namespace tool {

void UseBinaryStandardStreams() {}

}  // namespace tool
