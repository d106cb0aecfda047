#include "frame/FieldKey.h"

#include <cstring>

#include "ROVodiVurFrame.h"
#include "codecs/BlowFish.h"

namespace rovodivur {

namespace {
// Placeholder default key (16 bytes); not a secret of any deployment.
const unsigned char kDefaultFieldKey[16] = {0x52, 0x4F, 0x56, 0x6F, 0x64, 0x69, 0x56, 0x75,
                                            0x72, 0x2D, 0x64, 0x65, 0x66, 0x61, 0x75, 0x6C};

unsigned char g_key[kMaxFieldKeyLen];
std::size_t g_keyLen = 0;

struct DefaultKeyLoader {
    DefaultKeyLoader() {
        std::memcpy(g_key, kDefaultFieldKey, sizeof(kDefaultFieldKey));
        g_keyLen = sizeof(kDefaultFieldKey);
    }
};
}  // namespace

const unsigned char* FieldKey(std::size_t* pnLen) {
    // Constructed on first use so that start-up code in any translation unit sees the key.
    static DefaultKeyLoader loader;
    (void)loader;
    *pnLen = g_keyLen;
    return g_key;
}

}  // namespace rovodivur

extern "C" int ROVodiVurSetFieldKey(const unsigned char* pKey, unsigned short nLen) {
    if (!pKey || nLen == 0) return 0;
    std::size_t n;
    rovodivur::FieldKey(&n);  // make sure the default is in place before overwriting it
    n = nLen < rovodivur::kMaxFieldKeyLen ? nLen : rovodivur::kMaxFieldKeyLen;
    std::memcpy(rovodivur::g_key, pKey, n);
    rovodivur::g_keyLen = n;
    const unsigned short keyLen = static_cast<unsigned short>(n);
    rovodivur::g_LegacyFieldCipher.SetKey(rovodivur::g_key, keyLen);
    rovodivur::g_IXFieldCipher.SetKey(rovodivur::g_key, keyLen);
    return 1;
}
