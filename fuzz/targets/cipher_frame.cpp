// The field cipher's value frame: decrypting any bytes as a frame stays inside them and gives
// a value that lies within the frame; any value survives encrypt then decrypt, with the
// global contexts (keyed with the fuzz key) and with a context keyed from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "FuzzSupport.h"
#include "codecs/BlowFish.h"

using namespace rovodivur;
using rovodivur_fuzz::SameBytes;

namespace {

void CheckDecrypt(const CBlowFish& ctx, const std::vector<unsigned char>& frame) {
    std::vector<unsigned char> work(frame);
    unsigned long dwValueLen = 0;
    const int ok = DecryptFieldFrame(ctx, work.data(), work.size(), dwValueLen);
    if (!ok) return;
    FUZZ_CHECK(!work.empty() && work.size() % 8 == 0);
    FUZZ_CHECK(dwValueLen + kFieldFramePrefixLen <= work.size());
    // Framing the decrypted value again and decrypting that gives the value back.
    const unsigned char* value = work.data() + kFieldFramePrefixLen;
    std::vector<unsigned char> again(FieldFrameSize(dwValueLen));
    FUZZ_CHECK(EncryptFieldFrame(ctx, value, dwValueLen, again.data(), again.size()) ==
               again.size());
    unsigned long dwAgainLen = 0;
    FUZZ_CHECK(DecryptFieldFrame(ctx, again.data(), again.size(), dwAgainLen) == 1);
    FUZZ_CHECK(dwAgainLen == dwValueLen);
    FUZZ_CHECK(SameBytes(again.data() + kFieldFramePrefixLen, value, dwValueLen));
}

void CheckRoundTrip(const CBlowFish& ctx, const std::vector<unsigned char>& value,
                    unsigned long dwShort) {
    const unsigned long n = value.size();
    std::vector<unsigned char> frame(FieldFrameSize(n));
    const unsigned long len = EncryptFieldFrame(ctx, value.data(), n, frame.data(), frame.size());
    FUZZ_CHECK(len == (n <= kMaxFramedValueLen ? frame.size() : 0));
    if (!len) return;
    // A frame area smaller than the frame is refused.
    if (dwShort < frame.size()) {
        std::vector<unsigned char> small(dwShort);
        FUZZ_CHECK(EncryptFieldFrame(ctx, value.data(), n, small.data(), dwShort) == 0);
    }
    unsigned long dwValueLen = 0;
    FUZZ_CHECK(DecryptFieldFrame(ctx, frame.data(), len, dwValueLen) == 1);
    FUZZ_CHECK(dwValueLen == n && SameBytes(frame.data() + kFieldFramePrefixLen, value.data(), n));
    // Plain buffers: whole blocks come back, a partial block is refused untouched.
    std::vector<unsigned char> blocks(value);
    const bool whole = blocks.size() % 8 == 0;
    FUZZ_CHECK(ctx.Encrypt(blocks.data(), blocks.size()) == (whole ? 1 : 0));
    FUZZ_CHECK(ctx.Decrypt(blocks.data(), blocks.size()) == (whole ? 1 : 0));
    FUZZ_CHECK(blocks == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool ownKey = input.ConsumeBool();
    const unsigned long dwShort = input.ConsumeIntegralInRange<unsigned long>(0, 24);
    const std::vector<unsigned char> key =
        ownKey ? input.ConsumeBytes<unsigned char>(input.ConsumeIntegralInRange<size_t>(0, 80))
               : std::vector<unsigned char>();
    const std::vector<unsigned char> rest = input.ConsumeRemainingBytes<unsigned char>();
    if (ownKey) {
        const CBlowFish ctx(key.data(), static_cast<unsigned short>(key.size()));
        FUZZ_CHECK(ctx.IsKeyed() == !key.empty());
        if (!ctx.IsKeyed()) {
            unsigned long dwValueLen = 0;
            std::vector<unsigned char> frame(rest);
            FUZZ_CHECK(DecryptFieldFrame(ctx, frame.data(), frame.size(), dwValueLen) == 0);
            FUZZ_CHECK(frame == rest);
            return 0;
        }
        CheckDecrypt(ctx, rest);
        CheckRoundTrip(ctx, rest, dwShort);
        return 0;
    }
    FUZZ_CHECK(g_LegacyFieldCipher.IsKeyed() && g_IXFieldCipher.IsKeyed());
    CheckDecrypt(g_LegacyFieldCipher, rest);
    CheckDecrypt(g_IXFieldCipher, rest);
    CheckRoundTrip(g_IXFieldCipher, rest, dwShort);
    return 0;
}
