// Bounds-checked reader and writer over a caller's byte range. A read either consumes the
// value and advances, or fails (false) and leaves the position alone, so "never read past the
// size" is a property of the reader rather than of every call site. The range must outlive
// the reader.
#ifndef ROVODIVUR_UTIL_BYTEREADER_H
#define ROVODIVUR_UTIL_BYTEREADER_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "util/ByteOrder.h"

namespace rovodivur {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : m_p(static_cast<const unsigned char*>(data)), m_size(size), m_pos(0) {}

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    const unsigned char* Current() const { return m_p + m_pos; }

    bool ReadU8(uint8_t& v) {
        if (Remaining() < 1) return false;
        v = m_p[m_pos++];
        return true;
    }
    bool ReadU16(uint16_t& v) {
        if (Remaining() < 2) return false;
        v = DecodeFixed16(m_p + m_pos);
        m_pos += 2;
        return true;
    }
    bool ReadU32(uint32_t& v) {
        if (Remaining() < 4) return false;
        v = DecodeFixed32(m_p + m_pos);
        m_pos += 4;
        return true;
    }
    // Copies n bytes into dst.
    bool ReadBytes(void* dst, std::size_t n) {
        if (Remaining() < n) return false;
        if (n) std::memcpy(dst, m_p + m_pos, n);
        m_pos += n;
        return true;
    }
    // Points at n bytes in place and skips them.
    bool ReadView(const unsigned char*& view, std::size_t n) {
        if (Remaining() < n) return false;
        view = m_p + m_pos;
        m_pos += n;
        return true;
    }
    bool Skip(std::size_t n) {
        if (Remaining() < n) return false;
        m_pos += n;
        return true;
    }
    // True when count records of recordSize bytes remain; the product cannot wrap.
    bool HasRecords(std::size_t count, std::size_t recordSize) const {
        return recordSize == 0 || count <= Remaining() / recordSize;
    }

private:
    const unsigned char* m_p;
    std::size_t m_size;
    std::size_t m_pos;
};

// A writer with no range (data null) stores nothing and only counts: running the same writing
// code through it tells the size a format needs, so that a size query and the writer it
// answers for cannot disagree.
class ByteWriter {
public:
    ByteWriter(void* data, std::size_t size)
        : m_p(static_cast<unsigned char*>(data)), m_size(data ? size : SIZE_MAX), m_pos(0) {}

    static ByteWriter Counter() { return ByteWriter(nullptr, 0); }

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }

    bool WriteU8(uint8_t v) {
        if (Remaining() < 1) return false;
        if (m_p) m_p[m_pos] = v;
        ++m_pos;
        return true;
    }
    bool WriteU16(uint16_t v) {
        if (Remaining() < 2) return false;
        if (m_p) EncodeFixed16(m_p + m_pos, v);
        m_pos += 2;
        return true;
    }
    bool WriteU32(uint32_t v) {
        if (Remaining() < 4) return false;
        if (m_p) EncodeFixed32(m_p + m_pos, v);
        m_pos += 4;
        return true;
    }
    bool WriteBytes(const void* src, std::size_t n) {
        if (Remaining() < n) return false;
        if (m_p && n) std::memcpy(m_p + m_pos, src, n);
        m_pos += n;
        return true;
    }
    // Rewrites 16 bits written before at `pos` (a count known only after its records).
    void RewriteU16(std::size_t pos, uint16_t v) {
        if (m_p && pos + 2 <= m_pos) EncodeFixed16(m_p + pos, v);
    }

private:
    unsigned char* m_p;
    std::size_t m_size;
    std::size_t m_pos;
};

}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_BYTEREADER_H
