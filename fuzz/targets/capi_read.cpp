// The C interface's read path of both generations over any received bytes: the bytes bound
// (copied or in place) to a legacy message or an IX package of the C interface, every line
// walked, every value read by index, field ID and key as text, 4X, binary, secret, number and
// flag, with caller buffers too small and large enough, nested messages opened into a second
// handle, the return line or summary, attachment and cache fields read. Checked: every status
// is one the functions document; a text that fits comes back with the size it needs, one that
// does not fit comes back whole when read again with the size reported; no view lies outside
// the bound bytes.
//
// Input: one flag byte, then the received bytes. Bit 0: the generation (legacy, IX). Bits 1-2:
// the structure read (legacy 201/200/99/301, IX 4201/4200/4203/4202). Bit 3: a cache object
// is bound. Bit 4: read in place instead of from a copy. Bits 5-6: the IX creator (node read,
// host read, any read format the bytes give, naked); for the legacy message bit 5 gives the
// dictionary data code page 950.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "ROVodiVurC.h"

using namespace rovodivur_fuzz;

namespace {

// Both generations' fields and structures in one dictionary file: the legacy target's
// (120-170, requests 98/200/300, answers 99/201/301) and the IX target's (101-104, requests
// 4200/4202, answers 4201/4203), and the three fields of a nested message.
constexpr char kDictionary[] =
    "<root><version>1.0</version><buildno>7</buildno>"
    "<types><type name=\"text\" id=\"1\"/></types><aligns><align name=\"left\" id=\"1\"/></aligns>"
    "<fields>"
    "<field id=\"120\" name=\"code\" desc=\"c\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"130\" name=\"amount\" desc=\"a\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"140\" name=\"secret\" desc=\"s\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"150\" name=\"cachea\" desc=\"ca\" type=\"text\" align=\"left\" width=\"8\" cache=\"1\"/>"
    "<field id=\"160\" name=\"cacheb\" desc=\"cb\" type=\"text\" align=\"left\" width=\"8\" cache=\"1\"/>"
    "<field id=\"170\" name=\"flag\" desc=\"f\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"101\" name=\"k\" desc=\"k\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"102\" name=\"name\" desc=\"n\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"103\" name=\"pw\" desc=\"p\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"104\" name=\"cache\" desc=\"h\" type=\"text\" align=\"left\" width=\"8\" cache=\"1\"/>"
    "<field id=\"1240\" name=\"ns\" desc=\"1\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"1241\" name=\"nf\" desc=\"2\" type=\"text\" align=\"left\" width=\"8\"/>"
    "<field id=\"1242\" name=\"nt\" desc=\"3\" type=\"text\" align=\"left\" width=\"8\"/>"
    "</fields><sessions>"
    "<session name=\"s99\"><request id=\"98\"><code/></request>"
    "<response id=\"99\"><code/><cachea/></response></session>"
    "<session name=\"s200\"><request id=\"200\"><code/><amount/><cachea/></request>"
    "<response id=\"201\"><code/><amount/><secret/><cachea/><cacheb/><ns/><nf/><nt/></response>"
    "</session>"
    "<session name=\"s300\"><request id=\"300\"><code/><flag/></request>"
    "<response id=\"301\"><code/><amount/><secret/><flag/></response></session>"
    "<session name=\"s4200\"><request id=\"4200\"><k/><name/><pw/><cache/></request>"
    "<response id=\"4201\"><k/><name/><pw/><cache/><ns/><nf/><nt/></response></session>"
    "<session name=\"s4202\"><request id=\"4202\"><k/><name/><pw/><cache/></request>"
    "<response id=\"4203\"><k/><name/><pw/><cache/></response></session>"
    "</sessions></root>";

const uint16_t kLegacyStructs[4] = {201, 200, 99, 301};
const uint16_t kIXStructs[4] = {4201, 4200, 4203, 4202};

bool Documented(int s) {
    return s <= ROVODIVUR_OK && s >= ROVODIVUR_E_FATAL && s != ROVODIVUR_E_NO_MEMORY;
}

// A text read: status s, text in buf of size n, needed size; again(buf, size, needed) reads
// it once more. What fits has its size; what does not fits the size reported.
template <class Again>
void CheckText(int s, const char* buf, size_t n, size_t needed, Again again) {
    FUZZ_CHECK(Documented(s));
    if (s == ROVODIVUR_OK) {
        FUZZ_CHECK(n > 0 && std::strlen(buf) + 1 == needed && needed <= n);
    } else if (s == ROVODIVUR_E_BUFFER_TOO_SMALL) {
        FUZZ_CHECK(needed > n && needed <= 0x10000);
        std::vector<char> whole(needed);
        size_t again_needed = 0;
        FUZZ_CHECK(again(whole.data(), whole.size(), &again_needed) == ROVODIVUR_OK);
        FUZZ_CHECK(again_needed == needed && std::strlen(whole.data()) + 1 == needed);
    }
}

// A view of a bound message lies inside the bytes it was given.
void CheckView(int s, const void* p, size_t n, const uint8_t* bytes, size_t size) {
    FUZZ_CHECK(Documented(s));
    if (s != ROVODIVUR_OK || !bytes) return;
    const uint8_t* q = static_cast<const uint8_t*>(p);
    FUZZ_CHECK(q >= bytes && q + n <= bytes + size);
}

void ReadLegacy(ROVodiVurMsg* msg, ROVodiVurMsg* inner, const uint8_t* view, size_t size) {
    char small[5], large[300];
    unsigned char bytes[300];
    size_t n = 0;
    int64_t number = 0;
    uint8_t flag = 0;
    const void* p = nullptr;
    FUZZ_CHECK(Documented(ROVodiVurMsgReturn(msg, &number, &number)));
    for (int which = ROVODIVUR_RETURN_ERRMSG; which <= ROVODIVUR_RETURN_NEXTPAGE; ++which) {
        const int s = ROVodiVurMsgReturnText(msg, which, small, sizeof small, &n);
        CheckText(s, small, sizeof small, n, [&](char* b, size_t sz, size_t* pn) {
            return ROVodiVurMsgReturnText(msg, which, b, sz, pn);
        });
    }
    FUZZ_CHECK(Documented(ROVodiVurMsgLineCount(msg, &n)));
    const int attached = ROVodiVurMsgAttachment(msg, &p, &n);
    CheckView(attached, p, n, view, size);
    for (int line = 0; line < 12; ++line) {
        for (uint16_t index = 0; index < 9; ++index) {
            const unsigned int flags[] = {0, ROVODIVUR_VALUE_SECRET, ROVODIVUR_VALUE_4X};
            for (unsigned int f : flags) {
                int s = ROVodiVurMsgGetTextAt(msg, index, f, small, sizeof small, &n);
                CheckText(s, small, sizeof small, n, [&](char* b, size_t sz, size_t* pn) {
                    return ROVodiVurMsgGetTextAt(msg, index, f, b, sz, pn);
                });
                s = ROVodiVurMsgGetText(msg, static_cast<uint16_t>(120 + 10 * index), f, large,
                                        sizeof large, &n);
                FUZZ_CHECK(Documented(s));
            }
            for (unsigned int f = 0; f < 4; ++f) {
                const int s = ROVodiVurMsgGetBinaryAt(msg, index, f, bytes, 3, &n);
                FUZZ_CHECK(Documented(s) && (s != ROVODIVUR_OK || n <= 3));
            }
            FUZZ_CHECK(Documented(ROVodiVurMsgGetLongAt(msg, index, &number)));
            FUZZ_CHECK(Documented(ROVodiVurMsgGetFlagAt(msg, index, &flag)));
        }
        if (ROVodiVurMsgReadNested(msg, inner) == ROVODIVUR_OK) {
            const int s = ROVodiVurMsgGetTextAt(inner, 0, 0, large, sizeof large, &n);
            FUZZ_CHECK(Documented(s));
        }
        size_t used = 0;
        FUZZ_CHECK(Documented(ROVodiVurMsgExtractCache(msg, bytes, sizeof bytes, &used)));
        FUZZ_CHECK(used <= sizeof bytes);
        FUZZ_CHECK(Documented(ROVodiVurMsgExtractCookies(msg, nullptr, 0, nullptr)));
        if (ROVodiVurMsgMoveNext(msg) != ROVODIVUR_OK) break;
    }
}

void ReadIX(ROVodiVurPkg* pkg, ROVodiVurPkg* inner, const uint8_t* view, size_t size) {
    char small[5], large[300];
    unsigned char bytes[300];
    size_t n = 0;
    int64_t number = 0;
    uint8_t flag = 0;
    uint16_t id = 0;
    const void* p = nullptr;
    const char* key = nullptr;
    int more = 0;
    FUZZ_CHECK(Documented(ROVodiVurPkgReturn(pkg, &number, &number)));
    for (int which = ROVODIVUR_RETURN_ERRMSG; which <= ROVODIVUR_RETURN_NEXTPAGE; ++which) {
        const int s = ROVodiVurPkgReturnText(pkg, which, small, sizeof small, &n);
        CheckText(s, small, sizeof small, n, [&](char* b, size_t sz, size_t* pn) {
            return ROVodiVurPkgReturnText(pkg, which, b, sz, pn);
        });
    }
    FUZZ_CHECK(Documented(ROVodiVurPkgLineCount(pkg, &n)));
    const int attached = ROVodiVurPkgAttachment(pkg, &p, &n);
    CheckView(attached, p, n, view, size);
    FUZZ_CHECK(Documented(ROVodiVurPkgFieldCount(pkg, &n)));
    for (uint16_t index = 0; index < 9; ++index) {
        if (ROVodiVurPkgFieldAt(pkg, index, &id, &id, &key) == ROVODIVUR_OK)
            FUZZ_CHECK(key != nullptr);
    }
    for (int line = 0; line < 12; ++line) {
        FUZZ_CHECK(Documented(ROVodiVurPkgMore(pkg, &more)));
        for (uint16_t index = 0; index < 9; ++index) {
            const unsigned int flags[] = {0, ROVODIVUR_VALUE_SECRET, ROVODIVUR_VALUE_4X};
            for (unsigned int f : flags) {
                int s = ROVodiVurPkgGetTextAt(pkg, index, f, small, sizeof small, &n);
                CheckText(s, small, sizeof small, n, [&](char* b, size_t sz, size_t* pn) {
                    return ROVodiVurPkgGetTextAt(pkg, index, f, b, sz, pn);
                });
                s = ROVodiVurPkgGetText(pkg, static_cast<uint16_t>(101 + index), f, large,
                                        sizeof large, &n);
                FUZZ_CHECK(Documented(s));
            }
            for (unsigned int f = 0; f < 4; ++f) {
                const int s = ROVodiVurPkgGetBinaryAt(pkg, index, f, bytes, 3, &n);
                FUZZ_CHECK(Documented(s) && (s != ROVODIVUR_OK || n <= 3));
            }
            FUZZ_CHECK(Documented(ROVodiVurPkgGetLongAt(pkg, index, &number)));
            FUZZ_CHECK(Documented(ROVodiVurPkgGetFlagAt(pkg, index, &flag)));
        }
        const char* keys[] = {"k", "NAME", "pw", ""};
        for (const char* k : keys) {
            const int s = ROVodiVurPkgGetTextByKey(pkg, k, 0, large, sizeof large, &n);
            FUZZ_CHECK(Documented(s));
            FUZZ_CHECK(Documented(ROVodiVurPkgGetLongByKey(pkg, k, &number)));
        }
        if (ROVodiVurPkgReadNested(pkg, 0, 4201, 1, inner) == ROVODIVUR_OK) {
            const int s = ROVodiVurPkgGetTextAt(inner, 0, 0, large, sizeof large, &n);
            FUZZ_CHECK(Documented(s));
        }
        FUZZ_CHECK(Documented(ROVodiVurPkgSaveCache(pkg)));
        FUZZ_CHECK(Documented(ROVodiVurPkgSaveCookies(pkg)));
        if (ROVodiVurPkgMoveNext(pkg) != ROVODIVUR_OK) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t flags = data[0];
    // In place, the bytes are a block of exactly their size, so that a read past them shows.
    std::vector<uint8_t> block = AsExactBlock(data + 1, size - 1);
    uint8_t* bytes = block.empty() ? nullptr : block.data();
    const size_t n = block.size();
    const bool inPlace = (flags & 0x10) != 0;
    const int structure = (flags >> 1) & 3;
    static const uint8_t kNothing = 0;
    const uint8_t* received = bytes ? bytes : &kNothing;

    ROVodiVurCache* cache = nullptr;
    if (flags & 0x08) FUZZ_CHECK(ROVodiVurCacheCreate(&cache) == ROVODIVUR_OK);
    if ((flags & 1) == 0) {
        ROVodiVurDict* dict = nullptr;
        ROVodiVurMsg *msg = nullptr, *inner = nullptr;
        FUZZ_CHECK(ROVodiVurDictCreate(0, 0, &dict) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurDictLoadXml(dict, kDictionary, sizeof kDictionary - 1) == ROVODIVUR_OK);
        if (flags & 0x20) FUZZ_CHECK(ROVodiVurDictSetCodePages(dict, 950, 936) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurMsgCreate(dict, cache, &msg) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurMsgCreate(dict, nullptr, &inner) == ROVODIVUR_OK);
        const uint16_t id = kLegacyStructs[structure];
        const int s = inPlace ? ROVodiVurMsgReadInPlace(msg, id, const_cast<uint8_t*>(received), n)
                              : ROVodiVurMsgRead(msg, id, received, n);
        FUZZ_CHECK(s == ROVODIVUR_OK || s == ROVODIVUR_E_FORMAT);
        if (s == ROVODIVUR_OK) {
            const void* p = nullptr;
            size_t used = 0;
            FUZZ_CHECK(ROVodiVurMsgBytes(msg, &p, &used) == ROVODIVUR_OK && used == n);
            ReadLegacy(msg, inner, inPlace ? received : static_cast<const uint8_t*>(p), n);
        }
        FUZZ_CHECK(ROVodiVurMsgDestroy(inner) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurMsgDestroy(msg) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurDictDestroy(dict) == ROVODIVUR_OK);
    } else {
        ROVodiVurIXDict* dict = nullptr;
        ROVodiVurPkg *pkg = nullptr, *inner = nullptr;
        FUZZ_CHECK(ROVodiVurIXDictCreate(0, 0, &dict) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurIXDictLoadXml(dict, kDictionary, sizeof kDictionary - 1) ==
                   ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurPkgCreate(dict, cache, &pkg) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurPkgCreate(nullptr, nullptr, &inner) == ROVODIVUR_OK);
        const uint16_t id = kIXStructs[structure];
        int s;
        switch ((flags >> 5) & 3) {
            case 0:
                s = ROVodiVurPkgNodeRead(pkg, id, received, n);
                break;
            case 1:
                s = ROVodiVurPkgHostRead(pkg, id, received, n);
                break;
            case 2:
                s = ROVodiVurPkgCreateAs(pkg, id, ROVODIVUR_MODE_READ, ROVODIVUR_PKG_ACK,
                                         const_cast<uint8_t*>(received), n, n);
                break;
            default:
                s = ROVodiVurPkgCreateAs(pkg, id, ROVODIVUR_MODE_NAKED, 0,
                                         const_cast<uint8_t*>(received), n, n);
                break;
        }
        FUZZ_CHECK(s == ROVODIVUR_OK || s == ROVODIVUR_E_FORMAT || s == ROVODIVUR_E_ARGUMENT);
        if (s == ROVODIVUR_OK) ReadIX(pkg, inner, nullptr, n);
        FUZZ_CHECK(ROVodiVurPkgDestroy(inner) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurPkgDestroy(pkg) == ROVODIVUR_OK);
        FUZZ_CHECK(ROVodiVurIXDictDestroy(dict) == ROVODIVUR_OK);
    }
    FUZZ_CHECK(ROVodiVurCacheDestroy(cache) == ROVODIVUR_OK);
    return 0;
}
