// Allocation failures in the legacy dictionary: registrations and overrides, compression,
// copies, the XML import, the binary image import and the field mapper load.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DictTestSupport.h"
#include "FaultLoop.h"
#include "FieldRecord.h"
#include "KzDict.h"

using alloc_test::ForEachInjectedFailure;
using alloc_test::Injection;
using dict_test::ExamplePath;
using IDs = std::vector<unsigned short>;

namespace {

// The fields the cases add or replace: text fields captioned "added".
FieldRecord Added(unsigned short wID) {
    return FieldRecord(wID).Type(1).Desc("added");
}

// A registry derived from CKzDict directly, as a caller may derive one; made with one
// structure (10) of the given fields.
struct Registry : CKzDict {
    // An empty registry, whose image is the yardstick for a copy that got no memory.
    Registry() : CKzDict(0UL) {}
    explicit Registry(std::initializer_list<unsigned short> ids) : CKzDict(0UL) {
        std::vector<tagFIELDINFO> fields;
        for (unsigned short id : ids) fields.push_back(Added(id));
        const IDs list(ids);
        const unsigned short n = static_cast<unsigned short>(list.size());
        const unsigned short wStructID = 10;
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(1, RegisterFieldInfo(fields.data(), n));
        EXPECT_EQ(1, RegisterStruct(&wStructID, 1));
        EXPECT_EQ(1, RegisterStructField(wStructID, list.data(), n));
    }
    // The defaulted copies hand the work to CKzDict's own copy operations, which are what the
    // registry test exercises.
    Registry(const Registry&) = default;
    Registry& operator=(const Registry&) = default;
};

// The dictionary part of a registry's image: its tables, byte for byte.
std::vector<unsigned char> ImageOf(const CKzDict& d) {
    std::vector<unsigned char> bytes(1 << 16);
    unsigned long used = 0;
    EXPECT_EQ(1, d.ExportCommonSafe(bytes.data(), bytes.size(), used));
    // Cut to the size reported by the export, so that comparing two images does not take in unused
    // buffer.
    bytes.resize(used);
    return bytes;
}

// Everything a caller can observe of a dictionary: the whole image (tables, version, build
// number, reserved word, mapper content) and each structure as the mapped lookups show it.
struct DictState {
    std::vector<unsigned char> image;
    std::vector<IDs> shown;
    // Images are compared byte for byte, so this relies on equal dictionaries exporting equal
    // bytes.
    bool operator==(const DictState& o) const { return image == o.image && shown == o.shown; }
};

DictState StateOf(CKzDict2& d) {
    DictState s;
    s.image.resize(1 << 16);
    // Capacity on the way in, image size on the way out.
    unsigned long len = s.image.size();
    EXPECT_EQ(1, d.ExportCommon(s.image.data(), len));
    s.image.resize(len);
    // Structures are taken in table order and their fields in shown order, so a mere change of
    // order also counts as a difference.
    for (unsigned short i = 0; i < d.GetStructNum(); ++i) {
        const unsigned short wStructID = d.GetStructID(i);
        IDs ids;
        for (unsigned short k = 0; k < d.GetFieldNum(wStructID); ++k)
            ids.push_back(d.GetFieldID(wStructID, k));
        s.shown.push_back(ids);
    }
    return s;
}

// OwnList reads the registered list past the mapper and ShownList reads it through the mapper. For
// structure 11 of the example they give 100, 101 and 101, 100; when nothing is mapped they agree.
IDs OwnList(const CKzDict2& d, unsigned short wStructID) {
    IDs v;
    for (unsigned short i = 0; i < d.GetFieldNumNoMapping(wStructID); ++i)
        v.push_back(d.GetFieldIDNoMapping(wStructID, i));
    return v;
}

IDs ShownList(const CKzDict& d, unsigned short wStructID) {
    IDs v;
    for (unsigned short i = 0; i < d.GetFieldNum(wStructID); ++i)
        v.push_back(d.GetFieldID(wStructID, i));
    return v;
}

// The example dictionary with its field mapper: structures 10 [100] and 11 [100, 101],
// shown as [101, 100].
struct ExampleDict {
    CKzDict2 dict;
    DictState before;
    ExampleDict() {
        EXPECT_EQ(1, dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
        EXPECT_EQ(1, dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
        // Taken after both loads, so the state includes the mapper. A derived fixture that changes
        // the dictionary further has to take it again.
        before = StateOf(dict);
    }
    void ExpectUnchanged() { EXPECT_TRUE(StateOf(dict) == before); }
    // A dictionary left by a failure is still a working one: reset and loaded again, it is
    // the example again.
    void ExpectReusable() {
        // The result is dropped on purpose: the call only has to get through the export and the
        // structure lookups on whatever the failure left behind.
        StateOf(dict);
        dict.ResetContent();
        EXPECT_EQ(0, dict.GetStructNum());
        EXPECT_EQ(1, dict.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
        EXPECT_EQ(1, dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
        // Equality with the first state shows that nothing of the failed operation outlives the
        // reset.
        EXPECT_TRUE(StateOf(dict) == before);
    }
};

// An operation on the example whose failure must change nothing.
template <class Op, class Done>
long ExpectUnchangedOnFailure(Op op, Done done) {
    // The count of injected failures is handed back, so a caller can pin down how many allocations
    // the operation makes. The operation has to report failure as 0.
    return ForEachInjectedFailure<ExampleDict>(
        op,
        [](ExampleDict& f, int r, const Injection&) {
            EXPECT_EQ(0, r);
            f.ExpectUnchanged();
        },
        done);
}

TEST(LegacyDictFaults, AppendingRegistrationsChangeNothing) {
    EXPECT_EQ(1, ExpectUnchangedOnFailure(
                     [](ExampleDict& f) {
                         // Both IDs are new to the example, so finding 301 afterwards shows that
                         // the second record was added as well.
                         const tagFIELDINFO added[] = {Added(300), Added(301)};
                         return f.dict.RegisterFieldInfoNonStd(added, 2);
                     },
                     [](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         EXPECT_NE(nullptr, f.dict.GetFieldInfoNoMapping(301));
                     }));
    EXPECT_EQ(1, ExpectUnchangedOnFailure(
                     [](ExampleDict& f) {
                         // The ID has to be new: for a field already registered
                         // RegisterCacheFields returns 0 and adds nothing, which would look like a
                         // failure here.
                         const tagFIELDINFO added = Added(302);
                         return f.dict.RegisterCacheFields(&added, 1);
                     },
                     [](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         EXPECT_NE(nullptr, f.dict.GetFieldInfoNoMapping(302));
                     }));
    EXPECT_EQ(1, ExpectUnchangedOnFailure(
                     [](ExampleDict& f) {
                         const unsigned short ids[] = {40, 41};
                         return f.dict.RegisterStructNonStd(ids, 2);
                     },
                     [](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         // The two structures of the example plus 40 and 41.
                         EXPECT_EQ(4, f.dict.GetStructNum());
                     }));
}

TEST(LegacyDictFaults, FieldListsAndOverridesChangeNothing) {
    // Adds structure 40 without a field list, so that the two registrations below have an empty
    // one to fill. The state is taken again because the one from the base constructor does not
    // know structure 40.
    struct WithEmptyStruct : ExampleDict {
        WithEmptyStruct() {
            const unsigned short id = 40;
            EXPECT_EQ(1, dict.RegisterStructNonStd(&id, 1));
            before = StateOf(dict);
        }
    };
    const unsigned short list[] = {101, 100};
    auto unchanged = [](WithEmptyStruct& f, int r, const Injection&) {
        EXPECT_EQ(0, r);
        f.ExpectUnchanged();
    };
    EXPECT_EQ(1, ForEachInjectedFailure<WithEmptyStruct>(
                     [&](WithEmptyStruct& f) { return f.dict.RegisterStructField(40, list, 2); },
                     unchanged,
                     [&](WithEmptyStruct& f, int r) {
                         EXPECT_EQ(1, r);
                         // The list is kept in the order given, not sorted.
                         EXPECT_EQ((IDs{101, 100}), OwnList(f.dict, 40));
                     }));
    EXPECT_EQ(1,
              ForEachInjectedFailure<WithEmptyStruct>(
                  [&](WithEmptyStruct& f) { return f.dict.RegisterStructFieldNonStd(40, list, 1); },
                  unchanged,
                  [&](WithEmptyStruct& f, int r) {
                      EXPECT_EQ(1, r);
                      // The count of 1 takes only the first entry of the shared list.
                      EXPECT_EQ((IDs{101}), OwnList(f.dict, 40));
                  }));
    // A request override builds its new list, then installs a copy of it.
    for (int bAppend : {0, 1}) {
        // Two allocations can fail, and the second comes when the new list is already built. The
        // structure must still show its old list then.
        EXPECT_EQ(2, ExpectUnchangedOnFailure(
                         [&](ExampleDict& f) {
                             return f.dict.OverrideRequestStructField(10, list, 2, bAppend);
                         },
                         [&](ExampleDict& f, int r) {
                             EXPECT_EQ(1, r);
                             // Structure 10 owns 100, and the list 101, 100 is put behind it. The
                             // repeated 100 is not dropped, and both values of bAppend are
                             // expected to give this result.
                             EXPECT_EQ((IDs{100, 101, 100}), OwnList(f.dict, 10));
                         }));
    }
    EXPECT_EQ(1, ExpectUnchangedOnFailure(
                     [&](ExampleDict& f) { return f.dict.OverrideAnswerStructField(11, list, 1); },
                     [&](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         // The answer override replaces the list: 100, 101 becomes just 101.
                         EXPECT_EQ((IDs{101}), OwnList(f.dict, 11));
                     }));
    // Overriding field records works in place.
    EXPECT_EQ(0, ExpectUnchangedOnFailure(
                     [](ExampleDict& f) {
                         // Field 100 exists already, so its record is overwritten where it lies.
                         // With no allocation to fail, the expected count is 0 and only the
                         // success check applies.
                         const tagFIELDINFO replaced = Added(100);
                         return f.dict.OverrideFieldInfo(&replaced, 1);
                     },
                     [](ExampleDict&, int r) { EXPECT_EQ(1, r); }));
}

// Replace-all registration discards the old table before the new one is allocated: a failed
// allocation leaves that table empty, and the other table as it was.
TEST(LegacyDictFaults, ReplacingRegistrationsLeaveTheirTableEmpty) {
    EXPECT_EQ(1, ForEachInjectedFailure<ExampleDict>(
                     [](ExampleDict& f) {
                         const tagFIELDINFO fields[] = {Added(100), Added(101), Added(102)};
                         return f.dict.RegisterFieldInfo(fields, 3);
                     },
                     [](ExampleDict& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         // Field 100 was in the old table and is in the new array too, so null
                         // shows that the old records are gone and none of the new ones arrived.
                         EXPECT_EQ(nullptr, f.dict.GetFieldInfoNoMapping(100));
                         // Field lists hold IDs and not records, so structure 11 keeps its list
                         // although its fields cannot be looked up any more.
                         EXPECT_EQ((IDs{100, 101}), OwnList(f.dict, 11));
                         f.ExpectReusable();
                     },
                     [](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         EXPECT_NE(nullptr, f.dict.GetFieldInfoNoMapping(102));
                     }));
    EXPECT_EQ(1, ForEachInjectedFailure<ExampleDict>(
                     [](ExampleDict& f) {
                         const unsigned short ids[] = {20, 21};
                         return f.dict.RegisterStruct(ids, 2);
                     },
                     [](ExampleDict& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         // The mirror case: the structure table is empty while the field records
                         // can still be found.
                         EXPECT_EQ(0, f.dict.GetStructNum());
                         EXPECT_NE(nullptr, f.dict.GetFieldInfoNoMapping(100));
                         f.ExpectReusable();
                     },
                     [](ExampleDict& f, int r) {
                         EXPECT_EQ(1, r);
                         // GetStructID takes a position, so 21 at position 1 shows that the new
                         // table keeps the order of the array.
                         EXPECT_EQ(21, f.dict.GetStructID(1));
                     }));
}

TEST(LegacyDictFaults, CompressionChangesNothing) {
    // Structure 40 has no field list, which gives the compression something to remove. The state
    // is taken again to include it.
    struct WithUnpaired : ExampleDict {
        WithUnpaired() {
            const unsigned short id = 40;
            EXPECT_EQ(1, dict.RegisterStructNonStd(&id, 1));
            before = StateOf(dict);
        }
    };
    EXPECT_GE(
        ForEachInjectedFailure<WithUnpaired>([](WithUnpaired& f) { return f.dict.CompressDict(); },
                                             [](WithUnpaired& f, int r, const Injection&) {
                                                 EXPECT_EQ(0, r);
                                                 f.ExpectUnchanged();
                                             },
                                             [](WithUnpaired& f, int r) {
                                                 EXPECT_EQ(1, r);
                                                 // Structure 40 is gone, and 10 and 11 remain.
                                                 EXPECT_EQ(2, f.dict.GetStructNum());
                                             }),
        1);
}

TEST(LegacyDictFaults, CopiesAreWholeOrEmpty) {
    struct Source : ExampleDict {
        // Made inside the operation, so that the failures hit the copy constructor, and deleted
        // together with the fixture.
        CKzDict2* pCopy = nullptr;
        ~Source() { delete pCopy; }
    };
    EXPECT_GE(ForEachInjectedFailure<Source>(
                  [](Source& f) {
                      f.pCopy = new CKzDict2(f.dict);
                      // A constructor has no result to report, so a constant is returned and the
                      // checks below ignore it.
                      return 0;
                  },
                  [](Source& f, int, const Injection&) {
                      // Without its memory the copy holds no content at all (it may also
                      // lack its mapper, which then maps nothing).
                      EXPECT_EQ(0, f.pCopy->GetStructNum());
                      EXPECT_EQ(nullptr, f.pCopy->GetFieldInfo(101));
                      // The empty copy must still accept both loads and then equal the source,
                      // even if it has to make its mapper first.
                      EXPECT_EQ(1, f.pCopy->ImportFromXML(ExamplePath("dictionary.xml").c_str()));
                      EXPECT_EQ(1, f.pCopy->LoadFieldsMapper(
                                       ExamplePath("fields_mapper.xml").c_str(), 1));
                      EXPECT_TRUE(StateOf(*f.pCopy) == f.before);
                      // A failed copy must not touch its source.
                      f.ExpectUnchanged();
                  },
                  [](Source& f, int) { EXPECT_TRUE(StateOf(*f.pCopy) == f.before); }),
              5);
    struct Target : ExampleDict {
        // Made with version 7 and no content, so an assignment that copied the version before
        // running out of memory would be noticed.
        CKzDict2 target{7, 8};
    };
    EXPECT_GE(ForEachInjectedFailure<Target>(
                  [](Target& f) {
                      f.target = f.dict;
                      return 0;
                  },
                  [](Target& f, int, const Injection&) {
                      EXPECT_EQ(7, f.target.GetVersion());
                      EXPECT_EQ(0, f.target.GetStructNum());
                      f.ExpectUnchanged();
                  },
                  [](Target& f, int) { EXPECT_TRUE(StateOf(f.target) == f.before); }),
              5);
}

// A registry derived from CKzDict directly copies the same way: a copy constructed without its
// memory is empty, an assignment without it leaves the target as it was.
TEST(LegacyDictFaults, RegistryCopiesAreWholeOrEmpty) {
    // The three images are made before any failure is injected: an empty registry, the source, and
    // the target as it was before the assignment.
    const std::vector<unsigned char> empty = ImageOf(Registry());
    const std::vector<unsigned char> full = ImageOf(Registry({100, 101, 102}));
    const std::vector<unsigned char> own = ImageOf(Registry({7}));
    struct Copied {
        Registry source{{100, 101, 102}};
        std::unique_ptr<Registry> copy;
    };
    EXPECT_GE(ForEachInjectedFailure<Copied>(
                  [](Copied& f) {
                      f.copy = std::make_unique<Registry>(f.source);
                      return 0;
                  },
                  [&](Copied& f, int, const Injection&) {
                      EXPECT_EQ(0, f.copy->GetStructNum());
                      EXPECT_EQ(nullptr, f.copy->GetFieldInfo(101));
                      // The whole image is compared, so counts or tables left half filled would
                      // show even where the two lookups above find nothing.
                      EXPECT_EQ(empty, ImageOf(*f.copy));
                  },
                  [&](Copied& f, int) { EXPECT_EQ(full, ImageOf(*f.copy)); }),
              2);
    struct Assigned {
        Registry source{{100, 101, 102}};
        // The target owns a field and a structure of its own. Unlike a failed copy construction,
        // which ends empty, a failed assignment has to keep them, so an old table may be released
        // only when the new ones are there.
        Registry target{{7}};
    };
    EXPECT_GE(ForEachInjectedFailure<Assigned>(
                  [](Assigned& f) {
                      f.target = f.source;
                      return 0;
                  },
                  [&](Assigned& f, int, const Injection&) { EXPECT_EQ(own, ImageOf(f.target)); },
                  [&](Assigned& f, int) { EXPECT_EQ(full, ImageOf(f.target)); }),
              2);
}

// A dictionary whose mapper could not be made maps nothing and makes its mapper when one is
// loaded.
TEST(LegacyDictFaults, DictionaryWithoutMapper) {
    struct Late {
        // Held by pointer so that the dictionary is constructed inside the operation, where the
        // failure is injected.
        CKzDict2* pDict = nullptr;
        ~Late() { delete pDict; }
    };
    EXPECT_EQ(1, ForEachInjectedFailure<Late>(
                     [](Late& f) {
                         f.pDict = new CKzDict2();
                         return 0;
                     },
                     [](Late& f, int, const Injection&) {
                         CKzDict2& d = *f.pDict;
                         ASSERT_EQ(1, d.ImportFromXML(ExamplePath("dictionary.xml").c_str()));
                         // Without a mapper structure 11 shows its own order.
                         EXPECT_EQ((IDs{100, 101}), ShownList(d, 11));
                         std::vector<unsigned char> image(4096);
                         unsigned long len = image.size();
                         // Export and import both have to cope with the missing mapper.
                         EXPECT_EQ(1, d.ExportCommon(image.data(), len));
                         EXPECT_EQ(1, d.ImportCommon(image.data(), len));
                         EXPECT_EQ(1,
                                   d.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
                         // The load has made the mapper after all, and the order is now the mapped
                         // one.
                         EXPECT_EQ((IDs{101, 100}), ShownList(d, 11));
                     },
                     [](Late&, int) {}));
    // The loaders make the missing mapper first; without it they fail.
    struct Mapperless {
        CKzDict2* pDict = nullptr;
        Mapperless() {
            // The first allocation of the constructor is the mapper's, so failing it gives a
            // dictionary without one. It is disarmed before the import, which has to succeed.
            rovodivur::alloc_fault::FailAfter(0, true);
            pDict = new CKzDict2();
            rovodivur::alloc_fault::Disarm();
            EXPECT_EQ(1, pDict->ImportFromXML(ExamplePath("dictionary.xml").c_str()));
        }
        ~Mapperless() { delete pDict; }
    };
    EXPECT_GE(ForEachInjectedFailure<Mapperless>(
                  [](Mapperless& f) {
                      return f.pDict->LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1);
                  },
                  [](Mapperless& f, int r, const Injection&) {
                      EXPECT_EQ(0, r);
                      // Wherever the load fails, whether in making the mapper or later, the
                      // structure keeps showing its own order.
                      EXPECT_EQ((IDs{100, 101}), ShownList(*f.pDict, 11));
                  },
                  [](Mapperless& f, int r) {
                      EXPECT_EQ(1, r);
                      EXPECT_EQ((IDs{101, 100}), ShownList(*f.pDict, 11));
                  }),
              4);
}

// Every import fails with 0 and leaves a dictionary that can be used, reset and loaded again.
void ExpectFailedImportsReusable(const char* pszFile, long nMinAllocations) {
    // Adds the file name to failure messages, since the same checks run for several documents.
    SCOPED_TRACE(pszFile);
    const std::string path = ExamplePath(pszFile);
    struct Reference {
        DictState state;
        Reference(const std::string& p) {
            // The expected state comes from a fresh dictionary. The fixture's dictionary already
            // holds the example, so matching this state also shows that the import leaves nothing
            // of the former content.
            CKzDict2 d;
            EXPECT_EQ(1, d.ImportFromXML(p.c_str()));
            EXPECT_EQ(1, d.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
            state = StateOf(d);
        }
    } reference(path);
    EXPECT_GE(ForEachInjectedFailure<ExampleDict>(
                  [&](ExampleDict& f) { return f.dict.ImportFromXML(path.c_str()); },
                  [&](ExampleDict& f, int r, const Injection&) {
                      EXPECT_EQ(0, r);
                      // The content after a failed import is not pinned down, only that the
                      // dictionary can be walked, reset and loaded again.
                      f.ExpectReusable();
                  },
                  [&](ExampleDict& f, int r) {
                      EXPECT_EQ(1, r);
                      // The compared state includes the mapper, so the same mapper is loaded here
                      // as for the reference.
                      EXPECT_EQ(
                          1, f.dict.LoadFieldsMapper(ExamplePath("fields_mapper.xml").c_str(), 1));
                      EXPECT_TRUE(StateOf(f.dict) == reference.state);
                  }),
              nMinAllocations);
}

TEST(LegacyDictFaults, XmlImports) {
    // Document text, node pool, field records with their names and name index, structure
    // IDs, field table, structure table, each field list.
    ExpectFailedImportsReusable("dictionary.xml", 9);
    ExpectFailedImportsReusable("trading_session.xml", 9);
}

TEST(LegacyDictFaults, MapperLoads) {
    for (const char* pszMapper : {"fields_mapper.xml", "trading_mapper.xml"}) {
        SCOPED_TRACE(pszMapper);
        const std::string path = ExamplePath(pszMapper);
        // The base fixture has loaded the example and its mapper, and the larger import then
        // replaces the tables.
        struct Trading : ExampleDict {
            Trading() {
                EXPECT_EQ(1, dict.ImportFromXML(ExamplePath("trading_session.xml").c_str()));
                before = StateOf(dict);
            }
        };
        EXPECT_GE(ForEachInjectedFailure<Trading>(
                      [&](Trading& f) { return f.dict.LoadFieldsMapper(path.c_str(), 1); },
                      [&](Trading& f, int r, const Injection&) {
                          // The load fails whole: the mapper is empty, every structure shows
                          // its own list, and a second load succeeds.
                          EXPECT_EQ(0, r);
                          for (unsigned short i = 0; i < f.dict.GetStructNum(); ++i) {
                              const unsigned short s = f.dict.GetStructID(i);
                              // Own and shown lists agree only if no mapping is left, so a mapper
                              // filled part-way would show here as a differing order.
                              EXPECT_EQ(OwnList(f.dict, s), ShownList(f.dict, s));
                          }
                          EXPECT_EQ(1, f.dict.LoadFieldsMapper(path.c_str(), 1));
                      },
                      [&](Trading&, int r) { EXPECT_EQ(1, r); }),
                  4);
    }
}

TEST(LegacyDictFaults, ImageImports) {
    // A dictionary with descriptions converted between the code pages and a loaded mapper;
    // the image is cut after its dictionary part, after the version and after the build
    // number (no mapper part), or whole.
    struct Images {
        std::vector<unsigned char> whole;
        unsigned long dictPartLen = 0;
        DictState state;
        Images() {
            CKzDict2 d;
            // Set before the import so that the descriptions are converted while they are read.
            // The fixture further down sets the same pair.
            d.SetCodePage(950, 936);
            EXPECT_EQ(1, d.ImportFromXML(ExamplePath("trading_session.xml").c_str()));
            EXPECT_EQ(1, d.LoadFieldsMapper(ExamplePath("trading_mapper.xml").c_str(), 1));
            whole.resize(1 << 16);
            // Room for 64 KiB is given first, then the buffer is cut to the size reported.
            unsigned long len = whole.size();
            EXPECT_EQ(1, d.ExportCommon(whole.data(), len));
            whole.resize(len);
            // Run only for the length it reports: the dictionary part ends there, and the version
            // and build number follow with two bytes each.
            EXPECT_EQ(1, d.ExportCommonSafe(whole.data(), whole.size(), dictPartLen));
            // ExportCommonSafe rewrote the same bytes in place.
            state = StateOf(d);
        }
    } images;
    for (unsigned long len : {images.dictPartLen, images.dictPartLen + 2, images.dictPartLen + 4,
                              static_cast<unsigned long>(images.whole.size())}) {
        SCOPED_TRACE(len);
        // The copy holds exactly len bytes, so the import sees the cut as the end of the data.
        std::vector<unsigned char> image(images.whole.begin(), images.whole.begin() + len);
        struct Target : ExampleDict {
            Target() { dict.SetCodePage(950, 936); }
        };
        EXPECT_GE(ForEachInjectedFailure<Target>(
                      [&](Target& f) {
                          // Starts at a value that is neither 0 nor one of the lengths, so a
                          // failed import that does not reset it is noticed.
                          unsigned long used = 99;
                          int r = f.dict.ImportCommonAndGetUsed(image.data(), len, used);
                          // Folds result and used length into one number: the length on success, 0
                          // for a failure that reset it, and -1 for one that did not. A failure
                          // that left 99 behind gives -1 and misses the 0 expected below.
                          return r ? static_cast<long>(used) : (used == 0 ? 0L : -1L);
                      },
                      [&](Target& f, long r, const Injection&) {
                          EXPECT_EQ(0, r);  // 0 with dwUsed 0
                          f.ExpectReusable();
                      },
                      [&](Target& f, long r) {
                          // A cut image is still accepted, provided that it ends at one of these
                          // borders, and is used up to its last byte.
                          EXPECT_EQ(static_cast<long>(len), r);
                          // Only the whole image carries the mapper part, so only then can the
                          // full state be compared.
                          if (len == images.whole.size()) {
                              EXPECT_TRUE(StateOf(f.dict) == images.state);
                          }
                      }),
                  2);
    }
}

}  // namespace
