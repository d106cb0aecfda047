// Allocation failures in the IX package: the creators that build descriptors (with their
// verification report), declared descriptors, the working areas of large secret and code-page
// values, nested packages, copies, the matrix view, merging and the return summary.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ix_pkg_support.h"
#include "FaultLoop.h"

using alloc_test::ForEachInjectedFailure;
using alloc_test::Injection;
using ixpkg::Package;
using ixpkg::Received;

namespace {

constexpr unsigned long kWorkingAreaFatal = 5;
constexpr unsigned long kSummaryFatal = 7;
const char kV1Answer[] = "0||2|||\r\na|b|\r\nc|d|\r\n";
const char kV2Answer[] =
    "IX,SPEC=1314,STRUCT=4201\r\n0||2|||\r\n101,,Code,1,0,6,0,0|102,,Name,0,0,8,0,0|"
    "\r\nx|y|\r\nz|w|\r\n";
const char kV1Request[] = "x|y|\r\n";

std::string LargeText() {
    return std::string(10, '\x80') + std::string(6000, 'a');
}

std::string ReadText(Package& pkg, unsigned short nIndex, int bSecret) {
    std::vector<char> out(1 << 16);
    const char* p =
        pkg.GetItemValue(nIndex, out.data(), static_cast<unsigned short>(out.size() - 1), bSecret,
                         ixpkg::kCurrentLine);
    return p ? std::string(p) : std::string("<absent>");
}

struct PackageFixture {
    CIXDict dict;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(1 << 17);
    Package pkg{&dict, static_cast<CKzCache*>(nullptr), 0};
    PackageFixture() {
        ixpkg::FillExampleDict(dict);
        ixtest::BoxRecorder::Boxes().clear();
    }
};

// Each creator that takes its descriptors from the dictionary or the field tag fails whole:
// 0, an uncreated package without fields, at most the "pFieldInfo" report; the same
// creation then succeeds.
TEST(IXPkgFaults, CreatorsThatBuildDescriptors) {
    ixtest::BoxRecorder boxes;
    struct Creator {
        const char* pszName;
        std::function<int(PackageFixture&)> create;
        bool bReports;  // descriptors come from the dictionary
    };
    const std::vector<Creator> creators = {
        {"node write",
         [](PackageFixture& f) {
             return f.pkg.CreateStructToNodeWrite(4200, f.buffer.data(), f.buffer.size());
         },
         true},
        {"host write v1",
         [](PackageFixture& f) {
             return f.pkg.CreateStructToHostWrite(4201, f.buffer.data(), f.buffer.size(), 1, 0);
         },
         true},
        {"host write v2",
         [](PackageFixture& f) {
             return f.pkg.CreateStructToHostWrite(4201, f.buffer.data(), f.buffer.size(), 2, 0);
         },
         true},
        {"host read v1",
         [](PackageFixture& f) {
             Received text(kV1Request);
             f.buffer.assign(text.bytes.begin(), text.bytes.end());
             return f.pkg.CreateStructToHostRead(4200, f.buffer.data(), text.used());
         },
         true},
        {"node read v1",
         [](PackageFixture& f) {
             Received text(kV1Answer);
             f.buffer.assign(text.bytes.begin(), text.bytes.end());
             return f.pkg.CreateStructToNodeRead(4201, f.buffer.data(), text.used());
         },
         true},
        {"node read v2 field tag",
         [](PackageFixture& f) {
             Received text(kV2Answer);
             f.buffer.assign(text.bytes.begin(), text.bytes.end());
             return f.pkg.CreateStructToNodeRead(4201, f.buffer.data(), text.used());
         },
         false},
    };
    for (const Creator& c : creators) {
        SCOPED_TRACE(c.pszName);
        std::set<std::string> reported;
        std::vector<unsigned char> original;
        EXPECT_GE(ForEachInjectedFailure<PackageFixture>(
                      [&](PackageFixture& f) { return c.create(f); },
                      [&](PackageFixture& f, int r, const Injection&) {
                          EXPECT_EQ(0, r);
                          EXPECT_EQ(0, f.pkg.Created());
                          EXPECT_EQ(0, f.pkg.GetFieldNum());
                          for (const std::string& e : boxes.VerifiedExpressions()) {
                              EXPECT_EQ("pFieldInfo", e);
                              reported.insert(e);
                          }
                          ixtest::BoxRecorder::Boxes().clear();
                          EXPECT_EQ(1, c.create(f));
                          EXPECT_EQ(2, f.pkg.GetFieldNum());
                      },
                      [&](PackageFixture& f, int r) {
                          EXPECT_EQ(1, r);
                          EXPECT_STREQ("Name", f.pkg.GetFieldInfoAt(1)->m_szDesc);
                          EXPECT_TRUE(boxes.VerifiedExpressions().empty());
                      }),
                  1);
        EXPECT_EQ(c.bReports, reported.count("pFieldInfo") == 1);
    }
}

// A writer that declares descriptors: a declaration whose descriptor slot cannot be had
// changes nothing.
TEST(IXPkgFaults, DeclaredDescriptors) {
    struct Declaring : PackageFixture {
        Declaring() {
            EXPECT_EQ(1, pkg.CreateStructToHostWrite(4201, buffer.data(), buffer.size(),
                                                     2 | IX_OPT_FIELDINFO | IX_OPT_NOSTRUCT, 0));
        }
    };
    EXPECT_EQ(1, ForEachInjectedFailure<Declaring>(
                     [](Declaring& f) {
                         tagFIELDINFO info = FieldRecord(101).Desc("Code").Width(8);
                         return f.pkg.AddField(&info, nullptr, 0);
                     },
                     [](Declaring& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         EXPECT_EQ(0, f.pkg.GetFieldNum());
                         EXPECT_EQ(0, f.pkg.FieldInfoCount());
                         tagFIELDINFO info = FieldRecord(101).Desc("Code").Width(8);
                         EXPECT_EQ(1, f.pkg.AddField(&info, nullptr, 0));
                     },
                     [](Declaring& f, int r) {
                         EXPECT_EQ(1, r);
                         EXPECT_EQ(1, f.pkg.GetFieldNum());
                     }));
}

// A package of 4201 [101, 102] (a host answer, with one value added) or 4200 [101, 102]
// (a node request, which alone takes sets) being written; texts written with code-page
// conversion go from the user's GBK to the data code page Big5.
template <bool bAnswer>
struct WriterOf : PackageFixture {
    std::string before;
    WriterOf() {
        dict.SetCodePage(950, 936);
        if (bAnswer) {
            EXPECT_EQ(1, pkg.CreateStructToHostWrite(4201, buffer.data(), buffer.size(), 2, 0));
            EXPECT_EQ(1, pkg.InitBuffer());
            EXPECT_EQ(1, pkg.AddItemValue("first", 0));
        } else {
            EXPECT_EQ(1, pkg.CreateStructToNodeWrite(4200, buffer.data(), buffer.size()));
            EXPECT_EQ(1, pkg.InitBuffer());
            EXPECT_EQ(1, pkg.SetItemValue(101, "first", 0));
        }
        before = pkg.Text();
    }
    // Finishes the answer and binds a node reader to it.
    void FinishAndRead(Package& reader) {
        EXPECT_EQ(1, pkg.AddEOL());
        EXPECT_EQ(1, pkg.FinishAnswer("0||1|||"));
        EXPECT_EQ(1, reader.CreateStructToNodeRead(4201, buffer.data(), pkg.GetUsedBufferLen()));
    }
    // Value 1 of the first record as the node reads the finished answer.
    std::string ReadBack(int bSecret) {
        Package reader(&dict, static_cast<CKzCache*>(nullptr), 0);
        FinishAndRead(reader);
        return ReadText(reader, 1, bSecret);
    }
};
using Writer = WriterOf<true>;

// Adds write straight into the package and sets through a working area; either way a value
// whose working area cannot be had is fatal error 5 and leaves the text as it was.
TEST(IXPkgFaults, LargeSecretAndCodePageValues) {
    struct Case {
        std::string text;
        int bSecret;
    };
    for (const Case& c : {Case{std::string(6000, 's'), 1}, Case{LargeText(), 0}}) {
        SCOPED_TRACE(c.bSecret);
        EXPECT_GE(ForEachInjectedFailure<Writer>(
                      [&](Writer& f) { return f.pkg.AddItemValue(c.text.c_str(), c.bSecret); },
                      [&](Writer& f, int r, const Injection&) {
                          EXPECT_EQ(0, r);
                          EXPECT_EQ(kWorkingAreaFatal, f.pkg.GetFatalError());
                          EXPECT_EQ(f.before, f.pkg.Text());
                      },
                      [&](Writer& f, int r) {
                          EXPECT_EQ(1, r);
                          EXPECT_EQ(c.text, f.ReadBack(c.bSecret));
                      }),
                  2);
        using SetWriter = WriterOf<false>;
        EXPECT_GE(
            ForEachInjectedFailure<SetWriter>(
                [&](SetWriter& f) { return f.pkg.SetItemValue(102, c.text.c_str(), c.bSecret); },
                [&](SetWriter& f, int r, const Injection&) {
                    EXPECT_EQ(0, r);
                    EXPECT_EQ(kWorkingAreaFatal, f.pkg.GetFatalError());
                    EXPECT_EQ(f.before, f.pkg.Text());
                },
                [&](SetWriter& f, int r) {
                    EXPECT_EQ(1, r);
                    EXPECT_EQ(0u, f.pkg.GetFatalError());
                    EXPECT_GT(f.pkg.Text().size(), c.text.size());
                }),
            3);
    }
}

TEST(IXPkgFaults, LargeValueReads) {
    struct Written : Writer {
        std::string secret = std::string(6000, 's');
        Package reader{&dict, static_cast<CKzCache*>(nullptr), 0};
        Written() {
            EXPECT_EQ(1, pkg.AddItemValue(secret.c_str(), 1));
            FinishAndRead(reader);
            before = reader.Text();
        }
    };
    EXPECT_GE(ForEachInjectedFailure<Written>(
                  [](Written& f) { return ReadText(f.reader, 1, 1); },
                  [](Written& f, const std::string& r, const Injection&) {
                      EXPECT_EQ("<absent>", r);
                      EXPECT_EQ(f.before, f.reader.Text());
                      EXPECT_EQ(f.secret, ReadText(f.reader, 1, 1));
                  },
                  [](Written& f, const std::string& r) { EXPECT_EQ(f.secret, r); }),
              1);
}

// A package carried nested in field 1242 of a tagged request (outer fields declared while
// written), as the host reads it.
struct Nested : PackageFixture {
    std::vector<unsigned char> innerBuffer = std::vector<unsigned char>(4096);
    Package inner{&dict, static_cast<CKzCache*>(nullptr), 0};
    Package outer;
    Package received{&dict, static_cast<CKzCache*>(nullptr), 0};
    Received text{""};
    std::string sent;
    Nested() {
        EXPECT_EQ(
            1, inner.CreateStructToHostWrite(4201, innerBuffer.data(), innerBuffer.size(), 2, 0));
        EXPECT_EQ(1, inner.InitBuffer());
        EXPECT_EQ(1, inner.AddItemValue("x|y", 0));
        EXPECT_EQ(1, inner.AddItemValue("z", 0));
        EXPECT_EQ(1, inner.AddEOL());
        EXPECT_EQ(1, inner.FinishAnswer("0||1|||"));
        EXPECT_EQ(1, outer.CreateStructToNodeWrite(4200, buffer.data(), buffer.size()));
        EXPECT_EQ(1, outer.InitBuffer());
        EXPECT_EQ(1, outer.SetItemValue(7, "before", 0));
        EXPECT_EQ(1, outer.SetItemIXCommonValue(1242, &inner));
        EXPECT_EQ(1, outer.AddEOL());
        EXPECT_EQ(1, outer.FinishRequest());
        text = Received(outer.Text());
        EXPECT_EQ(1, pkg.CreateStructToHostRead(4200, text.data(), text.used()));
        sent = pkg.Text();
    }
    ~Nested() { CIXCommon::FreeIXCommonValue(&received); }
};

TEST(IXPkgFaults, GetItemIXCommonValue) {
    EXPECT_GE(
        ForEachInjectedFailure<Nested>(
            [](Nested& f) { return f.pkg.GetItemIXCommonValueFromID(1242, 0, 0, &f.received); },
            [](Nested& f, int r, const Injection&) {
                EXPECT_EQ(0, r);
                EXPECT_EQ(nullptr, f.received.GetBuffer());
                EXPECT_EQ(f.sent, f.pkg.Text());
                EXPECT_EQ(1, f.pkg.GetItemIXCommonValueFromID(1242, 0, 0, &f.received));
            },
            [](Nested& f, int r) {
                EXPECT_EQ(1, r);
                EXPECT_EQ(f.inner.Text(), f.received.Text());
            }),
        1);
}

// A received answer with its descriptors, read as a matrix or copied.
struct Reader : PackageFixture {
    Received text{kV2Answer};
    Reader() {
        buffer.assign(text.bytes.begin(), text.bytes.end());
        EXPECT_EQ(1, pkg.CreateStructToNodeRead(4201, buffer.data(), text.used()));
    }
};

TEST(IXPkgFaults, MatrixView) {
    EXPECT_EQ(1, ForEachInjectedFailure<Reader>([](Reader& f) { return f.pkg.ConvertMatrix(); },
                                                [](Reader& f, int r, const Injection&) {
                                                    // No matrix, and the text can still be read
                                                    // line by line.
                                                    EXPECT_EQ(0, r);
                                                    EXPECT_EQ(nullptr, f.pkg[0]);
                                                    EXPECT_EQ(0ul, f.pkg.GetMatrixRowNum());
                                                    EXPECT_EQ("x", ReadText(f.pkg, 0, 0));
                                                    EXPECT_EQ(1, f.pkg.ConvertMatrix());
                                                    EXPECT_STREQ("w", f.pkg[1][1]);
                                                },
                                                [](Reader& f, int r) {
                                                    EXPECT_EQ(1, r);
                                                    EXPECT_STREQ("z", f.pkg[1][0]);
                                                }));
}

TEST(IXPkgFaults, Copies) {
    struct Copy : Reader {
        Package* pCopy = nullptr;
        Copy() { EXPECT_EQ(1, pkg.ConvertMatrix()); }
        ~Copy() { delete pCopy; }
    };
    EXPECT_EQ(2, ForEachInjectedFailure<Copy>(
                     [](Copy& f) {
                         f.pCopy = new Package(f.pkg);
                         return 0;
                     },
                     [](Copy& f, int, const Injection&) {
                         // Left uncreated with the working-area error.
                         EXPECT_EQ(0, f.pCopy->Created());
                         EXPECT_EQ(kWorkingAreaFatal, f.pCopy->GetFatalError());
                         EXPECT_EQ(2, f.pkg.GetFieldNum());
                     },
                     [](Copy& f, int) {
                         EXPECT_STREQ("Name", f.pCopy->GetFieldInfoAt(1)->m_szDesc);
                         EXPECT_STREQ("z", (*f.pCopy)[1][0]);
                     }));
}

TEST(IXPkgFaults, MergeAllocatesNothing) {
    EXPECT_EQ(0,
              ForEachInjectedFailure<Reader>(
                  [](Reader& f) {
                      std::vector<unsigned char> target(f.pkg.CalcLengthToMerge(1));
                      unsigned long dwUsed = 1;
                      return f.pkg.MergeTo(target.data(), target.size(), dwUsed);
                  },
                  [](Reader&, int, const Injection&) {}, [](Reader&, int r) { EXPECT_EQ(1, r); }));
}

// The return summary: pieces that cannot get their working areas end in the error answer
// (fatal error 7), which is the written answer (1).
TEST(IXPkgFaults, ReturnSummary) {
    struct Records : Writer {
        Records() {
            EXPECT_EQ(1, pkg.AddItemValue("second", 0));
            EXPECT_EQ(1, pkg.AddEOL());
        }
    };
    const std::string cookies(3000, 'c');
    EXPECT_GE(ForEachInjectedFailure<Records>(
                  [&](Records& f) {
                      return f.pkg.SetReturn3(0, "ok", 1, cookies.c_str(),
                                              static_cast<long>(cookies.size()), nullptr);
                  },
                  [](Records& f, int r, const Injection&) {
                      EXPECT_EQ(1, r);
                      EXPECT_EQ(kSummaryFatal, f.pkg.GetFatalError());
                      EXPECT_NE(std::string::npos, f.pkg.Text().find("\r\n-2|"));
                  },
                  [&](Records& f, int r) {
                      EXPECT_EQ(1, r);
                      EXPECT_NE(std::string::npos, f.pkg.Text().find("\r\n0|ok|1|ccc"));
                  }),
              2);
}

// Saving the cache fields of an answer into a cache object: a store that fails fails the
// save and leaves the cache without the item.
TEST(IXPkgFaults, CacheStores) {
    struct Answer : PackageFixture {
        CKzCache cache;
        Received text{"0||1|1=a||\r\nc1|n1|acct1|\r\n"};
        Answer() {
            buffer.assign(text.bytes.begin(), text.bytes.end());
            EXPECT_EQ(1, pkg.CreateStructToNodeRead(4203, buffer.data(), text.used()));
            pkg.SetCache(&cache);
        }
    };
    EXPECT_EQ(2, ForEachInjectedFailure<Answer>(
                     [](Answer& f) { return f.pkg.SaveCacheFields(); },
                     [](Answer& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         EXPECT_EQ(nullptr, f.cache.GetFirstCachePosition());
                         EXPECT_EQ(1, f.pkg.SaveCacheFields());
                     },
                     [](Answer& f, int r) {
                         EXPECT_EQ(1, r);
                         unsigned char out[16];
                         unsigned short wLen = 0;
                         EXPECT_EQ(1, f.cache.GetCacheItemAsBinary(103, 16, out, &wLen));
                         EXPECT_EQ("acct1", std::string(out, out + wLen));
                     }));
}

}  // namespace
