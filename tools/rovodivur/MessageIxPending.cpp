// IX packages are read and written once the package's summary and end-of-record operations
// are part of the library.
#include "Message.h"
#include "ToolError.h"

namespace tool {

DecodedMessage DecodeIx(CIXDict&, unsigned short, std::string, const DecodeSettings&) {
    throw ToolError("IX packages are not in this build yet");
}

std::string EncodeIx(CIXDict&, unsigned short, unsigned, const std::vector<Assignment>&) {
    throw ToolError("IX packages are not in this build yet");
}

}  // namespace tool
