// Allocation failures in the IX dictionary: the growable array, registrations, pruning,
// copies, the XML import, images of every version, and the mapper load with its
// verification reports.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ix_test_support.h"
#include "FaultLoop.h"
#include "IXDict.h"

using alloc_test::ForEachInjectedFailure;
using alloc_test::Injection;
using ixtest::TextField;
using ixtest::Ref;
using IDs = std::vector<unsigned short>;

namespace {

// The dictionary's image (version 4: every table, the mapper section with the remap tables,
// the reserved block) and its mapper flag: everything a caller can observe.
class ProbedDict : public CIXDict {
public:
    // Two dictionaries count as equal when these bytes are equal. The buffer of 65536 bytes is cut
    // to the length the export reports, so unused space is never compared, and the flag follows as
    // one last byte to make a change of it alone visible.
    std::vector<unsigned char> State() const {
        std::vector<unsigned char> image(1 << 16);
        unsigned long dwUsed = 0;
        EXPECT_EQ(1, ExportToBuf(image.data(), image.size(), 4, 0, dwUsed));
        image.resize(dwUsed);
        image.push_back(static_cast<unsigned char>(m_bMapperActive));
        return image;
    }
    // The mapped structures and their relocation lists are parallel tables with one entry each per
    // structure. The tests compare the two counts after a failure to see that no half of a pair
    // was left behind.
    long MappedStructCount() const { return m_aMappedStructs.GetCount(); }
    long RelocCount() const { return m_aStructRelocs.GetCount(); }
    int Active() const { return m_bMapperActive; }
};

// Global fields 100, 101 and 102, a field 102 local to structure 11, structures 10 [100] and
// 11 [100, 101, (11, 102)], and an unpaired structure 20 [102].
void FillExample(CIXDict& d) {
    // The four records go in with a single call, and the registration test relies on the storage
    // being exactly full after it. Field ID 102 appears twice without a clash because the second
    // record belongs to structure 11.
    const tagFIELDINFO fields[] = {TextField(100, "code"), TextField(101, "quantity"), TextField(102, "price"),
                                   TextField(102, "local price").Struct(11)};
    EXPECT_EQ(1, d.RegisterFieldInfos(fields, 4, 0));
    tagFIELDREF r10[] = {Ref(100)};
    tagFIELDREF r11[] = {Ref(100), Ref(101), Ref(102, 11)};
    tagFIELDREF r20[] = {Ref(102)};
    EXPECT_EQ(1, d.RegisterStructAndFields(10, r10, 1, 0));
    EXPECT_EQ(1, d.RegisterStructAndFields(11, r11, 3, 0));
    EXPECT_EQ(1, d.RegisterStructAndFields(20, r20, 1, 0));
}

// Field 900 derives from 100 and takes its place in the order of structure 11. That order names
// 101 and 900 but not the local field 102, which therefore follows at the end: the mapped layout
// is 101, 900, 102. The extensible part adds entries for the remap tables.
const char kMapper[] =
    "<IXMapper><Compatible>"
    "<NamesMapper><Mapper ID=\"101\" Name=\"amount\"/>"
    "<Mapper ID=\"900\" DeriveFromID=\"100\" Name=\"code2\"/></NamesMapper>"
    "<OrdersMapper><Mapper ID=\"11\" Seq=\"101,900\"/><Mapper ID=\"10\" Seq=\"100\"/>"
    "</OrdersMapper></Compatible>"
    "<Extensible><Struct ID=\"11\" Seq=\"101\"><Field ID=\"101\" Desc=\"qty\"/></Struct>"
    "</Extensible></IXMapper>";

std::string MapperPath() {
    // The static makes the first call write the file and later calls return the same path, so
    // repeated loads in the failure loops read one file.
    static const std::string path = ixtest::WriteTestFile(kMapper);
    return path;
}

// Starting point of most loops: the example with its mapper loaded and active. The state is
// recorded last, after the load, so that ExpectUnchanged also covers the mapper tables and the
// flag. EXPECT is used because a fatal assertion cannot stand in a constructor.
struct ExampleDict {
    ProbedDict dict;
    std::vector<unsigned char> before;
    ExampleDict() {
        FillExample(dict);
        EXPECT_EQ(1, dict.LoadMapper(MapperPath().c_str(), 1));
        before = dict.State();
    }
    void ExpectUnchanged() const { EXPECT_EQ(before, dict.State()); }
};

// The mapped layout of structure 11 as a reading package asks for it.
IDs MappedLayout(const CIXDict& d, unsigned short wStructID) {
    // The arrays have room for 128 fields, and that number is passed as the limit. The last
    // argument asks for the mapped layout, and a failed lookup gives an empty list, which no
    // expected layout equals.
    tagFIELDREF refs[128];
    unsigned short idxs[128];
    unsigned short wNum = 0;
    if (!d.GetStructInfoWithMap(wStructID, 128, refs, idxs, wNum, 1)) return {};
    IDs ids;
    for (unsigned short i = 0; i < wNum; ++i) ids.push_back(refs[i].m_wFieldID);
    return ids;
}

// An array of four elements at its full capacity of four: every growth allocates.
struct FullArray {
    CIXArray<unsigned short> a{0};
    unsigned short* pData = nullptr;
    FullArray() {
        // With grow step 0, Expand(4) on the empty array gives exactly four elements of room. The
        // values 1 to 4 are written into that room before SetCount makes them count, so Expand has
        // to come first.
        EXPECT_EQ(1, a.Expand(4));
        for (long i = 0; i < 4; ++i) a[i] = static_cast<unsigned short>(i + 1);
        a.SetCount(4);
        EXPECT_EQ(4, a.GetAllocCount());
        pData = a.GetData();
    }
    void ExpectUnchanged(const CIXArray<unsigned short>& x) const {
        EXPECT_EQ(4, x.GetCount());
        EXPECT_EQ(4, x.GetAllocCount());
        // The same address shows that the block was not replaced, which equal contents alone would
        // not prove.
        EXPECT_EQ(pData, x.GetData());
        for (long i = 0; i < 4; ++i) EXPECT_EQ(i + 1, x[i]);
    }
};

TEST(IXDictFaults, ArrayGrowth) {
    // Shared by the three growth calls, whose results are all turned into a long: 0 stands for
    // failure, and for AppendEmpty that is the null pointer.
    auto unchanged = [](FullArray& f, long r, const Injection&) {
        EXPECT_EQ(0, r);
        f.ExpectUnchanged(f.a);
    };
    // The loop's result is the number of allocations that were made to fail, and 1 means that one
    // growth allocates once. Four items and three more with step 0 give the capacity 4 + 3 + 0 =
    // 7.
    EXPECT_EQ(1, ForEachInjectedFailure<FullArray>(
                     [](FullArray& f) { return static_cast<long>(f.a.Expand(3)); }, unchanged,
                     [](FullArray& f, long r) {
                         EXPECT_EQ(1, r);
                         EXPECT_EQ(7, f.a.GetAllocCount());
                     }));
    EXPECT_EQ(1, ForEachInjectedFailure<FullArray>(
                     [](FullArray& f) {
                         unsigned short item = 5;
                         return static_cast<long>(f.a.Append(item));
                     },
                     unchanged,
                     [](FullArray& f, long r) {
                         EXPECT_EQ(1, r);
                         EXPECT_EQ(5, f.a[4]);
                     }));
    EXPECT_EQ(1, ForEachInjectedFailure<FullArray>(
                     [](FullArray& f) { return f.a.AppendEmpty() ? 1L : 0L; }, unchanged,
                     [](FullArray& f, long r) {
                         EXPECT_EQ(1, r);
                         EXPECT_EQ(5, f.a.GetCount());
                     }));
    // A failed assignment leaves the target as it was.
    struct Assign : FullArray {
        CIXArray<unsigned short> source{0};
        Assign() {
            unsigned short item = 9;
            EXPECT_EQ(1, source.Append(item));
        }
    };
    // The assignment reports no status, so the resulting count serves as the result: 1 once the
    // source's single item has replaced the four. The target has room for that item already, yet
    // one allocation is expected, as the new block is made before the old one goes.
    EXPECT_EQ(1, ForEachInjectedFailure<Assign>(
                     [](Assign& f) {
                         f.a = f.source;
                         return f.a.GetCount();
                     },
                     [](Assign& f, long, const Injection&) { f.ExpectUnchanged(f.a); },
                     [](Assign& f, long r) {
                         EXPECT_EQ(1, r);
                         EXPECT_EQ(9, f.a[0]);
                     }));
}

TEST(IXDictFaults, Registrations) {
    auto unchanged = [](ExampleDict& f, int r, const Injection&) {
        EXPECT_EQ(0, r);
        f.ExpectUnchanged();
    };
    // The example's field storage is full after its first registration of four records.
    EXPECT_EQ(1, ForEachInjectedFailure<ExampleDict>(
                     [](ExampleDict& f) {
                         std::vector<tagFIELDINFO> more;
                         for (unsigned short id = 200; id < 400; ++id) more.push_back(TextField(id));
                         return f.dict.RegisterFieldInfos(more.data(), 200, 0);
                     },
                     unchanged,
                     [](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         EXPECT_NE(nullptr, f.dict.FindBuildinFieldInfo(0, 399));
                     }));
    // A new structure needs its list and, past the grow step, room in the table; a replaced
    // one only its new list.
    for (unsigned short wStructID : {30, 11}) {
        // Structure 30 is new and 11 exists with three fields. A count of two afterwards proves
        // that the list of 11 was replaced, and on failure its old list must still be there.
        SCOPED_TRACE(wStructID);
        EXPECT_GE(ForEachInjectedFailure<ExampleDict>(
                      [&](ExampleDict& f) {
                          tagFIELDREF refs[] = {Ref(101), Ref(100)};
                          return f.dict.RegisterStructAndFields(wStructID, refs, 2, 1);
                      },
                      unchanged,
                      [&](ExampleDict& f, int r) {
                          EXPECT_EQ(1, r);
                          // The unary plus hands EXPECT_EQ a temporary value, so its reference
                          // parameter does not bind to the structure's member itself.
                          EXPECT_EQ(2, +f.dict.FindBuildinStructInfo(wStructID)->m_wFieldNum);
                      }),
                  1);
    }
}

TEST(IXDictFaults, DefragmentChangesNothingWithoutItsFlags) {
    // Defragment gives no result, so the operation returns a constant and the checks look at the
    // dictionary alone. On success the unpaired structure 20 is gone and only 10 and 11 are left.
    EXPECT_EQ(1, ForEachInjectedFailure<ExampleDict>(
                     [](ExampleDict& f) {
                         f.dict.Defragment();
                         return 0;
                     },
                     [](ExampleDict& f, int, const Injection&) { f.ExpectUnchanged(); },
                     [](ExampleDict& f, int) {
                         EXPECT_EQ(2, f.dict.GetBuildinStructNum());
                         EXPECT_EQ(nullptr, f.dict.FindBuildinStructInfo(20));
                     }));
}

TEST(IXDictFaults, CopiesAreWholeOrEmpty) {
    // Adds to the example a slot for a copy, which the destructor deletes, and a target with a
    // field 7 of its own. That field makes the target's first state differ from the example's, so
    // an assignment that did nothing would be noticed.
    struct Copy : ExampleDict {
        ProbedDict* pCopy = nullptr;
        ProbedDict target;
        std::vector<unsigned char> targetBefore;
        Copy() {
            const tagFIELDINFO f = TextField(7, "seven");
            EXPECT_EQ(1, target.RegisterFieldInfos(&f, 1, 0));
            targetBefore = target.State();
        }
        ~Copy() { delete pCopy; }
    };
    // A constructor has no return value to report a failure with, so a failed copy shows as an
    // empty dictionary: no structures, no fields, no mapped structures. The object itself exists
    // even then, and the source must not have changed.
    EXPECT_GE(ForEachInjectedFailure<Copy>(
                  [](Copy& f) {
                      f.pCopy = new ProbedDict(f.dict);
                      return 0;
                  },
                  [](Copy& f, int, const Injection&) {
                      EXPECT_EQ(0, f.pCopy->GetBuildinStructNum());
                      EXPECT_EQ(nullptr, f.pCopy->FindBuildinFieldInfo(0, 100));
                      EXPECT_EQ(0, f.pCopy->MappedStructCount());
                      f.ExpectUnchanged();
                  },
                  [](Copy& f, int) { EXPECT_EQ(f.before, f.pCopy->State()); }),
              8);
    EXPECT_GE(ForEachInjectedFailure<Copy>(
                  [](Copy& f) {
                      // The cast selects the assignment of CIXDict itself. Unlike a failed copy
                      // construction, a failed assignment keeps what the target held, field 7
                      // included, and a successful one leaves nothing of it.
                      static_cast<CIXDict&>(f.target) = f.dict;
                      return 0;
                  },
                  [](Copy& f, int, const Injection&) {
                      EXPECT_EQ(f.targetBefore, f.target.State());
                      f.ExpectUnchanged();
                  },
                  [](Copy& f, int) { EXPECT_EQ(f.before, f.target.State()); }),
              8);
}

// A dictionary left by a failed import is reset and imported again. (An import keeps the
// remap tables of an earlier mapper load unless the image brings its own, so the expected
// result is that of an import into the example.)
template <class Import>
void ExpectFailedImportsReusable(Import import, long nMinAllocations) {
    // The reference takes the same path as the dictionaries under test, an import over the loaded
    // example, because remap tables from the earlier mapper load can outlive the import and would
    // be missing from an import into an empty dictionary.
    ExampleDict reference;
    EXPECT_EQ(1, import(reference.dict));
    const std::vector<unsigned char> expected = reference.dict.State();
    EXPECT_GE(ForEachInjectedFailure<ExampleDict>([&](ExampleDict& f) { return import(f.dict); },
                                                  [&](ExampleDict& f, int r, const Injection&) {
                                                      EXPECT_EQ(0, r);
                                                      // Only this pairing is required of the contents
                                                      // straight after a failure. The rest may be partly
                                                      // imported, which is why the reset comes before any
                                                      // comparison.
                                                      EXPECT_EQ(f.dict.MappedStructCount(),
                                                                f.dict.RelocCount());
                                                      f.dict.ResetDictContent(1);
                                                      EXPECT_EQ(0, f.dict.GetBuildinStructNum());
                                                      // An import takes over the format of its image, so
                                                      // the format is set to 4 before the retry. The retry
                                                      // has to end in the same bytes as the reference,
                                                      // which shows that nothing of the failed attempt
                                                      // remains.
                                                      f.dict.UpdateDictFormat(4);
                                                      EXPECT_EQ(1, import(f.dict));
                                                      EXPECT_EQ(expected, f.dict.State());
                                                  },
                                                  [&](ExampleDict& f, int r) {
                                                      EXPECT_EQ(1, r);
                                                      EXPECT_EQ(expected, f.dict.State());
                                                  }),
              nMinAllocations);
}

TEST(IXDictFaults, XmlImport) {
    const std::string path = ixtest::WriteTestFile(
        "<root><version>1.2</version><buildno>3</buildno>"
        "<types><type name=\"text\" id=\"1\"/></types>"
        "<fields><field id=\"100\" name=\"CODE\" type=\"text\"/>"
        "<field id=\"101\" name=\"QTY\"/><field id=\"101\" name=\"LQTY\" structid=\"11\"/>"
        "</fields><sessions><session><request id=\"10\"><CODE/></request>"
        "<response id=\"11\"><CODE/><QTY/></response></session></sessions></root>");
    // Document text, node pool, field records, names and name index, the field table, each
    // structure's list and the structure table.
    ExpectFailedImportsReusable([&](CIXDict& d) { return d.ImportFromXML(path.c_str()); }, 8);
}

TEST(IXDictFaults, ImagesOfEveryVersion) {
    ProbedDict source;
    // The mapper and the code pages are set before the export so that the images carry more than
    // plain fields and structures.
    FillExample(source);
    source.SetCodePage(950, 936);
    ASSERT_EQ(1, source.LoadMapper(MapperPath().c_str(), 1));
    for (unsigned short v = 0; v <= 4; ++v) {
        SCOPED_TRACE(v);
        std::vector<unsigned char> image(1 << 16);
        unsigned long dwUsed = 0;
        ASSERT_EQ(1, source.ExportToBuf(image.data(), image.size(), v, 0, dwUsed));
        // The import takes the vector's size as the length of the image, so the unused rest of the
        // buffer has to be cut off first.
        image.resize(dwUsed);
        // A version 0 image starts directly with its field count, while later ones start with a
        // format word. The bytes do not tell the two apart, so the caller has to say which it is.
        const int bNoFormatWord = v == 0;
        ExpectFailedImportsReusable(
            [&](CIXDict& d) {
                return d.ImportFromBuf(image.data(), image.size(), bNoFormatWord, 0);
            },
            v >= 3 ? 6 : 3);
    }
}

// Mapper loads: every failed append shows its verification report and is abandoned, the
// tables stay consistent, the load fails and the mapper flag keeps its value; the dictionary
// then loads the mapper again. Every report text is met.
TEST(IXDictFaults, MapperLoads) {
    ixtest::BoxRecorder boxes;
    // Collects the reports over all runs of the loop, since a single failure shows one at most.
    // The comparison at the end then demands that each of the five was seen.
    std::set<std::string> reported;
    const std::set<std::string> kAppendReports = {"pTheFieldInfo", "pStructInfo", "pStructReloc",
                                                  "pStructInfo->m_pFieldRefs",
                                                  "pStructReloc->m_pFieldIdx"};
    // The mapper is not loaded here, so the flag starts at 0 and a failed load must leave it
    // there. Clearing the recorded boxes keeps the reports of one run out of the next.
    struct Fresh {
        ProbedDict dict;
        Fresh() {
            FillExample(dict);
            ixtest::BoxRecorder::Boxes().clear();
        }
    };
    EXPECT_GE(ForEachInjectedFailure<Fresh>(
                  [](Fresh& f) { return f.dict.LoadMapper(MapperPath().c_str(), 1); },
                  [&](Fresh& f, int r, const Injection&) {
                      EXPECT_EQ(0, r);
                      EXPECT_EQ(0, f.dict.Active());
                      EXPECT_EQ(f.dict.MappedStructCount(), f.dict.RelocCount());
                      const std::vector<std::string> shown = boxes.VerifiedExpressions();
                      // No report at all is allowed too, as an allocation can fail outside the
                      // appends, for example while the mapper text is read.
                      EXPECT_LE(shown.size(), 1u);
                      for (const std::string& e : shown) {
                          EXPECT_EQ(1u, kAppendReports.count(e)) << e;
                          reported.insert(e);
                      }
                      // The reports have been copied into the set by now. The second load runs on
                      // the tables the failed one left, and the exact layout shows that no remains
                      // of it get in the way.
                      ixtest::BoxRecorder::Boxes().clear();
                      EXPECT_EQ(1, f.dict.LoadMapper(MapperPath().c_str(), 1));
                      EXPECT_EQ((IDs{101, 900, 102}), MappedLayout(f.dict, 11));
                  },
                  [&](Fresh& f, int r) {
                      EXPECT_EQ(1, r);
                      EXPECT_TRUE(boxes.VerifiedExpressions().empty());
                      EXPECT_EQ((IDs{101, 900, 102}), MappedLayout(f.dict, 11));
                  }),
              10);
    EXPECT_EQ(kAppendReports, reported);
}

}  // namespace
