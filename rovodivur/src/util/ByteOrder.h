// The one place for byte order. Every byte-exact format of the library (dictionary images,
// attachment trailers, cache item lists, polymer buffers, byte-stream sections) is written
// and read with these little-endian accessors, never by copying a long or an int.
#ifndef ROVODIVUR_UTIL_BYTEORDER_H
#define ROVODIVUR_UTIL_BYTEORDER_H

#include <cstdint>

namespace rovodivur {

inline void EncodeFixed16(void* dst, uint16_t v) {
    unsigned char* p = static_cast<unsigned char*>(dst);
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void EncodeFixed32(void* dst, uint32_t v) {
    unsigned char* p = static_cast<unsigned char*>(dst);
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline void EncodeFixed64(void* dst, uint64_t v) {
    unsigned char* p = static_cast<unsigned char*>(dst);
    EncodeFixed32(p, static_cast<uint32_t>(v));
    EncodeFixed32(p + 4, static_cast<uint32_t>(v >> 32));
}

inline uint16_t DecodeFixed16(const void* src) {
    const unsigned char* p = static_cast<const unsigned char*>(src);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t DecodeFixed32(const void* src) {
    const unsigned char* p = static_cast<const unsigned char*>(src);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint64_t DecodeFixed64(const void* src) {
    const unsigned char* p = static_cast<const unsigned char*>(src);
    return static_cast<uint64_t>(DecodeFixed32(p)) |
           (static_cast<uint64_t>(DecodeFixed32(p + 4)) << 32);
}

// Eight bytes as a big-endian number (the first byte highest), for codecs that take bits in
// text order; compilers make one load and one byte swap of it.
inline uint64_t DecodeBigEndian64(const void* src) {
    const unsigned char* p = static_cast<const unsigned char*>(src);
    return (static_cast<uint64_t>(p[0]) << 56) | (static_cast<uint64_t>(p[1]) << 48) |
           (static_cast<uint64_t>(p[2]) << 40) | (static_cast<uint64_t>(p[3]) << 32) |
           (static_cast<uint64_t>(p[4]) << 24) | (static_cast<uint64_t>(p[5]) << 16) |
           (static_cast<uint64_t>(p[6]) << 8) | static_cast<uint64_t>(p[7]);
}

}  // namespace rovodivur

#endif  // ROVODIVUR_UTIL_BYTEORDER_H
