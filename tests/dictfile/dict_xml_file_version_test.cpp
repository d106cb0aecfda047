// Every version text from 0.00 to 3.99, read by the legacy and the IX import, against minor
// numbers computed here in double precision: x87 arithmetic (a 32-bit x86 build) must not
// change a single one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KzDict.h"
#include "ROVodiVur.h"
#include "TestFiles.h"

namespace {

struct VersionText {
    std::string text;
    unsigned short version;
};

// "M.mm" and major * 256 + minor, with minor the double product (v - M) * 100 truncated. The
// product passes through a volatile double, which rounds an x87 register to double as SSE2
// arithmetic does.
VersionText Reference(int hundredths) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    const double v = std::strtod(text, nullptr);
    const int major = static_cast<int>(v);
    volatile double product = (v - major) * 100.0;
    const int minor = static_cast<int>(product);
    return {text, static_cast<unsigned short>(major * 256 + minor)};
}

std::string VersionFile(const std::string& text) {
    return "<root><version>" + text + "</version></root>";
}

TEST(VersionGrid, BothImportsTruncateTheDoubleProduct) {
    CKzDict2 legacy;
    CIXDict ix;
    int belowDecimals = 0;
    for (int hundredths = 0; hundredths < 400; ++hundredths) {
        const VersionText expected = Reference(hundredths);
        const std::string path = rovodivur_test::WriteCaseFile("version.xml", VersionFile(expected.text));
        ASSERT_EQ(1, legacy.ImportFromXML(path.c_str())) << expected.text;
        ASSERT_EQ(1, ix.ImportFromXML(path.c_str())) << expected.text;
        EXPECT_EQ(expected.version, legacy.GetVersion()) << "legacy import of " << expected.text;
        EXPECT_EQ(expected.version, ix.GetVersion()) << "IX import of " << expected.text;
        if (expected.version % 256 != hundredths % 100) ++belowDecimals;
    }
    // The reference itself is no copy of the decimals: 1.2 gives minor 19 in double.
    EXPECT_GT(belowDecimals, 0);
    EXPECT_EQ(0x0113, Reference(120).version);
}

}  // namespace
