/*
 * Tests CByteStream, which reads and writes values in a buffer owned by the caller. The cases
 * follow two limits that differ: the capacity of the buffer and the data end that GetUsed reports.
 * Typed writes move the data end, and typed reads stop at it, while the length-prefixed buffer
 * calls are held to the capacity alone. Calls return 1 or 0, and a write that does not fit also
 * sets the overflow flag. Reads and writes share one position, so a case seeks back before it
 * reads what it wrote.
 */
#include "ByteStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class ByteStreamTest : public ::testing::Test {
protected:
    // The 0xEE fill differs from zero, so a cleared or written byte can be told from one the
    // stream left alone.
    explicit ByteStreamTest(std::size_t size = 64) : m_buf(size, 0xEE) {}
    // used places the data end; the position still starts at 0, so a stream with used > 0 is ready
    // to read.
    CByteStream Stream(unsigned long used = 0) {
        return CByteStream(m_buf.data(), static_cast<unsigned long>(m_buf.size()), used);
    }
    Bytes Prefix(std::size_t n) const { return Bytes(m_buf.begin(), m_buf.begin() + n); }
    Bytes m_buf;
};

// The 13 values take 44 bytes with no padding between them: 1+1, three of 2, seven of 4 and one of
// 8. The long types take four bytes whatever their width on the platform.
TEST_F(ByteStreamTest, TypedValuesAreLittleEndianAndUnaligned) {
    CByteStream s = Stream();
    EXPECT_EQ(1, s.WriteByte(0x01));
    EXPECT_EQ(1, s.WriteChar('A'));
    EXPECT_EQ(1, s.WriteWord(0x0302));
    EXPECT_EQ(1, s.WriteShort(-2));
    EXPECT_EQ(1, s.WriteUShort(0xBEEF));
    EXPECT_EQ(1, s.WriteInt(-3));
    EXPECT_EQ(1, s.WriteUint(0x07060504u));
    EXPECT_EQ(1, s.WriteLong(-4));
    // Where unsigned long is wider the stream keeps the low 32 bits; where it is not, the
    // argument already holds only them.
    EXPECT_EQ(1, s.WriteULong(static_cast<unsigned long>(0x1234567890ull)));
    EXPECT_EQ(1, s.WriteDWord(0x0B0A0908ul));
    // A flag is stored as a four-byte integer and keeps its value: 2 comes back as 2, not as 1.
    EXPECT_EQ(1, s.WriteBool(2));
    EXPECT_EQ(1, s.WriteFloat(1.5f));
    EXPECT_EQ(1, s.WriteDouble(-2.0));
    const Bytes expected = {0x01, 'A',  0x02, 0x03, 0xFE, 0xFF, 0xEF, 0xBE, 0xFD, 0xFF, 0xFF,
                            0xFF, 0x04, 0x05, 0x06, 0x07, 0xFC, 0xFF, 0xFF, 0xFF, 0x90, 0x78,
                            0x56, 0x34, 0x08, 0x09, 0x0A, 0x0B, 0x02, 0x00, 0x00, 0x00, 0x00,
                            0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0};
    EXPECT_EQ(expected, Prefix(expected.size()));
    EXPECT_EQ(expected.size(), s.GetUsed());
    EXPECT_EQ(m_buf.size() - expected.size(), s.GetFreeSize());

    s.SeekToBegin();
    unsigned char b;
    char c;
    unsigned short w, uw;
    short sh;
    int i, flag;
    unsigned int u;
    long l;
    unsigned long ul, dw;
    float f;
    double d;
    EXPECT_EQ(1, s.ReadByte(b));
    EXPECT_EQ(1, s.ReadChar(c));
    EXPECT_EQ(1, s.ReadWord(w));
    EXPECT_EQ(1, s.ReadShort(sh));
    EXPECT_EQ(1, s.ReadUShort(uw));
    EXPECT_EQ(1, s.ReadInt(i));
    EXPECT_EQ(1, s.ReadUint(u));
    EXPECT_EQ(1, s.ReadLong(l));
    EXPECT_EQ(1, s.ReadULong(ul));
    EXPECT_EQ(1, s.ReadDWord(dw));
    EXPECT_EQ(1, s.ReadBool(flag));
    EXPECT_EQ(1, s.ReadFloat(f));
    EXPECT_EQ(1, s.ReadDouble(d));
    EXPECT_EQ(0x01, b);
    EXPECT_EQ('A', c);
    EXPECT_EQ(0x0302, w);
    EXPECT_EQ(-2, sh);
    EXPECT_EQ(0xBEEF, uw);
    EXPECT_EQ(-3, i);
    EXPECT_EQ(0x07060504u, u);
    EXPECT_EQ(-4, l);
    EXPECT_EQ(0x34567890ul, ul);
    EXPECT_EQ(0x0B0A0908ul, dw);
    EXPECT_EQ(2, flag);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(-2.0, d);
    EXPECT_EQ(0, s.ReadByte(b));  // at the data end
    EXPECT_FALSE(s.IsOverflow());
}

// A typed or binary write must end below the capacity: four bytes at position 0 of 4 fail because
// 0 + 4 is not less than 4. A string may end exactly on it. A refused write changes neither the
// bytes nor the data end.
TEST_F(ByteStreamTest, TypedWritesNeverFillTheLastByteButStringsMay) {
    unsigned char four[4] = {9, 9, 9, 9};
    CByteStream s(four, 4, 0);
    EXPECT_EQ(0, s.WriteInt(1));
    EXPECT_EQ(1, s.IsOverflow());
    EXPECT_EQ(0u, s.GetUsed());
    EXPECT_EQ(Bytes(4, 9), Bytes(four, four + 4));

    CByteStream t(four, 4, 0);
    EXPECT_EQ(1, t.WriteString("abc"));
    EXPECT_EQ(0, std::memcmp(four, "abc", 4));
    EXPECT_EQ(4u, t.GetUsed());
    // Even an empty string needs a byte for its NUL, and the position is already at 4.
    EXPECT_EQ(0, t.WriteString(""));
    EXPECT_EQ(1, t.IsOverflow());

    CByteStream u(four, 4, 0);
    EXPECT_EQ(1, u.WriteWord(1));
    EXPECT_EQ(1, u.WriteByte(2));
    EXPECT_EQ(0, u.WriteByte(3));
    // WriteBinary follows the rule of the typed writes: 3 + 1 reaches the capacity.
    EXPECT_EQ(0, u.WriteBinary("x", 1));
    EXPECT_EQ(3u, u.GetUsed());

    CByteStream none(four, 0, 0);
    // With capacity 0 even an empty block fails, since 0 + 0 is not below 0.
    EXPECT_EQ(0, none.WriteBinary("", 0));
    EXPECT_EQ(1, none.IsOverflow());
}

// A null string is written as an empty one, so the two writes use 1 + 11 = 12 bytes. A string too
// long for the destination is cut to fit with its NUL, and the read still succeeds.
TEST_F(ByteStreamTest, Strings) {
    CByteStream s = Stream();
    EXPECT_EQ(1, s.WriteString(nullptr));
    EXPECT_EQ(1, s.WriteString("0123456789"));
    EXPECT_EQ(12u, s.GetUsed());
    EXPECT_EQ(0, m_buf[0]);
    s.SeekToBegin();
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(1, s.ReadString(out, sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(1, s.ReadString(out, sizeof out));
    EXPECT_STREQ("012", out);
    EXPECT_EQ(0, s.ReadString(out, sizeof out));  // the position passed the whole string
    // Back on the long string, so these two failures come from the destination and not from the
    // end of the data.
    s.SeekTo(1);
    EXPECT_EQ(0, s.ReadString(out, 0));
    EXPECT_EQ(0, s.ReadString(nullptr, 4));
}

TEST_F(ByteStreamTest, ReadStringNeedsItsNulBeforeTheDataEnd) {
    std::memcpy(m_buf.data(), "abc\0", 4);
    CByteStream s = Stream(3);  // the NUL lies past the data end
    char out[8];
    EXPECT_EQ(0, s.ReadString(out, sizeof out));
    CByteStream t = Stream(4);
    EXPECT_EQ(1, t.ReadString(out, sizeof out));
    EXPECT_STREQ("abc", out);
}

// A failed read leaves the position alone: after ReadInt fails on three bytes, the word and then
// the last byte can still be read. An empty ReadBinary succeeds at the data end, even into null.
TEST_F(ByteStreamTest, ReadsStopAtTheDataEnd) {
    CByteStream s = Stream(3);
    int n;
    EXPECT_EQ(0, s.ReadInt(n));
    unsigned short w;
    EXPECT_EQ(1, s.ReadWord(w));
    EXPECT_EQ(0, s.ReadWord(w));
    unsigned char b;
    EXPECT_EQ(1, s.ReadByte(b));
    EXPECT_EQ(0, s.ReadBinary(&b, 1));
    EXPECT_EQ(1, s.ReadBinary(nullptr, 0));
}

// The two blocks take 2+3 and 1+2 bytes, eight in all, yet the data end stays at 5. They can still
// be read back past it, because the prefixed reads go by the capacity. The unused tail of the
// destination is set to zero.
TEST_F(ByteStreamTest, BuffersDoNotMoveTheDataEnd) {
    CByteStream s = Stream(5);
    unsigned char block[3] = {7, 8, 9};
    EXPECT_EQ(1, s.WriteBuffer(block, 3));
    EXPECT_EQ(1, s.WriteLiteBuffer(block, 2));
    EXPECT_EQ(5u, s.GetUsed());
    EXPECT_EQ((Bytes{3, 0, 7, 8, 9, 2, 7, 8}), Prefix(8));
    s.SeekToBegin();
    unsigned char out[4];
    unsigned long n = 0;
    EXPECT_EQ(1, s.ReadBuffer(out, sizeof out, n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ((Bytes{7, 8, 9, 0}), Bytes(out, out + 4));
    EXPECT_EQ(1, s.ReadLiteBuffer(out, sizeof out, n));
    EXPECT_EQ(2u, n);
    EXPECT_EQ((Bytes{7, 8, 0, 0}), Bytes(out, out + 4));
}

// The data is a two-byte length of 4 and its four bytes. A destination of three bytes is cleared,
// n keeps its old value, and the position stays at the prefix, so the next read can try again with
// a larger destination.
TEST_F(ByteStreamTest, ReadBufferFailsOnShortDestinationOrCapacityAndClears) {
    unsigned char data[6] = {4, 0, 1, 2, 3, 4};
    CByteStream s(data, sizeof data, 0);
    unsigned char out[3] = {5, 5, 5};
    unsigned long n = 99;
    EXPECT_EQ(0, s.ReadBuffer(out, sizeof out, n));
    EXPECT_EQ(Bytes(3, 0), Bytes(out, out + 3));
    EXPECT_EQ(99u, n);
    unsigned char big[8];
    EXPECT_EQ(1, s.ReadBuffer(big, sizeof big, n));  // fits the capacity exactly
    // 2 + 5 bytes would need a capacity of 7, and there are 6.
    data[0] = 5;
    s.SeekToBegin();
    EXPECT_EQ(0, s.ReadBuffer(big, sizeof big, n));  // one byte past the capacity
    s.SeekTo(5);
    EXPECT_EQ(0, s.ReadBuffer(big, sizeof big, n));      // no room for the prefix
    EXPECT_EQ(0, s.ReadLiteBuffer(big, sizeof big, n));  // lite length 4 past the capacity
    // A zero length at the very last byte is a complete empty block.
    data[5] = 0;
    EXPECT_EQ(1, s.ReadLiteBuffer(big, sizeof big, n));
    EXPECT_EQ(0u, n);
    EXPECT_EQ(0, s.ReadBuffer(nullptr, 4, n));
    EXPECT_EQ(0, s.ReadBuffer(big, 0, n));
}

// The prefixes hold 16 and 8 bits, so 65535 and 255 are the longest blocks. One byte more fails
// before anything is written, although the buffer has room for it.
TEST_F(ByteStreamTest, BlocksTheirPrefixCannotDescribeFail) {
    std::vector<unsigned char> big(70000, 1), block(70000, 2);
    CByteStream s(big.data(), static_cast<unsigned long>(big.size()), 0);
    EXPECT_EQ(0, s.WriteBuffer(block.data(), 65536));
    EXPECT_EQ(1, s.IsOverflow());
    EXPECT_EQ(0, s.WriteLiteBuffer(block.data(), 256));
    EXPECT_EQ(std::vector<unsigned char>(70000, 1), big);
    CByteStream t(big.data(), static_cast<unsigned long>(big.size()), 0);
    EXPECT_EQ(1, t.WriteBuffer(block.data(), 65535));
    EXPECT_EQ(1, t.WriteLiteBuffer(block.data(), 255));
    EXPECT_EQ(0, t.IsOverflow());
}

TEST_F(ByteStreamTest, WriteBufferRoom) {
    unsigned char data[5];
    unsigned char block[3] = {1, 2, 3};
    CByteStream s(data, sizeof data, 0);
    EXPECT_EQ(1, s.WriteBuffer(block, 3));  // 2 + 3 == capacity
    CByteStream t(data, sizeof data, 0);
    // From position 1 the long form needs 1 + 2 + 3 = 6 bytes of 5, while the lite form needs 1 +
    // 1 + 3 = 5 and fits. After that even an empty block has no room for its prefix.
    t.SeekTo(1);
    EXPECT_EQ(0, t.WriteBuffer(block, 3));
    EXPECT_EQ(1, t.WriteLiteBuffer(block, 3));
    EXPECT_EQ(0, t.WriteLiteBuffer(block, 0));
    EXPECT_EQ(1, t.IsOverflow());
}

// BeginSection reserves a two-byte length and returns its offset; EndSection fills in the number
// of bytes written since. The inner section gets 8 - 2 - 2 = 4, and the outer one gets 9 - 0 - 2 =
// 7, which counts the inner prefix too. Inner sections are closed first.
TEST_F(ByteStreamTest, Sections) {
    CByteStream s = Stream();
    unsigned long outer = s.BeginSection();
    EXPECT_EQ(0u, outer);
    unsigned long inner = s.BeginSection();
    EXPECT_EQ(2u, inner);
    EXPECT_EQ(1, s.WriteInt(0x11223344));
    EXPECT_EQ(0, s.EndSection(s.GetUsed() - 1));  // later than position - 2
    EXPECT_EQ(1, s.EndSection(inner));
    EXPECT_EQ(1, s.WriteByte(0x55));
    EXPECT_EQ(1, s.EndSection(outer));
    EXPECT_EQ((Bytes{7, 0, 4, 0, 0x44, 0x33, 0x22, 0x11, 0x55}), Prefix(9));
    unsigned long empty = s.BeginSection();
    EXPECT_EQ(1, s.EndSection(empty));
    EXPECT_EQ(0, m_buf[9]);
    EXPECT_EQ(0, s.EndSection(ULONG_MAX));
}

// 65536 bytes are one more than the 16-bit length can hold, so EndSection refuses and the prefix
// stays zero.
TEST_F(ByteStreamTest, SectionsLongerThanTheirPrefixFail) {
    std::vector<unsigned char> big(70000, 0);
    CByteStream s(big.data(), static_cast<unsigned long>(big.size()), 0);
    unsigned long start = s.BeginSection();
    std::vector<unsigned char> block(65536, 3);
    ASSERT_EQ(1, s.WriteBinary(block.data(), block.size()));
    EXPECT_EQ(0, s.EndSection(start));
    EXPECT_EQ(0, big[0]);
    EXPECT_EQ(0, big[1]);
}

// The two-byte prefix may not reach the capacity either: 0 + 2 is not below 2. The failure value
// is 0xFFFFFFFF, as 0 is a valid section start.
TEST_F(ByteStreamTest, BeginSectionWithoutRoom) {
    unsigned char data[2];
    CByteStream s(data, sizeof data, 0);
    EXPECT_EQ(0xFFFFFFFFul, s.BeginSection());
    EXPECT_EQ(1, s.IsOverflow());
}

// Truncate drops the data end from 2 to 0 but does not reset the flag. The flag does not block
// later writes: the last WriteByte fits and succeeds.
TEST_F(ByteStreamTest, TruncateKeepsTheOverflowFlag) {
    unsigned char data[2];
    CByteStream s(data, sizeof data, 2);
    EXPECT_EQ(0, s.WriteInt(1));
    s.Truncate();
    EXPECT_EQ(0u, s.GetUsed());
    EXPECT_EQ(1, s.IsOverflow());
    s.SeekToEnd();
    EXPECT_EQ(1, s.WriteByte(1));
}

// Near ULONG_MAX a test such as pos + 4 <= size would wrap to a small number and pass. The data
// end equals the capacity here, so the position alone makes the calls fail.
TEST_F(ByteStreamTest, PositionsOutsideTheBufferNeverWrap) {
    CByteStream s = Stream(static_cast<unsigned long>(m_buf.size()));
    for (unsigned long pos : {ULONG_MAX, ULONG_MAX - 1, ULONG_MAX - 3, 1000ul}) {
        s.SeekTo(pos);
        int n;
        unsigned long len;
        unsigned char out[8];
        char text[8];
        EXPECT_EQ(0, s.WriteInt(1));
        EXPECT_EQ(0, s.WriteString("a"));
        EXPECT_EQ(0, s.WriteBuffer(out, 1));
        EXPECT_EQ(0, s.ReadInt(n));
        EXPECT_EQ(0, s.ReadString(text, sizeof text));
        EXPECT_EQ(0, s.ReadBuffer(out, sizeof out, len));
        EXPECT_EQ(0xFFFFFFFFul, s.BeginSection());
        EXPECT_EQ(0, s.EndSection(pos - 2));
    }
    // Still the fill of the fixture, so no refused call wrote a byte.
    EXPECT_EQ(Bytes(m_buf.size(), 0xEE), m_buf);
}

// A claimed data end of 100 is held to the four real bytes: the free size is 0 instead of wrapping
// below zero, ReadInt may use bytes 0 to 3, and the next read fails.
TEST_F(ByteStreamTest, ADataEndPastTheCapacityNeverLetsAReadLeave) {
    unsigned char data[4] = {1, 2, 3, 'x'};
    CByteStream s(data, sizeof data, 100);
    EXPECT_EQ(0u, s.GetFreeSize());
    int n;
    EXPECT_EQ(1, s.ReadInt(n));
    unsigned char b;
    EXPECT_EQ(0, s.ReadByte(b));
    s.SeekToBegin();
    char text[8];
    EXPECT_EQ(0, s.ReadString(text, sizeof text));  // no NUL inside the buffer
}

// A copy takes over the position and data end but then moves its own: its byte lands at index 1 of
// the common buffer, while the source still reports one used byte.
TEST_F(ByteStreamTest, CopiesShareTheBuffer) {
    CByteStream s = Stream();
    s.WriteByte(1);
    CByteStream copy(s);
    EXPECT_EQ(1u, copy.GetUsed());
    copy.WriteByte(2);
    EXPECT_EQ(2, m_buf[1]);
    EXPECT_EQ(1u, s.GetUsed());
}

}  // namespace
