/*
 * Stores typed values, strings, length-prefixed blocks and sections in a caller's buffer,
 * little-endian, and reads the values, strings and blocks back. Reads and writes share one
 * position, while a separate data end bounds the typed reads and ReadString. Typed and binary
 * values go through WriteRaw and ReadRaw, which check the range before copying and advance only on
 * success. A write that does not fit sets m_bOverflow and returns 0. A section is opened by
 * BeginSection, filled by ordinary writes and closed by EndSection with the offset BeginSection
 * returned.
 */
#include "ByteStream.h"

#include <cstdint>
#include <cstring>

#include "util/ByteOrder.h"

using rovodivur::DecodeFixed16;
using rovodivur::DecodeFixed32;
using rovodivur::DecodeFixed64;
using rovodivur::EncodeFixed16;
using rovodivur::EncodeFixed32;
using rovodivur::EncodeFixed64;

namespace {
// Failure value of BeginSection; 0 cannot serve because a section may start at the beginning of
// the buffer.
constexpr unsigned long kNoSection = 0xFFFFFFFFul;
constexpr unsigned long kWordPrefix = 2;
constexpr unsigned long kBytePrefix = 1;
constexpr unsigned long kMaxWordLength = 0xFFFF;
constexpr unsigned long kMaxByteLength = 0xFF;
}  // namespace

CByteStream::CByteStream(unsigned char* pBuf, unsigned long dwSize, unsigned long dwUsed)
    : m_pBuffer(pBuf), m_dwBufferSize(dwSize), m_dwUsed(dwUsed), m_dwPos(0), m_bOverflow(0) {}

// The buffer belongs to the caller, so nothing is freed here.
CByteStream::~CByteStream() {}

// Measured from the data end, not from the position. A data end at or beyond the capacity gives 0
// instead of a wrapped difference.
unsigned long CByteStream::GetFreeSize() const {
    return m_dwUsed >= m_dwBufferSize ? 0 : m_dwBufferSize - m_dwUsed;
}

// Each subtraction is guarded by the comparison before it, so no sum can wrap, however large the
// sizes. With limit 10, position 7 and prefix 2, one byte fits (10 - 7 - 2 = 1) and two do not.
bool CByteStream::Fits(unsigned long dwPrefix, unsigned long dwBytes, unsigned long dwLimit) const {
    return m_pBuffer && m_dwPos <= dwLimit && dwPrefix <= dwLimit - m_dwPos &&
           dwBytes <= dwLimit - m_dwPos - dwPrefix;
}

// A data end given at construction beyond the capacity never lets a read leave the buffer.
unsigned long CByteStream::DataEnd() const {
    return m_dwUsed < m_dwBufferSize ? m_dwUsed : m_dwBufferSize;
}

int CByteStream::WriteWithin(const void* pData, unsigned long dwBytes, unsigned long dwLimit) {
    // A null source is a bad argument, not a lack of room, so the overflow flag stays as it was.
    if (!pData && dwBytes) return 0;
    if (!Fits(0, dwBytes, dwLimit)) {
        m_bOverflow = 1;
        return 0;
    }
    if (dwBytes) std::memcpy(m_pBuffer + m_dwPos, pData, dwBytes);
    m_dwPos += dwBytes;
    // The data end only grows here: overwriting bytes in the middle of existing data does not cut
    // off what follows.
    if (m_dwPos > m_dwUsed) m_dwUsed = m_dwPos;
    return 1;
}

// Strictly below the capacity: typed values and binary writes never fill the buffer's last
// byte.
int CByteStream::WriteRaw(const void* pData, unsigned long dwBytes) {
    // Without this test the limit below would wrap to a huge value for an empty buffer. For a
    // capacity of 8 the limit is 7: one 32-bit value moves the position to 4, and a second fails
    // because only 3 bytes are left.
    if (m_dwBufferSize == 0) {
        m_bOverflow = 1;
        return 0;
    }
    return WriteWithin(pData, dwBytes, m_dwBufferSize - 1);
}

// A failed read leaves both the position and the destination alone, and it does not touch the
// overflow flag.
int CByteStream::ReadRaw(void* pData, unsigned long dwBytes) {
    if (!pData && dwBytes) return 0;
    if (!Fits(0, dwBytes, DataEnd())) return 0;
    if (dwBytes) std::memcpy(pData, m_pBuffer + m_dwPos, dwBytes);
    m_dwPos += dwBytes;
    return 1;
}

// Always four bytes, even where unsigned long is wider; the upper bits are dropped.
int CByteStream::WriteU32(unsigned long n) {
    unsigned char bytes[4];
    EncodeFixed32(bytes, static_cast<uint32_t>(n));
    return WriteRaw(bytes, sizeof bytes);
}

int CByteStream::ReadU32(unsigned long& n) {
    unsigned char bytes[4];
    if (!ReadRaw(bytes, sizeof bytes)) return 0;
    n = DecodeFixed32(bytes);
    return 1;
}

int CByteStream::WriteByte(unsigned char c) {
    return WriteRaw(&c, 1);
}
int CByteStream::WriteChar(char c) {
    return WriteRaw(&c, 1);
}

int CByteStream::WriteWord(unsigned short w) {
    unsigned char bytes[2];
    EncodeFixed16(bytes, w);
    return WriteRaw(bytes, sizeof bytes);
}
int CByteStream::WriteShort(short n) {
    return WriteWord(static_cast<unsigned short>(n));
}
int CByteStream::WriteUShort(unsigned short w) {
    return WriteWord(w);
}

int CByteStream::WriteInt(int n) {
    return WriteU32(static_cast<uint32_t>(n));
}
int CByteStream::WriteUint(unsigned int n) {
    return WriteU32(n);
}
int CByteStream::WriteLong(long n) {
    return WriteU32(static_cast<uint32_t>(n));
}
int CByteStream::WriteULong(unsigned long n) {
    return WriteU32(n);
}
int CByteStream::WriteDWord(unsigned long n) {
    return WriteU32(n);
}
// Takes four bytes and keeps the integer as given, so 5 reads back as 5, not as 1.
int CByteStream::WriteBool(int b) {
    return WriteU32(static_cast<uint32_t>(b));
}

// The bit pattern is copied with memcpy, which avoids reading a float through an integer pointer,
// and then takes the same byte order as an integer.
int CByteStream::WriteFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return WriteU32(bits);
}

int CByteStream::WriteDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    unsigned char bytes[8];
    EncodeFixed64(bytes, bits);
    return WriteRaw(bytes, sizeof bytes);
}

int CByteStream::ReadByte(unsigned char& c) {
    return ReadRaw(&c, 1);
}
int CByteStream::ReadChar(char& c) {
    return ReadRaw(&c, 1);
}

int CByteStream::ReadWord(unsigned short& w) {
    unsigned char bytes[2];
    if (!ReadRaw(bytes, sizeof bytes)) return 0;
    w = DecodeFixed16(bytes);
    return 1;
}
int CByteStream::ReadShort(short& n) {
    unsigned short w;
    if (!ReadWord(w)) return 0;
    n = static_cast<short>(w);
    return 1;
}
int CByteStream::ReadUShort(unsigned short& w) {
    return ReadWord(w);
}

int CByteStream::ReadInt(int& n) {
    unsigned long v;
    if (!ReadU32(v)) return 0;
    n = static_cast<int32_t>(static_cast<uint32_t>(v));
    return 1;
}
int CByteStream::ReadUint(unsigned int& n) {
    unsigned long v;
    if (!ReadU32(v)) return 0;
    n = static_cast<unsigned int>(v);
    return 1;
}
// Goes through ReadInt so that the sign survives where long has 64 bits: stored bytes FF FF FF FF
// give -1, not 4294967295.
int CByteStream::ReadLong(long& n) {
    int v;
    if (!ReadInt(v)) return 0;
    n = v;
    return 1;
}
int CByteStream::ReadULong(unsigned long& n) {
    return ReadU32(n);
}
int CByteStream::ReadDWord(unsigned long& n) {
    return ReadU32(n);
}
int CByteStream::ReadBool(int& b) {
    return ReadInt(b);
}

int CByteStream::ReadFloat(float& f) {
    unsigned long v;
    if (!ReadU32(v)) return 0;
    uint32_t bits = static_cast<uint32_t>(v);
    std::memcpy(&f, &bits, sizeof f);
    return 1;
}

int CByteStream::ReadDouble(double& d) {
    unsigned char bytes[8];
    if (!ReadRaw(bytes, sizeof bytes)) return 0;
    uint64_t bits = DecodeFixed64(bytes);
    std::memcpy(&d, &bits, sizeof d);
    return 1;
}

int CByteStream::WriteBinary(const void* pData, unsigned long dwBytes) {
    return WriteRaw(pData, dwBytes);
}

int CByteStream::ReadBinary(void* pData, unsigned long dwBytes) {
    return ReadRaw(pData, dwBytes);
}

// The terminating NUL is stored too, since ReadString finds the end by it. A null pointer is
// written as an empty string, one NUL byte.
int CByteStream::WriteString(const char* psz) {
    if (!psz) psz = "";
    unsigned long bytes = static_cast<unsigned long>(std::strlen(psz)) + 1;
    // Unlike the typed writes, a string may fill the buffer to its last byte.
    return WriteWithin(psz, bytes, m_dwBufferSize);
}

int CByteStream::ReadString(char* psz, unsigned long dwSize) {
    unsigned long end = DataEnd();
    if (!psz || dwSize == 0 || !m_pBuffer || m_dwPos >= end) return 0;
    const unsigned char* start = m_pBuffer + m_dwPos;
    // The search stops at the data end, so a string whose NUL is missing fails instead of running
    // on into other bytes.
    const void* nul = std::memchr(start, 0, end - m_dwPos);
    if (!nul) return 0;
    unsigned long length =
        static_cast<unsigned long>(static_cast<const unsigned char*>(nul) - start);
    // A short destination gets a truncated, still terminated text, but the position moves past the
    // whole stored string. "HELLO" read with dwSize 4 gives "HEL" and advances by 6, so the next
    // read starts at the next value.
    unsigned long copied = length + 1 < dwSize ? length + 1 : dwSize;
    std::memcpy(psz, start, copied);
    psz[copied - 1] = '\0';
    m_dwPos += length + 1;
    return 1;
}

int CByteStream::WriteBlock(unsigned char* pData, unsigned long dwBytes, unsigned long dwPrefix) {
    if (!pData && dwBytes) return 0;
    // A block its prefix cannot describe would leave a length that does not match the bytes
    // behind it: it fails like a block that does not fit.
    unsigned long maxLength = dwPrefix == kWordPrefix ? kMaxWordLength : kMaxByteLength;
    if (dwBytes > maxLength || !Fits(dwPrefix, dwBytes, m_dwBufferSize)) {
        m_bOverflow = 1;
        return 0;
    }
    unsigned char* p = m_pBuffer + m_dwPos;
    if (dwPrefix == kWordPrefix)
        EncodeFixed16(p, static_cast<uint16_t>(dwBytes));
    else
        p[0] = static_cast<unsigned char>(dwBytes);
    if (dwBytes) std::memcpy(p + dwPrefix, pData, dwBytes);
    // Only the position moves. The data end takes in the block once a later typed or string write
    // ends beyond it.
    m_dwPos += dwPrefix + dwBytes;
    return 1;
}

int CByteStream::ReadBlock(unsigned char* pData, unsigned long dwSize, unsigned long& dwBytes,
                           unsigned long dwPrefix) {
    if (!pData || dwSize == 0) return 0;
    // Cleared before the stored length is known, so after a failure from here on the caller finds
    // zeros, not old data. dwBytes is set only on success.
    std::memset(pData, 0, dwSize);
    // Bounded by the capacity, not the data end: the block writers do not move the data end.
    if (!Fits(dwPrefix, 0, m_dwBufferSize)) return 0;
    const unsigned char* p = m_pBuffer + m_dwPos;
    unsigned long length = dwPrefix == kWordPrefix ? DecodeFixed16(p) : p[0];
    // The prefix was checked first so that it could be read; now the whole block is checked. If
    // the block is larger than dwSize the position stays on its prefix, and the caller can retry
    // with a larger destination.
    if (!Fits(dwPrefix, length, m_dwBufferSize) || length > dwSize) return 0;
    if (length) std::memcpy(pData, p + dwPrefix, length);
    dwBytes = length;
    m_dwPos += dwPrefix + length;
    return 1;
}

int CByteStream::WriteBuffer(unsigned char* pData, unsigned long dwBytes) {
    return WriteBlock(pData, dwBytes, kWordPrefix);
}

int CByteStream::WriteLiteBuffer(unsigned char* pData, unsigned long dwBytes) {
    return WriteBlock(pData, dwBytes, kBytePrefix);
}

int CByteStream::ReadBuffer(unsigned char* pData, unsigned long dwSize, unsigned long& dwBytes) {
    return ReadBlock(pData, dwSize, dwBytes, kWordPrefix);
}

int CByteStream::ReadLiteBuffer(unsigned char* pData, unsigned long dwSize,
                                unsigned long& dwBytes) {
    return ReadBlock(pData, dwSize, dwBytes, kBytePrefix);
}

// Reserves two zero bytes for the length and returns their offset, which EndSection needs to fill
// them in.
unsigned long CByteStream::BeginSection() {
    unsigned long start = m_dwPos;
    const unsigned char zero[2] = {0, 0};
    return WriteRaw(zero, sizeof zero) ? start : kNoSection;
}

// Computes the length from the current position, so it has to be called right after the section's
// last write. A section begun at 10 that holds one 32-bit value ends at 16, and 16 - 10 - 2 = 4 is
// stored. The position does not move, and sections may nest: the outer length then includes the
// inner prefix and content.
int CByteStream::EndSection(unsigned long dwStart) {
    if (!m_pBuffer || dwStart > m_dwPos || m_dwPos - dwStart < kWordPrefix) return 0;
    if (dwStart > m_dwBufferSize || m_dwBufferSize - dwStart < kWordPrefix) return 0;
    unsigned long length = m_dwPos - dwStart - kWordPrefix;
    // A length beyond 16 bits is refused and the placeholder keeps its zeros.
    if (length > kMaxWordLength) return 0;
    EncodeFixed16(m_pBuffer + dwStart, static_cast<uint16_t>(length));
    return 1;
}
