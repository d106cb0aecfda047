// The IX dictionary over hostile input: binary images of every version, with and without a
// format word, XML dictionary files and IX mapper files. Whatever loads is walked through
// every lookup, every structure layout is copied out with and without the mapper and
// remapped the way the IX package does it (in arrays of 128 entries), and the dictionary is
// copied, pruned and exported; each export must import again and export to the same bytes.
//
// Input: one mode byte, then the payload. Bits 0-1: 0 image with a format word, 1 image
// without, 2 XML dictionary file, 3 XML dictionary and IX mapper file split at "#PART#".
// Bit 2: data code page 950 (else 936). Bit 3: activate the mapper. Bits 4-7: the image
// version of a second export.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "IXDict.h"

using namespace rovodivur_fuzz;

namespace {

// The IX package keeps a structure layout in arrays of this many entries.
constexpr long kLayoutEntries = 128;

class ProbeDict : public CIXDict {
public:
    long FieldCount() const { return m_aBuildinFields.GetCount(); }
};

void CheckLayout(const CIXDict& dict, unsigned short wStructID, int bUseMapper) {
    // Exact-size heap arrays, so that an entry past the 128th is caught.
    std::vector<tagFIELDREF> refs(kLayoutEntries);
    std::vector<unsigned short> idxs(kLayoutEntries);
    std::vector<tagFIELDINFO> infos(kLayoutEntries);
    unsigned short wFieldNum = 0;
    if (!dict.GetStructInfoWithMap(wStructID, kLayoutEntries, refs.data(), idxs.data(), wFieldNum,
                                   bUseMapper))
        return;
    FUZZ_CHECK(wFieldNum <= kLayoutEntries);
    for (unsigned short i = 0; i < wFieldNum; ++i) {
        // The package's lookup: the structure's own field, then the global one.
        const tagFIELDREF& ref = refs[i];
        tagFIELDINFO* info = dict.GetFieldInfoWithMap(wStructID, ref.m_wFieldID, bUseMapper);
        if (!info) info = dict.GetFieldInfoWithMap(0, ref.m_wFieldID, bUseMapper);
        if (info) FUZZ_CHECK(info->m_wFieldID == ref.m_wFieldID);
        if (idxs[i] < kLayoutEntries && info) infos[idxs[i]] = *info;
    }
    const unsigned short before = wFieldNum;
    for (long nMaxRefs : {kLayoutEntries, static_cast<long>(wFieldNum / 2)}) {
        std::vector<tagFIELDREF> r(refs);
        std::vector<unsigned short> x(idxs);
        std::vector<tagFIELDINFO> f(infos);
        unsigned short n = before;
        if (dict.RemapStructInfo(wStructID, nMaxRefs, r.data(), x.data(), f.data(), n))
            FUZZ_CHECK(n <= kLayoutEntries && (n >= 1 || n == before));
        n = before;
        dict.RemapStructInfo(wStructID, nMaxRefs, r.data(), x.data(), nullptr, n);
    }
}

void WalkDictionary(const ProbeDict& dict) {
    for (long i = 0; i < dict.FieldCount(); ++i) {
        const tagFIELDINFO* info = dict.FindBuildinFieldInfoByIndex(i);
        FUZZ_CHECK(info != nullptr);
        const long found = dict.FindBuildinFieldIndex(info->m_wStructID, info->m_wFieldID);
        FUZZ_CHECK(found >= 0 && found <= i);
        tagFIELDINFO* byKey = dict.FindBuildinFieldInfo(info->m_wStructID, info->m_wFieldID);
        FUZZ_CHECK(byKey && byKey->m_wFieldID == info->m_wFieldID &&
                   byKey->m_wStructID == info->m_wStructID);
        dict.FindBuildinFieldInfo(info->m_wFieldID);
        dict.FindAnalogousBuildinFieldIndex(const_cast<tagFIELDINFO*>(info));
    }
    const long nStructs = dict.GetBuildinStructNum();
    for (long i = 0; i <= nStructs; ++i) {
        const unsigned short wStructID = dict.GetBuildinStructID(i);
        if (i == nStructs) FUZZ_CHECK(wStructID == 0);
        const long index = dict.FindBuildinStructIndex(wStructID);
        if (i < nStructs) FUZZ_CHECK(index >= 0 && index <= i);
        if (tagIXSTRUCTINFO* info = dict.FindBuildinStructInfo(wStructID))
            FUZZ_CHECK(info->m_wStructID == wStructID);
        CheckLayout(dict, wStructID, 0);
        CheckLayout(dict, wStructID, 1);
    }
}

bool Export(const CIXDict& dict, unsigned short wFormat, std::vector<unsigned char>& image) {
    return ExportGrowing(
        [&dict, wFormat](void* buf, unsigned long size, unsigned long& used) {
            return dict.ExportToBuf(buf, size, wFormat, 0, used) == 1;
        },
        image);
}

// An export in a given version imports again, consuming all of it, and exports to the same
// bytes (when descriptions are not converted on the way).
void CheckExportRoundTrip(const CIXDict& dict, unsigned short wFormat, bool bConverts) {
    std::vector<unsigned char> image;
    if (!Export(dict, wFormat, image)) {
        // Only a dictionary of 65535 fields or structures cannot be written.
        return;
    }
    const int bNoFormatWord = (wFormat & 0x0F) == 0 ? 1 : 0;
    ProbeDict again;
    again.SetCodePage(dict.GetDataCodePage(), dict.GetUserCodePage());
    unsigned long used = 0;
    FUZZ_CHECK(again.ImportFromBuf(image.data(), image.size(), bNoFormatWord, 0, used) == 1);
    // Versions below 3 write a reserved block that their readers skip (so it comes back as
    // zeros in the second export).
    const unsigned long v = wFormat & 0x0F;
    const std::size_t unread = v < 3 ? 32 : 0;
    FUZZ_CHECK(used == image.size() - unread);
    FUZZ_CHECK(again.GetVersion() == dict.GetVersion() && again.GetBuildNo() == dict.GetBuildNo());
    WalkDictionary(again);
    std::vector<unsigned char> second;
    FUZZ_CHECK(Export(again, wFormat, second));
    FUZZ_CHECK(second.size() == image.size());
    if (!bConverts) FUZZ_CHECK(SameBytes(second.data(), image.data(), image.size() - unread));
}

void CheckLoaded(ProbeDict& dict, unsigned short wSecondFormat, bool bConverts) {
    WalkDictionary(dict);
    CheckExportRoundTrip(dict, dict.GetDictFormat(), bConverts);
    CheckExportRoundTrip(dict, wSecondFormat, bConverts);
    ProbeDict copy;
    static_cast<CIXDict&>(copy) = dict;
    std::vector<unsigned char> original, copied;
    FUZZ_CHECK(Export(dict, 4, original) && Export(copy, 4, copied));
    FUZZ_CHECK(original == copied);
    dict.Defragment();
    WalkDictionary(dict);
    CheckExportRoundTrip(dict, 4, bConverts);
    dict.ResetDictContent(1);
    WalkDictionary(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned char mode = data[0];
    const bool bConverts = (mode & 4) != 0;
    const unsigned short wSecondFormat = mode >> 4;
    ProbeDict dict;
    dict.SetCodePage(bConverts ? 950 : 936, 936);
    int loaded = 0;
    if (mode & 2) {
        const auto parts = SplitParts(data + 1, size - 1);
        const std::string dictPath =
            WriteTempFile("ix-dict.xml", parts.first.data(), parts.first.size());
        loaded = dict.ImportFromXML(dictPath.c_str());
        if (mode & 1) {
            const std::string mapperPath =
                WriteTempFile("ix-mapper.xml", parts.second.data(), parts.second.size());
            dict.LoadMapper(mapperPath.c_str(), (mode & 8) ? 1 : 0);
        }
    } else {
        // An exact-size copy, so a read past the image is caught.
        std::vector<unsigned char> image(data + 1, data + size);
        unsigned long used = 0;
        loaded = dict.ImportFromBuf(image.data(), image.size(), mode & 1, 0, used);
        if (loaded) FUZZ_CHECK(used <= image.size());
    }
    if (loaded)
        CheckLoaded(dict, wSecondFormat, bConverts);
    else
        WalkDictionary(dict);
    return 0;
}
