// Images, message trailers, cache lists, byte streams and polymer buffers come out byte for
// byte the same on every platform, whatever the width of long there, and the files the Linux
// build wrote (data/) read back on every build. A difference in any of them would be a file
// or message that one build writes and the other misreads.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ROVodiVur.h"
#include "wire/CacheItemList.h"
#include "CaseTrace.h"
#include "MessageBuilder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Paths start at the ROVODIVUR_SOURCE_DIR macro, a string literal that the build has to define, so
// the tests find their inputs whatever the working directory is.
std::string SourcePath(const std::string& relative) {
    return std::string(ROVODIVUR_SOURCE_DIR) + "/" + relative;
}

std::string DataPath(const std::string& name) {
    return SourcePath("tests/byte_formats/data/" + name);
}

// Binary mode keeps line-end translation from altering the bytes. A file that cannot be opened
// comes back as an empty vector rather than an error, so a caller that needs the file must check
// for that.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return Bytes(text.begin(), text.end());
}

// Replaces the whole file. A failed write is not reported here; the caller notices it only by
// reading the file back and comparing.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

constexpr unsigned long kBufferSize = 64 * 1024;

// --- legacy dictionary image: the sample trading dictionary with its display mapper

void LoadLegacy(CKzDict2& d) {
    // A fatal assertion needs a function returning void, which is why the dictionary is filled
    // through a reference. It leaves only this function, not the calling one.
    ASSERT_EQ(1, d.ImportFromXML(SourcePath("examples/trading_session.xml").c_str()));
    ASSERT_EQ(1, d.LoadFieldsMapper(SourcePath("examples/trading_mapper.xml").c_str(), 1));
}

// The export goes into an oversized buffer that is then cut to the used length; without the cut,
// the zero filler would count in every comparison and end up in the stored file.
Bytes LegacyImage(const CKzDict2& d) {
    Bytes image(kBufferSize);
    unsigned long used = 0;
    EXPECT_EQ(1, d.ExportCommonAndGetUsed(image.data(), image.size(), used));
    image.resize(used);
    return image;
}

Bytes WriteLegacyImage() {
    CKzDict2 d;
    LoadLegacy(d);
    return LegacyImage(d);
}

// Checks the import by exporting again: anything lost or changed on the way in shows up as a
// difference from the stored image. The lookup of field 1003 also proves that the dictionary can
// be searched after the import.
void ReadLegacyImage(Bytes image) {
    CKzDict2 d;
    ASSERT_EQ(1, d.ImportCommon(image.data(), image.size()));
    const tagFIELDINFO* f = d.GetFieldInfo(1003);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(1003, f->m_wFieldID);
    EXPECT_EQ(image, LegacyImage(d));
}

// --- IX dictionary image, in the format word's version 4

Bytes IxImage(const CIXDict& d) {
    Bytes image(kBufferSize);
    unsigned long used = 0;
    EXPECT_EQ(1, d.ExportToBuf(image.data(), image.size(), 4, 0, used));
    image.resize(used);
    return image;
}

Bytes WriteIxImage() {
    CIXDict d;
    EXPECT_EQ(1, d.ImportFromXML(SourcePath("examples/trading_session.xml").c_str()));
    return IxImage(d);
}

void ReadIxImage(Bytes image) {
    CIXDict d;
    // The import works on a copy, so the comparison at the end is against the bytes as they were
    // stored, whatever happens to the buffer handed over.
    Bytes copy = image;
    ASSERT_EQ(1, d.ImportFromBuf(copy.data(), copy.size(), 0, 0));
    EXPECT_NE(nullptr, d.GetFieldInfoWithMap(0, 1003, 0));
    EXPECT_EQ(image, IxImage(d));
}

// --- legacy answer: return line with cookies and next page, values, attachment trailer

Bytes WriteLegacyAnswer() {
    // Declared before the message that receives its address, so it is destroyed after it.
    CKzDict2 dict;
    LoadLegacy(dict);
    Bytes buf(kBufferSize);
    CZuVezaon msg(&dict);
    EXPECT_EQ(0, msg.CreateStruct(109, buf.data(), buf.size()));
    msg.InitBuffer();
    EXPECT_EQ(1, AddMessageLines(msg, MessageRows{{{"A0001", "09:31:05", "600000",
                                                    "\xC6\xD6\xB7\xA2", "B", "7.85", "1000",
                                                    "1000", "\xD2\xD1\xB3\xC9", ""}}}));
    unsigned char receipt[] = {'R', 'C', 'P', 'T', 0x01, 0x00, 0xFF};
    const char cookies[] = "1004=0101";
    // The 32-bit minimum is written as a subtraction because 2147483648 does not fit a 32-bit
    // long. The cookies go in without their NUL (10 - 1 = 9 bytes), and the receipt needs its
    // explicit size of 7 because it contains a zero byte.
    EXPECT_EQ(1, msg.SetReturn4(-2147483647L - 1, "\xB2\xE9\xD1\xAF", 2147483647L, cookies,
                                sizeof(cookies) - 1, "A0001", receipt, sizeof(receipt)));
    // The used length is final only after the return line and attachment have been added, so the
    // cut comes last.
    buf.resize(msg.GetUsedBufferLen());
    return buf;
}

void ReadLegacyAnswer(Bytes wire) {
    CKzDict2 dict;
    LoadLegacy(dict);
    CZuVezaon msg(&dict);
    ASSERT_EQ(0, msg.CreateStructToRead(109, wire.data(), wire.size()));
    // The 32-bit extremes of the return line read back exactly on every platform.
    EXPECT_EQ(-2147483647L - 1, msg.GetReturnNo());
    EXPECT_EQ(2147483647L, msg.GetTotalReturn());
    char text[64];
    ASSERT_NE(nullptr, msg.GetCookies(text, sizeof(text)));
    EXPECT_STREQ("1004=0101", text);
}

// --- IX answer: version 2 package with summary, one line and attachment

// The line a read addresses when no offset is given.
constexpr unsigned long kCurrentLine = ULONG_MAX;
// Shared by the writer and the reader, so both sides agree on the expected attachment. The zero
// byte inside it would expose any handling that stops at a NUL.
constexpr unsigned char kIxReceipt[] = {'R', 'C', 'P', 'T', 0x00, 0xFF};

Bytes WriteIxAnswer() {
    CIXDict dict;
    EXPECT_EQ(1, dict.ImportFromXML(SourcePath("examples/trading_session.xml").c_str()));
    Bytes buf(kBufferSize);
    CIXCommon reply(&dict, static_cast<CKzCache*>(nullptr), 0);
    EXPECT_EQ(1, reply.CreateStructToHostWrite(103, buf.data(), buf.size(), 0x02 | IX_PKG_REQ, 1));
    // CODE, NAME (GBK), LASTPRICE, BIDPRICE, ASKPRICE, VOLUME (the 32-bit minimum).
    for (const char* v : {"600000", "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", "7.85", "7.84", "7.86"})
        EXPECT_EQ(1, reply.AddItemValue(v, 0));
    // The sixth value of the line: the five texts above take indexes 0 to 4, so the reader asks
    // for this one at index 5 and for the name at index 1.
    EXPECT_EQ(1, reply.AddItemLongValue(-2147483647L - 1));
    EXPECT_EQ(1, reply.AddEOL());
    unsigned char receipt[sizeof kIxReceipt];
    std::memcpy(receipt, kIxReceipt, sizeof receipt);
    const char cookies[] = "1004=0101";
    EXPECT_EQ(1, reply.SetAttachAndReturn(0, "ok", 1, cookies, sizeof(cookies) - 1, "A0001",
                                          receipt, sizeof receipt));
    buf.resize(reply.GetUsedBufferLen());
    return buf;
}

void ReadIxAnswer(Bytes wire) {
    CIXDict dict;
    ASSERT_EQ(1, dict.ImportFromXML(SourcePath("examples/trading_session.xml").c_str()));
    CIXCommon pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
    ASSERT_EQ(1, pkg.CreateStructToNodeRead(103, wire.data(), wire.size()));
    EXPECT_EQ(0, pkg.GetReturnNo());
    EXPECT_EQ(1, pkg.GetTotalReturn());
    char text[64];
    ASSERT_NE(nullptr, pkg.GetCookies(text, sizeof(text)));
    EXPECT_STREQ("1004=0101", text);
    ASSERT_EQ(1, pkg.MoveToLine(1));
    ASSERT_NE(nullptr, pkg.GetItemValue(1, text, sizeof(text), 0, kCurrentLine));
    EXPECT_STREQ("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0", text);
    EXPECT_EQ(-2147483647L - 1, pkg.GetItemLongValue(5, kCurrentLine));
    // The length is a fatal check because the memcmp after it reads that many bytes from the
    // attachment.
    ASSERT_EQ(sizeof kIxReceipt, pkg.GetAttachLen());
    EXPECT_EQ(0, std::memcmp(kIxReceipt, pkg.GetAttachPtr(), sizeof kIxReceipt));
}

// --- cache item list: (u16 field ID, u16 length, bytes) repeated

Bytes WriteCacheList() {
    Bytes list(64);
    unsigned long used = 0;
    const unsigned char token[] = {'8', 'A', '3', 'F', 0x00, 0xFF};
    // The used count is both input and output: each append continues where the last one ended.
    // With four header bytes per item the list grows to 10, 14 and finally 20 bytes.
    EXPECT_TRUE(rovodivur::AppendCacheListItem(list.data(), list.size(), used, 1003, token, 6));
    // An item without data still takes its four header bytes, and the largest 16-bit ID shows
    // whether the field is kept unsigned.
    EXPECT_TRUE(rovodivur::AppendCacheListItem(list.data(), list.size(), used, 0xFFFF, token, 0));
    EXPECT_TRUE(rovodivur::AppendCacheListItem(list.data(), list.size(), used, 0x0102, token, 2));
    list.resize(used);
    return list;
}

void ReadCacheList(Bytes list) {
    const unsigned char* pData = nullptr;
    unsigned short nLen = 0;
    EXPECT_EQ(rovodivur::CacheListLookup::kFound,
              rovodivur::FindCacheListItem(list.data(), list.size(), 1003, pData, nLen));
    EXPECT_EQ(6, nLen);
    // This item starts at offset 14, so finding it means stepping over both the six-byte item and
    // the empty one. Its ID has two different bytes, so a swapped byte order would miss it.
    EXPECT_EQ(rovodivur::CacheListLookup::kFound,
              rovodivur::FindCacheListItem(list.data(), list.size(), 0x0102, pData, nLen));
    EXPECT_EQ(2, nLen);
}

// --- byte stream: every typed value at its 32-bit extremes, a section, a length-prefixed buffer

Bytes WriteByteStream() {
    Bytes buf(512);
    CByteStream s(buf.data(), buf.size(), 0);
    EXPECT_EQ(1, s.WriteLong(-2147483647L - 1));
    EXPECT_EQ(1, s.WriteLong(2147483647L));
    EXPECT_EQ(1, s.WriteULong(0xFFFFFFFFul));
    // With the top bit set, a reader that sign-extends into a 64-bit unsigned long would return a
    // different number.
    EXPECT_EQ(1, s.WriteDWord(0x80000001ul));
    EXPECT_EQ(1, s.WriteInt(-1));
    EXPECT_EQ(1, s.WriteShort(-32768));
    EXPECT_EQ(1, s.WriteBool(1));
    // The value is -3/8, which binary floating point holds exactly, so the reader can compare with
    // plain equality.
    EXPECT_EQ(1, s.WriteFloat(-0.375f));
    EXPECT_EQ(1, s.WriteDouble(1e300));
    const unsigned long section = s.BeginSection();
    unsigned char block[] = {0, 1, 2, 0xFE, 0xFF};
    EXPECT_EQ(1, s.WriteBuffer(block, sizeof(block)));  // the used length follows the text after it
    EXPECT_EQ(1, s.WriteString("\xCA\xFD\xBE\xDD"));
    EXPECT_EQ(1, s.EndSection(section));
    buf.resize(s.GetUsed());
    return buf;
}

// The reads must follow the order of the writes. The section after the double is not read back
// here; only the comparison with the stored file covers it.
void ReadByteStream(Bytes buf) {
    CByteStream s(buf.data(), buf.size(), buf.size());
    long l1 = 0, l2 = 0;
    unsigned long ul = 0, dw = 0;
    int i = 0, b = 0;
    short sh = 0;
    float f = 0;
    double d = 0;
    EXPECT_EQ(1, s.ReadLong(l1));
    EXPECT_EQ(1, s.ReadLong(l2));
    EXPECT_EQ(1, s.ReadULong(ul));
    EXPECT_EQ(1, s.ReadDWord(dw));
    EXPECT_EQ(1, s.ReadInt(i));
    EXPECT_EQ(1, s.ReadShort(sh));
    EXPECT_EQ(1, s.ReadBool(b));
    EXPECT_EQ(1, s.ReadFloat(f));
    EXPECT_EQ(1, s.ReadDouble(d));
    EXPECT_EQ(-2147483647L - 1, l1);
    EXPECT_EQ(2147483647L, l2);
    EXPECT_EQ(0xFFFFFFFFul, ul);
    EXPECT_EQ(0x80000001ul, dw);
    EXPECT_EQ(-1, i);
    EXPECT_EQ(-32768, sh);
    EXPECT_EQ(1, b);
    EXPECT_EQ(-0.375f, f);
    EXPECT_EQ(1e300, d);
}

// --- polymer container: keyed blocks and texts in one buffer

Bytes WritePolymer() {
    Bytes buf(512);
    CPolymer p;
    EXPECT_EQ(1, p.Create(buf.data(), buf.size(), 0));
    unsigned char block[] = {0xFF, 0x00, 0x7F, 0x80};
    EXPECT_EQ(1, p.SetData(1, block, sizeof(block), nullptr));
    EXPECT_EQ(1, p.SetString(200, 16, "\xB9\xC9\xC6\xB1", -1));
    EXPECT_EQ(1, p.SetData(255, block, 1, nullptr));
    buf.resize(p.GetUsedLength());
    return buf;
}

void ReadPolymer(Bytes buf) {
    // Saved before the buffer grows back to the writer's 512 bytes, because afterwards size() no
    // longer tells how much is in use. The pointer is taken after the resize, which may move the
    // storage.
    const unsigned long used = buf.size();
    buf.resize(512);
    CPolymer p;
    ASSERT_EQ(1, p.Create(buf.data(), buf.size(), used));
    unsigned char out[16];
    EXPECT_EQ(4u, p.GetData(1, out, sizeof(out)));
    EXPECT_EQ(0xFF, out[0]);
    // The text written under this key has four bytes, yet its stored length is 5, one more than
    // the text itself.
    EXPECT_EQ(5u, p.GetDataLength(200));
    EXPECT_EQ(1u, p.GetDataLength(255));
}

struct Format {
    const char* file;
    std::function<Bytes()> write;
    std::function<void(Bytes)> read;
};

// Both tests walk this table, so a new format needs just one row, plus a run in update mode to
// create its file.
const Format kFormats[] = {
    {"legacy_image.bin", WriteLegacyImage, ReadLegacyImage},
    {"ix_image_v4.bin", WriteIxImage, ReadIxImage},
    {"legacy_answer.bin", WriteLegacyAnswer, ReadLegacyAnswer},
    {"ix_answer.bin", WriteIxAnswer, ReadIxAnswer},
    {"cache_list.bin", WriteCacheList, ReadCacheList},
    {"byte_stream.bin", WriteByteStream, ReadByteStream},
    {"polymer.bin", WritePolymer, ReadPolymer},
};

// Only the exact value 1 turns updating on. The null check comes first because a std::string must
// not be built from a null pointer.
bool Updating() {
    const char* update = std::getenv("ROVODIVUR_UPDATE_EXPECTED");
    return update && std::string(update) == "1";
}

// In update mode each file is rewritten before it is compared, so such a run proves only that the
// file was saved; a later run without the variable does the real check.
TEST(ByteFormats, EveryBuildWritesTheBytesOfTheStoredFiles) {
    for (const Format& f : kFormats) {
        const Bytes written = f.write();
        if (Updating()) WriteFile(DataPath(f.file), written);
        const Bytes stored = ReadFile(DataPath(f.file));
        // A missing file ends the whole test here, while a mere difference below lets the
        // remaining formats be checked too.
        ASSERT_FALSE(stored.empty()) << f.file;
        EXPECT_TRUE(written == stored) << f.file << ": " << written.size() << " bytes written, "
                                       << stored.size() << " stored";
    }
}

TEST(ByteFormats, TheStoredFilesReadBack) {
    for (const Format& f : kFormats) {
        CASE_TRACE(f.file);
        // A fatal assertion inside a reader returns from that reader only, so the loop still goes
        // on to the next format.
        f.read(ReadFile(DataPath(f.file)));
    }
}

}  // namespace
