// The cache item list in a caller's buffer: walking, looking up and appending over any
// bytes stays inside the used length, and a well-formed list finds every item it walks.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "wire/CacheItemList.h"

using namespace rovodivur;
using rovodivur_fuzz::SameBytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const unsigned short wNewID = input.ConsumeIntegral<unsigned short>();
    const std::size_t spare = input.ConsumeIntegralInRange<std::size_t>(0, 32);
    const std::vector<unsigned char> list = input.ConsumeRemainingBytes<unsigned char>();
    // The integers above come from the end of the input, so the list starts at its first byte.
    const unsigned long dwUsed = list.size();

    CacheItemCursor cursor(list.data(), dwUsed);
    unsigned short wFieldID = 0, nLen = 0;
    const unsigned char* pData = nullptr;
    unsigned long walked = 0;
    bool unique = true;
    // One flag for every 16-bit ID, so any wFieldID is a valid index.
    std::vector<bool> seen(0x10000);
    while (cursor.Next(wFieldID, pData, nLen)) {
        FUZZ_CHECK(pData >= list.data() && pData + nLen <= list.data() + dwUsed);
        walked += kCacheItemHeaderLen + nLen;
        if (seen[wFieldID]) unique = false;
        seen[wFieldID] = true;
        const unsigned char* pFound = nullptr;
        unsigned short nFound = 0;
        const CacheListLookup lookup =
            FindCacheListItem(list.data(), dwUsed, wFieldID, pFound, nFound);
        FUZZ_CHECK(lookup == CacheListLookup::kFound);
        // Position and length are compared only until an ID repeats. With IDs 5, 7, 5 the third
        // lookup must succeed but may return the first item.
        if (unique) FUZZ_CHECK(pFound == pData && nFound == nLen);
    }
    // The walked items must cover the used length exactly unless the list is malformed; an empty
    // list gives 0 == 0 and is well formed.
    FUZZ_CHECK(cursor.Malformed() == (walked != dwUsed));

    // Appending into a copy with a little room: never past dwSize, and findable afterwards.
    std::vector<unsigned char> buffer(list);
    buffer.resize(list.size() + spare);
    // Passed by reference: it grows on success and must keep its old value on refusal.
    unsigned long dwNewUsed = dwUsed;
    const unsigned char value[3] = {'a', '|', 0};
    const bool appended =
        AppendCacheListItem(buffer.data(), buffer.size(), dwNewUsed, wNewID, value, sizeof value);
    FUZZ_CHECK(dwNewUsed <= buffer.size());
    if (appended) {
        // Success is allowed only on a well-formed list that does not hold the ID yet.
        FUZZ_CHECK(!cursor.Malformed() && !seen[wNewID]);
        FUZZ_CHECK(dwNewUsed == dwUsed + kCacheItemHeaderLen + sizeof value);
        const unsigned char* pFound = nullptr;
        unsigned short nFound = 0;
        FUZZ_CHECK(FindCacheListItem(buffer.data(), dwNewUsed, wNewID, pFound, nFound) ==
                   CacheListLookup::kFound);
        FUZZ_CHECK(nFound == sizeof value && SameBytes(pFound, value, sizeof value));
    } else {
        FUZZ_CHECK(dwNewUsed == dwUsed);
        // Only the original bytes are compared, so this says nothing about the spare room behind
        // them.
        FUZZ_CHECK(SameBytes(buffer.data(), list.data(), list.size()));
    }
    return 0;
}
