// Load-time initialisation. It runs once, from this translation unit's static
// initialisation, in a fixed order; nothing here can fail and nothing checks later that it
// ran. The clean-ups run in reverse order at unload.
//
// There is no built-in field key: both field-cipher contexts start unkeyed and are keyed
// here only from a key file that the environment names (frame/FieldKey.h).
#include "frame/Startup.h"

#include <cstring>

#include "codecs/BlowFish.h"
#include "frame/FieldKey.h"
#include "util/scan/Scan.h"

namespace rovodivur {

unsigned short g_wLegacyLineEndLen = 0;
unsigned short g_wIXLineEndLen = 0;

namespace {

struct LibraryStartup {
    LibraryStartup() {
        scan::SelectScanVersions();
        g_wLegacyLineEndLen = static_cast<unsigned short>(std::strlen(kLineEnd));
        // Both contexts at once, so that the key's bytes are wiped right after one use.
        UseFieldKeyFile();
        g_wIXLineEndLen = static_cast<unsigned short>(std::strlen(kLineEnd));
    }
    // Wipes the key schedules, IX first.
    ~LibraryStartup() {
        g_IXFieldCipher.Clear();
        g_LegacyFieldCipher.Clear();
    }
    LibraryStartup(const LibraryStartup&) = delete;
    LibraryStartup& operator=(const LibraryStartup&) = delete;
};

const LibraryStartup g_startup;

}  // namespace
}  // namespace rovodivur
