// CByteStream: a cursor that writes and reads typed values, strings and length-prefixed
// blocks in a buffer the caller owns. It never allocates, grows or frees the buffer, which
// must outlive the stream (copies share it).
//
// Values are little-endian with no alignment: byte 1, word 2, int/long/bool 4, float 4,
// double 8 bytes; a long keeps its low 32 bits. A string is its bytes and a NUL; a buffer is a
// 16-bit length and the bytes; a lite buffer an 8-bit length and the bytes; a section a 16-bit
// length in front of whatever is written between BeginSection and EndSection.
//
// A write that does not fit fails and raises the overflow flag, which stays raised for the
// stream's lifetime, so a writer can test IsOverflow once after a series of writes. A failed
// operation moves nothing and writes nothing (the read-buffer operations clear their
// destination first). Reads never pass the data end nor the capacity; the position may be
// set anywhere, and operations from a position outside the buffer fail.
#ifndef ROVODIVUR_BYTESTREAM_H
#define ROVODIVUR_BYTESTREAM_H

#include "ROVodiVurExport.h"

#pragma pack(push, 1)

class ROVODIVUR_API CByteStream {
public:
    // dwUsed: the amount of valid data already in the buffer, for reading.
    CByteStream(unsigned char* pBuf, unsigned long dwSize, unsigned long dwUsed);
    virtual ~CByteStream();

    unsigned long GetBufferSize() const { return m_dwBufferSize; }
    // The data end: the highest position reached by the writes that track it (typed values,
    // WriteBinary, WriteString, BeginSection), or the construction value.
    unsigned long GetUsed() const { return m_dwUsed; }
    unsigned long GetFreeSize() const;
    int IsOverflow() const { return m_bOverflow; }

    void SeekToBegin() { m_dwPos = 0; }
    void SeekToEnd() { m_dwPos = m_dwUsed; }
    void SeekTo(unsigned long dwPos) { m_dwPos = dwPos; }
    // Empties the stream; the overflow flag stays as it was.
    void Truncate() { m_dwPos = m_dwUsed = 0; }

    // Typed writes never fill the buffer's last byte: they need position + size < capacity.
    int WriteByte(unsigned char c);
    int WriteChar(char c);
    int WriteWord(unsigned short w);
    int WriteShort(short n);
    int WriteUShort(unsigned short w);
    int WriteInt(int n);
    int WriteUint(unsigned int n);
    int WriteLong(long n);
    int WriteULong(unsigned long n);
    int WriteDWord(unsigned long n);
    int WriteBool(int b);  // the whole int, 4 bytes
    int WriteFloat(float f);
    int WriteDouble(double d);

    int ReadByte(unsigned char& c);
    int ReadChar(char& c);
    int ReadWord(unsigned short& w);
    int ReadShort(short& n);
    int ReadUShort(unsigned short& w);
    int ReadInt(int& n);
    int ReadUint(unsigned int& n);
    int ReadLong(long& n);
    int ReadULong(unsigned long& n);
    int ReadDWord(unsigned long& n);
    int ReadBool(int& b);
    int ReadFloat(float& f);
    int ReadDouble(double& d);

    // The bytes as they are; same room rule as the typed writes.
    int WriteBinary(const void* pData, unsigned long dwBytes);
    int ReadBinary(void* pData, unsigned long dwBytes);
    // The text and its NUL (a null pointer writes one NUL); may fill the buffer exactly.
    int WriteString(const char* psz);
    // Reads a string that ends before the data end; a longer one is cut to dwSize - 1
    // characters and a NUL, and the position still passes the whole string.
    int ReadString(char* psz, unsigned long dwSize);
    // 16-bit (lite: 8-bit) length, then the bytes. A block longer than its length prefix can
    // hold (65535, lite 255) fails like a block that does not fit. These move the position
    // only: the data end stays.
    int WriteBuffer(unsigned char* pData, unsigned long dwBytes);
    int WriteLiteBuffer(unsigned char* pData, unsigned long dwBytes);
    // Clears the dwSize bytes at pData, then reads a block that lies within the capacity and
    // fits dwSize; dwBytes receives its length.
    int ReadBuffer(unsigned char* pData, unsigned long dwSize, unsigned long& dwBytes);
    int ReadLiteBuffer(unsigned char* pData, unsigned long dwSize, unsigned long& dwBytes);

    // Writes a 16-bit zero and returns its position, or 0xFFFFFFFF when there is no room.
    unsigned long BeginSection();
    // Stores the length of what was written since the section's BeginSection into its
    // prefix; 0, writing nothing, when the position is before the section's data or the
    // length passes 65535. Sections may nest.
    int EndSection(unsigned long dwStart);

protected:
    unsigned char* m_pBuffer;
    unsigned long m_dwBufferSize;
    unsigned long m_dwUsed;
    unsigned long m_dwPos;
    int m_bOverflow;

private:
    // Room for a prefix and n bytes at the position within limit, without wrapping.
    bool Fits(unsigned long dwPrefix, unsigned long dwBytes, unsigned long dwLimit) const;
    // Writes n bytes that end at or before dwLimit and raises the data end.
    int WriteWithin(const void* pData, unsigned long dwBytes, unsigned long dwLimit);
    // The same under the strict room rule of typed values.
    int WriteRaw(const void* pData, unsigned long dwBytes);
    int ReadRaw(void* pData, unsigned long dwBytes);
    int WriteBlock(unsigned char* pData, unsigned long dwBytes, unsigned long dwPrefix);
    int ReadBlock(unsigned char* pData, unsigned long dwSize, unsigned long& dwBytes,
                  unsigned long dwPrefix);
    int WriteU32(unsigned long n);
    int ReadU32(unsigned long& n);
    unsigned long DataEnd() const;
};

#pragma pack(pop)

#endif  // ROVODIVUR_BYTESTREAM_H
