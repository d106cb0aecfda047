// Load-time initialisation. It runs once, from this translation unit's static
// initialisation, in a fixed order; nothing here can fail and nothing checks later that it
// ran. Clean-ups registered here run in reverse order at unload.
#include "frame/Startup.h"

#include <cstring>

#include "codecs/Base64.h"
#include "codecs/Escape.h"

namespace rovodivur {

unsigned short g_wLegacyLineEndLen = 0;
unsigned short g_wIXLineEndLen = 0;

namespace {

struct LibraryStartup {
    LibraryStartup() {
        BuildEscapeTables();
        g_wLegacyLineEndLen = static_cast<unsigned short>(std::strlen(kLineEnd));
        g_wIXLineEndLen = static_cast<unsigned short>(std::strlen(kLineEnd));
        BuildBase64DecodeTable();
    }
};

const LibraryStartup g_startup;

}  // namespace
}  // namespace rovodivur
