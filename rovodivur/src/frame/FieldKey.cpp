// The field key setting, the same for both field-cipher contexts.
#include "frame/FieldKey.h"

#include "ROVodiVurFrame.h"
#include "codecs/BlowFish.h"

extern "C" int ROVodiVurSetFieldKey(const unsigned char* pKey, unsigned short nLen) {
    if (!pKey || nLen == 0) return 0;
    // The schedule reads at most the first 72 bytes; SetKey reads the caller's bytes directly,
    // so no copy of the key is left behind.
    rovodivur::g_LegacyFieldCipher.SetKey(pKey, nLen);
    rovodivur::g_IXFieldCipher.SetKey(pKey, nLen);
    return 1;
}

extern "C" void ROVodiVurClearFieldKey(void) {
    rovodivur::g_IXFieldCipher.Clear();
    rovodivur::g_LegacyFieldCipher.Clear();
}
