// The legacy dictionary over hostile input: an XML dictionary file, a binary image, a mapper
// XML file over a dictionary, or the date texts of a dictionary made in code. Whatever
// loads is walked through every lookup, copied, compressed and exported; the export must
// import again and export to the same bytes.
//
// Input: one mode byte, then the payload. Modes (low 2 bits): 0 XML dictionary, 1 image,
// 2 XML dictionary and mapper file split at "#PART#", 3 date and time texts split the same
// way. Bit 2: data code page 950 (else 936). Bit 3: enable the mapper.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "KzDict.h"
#include "dictfile/DateText.h"

using namespace rovodivur;
using namespace rovodivur_fuzz;

namespace {

// Reaches the tables of the dictionary to enumerate every record.
class ProbeDict : public CKzDict2 {
public:
    unsigned short FieldCount() const { return m_wFieldInfoNum; }
    const tagFIELDINFO& FieldAt(unsigned short i) const { return m_pFieldInfos[i]; }
};

void WalkStructure(CKzDict2& dict, unsigned short wStructID) {
    const unsigned short nMapped = dict.GetFieldNum(wStructID);
    FUZZ_CHECK(nMapped == dict.GetMappedFieldNum(wStructID));
    const unsigned short nOwn = dict.GetFieldNumNoMapping(wStructID);
    tagKZSTRUCT_INFO* own = dict.GetStructInfoNoMapping(wStructID);
    FUZZ_CHECK(own != nullptr && own->m_wFieldNum == nOwn);
    FUZZ_CHECK(dict.GetStructInfo(wStructID) == dict.GetMappedStructInfo(wStructID));
    for (unsigned short i = 0; i <= nMapped; ++i) {
        const unsigned short wFieldID = dict.GetFieldID(wStructID, i);
        FUZZ_CHECK(wFieldID == dict.GetMappedFieldID(wStructID, i));
        if (i == nMapped) FUZZ_CHECK(wFieldID == 0);
        dict.GetFieldInfo(wFieldID);
        dict.GetMappedFieldInfo(wFieldID);
        unsigned short wIndex = i;
        FUZZ_CHECK(dict.MappingFieldIndex(wStructID, wIndex) == 1);
    }
    for (unsigned short i = 0; i <= nOwn; ++i) {
        const unsigned short wFieldID = dict.GetFieldIDNoMapping(wStructID, i);
        FUZZ_CHECK(wFieldID == (i < nOwn ? own->m_pwFieldIDs[i] : 0));
        tagFIELDINFO* info = dict.GetFieldInfoNoMapping(wFieldID);
        if (info) FUZZ_CHECK(info->m_wFieldID == wFieldID);
    }
}

void WalkDictionary(ProbeDict& dict) {
    for (unsigned short i = 0; i < dict.FieldCount(); ++i) {
        const unsigned short wFieldID = dict.FieldAt(i).m_wFieldID;
        tagFIELDINFO* info = dict.GetFieldInfoNoMapping(wFieldID);
        FUZZ_CHECK(info != nullptr && info->m_wFieldID == wFieldID);
        FUZZ_CHECK(info->m_szDesc[sizeof info->m_szDesc - 1] == '\0');
        dict.GetFieldInfo(wFieldID);
    }
    const unsigned short nStructs = dict.GetStructNum();
    for (unsigned short i = 0; i < nStructs; ++i) WalkStructure(dict, dict.GetStructID(i));
    FUZZ_CHECK(dict.GetStructID(nStructs) == 0);
    dict.GetExtendAttrib("name");
}

bool Export(CKzDict2& dict, std::vector<unsigned char>& image) {
    return ExportGrowing(
        [&dict](void* buf, unsigned long size, unsigned long& used) {
            return dict.ExportCommonAndGetUsed(buf, size, used) == 1;
        },
        image);
}

// The export of a dictionary imports again, consuming all of it, and (when descriptions are
// not converted) exports to the same bytes.
void CheckExportRoundTrip(CKzDict2& dict, bool bConverts) {
    std::vector<unsigned char> image;
    FUZZ_CHECK(Export(dict, image));
    ProbeDict again;
    again.SetCodePage(dict.GetDataCodePage(), dict.GetUserCodePage());
    unsigned long used = 0;
    FUZZ_CHECK(again.ImportCommonAndGetUsed(image.data(), image.size(), used) == 1);
    FUZZ_CHECK(used == image.size());
    FUZZ_CHECK(again.GetVersion() == dict.GetVersion() && again.GetBuildNo() == dict.GetBuildNo());
    WalkDictionary(again);
    std::vector<unsigned char> second;
    FUZZ_CHECK(Export(again, second));
    if (!bConverts) FUZZ_CHECK(second == image);
}

void CheckLoaded(ProbeDict& dict, bool bConverts) {
    WalkDictionary(dict);
    CheckExportRoundTrip(dict, bConverts);
    // Copies are deep: the copy exports what the original does, and outlives changes to it.
    ProbeDict copy;
    static_cast<CKzDict2&>(copy) = dict;
    std::vector<unsigned char> original, copied;
    FUZZ_CHECK(Export(dict, original) && Export(copy, copied));
    FUZZ_CHECK(original == copied);
    dict.CompressDict();
    WalkDictionary(dict);
    CheckExportRoundTrip(dict, bConverts);
    dict.ResetContent();
    WalkDictionary(copy);
}

void CheckDateTexts(const std::string& date, const std::string& time) {
    ParseDateText(date.c_str());
    ParseTimeText(time.c_str());
    ParseDateTimeText(date.c_str());
    const CKzDict2 fromPair(date.c_str(), time.c_str());
    const CKzDict2 fromOne(date.c_str());
    (void)fromPair.GetVersion();
    (void)fromOne.GetBuildNo();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned char mode = data[0];
    const bool bConverts = (mode & 4) != 0;
    const int bEnable = (mode & 8) ? 1 : 0;
    ProbeDict dict;
    dict.SetCodePage(bConverts ? 950 : 936, 936);
    switch (mode & 3) {
        case 0: {
            const std::string path = WriteTempFile("dict.xml", data + 1, size - 1);
            if (dict.ImportFromXML(path.c_str()))
                CheckLoaded(dict, bConverts);
            else
                WalkDictionary(dict);
            break;
        }
        case 1: {
            // An exact-size copy, so a read past the image is caught.
            std::vector<unsigned char> image(data + 1, data + size);
            unsigned long used = 0;
            if (dict.ImportCommonAndGetUsed(image.data(), image.size(), used) == 1) {
                FUZZ_CHECK(used <= image.size());
                CheckLoaded(dict, bConverts);
            } else {
                FUZZ_CHECK(used == 0);
                WalkDictionary(dict);
            }
            break;
        }
        case 2: {
            const auto parts = SplitParts(data + 1, size - 1);
            const std::string dictPath =
                WriteTempFile("dict.xml", parts.first.data(), parts.first.size());
            const std::string mapperPath =
                WriteTempFile("mapper.xml", parts.second.data(), parts.second.size());
            dict.ImportFromXML(dictPath.c_str());
            dict.LoadFieldsMapper(mapperPath.c_str(), bEnable);
            CheckLoaded(dict, bConverts);
            break;
        }
        default: {
            const auto parts = SplitParts(data + 1, size - 1);
            CheckDateTexts(parts.first, parts.second);
            break;
        }
    }
    return 0;
}
