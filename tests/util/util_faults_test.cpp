// Allocation failures in the utilities and codecs: the XML reader's text copy and record pool,
// the FEM loader's search path and record, and the code-page converters' work buffer.
#include <gtest/gtest.h>

#include <string>

#include "FEM.h"
#include "FaultLoop.h"
#include "codecs/CodePage.h"
#include "platform/Module.h"
#include "util/XMLDocument.h"

using alloc_test::ForEachInjectedFailure;
using alloc_test::Injection;
using rovodivur::CXMLDocument;

namespace {

// Enough elements and attributes to need several blocks of the record pool.
std::string ManyElements() {
    std::string text = "<root>";
    for (int i = 0; i < 3000; ++i)
        text += "<item id=\"" + std::to_string(i) + "\" v=\"x\">t</item>";
    return text + "</root>";
}

struct Document {
    CXMLDocument doc;
};

TEST(UtilFaults, XmlLoadFailsWithAnEmptyDocument) {
    const std::string text = ManyElements();
    EXPECT_GE(ForEachInjectedFailure<Document>(
                  [&](Document& f) {
                      return f.doc.LoadBuffer(text.data(), static_cast<long>(text.size()));
                  },
                  [&](Document& f, int r, const Injection&) {
                      EXPECT_EQ(0, r);
                      EXPECT_EQ(nullptr, f.doc.FindNode("root"));
                      EXPECT_EQ(1, f.doc.LoadBuffer(text.data(), static_cast<long>(text.size())));
                  },
                  [](Document& f, int r) {
                      EXPECT_EQ(1, r);
                      EXPECT_NE(nullptr, f.doc.FindNode("root/item"));
                  }),
              3);
    const std::string path = std::string(ROVODIVUR_TEST_BINARY_DIR) + "/many_elements.xml";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    EXPECT_GE(ForEachInjectedFailure<Document>(
                  [&](Document& f) { return f.doc.LoadFile(path.c_str()); },
                  [&](Document& f, int r, const Injection&) {
                      EXPECT_EQ(0, r);
                      EXPECT_EQ(nullptr, f.doc.FindNode("root"));
                  },
                  [](Document& f, int r) {
                      EXPECT_EQ(1, r);
                      EXPECT_STREQ("0", f.doc.GetAttribute(f.doc.FindNode("root/item"), "id"));
                  }),
              3);
}

// The loader reads PATH into a copy (one allocation), appends the module's directory (another)
// and makes its record (a third); a failure of any loads nothing or unloads the module, and
// PATH is as before.
TEST(UtilFaults, FemLoad) {
    namespace platform = rovodivur::platform;
    struct Path {
        std::string saved;
        Path() : saved(Read(platform::kSearchPathVariable)) {
            platform::WriteEnvironmentVariable(platform::kSearchPathVariable, "/usr/bin");
            platform::WriteEnvironmentVariable(FEM_STATE_FULL, nullptr);
        }
        ~Path() { platform::WriteEnvironmentVariable(platform::kSearchPathVariable, saved.c_str()); }
        static std::string Read(const char* name) {
            std::string value(platform::ReadEnvironmentVariable(name, nullptr, 0), '\0');
            value.resize(platform::ReadEnvironmentVariable(name, &value[0], value.size()));
            return value;
        }
        tagFEMFUNCS* pFuncs = nullptr;
    };
    EXPECT_EQ(3, ForEachInjectedFailure<Path>(
                     [](Path& f) {
                         f.pFuncs = LoadFEM(FEM_MODULE_FULL);
                         return f.pFuncs != nullptr;
                     },
                     [](Path&, bool r, const Injection& i) {
                         EXPECT_FALSE(r);
                         const std::string state = Path::Read(FEM_STATE_FULL);
                         if (i.nAllowed < 2) {
                             EXPECT_EQ("/usr/bin", Path::Read(platform::kSearchPathVariable));
                             EXPECT_EQ("", state);
                         } else {
                             EXPECT_EQ("unloaded", state);
                         }
                     },
                     [](Path& f, bool r) {
                         EXPECT_TRUE(r);
                         FreeFEM(f.pFuncs);
                     }));
}

// In place, a text that grows past 4096 bytes needs a work buffer; without it the public
// converters give their documented empty result.
TEST(UtilFaults, CodePageWorkBuffer) {
    struct Text {
        std::string s = std::string(10, '\x80') + std::string(6000, 'a');
        std::string buffer = s + std::string(64, '\0');
    };
    EXPECT_EQ(1, ForEachInjectedFailure<Text>(
                     [](Text& f) {
                         return rovodivur::ConvertGBToBig5(
                             &f.buffer[0], static_cast<int>(f.s.size()), &f.buffer[0],
                             static_cast<int>(f.buffer.size()));
                     },
                     [](Text& f, int r, const Injection&) {
                         EXPECT_EQ(0, r);
                         EXPECT_EQ('\0', f.buffer[0]);
                     },
                     [](Text& f, int r) { EXPECT_EQ(static_cast<int>(f.s.size()) + 10, r); }));
}

}  // namespace
