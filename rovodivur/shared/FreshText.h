// The length of a text that a reader has just left in an area: counted byte by byte, because
// the reader stored it a moment ago, and a wide load (as strlen makes) over such fresh stores
// waits until they are written through. For the short values of a message, this is the
// cheaper count.
#ifndef ROVODIVUR_SHARED_FRESHTEXT_H
#define ROVODIVUR_SHARED_FRESHTEXT_H

#include <cstddef>

namespace rovodivur {

// The bytes before the first NUL of the size bytes at p (size when there is none).
inline std::size_t FreshTextLength(const char* p, std::size_t size) {
    std::size_t n = 0;
    while (n < size && p[n] != '\0') ++n;
    return n;
}

}  // namespace rovodivur

#endif  // ROVODIVUR_SHARED_FRESHTEXT_H
