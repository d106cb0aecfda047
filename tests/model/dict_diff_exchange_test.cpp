// Every verdict of the dictionary diff against what really happens: for each pair of sample
// dictionaries (pairs/base.xml and one new version of it), each structure and each wire form,
// a message is written with the new dictionary and read with the old one, field by field by
// ID. A change the diff calls breaking must make some value shift, vanish or change; every
// other must let all values through. Cache flags are checked the same way on what an old node
// keeps from an answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "DictDiff.h"
#include "DictLoad.h"
#include "MessageBuilder.h"
#include "ROVodiVur.h"
#include "codecs/CodePage.h"

namespace {

using namespace model;

const std::string kPairDir = std::string(ROVODIVUR_SOURCE_DIR) + "/tests/model/pairs/";
constexpr std::size_t kBufferSize = 8192;
constexpr unsigned long kTaggedRequest = 0x02 | IX_PKG_REQ | IX_OPT_RESERVED | IX_OPT_NOSTRUCT;
constexpr unsigned long kBareRequest = 0x01 | IX_PKG_REQ;

// What the XML files cannot say is set in code: code pages, the IX dictionary version.
using Adjust = void (*)(LoadedDict&);
void DataCodePage950(LoadedDict& d) {
    d.legacy ? d.legacy->SetCodePage(950, 936) : d.ix->SetCodePage(950, 936);
}
void UserCodePage950(LoadedDict& d) {
    d.legacy ? d.legacy->SetCodePage(936, 950) : d.ix->SetCodePage(936, 950);
}
void IxDictVersion3(LoadedDict& d) {
    if (d.ix) d.ix->UpdateDictFormat(3);
}

struct PairCase {
    const char* name;
    const char* newFile;  // under pairs/, the old one is always base.xml
    Adjust adjustOld, adjustNew;
    const char* newMapper;  // a legacy mapper file for the new side, or null
    // The heaviest verdict of any change per wire form; None when nothing changed.
    Verdict legacy, ix1, ix2;
};

const PairCase kCases[] = {
    {"same", "base", nullptr, nullptr, nullptr, Verdict::None, Verdict::None, Verdict::None},
    {"appended", "appended", nullptr, nullptr, nullptr, Verdict::Safe, Verdict::Safe,
     Verdict::Safe},
    {"inserted", "inserted", nullptr, nullptr, nullptr, Verdict::Breaking, Verdict::Breaking,
     Verdict::Safe},
    {"moved", "moved", nullptr, nullptr, nullptr, Verdict::Breaking, Verdict::Breaking,
     Verdict::Safe},
    {"removed", "removed", nullptr, nullptr, nullptr, Verdict::Breaking, Verdict::Breaking,
     Verdict::Breaking},
    {"structures", "structures", nullptr, nullptr, nullptr, Verdict::Breaking, Verdict::Breaking,
     Verdict::Breaking},
    {"display", "display", nullptr, nullptr, nullptr, Verdict::Display, Verdict::Display,
     Verdict::Display},
    {"scope", "scope", nullptr, nullptr, nullptr, Verdict::None, Verdict::Display,
     Verdict::Display},
    {"mapper", "base", nullptr, nullptr, "mapper.xml", Verdict::Display, Verdict::None,
     Verdict::None},
    {"cache_cleared", "cache_cleared", nullptr, nullptr, nullptr, Verdict::Safe, Verdict::Safe,
     Verdict::Breaking},
    {"cache_set", "cache_set", nullptr, nullptr, nullptr, Verdict::Safe, Verdict::Safe,
     Verdict::Safe},
    {"data_code_page", "base", nullptr, DataCodePage950, nullptr, Verdict::Breaking,
     Verdict::Breaking, Verdict::Breaking},
    {"user_code_page", "base", nullptr, UserCodePage950, nullptr, Verdict::Safe, Verdict::Safe,
     Verdict::Safe},
    {"ix_version_down", "base", nullptr, IxDictVersion3, nullptr, Verdict::None, Verdict::Breaking,
     Verdict::Breaking},
    {"ix_version_up", "base", IxDictVersion3, nullptr, nullptr, Verdict::None, Verdict::Breaking,
     Verdict::Safe},
};

LoadedDict LoadPairDict(const std::string& file, bool ix, Adjust adjust, const char* mapper) {
    LoadedDict d = LoadDict(kPairDir + file + ".xml", DictFormat::Xml, ix);
    if (adjust) adjust(d);
    if (mapper && !ix) LoadMapperFile(d, kPairDir + mapper);
    return d;
}

bool IsRequest(unsigned short structId) {
    return structId % 2 == 0;
}

// The value every field carries: its ID behind a Chinese character, in the writer's (or the
// reader's) user code page, so that a code-page change shows.
std::string Value(unsigned short fieldId, unsigned userCodePage) {
    const std::string gbk = "\xD6\xA4" + std::to_string(fieldId);  // GBK "证" and the ID
    if (userCodePage != 950) return gbk;
    char big5[64] = {};
    const int n =
        rovodivur::ConvertGBToBig5(gbk.c_str(), static_cast<int>(gbk.size()), big5, sizeof big5);
    return std::string(big5, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::vector<unsigned short> OwnFieldIds(const LoadedDict& d, unsigned short structId) {
    std::vector<unsigned short> ids;
    if (d.legacy) {
        for (unsigned short k = 0; k < d.legacy->GetFieldNumNoMapping(structId); ++k)
            ids.push_back(d.legacy->GetFieldIDNoMapping(structId, k));
    } else if (const tagIXSTRUCTINFO* s = d.ix->FindBuildinStructInfo(structId)) {
        for (unsigned short k = 0; k < s->m_wFieldNum; ++k)
            ids.push_back(s->m_pFieldRefs[k].m_wFieldID);
    }
    return ids;
}

// One line with a value for every field of the dictionary's structure: placed by field ID
// into a request, appended in field order to an answer.
MessageRows OwnFieldLine(LoadedDict& d, unsigned short structId) {
    MessageRows rows;
    rows.lines.emplace_back();
    for (unsigned short id : OwnFieldIds(d, structId)) {
        rows.lines[0].push_back(Value(id, UserCodePage(d)));
        if (IsRequest(structId)) rows.fieldIDs.push_back(id);
    }
    return rows;
}

// A message of the structure with every field of the new dictionary's structure; empty when
// the new dictionary cannot write it.
std::string WriteLegacy(LoadedDict& d, unsigned short structId) {
    std::string buf(kBufferSize, '\0');
    CZuVezaon msg(d.legacy.get());
    if (msg.CreateStruct(structId, buf.data(), buf.size()) != 0) return "";
    msg.InitBuffer();
    EXPECT_EQ(AddMessageLines(msg, OwnFieldLine(d, structId)), 1);
    if (!IsRequest(structId)) {
        EXPECT_EQ(msg.SetReturn(0, "ok", 1), 1);
    }
    buf.resize(msg.GetUsedBufferLen());
    return buf;
}

std::string WriteIx(LoadedDict& d, unsigned short structId, Wire wire) {
    // A tagged request needs no structure of the dictionary; without one there is nothing
    // to write.
    if (OwnFieldIds(d, structId).empty()) return "";
    std::string buf(kBufferSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(buf.data());
    CIXCommon pkg(d.ix.get(), static_cast<CKzCache*>(nullptr), 0);
    const bool request = IsRequest(structId);
    int ok;
    if (request)
        ok = wire == Wire::Ix1
                 ? pkg.CreateStructToNodeWrite(structId, p, buf.size())
                 : pkg.CreateStructAs(structId, p, 0, buf.size(), IX_MODE_WRITE, kTaggedRequest);
    else
        ok = pkg.CreateStructToHostWrite(structId, p, buf.size(),
                                         wire == Wire::Ix1 ? kBareRequest : kTaggedRequest, 1);
    if (ok != 1 || pkg.InitBuffer() != 1) return "";
    EXPECT_EQ(AddMessageLines(pkg, OwnFieldLine(d, structId)), 1);
    EXPECT_EQ(request ? pkg.SetEOR() : pkg.SetReturn3(0, nullptr, 1, nullptr, 0, nullptr), 1);
    buf.resize(pkg.GetUsedBufferLen());
    return buf;
}

// True when the old reader finds every field of its own structure with the value written for
// it. A bound cache object gets what the old node keeps from an answer.
bool OldReaderGetsEveryValue(LoadedDict& old, unsigned short structId, Wire wire, std::string bytes,
                             CKzCache* cache) {
    if (bytes.empty()) return false;
    char area[256];
    std::vector<std::string> got;
    if (wire == Wire::Legacy) {
        CZuVezaon msg(old.legacy.get(), cache);
        if (msg.CreateStructToRead(structId, bytes.data(), bytes.size()) != 0) return false;
        const unsigned long line = IsRequest(structId) ? 0 : ULONG_MAX;
        for (unsigned short id : OwnFieldIds(old, structId)) {
            const char* v = msg.GetItemValueFromID(id, area, sizeof area, 0, line);
            got.push_back(v ? v : "<absent>");
        }
        if (cache) msg.ExtractCacheField();
    } else {
        CIXCommon pkg(old.ix.get(), cache, 0);
        auto* p = reinterpret_cast<unsigned char*>(bytes.data());
        const int ok = IsRequest(structId) ? pkg.CreateStructToHostRead(structId, p, bytes.size())
                                           : pkg.CreateStructToNodeRead(structId, p, bytes.size());
        if (ok != 1) return false;
        for (unsigned short id : OwnFieldIds(old, structId)) {
            const char* v = pkg.GetItemValueFromID(id, area, sizeof area, 0, ULONG_MAX);
            got.push_back(v ? v : "<absent>");
        }
        if (cache) pkg.SaveCacheFields();
    }
    std::vector<std::string> expected;
    for (unsigned short id : OwnFieldIds(old, structId))
        expected.push_back(Value(id, UserCodePage(old)));
    return got == expected;
}

std::string Write(LoadedDict& d, unsigned short structId, Wire wire) {
    return wire == Wire::Legacy ? WriteLegacy(d, structId) : WriteIx(d, structId, wire);
}

// A wire form the old dictionary cannot exchange by itself has nothing to lose.
bool OldDictExchanges(LoadedDict& old, unsigned short structId, Wire wire) {
    return OldReaderGetsEveryValue(old, structId, wire, Write(old, structId, wire), nullptr);
}

Direction RoleOf(unsigned short structId) {
    return IsRequest(structId) ? Direction::Request : Direction::Answer;
}

// The diff's word on the messages of one structure: a change of the structure itself or of
// the whole dictionary that breaks this wire form in the structure's direction.
bool DiffBreaksStructure(const DictDiff& diff, unsigned short structId, Wire wire) {
    for (const Change& c : diff.changes) {
        const bool concerns = c.subject == Change::Subject::Dictionary ||
                              (c.subject == Change::Subject::Structure && c.id == structId);
        if (concerns && c.At(wire, RoleOf(structId)) == Verdict::Breaking) return true;
    }
    return false;
}

// The diff's word on the cache fields an old node keeps from answers of the structure.
bool DiffBreaksCache(const DictDiff& diff, Wire wire) {
    for (const Change& c : diff.changes)
        if (c.subject == Change::Subject::Field && c.what == "cache" &&
            c.At(wire, Direction::Answer) == Verdict::Breaking)
            return true;
    return false;
}

Verdict Heaviest(const DictDiff& diff, Wire wire) {
    Verdict v = Verdict::None;
    for (const Change& c : diff.changes)
        for (Direction d : {Direction::Request, Direction::Answer}) v = std::max(v, c.At(wire, d));
    return v;
}

class PairExchange : public ::testing::TestWithParam<PairCase> {
protected:
    struct Sides {
        LoadedDict oldDict, newDict;
        DictDiff diff;
    };

    static Sides Load(const PairCase& c, bool ix) {
        Sides s{LoadPairDict("base", ix, c.adjustOld, nullptr),
                LoadPairDict(c.newFile, ix, c.adjustNew, c.newMapper),
                {}};
        s.diff = DiffDictionaries(MakeDiffSide(s.oldDict, false),
                                  MakeDiffSide(s.newDict, c.newMapper && !ix));
        return s;
    }
};

TEST_P(PairExchange, DiffClassesEachWireForm) {
    const PairCase& c = GetParam();
    EXPECT_EQ(Heaviest(Load(c, false).diff, Wire::Legacy), c.legacy);
    const DictDiff ix = Load(c, true).diff;
    EXPECT_EQ(Heaviest(ix, Wire::Ix1), c.ix1);
    EXPECT_EQ(Heaviest(ix, Wire::Ix2), c.ix2);
}

TEST_P(PairExchange, WrittenWithNewReadWithOldAsTheDiffSays) {
    const PairCase& c = GetParam();
    for (bool ix : {false, true}) {
        Sides s = Load(c, ix);
        for (Wire wire : WiresOf(ix)) {
            for (const StructEntry& st : BuildDictModel(s.oldDict, false).structs) {
                if (!OldDictExchanges(s.oldDict, st.id, wire)) continue;
                const std::string bytes = Write(s.newDict, st.id, wire);
                const bool survives =
                    OldReaderGetsEveryValue(s.oldDict, st.id, wire, bytes, nullptr);
                EXPECT_EQ(survives, !DiffBreaksStructure(s.diff, st.id, wire))
                    << "structure " << st.id << ", " << WireName(wire);
            }
        }
    }
}

// Answer 11 carries the session (field 103, a cache field in the old dictionary): the old
// node must still keep it unless the diff says the cache breaks. Answers whose values do not
// get through are the test above.
TEST_P(PairExchange, OldNodeKeepsItsCacheFieldsAsTheDiffSays) {
    const PairCase& c = GetParam();
    for (bool ix : {false, true}) {
        Sides s = Load(c, ix);
        for (Wire wire : WiresOf(ix)) {
            if (!OldDictExchanges(s.oldDict, 11, wire) || DiffBreaksStructure(s.diff, 11, wire))
                continue;
            CKzCache cache;
            const std::string bytes = Write(s.newDict, 11, wire);
            OldReaderGetsEveryValue(s.oldDict, 11, wire, bytes, &cache);
            unsigned char value[64];
            unsigned short len = 0;
            const bool kept = cache.GetCacheItemAsBinary(103, sizeof value, value, &len) == 1;
            EXPECT_EQ(kept, !DiffBreaksCache(s.diff, wire)) << WireName(wire);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairExchange, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             return std::string(info.param.name);
                         });

// A structure only the new dictionary has: new peers write it, and an old reader of a
// positional form refuses it instead of misreading it.
TEST(PairExchangeAdded, OldPositionalReadersRefuseANewStructure) {
    for (bool ix : {false, true}) {
        LoadedDict oldDict = LoadPairDict("base", ix, nullptr, nullptr);
        LoadedDict newDict = LoadPairDict("structures", ix, nullptr, nullptr);
        const Wire wire = ix ? Wire::Ix1 : Wire::Legacy;
        for (unsigned short id : {30, 31}) {
            const std::string bytes = Write(newDict, id, wire);
            ASSERT_FALSE(bytes.empty()) << id;
            EXPECT_FALSE(OldReaderGetsEveryValue(oldDict, id, wire, bytes, nullptr)) << id;
        }
    }
}

}  // namespace
